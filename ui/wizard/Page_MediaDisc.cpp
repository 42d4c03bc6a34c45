/*
 * Keeps the disc choices in step between the controls, the page's members and the current job.
 * ListDrives fills the drive list once, and its line number ties together m_roots, m_mediaCodes
 * and the item data, which holds the writer's drive number or -1. OnSetActive loads the job into
 * the page, the click and edit handlers write most choices back as they change, and OnKillActive
 * checks the size and stores the rest. The writer control exists only while ListDrives or
 * NoteDiscRoom is asking it something.
 */
#include "ui/wizard/Page_MediaDisc.h"

#include "controls/DriveList.h"
#include "engine/CurrentJob.h"
#include "engine/RunOptions.h"
#include "foundation/Formatting.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/ComboBox.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "transfer/DVDWriterPro.h"
#include "ui/dialogs/Dlg_NoticeCheck.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/WizardPages.h"

#include <set>

BEGIN_MESSAGE_MAP(CPage_MediaDisc, CWhitePageDlg)
    ON_BN_CLICKED(IDC_MDISC_SPLIT, OnSplitClicked)
    ON_BN_CLICKED(IDC_MDISC_FILE_COPY, OnFileCopyClicked)
    ON_BN_CLICKED(IDC_MDISC_ERASE, OnEraseClicked)
    ON_BN_CLICKED(IDC_MDISC_HELP, OnHelp)
    ON_CBN_SELCHANGE(IDC_MDISC_SIZE, OnSizeChosen)
    ON_CBN_EDITCHANGE(IDC_MDISC_SIZE, OnSizeTyped)
    // A drop-down list sends no edit changes: a chosen drive comes as a change of selection.
    ON_CBN_SELCHANGE(IDC_MDISC_DRIVES, OnDriveChanged)
END_MESSAGE_MAP()

const char CPage_MediaDisc::kDvdSizeText[] = "4.0 GB";

namespace {

const int kMediaDiscHelpImage = 20;
const COLORREF kMediaDiscHelpFace = RGB(255, 255, 255);
// The third entry equals kDvdSizeText, so ShowSize finds the preset DVD size as a line of the
// list.
const char* const kMediaDiscSizes[] = {"650 MB", "700 MB", "4.0 GB", "8.0 GB"};
const char kMediaDiscDrivesNotReady[] = "Drives Cannot be initialized...Contact support!";

// Shows the notice with its "do not show again" box; after OK the preference is on exactly when
// the box stayed unticked. Cancel changes nothing.
void ShowMediaNotice(UINT nMessageID, int& nPreference, CWnd* pParent)
{
    CDlg_NoticeCheck notice(pParent);
    notice.m_strMessage = LoadText(nMessageID);
    if (notice.DoModal() == IDOK)
        nPreference = notice.m_bDontShowAgain ? 0 : 1;
}

}  // namespace

CPage_MediaDisc::CPage_MediaDisc()
    : CWhitePageDlg(IDD_PAGE_MEDIA_DISC), m_nDrive(-1), m_bSplit(0), m_bFileCopy(0), m_bErase(0),
      m_bFirstVisitDone(FALSE)
{
    CDriveList drives;
    drives.Enumerate();
    m_cdDrives.Copy(drives.m_cdromDrives);
}

BOOL CPage_MediaDisc::IsDvdMedia(long nMediaCode)
{
    return nMediaCode == 1 || nMediaCode == 2 || nMediaCode == 3 || nMediaCode == 9 || nMediaCode == 10;
}

void CPage_MediaDisc::DoDataExchange(CDataExchange* pDX)
{
    CWhitePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MDISC_HELP, m_help);
    // m_nDrive is a line of the list, not the writer's drive number; WriterIndexOf translates
    // between the two.
    DDX_CBIndex(pDX, IDC_MDISC_DRIVES, m_nDrive);
    DDX_Check(pDX, IDC_MDISC_SPLIT, m_bSplit);
    DDX_Check(pDX, IDC_MDISC_FILE_COPY, m_bFileCopy);
    DDX_Check(pDX, IDC_MDISC_ERASE, m_bErase);
    // The size box is read whole; it is shown by ShowSize, which never puts a mere prefix match
    // in place of the text.
    if (pDX->m_bSaveAndValidate)
        GetDlgItemText(IDC_MDISC_SIZE, m_strSize);
}

BOOL CPage_MediaDisc::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    UpdateData(FALSE);
    m_help.SetVertMargin(2);
    m_help.SetHorzMargin(4);
    m_help.SetFaceColor(kMediaDiscHelpFace);
    m_help.SetFaceColorHot(kMediaDiscHelpFace);
    m_help.SetMouseCursorHand();
    // The button destroys the image list it holds: it gets its own copy of the shared images.
    CStandardButtons::ShowItemImage(m_help, kMediaDiscHelpImage);
    for (const char* pszSize : kMediaDiscSizes)
        SendDlgItemMessage(IDC_MDISC_SIZE, CB_ADDSTRING, 0, (LPARAM)pszSize);
    ListDrives();
    return TRUE;
}

void CPage_MediaDisc::ListDrives()
{
    CComboBox* pList = (CComboBox*)GetDlgItem(IDC_MDISC_DRIVES);
    // The writer's drive roots, in capitals.
    std::set<CString> writerRoots;
    auto upper = [](CString strRoot) {
        strRoot.MakeUpper();
        return strRoot;
    };
    // Stays 0 when the control cannot be created or initialised, so the second pass below then
    // lists the machine's CD drives on their own.
    long nWriterDrives = 0;
    CDVDWriterPro writer;
    if (!writer.Create(WS_CHILD, CRect(0, 0, 0, 0), this, kWriterControlId)) {
        LogPrintf("Failed to create DVD Object");
    } else if (!writer.InitDrives(FALSE)) {
        // The page goes on with the machine's CD drives alone.
        CPromptLayer::MessageBox(kMediaDiscDrivesNotReady, nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
    } else {
        nWriterDrives = writer.GetDriveCount();
    }
    for (long i = 0; i < nWriterDrives; ++i) {
        CString strName = writer.GetDriveName(i);
        // The root is noted before the erase test. A drive that the writer knows but cannot erase
        // with is therefore left out here and is not added by the second pass either.
        writerRoots.insert(upper(strName + ":\\"));
        CString strLabel = strName + ": " + writer.GetDriveInfo26(i) + " " + writer.GetDriveInfo25(i);
        if (!writer.CanEraseDrive(i))
            continue;
        // The lines must keep the order in which they are added: m_roots and m_mediaCodes grow in
        // step with them and are later indexed by line number.
        int nLine = pList->AddString(strLabel);
        pList->SetItemData(nLine, (DWORD_PTR)i);
        m_roots.Add(strName + ":\\");
        // A code is stored even when the drive cannot be selected; leaving it out would shift the
        // codes of the lines that follow.
        m_mediaCodes.push_back(writer.SelectDrive(i) ? (WORD)writer.GetMediaType() : (WORD)kUnknownMedia);
    }
    if (writer.m_hWnd != nullptr)
        writer.DestroyWindow();

    // With two CD drives and one writer drive this pass runs and adds the drive whose root is not
    // in writerRoots; with equal counts it is skipped.
    if (m_cdDrives.GetSize() > nWriterDrives) {
        CString strNotDriven = LoadText(IDS_MDISC_NOT_DRIVEN);
        for (INT_PTR i = 0; i < m_cdDrives.GetSize(); ++i) {
            CString strRoot = m_cdDrives[i];
            if (writerRoots.count(upper(strRoot)))
                continue;
            int nLine = pList->AddString(strRoot.Left(2) + " " + strNotDriven);
            // The -1 marks a drive that can only be copied to. No medium code is added for these
            // lines, which is why OnSetActive checks the line against the size of m_mediaCodes.
            pList->SetItemData(nLine, (DWORD_PTR)-1);
            m_roots.Add(strRoot);
        }
    }

    if (pList->GetCount() > 0) {
        m_nDrive = 0;
        UpdateData(FALSE);
        return;
    }
    // Once: the box of the notice decides whether it comes again.
    CSettings& settings = GetGlobals().m_settings;
    if (!GetRunOptions().bUnattended && settings.m_nNoCDCheck)
        ShowMediaNotice(IDS_MDISC_NO_WRITER, settings.m_nNoCDCheck, this);
}

// The cast through LONG_PTR brings back the -1 stored as item data. CB_GETITEMDATA also returns -1
// (CB_ERR) for a line that does not exist, so callers test IsDriveChosen first.
long CPage_MediaDisc::WriterIndexOf(int nLine) const
{
    return (long)(LONG_PTR)SendDlgItemMessage(IDC_MDISC_DRIVES, CB_GETITEMDATA, (WPARAM)nLine, 0);
}

void CPage_MediaDisc::NoteDiscRoom()
{
    // The disc may have changed since the list was made: the writer is asked again.
    ULONGLONG uRoom = 0;
    const long nWriter = IsDriveChosen() ? WriterIndexOf(m_nDrive) : -1;
    CDVDWriterPro writer;
    if (nWriter >= 0 && writer.Create(WS_CHILD, CRect(0, 0, 0, 0), this, kWriterControlId)) {
        if (writer.InitDrives(FALSE) && writer.SelectDrive(nWriter)) {
            const double dRoom = writer.GetCapacity(TRUE, 0);
            // Converting a negative double to an unsigned type is undefined, so anything not above
            // zero becomes 0 before the cast.
            uRoom = dRoom > 0.0 ? (ULONGLONG)dRoom : 0;
        }
        writer.DestroyWindow();
    }
    // Stored on every path, failures included, so that the room of an earlier disc does not remain
    // in the job.
    GetCurrentJob().m_uDiscRoom = uRoom;
}

BOOL CPage_MediaDisc::IsDriveChosen() const
{
    return m_nDrive >= 0 && m_nDrive < m_roots.GetSize();
}

void CPage_MediaDisc::ShowSize()
{
    // The search must be exact, since a prefix match could pick another size. Text that is not in
    // the list gives -1, and CB_SETCURSEL with -1 clears the box, so the text has to be set after
    // it.
    int nLine = (int)SendDlgItemMessage(IDC_MDISC_SIZE, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)m_strSize);
    SendDlgItemMessage(IDC_MDISC_SIZE, CB_SETCURSEL, (WPARAM)nLine, 0);
    SetDlgItemText(IDC_MDISC_SIZE, m_strSize);
}

void CPage_MediaDisc::OnSetActive()
{
    CCurrentJob& job = GetCurrentJob();
    int nCount = (int)m_roots.GetSize();
    int nIndex = job.GetDiscListIndex();
    // A remembered line that no longer fits falls back to the first: with two drives, 5 or -1
    // becomes 0. An empty list gives -1.
    m_nDrive = nCount == 0 ? -1 : (nIndex >= 0 && nIndex < nCount ? nIndex : 0);
    // The preset goes into the job before m_strSize is read from it below, so the box shows it at
    // once. The flag is also set when the drive holds no DVD, so later activations leave the
    // user's size alone.
    if (!m_bFirstVisitDone && job.IsNewJob()) {
        if (m_nDrive >= 0 && m_nDrive < (int)m_mediaCodes.size() && IsDvdMedia(m_mediaCodes[m_nDrive]))
            job.SetDiscSizeText(kDvdSizeText);
        m_bFirstVisitDone = TRUE;
    }
    m_strSize = job.GetDiscSizeText();
    m_bSplit = job.m_bCustomSplit;
    NoteDiscRoom();
    m_bFileCopy = job.GetDiscFileCopy();
    m_bErase = job.GetEraseDisc();
    // UpdateControls begins by reading the controls back, so the members must be on screen first;
    // otherwise old control contents would replace the values just taken from the job.
    UpdateData(FALSE);
    ShowSize();
    UpdateControls();
}

void CPage_MediaDisc::UpdateControls()
{
    UpdateData(TRUE);
    // A drive that the writer does not drive can only take copied files, so the check is forced
    // on. Member and box are both set because no UpdateData(FALSE) follows.
    if (IsDriveChosen() && WriterIndexOf(m_nDrive) == -1 && !m_bFileCopy) {
        m_bFileCopy = 1;
        CheckDlgButton(IDC_MDISC_FILE_COPY, BST_CHECKED);
    }
    GetDlgItem(IDC_MDISC_SIZE)->EnableWindow(m_bSplit);
    // Copying files writes no disc, so erasing does not apply. The erase choice itself is not
    // stored here; it reaches the job in OnKillActive.
    GetDlgItem(IDC_MDISC_ERASE)->EnableWindow(!m_bFileCopy);
    CCurrentJob& job = GetCurrentJob();
    job.m_bCustomSplit = m_bSplit;
    job.SetDiscSizeText(m_strSize);
    job.SetDiscFileCopy(m_bFileCopy);
    RefreshSummaryWindow();
}

void CPage_MediaDisc::OnSplitClicked()
{
    UpdateControls();
}

void CPage_MediaDisc::OnSizeTyped()
{
    UpdateControls();
}

void CPage_MediaDisc::OnSizeChosen()
{
    // The box's text follows the choice only after this notice: the chosen line is read.
    UpdateData(TRUE);
    int nLine = (int)SendDlgItemMessage(IDC_MDISC_SIZE, CB_GETCURSEL, 0, 0);
    if (nLine >= 0)
        ((CComboBox*)GetDlgItem(IDC_MDISC_SIZE))->GetLBText(nLine, m_strSize);
    // The job is updated directly because UpdateControls would read the box again and replace the
    // chosen line with the text still standing in it.
    CCurrentJob& job = GetCurrentJob();
    job.m_bCustomSplit = m_bSplit;
    job.SetDiscSizeText(m_strSize);
    RefreshSummaryWindow();
}

void CPage_MediaDisc::OnFileCopyClicked()
{
    UpdateData(TRUE);
    // Tested before UpdateControls, which would put the check back without a word; here the user
    // is told why it cannot be cleared.
    if (IsDriveChosen() && !m_bFileCopy && WriterIndexOf(m_nDrive) == -1) {
        m_bFileCopy = 1;
        CheckDlgButton(IDC_MDISC_FILE_COPY, BST_CHECKED);
        CPromptLayer::MessageBox(LoadText(IDS_MDISC_COPY_ONLY), nullptr, MB_OK | MB_ICONINFORMATION, m_hWnd);
    }
    UpdateControls();
}

void CPage_MediaDisc::OnEraseClicked()
{
    UpdateData(TRUE);
    CSettings& settings = GetGlobals().m_settings;
    if (m_bErase && settings.m_nEraseCD && !GetRunOptions().bUnattended)
        ShowMediaNotice(IDS_MDISC_ERASE_NOTICE, settings.m_nEraseCD, this);
}

void CPage_MediaDisc::OnHelp()
{
    ShowHelpTopic("howtodvdcd.html");
}

// Stores both numbers of the drive: the writer's, -1 if it does not drive it, and the list line,
// from which OnSetActive restores the choice. With no valid line the job keeps its earlier drive.
void CPage_MediaDisc::StoreDrive()
{
    if (!IsDriveChosen())
        return;
    CCurrentJob& job = GetCurrentJob();
    job.m_strFolder2 = m_roots[m_nDrive];
    job.m_nDiscDrive = (int)WriterIndexOf(m_nDrive);
    job.SetDiscListIndex(m_nDrive);
}

// The drive and its disc's room go to the job before UpdateControls, because that call refreshes
// the summary.
void CPage_MediaDisc::OnDriveChanged()
{
    UpdateData(TRUE);
    StoreDrive();
    NoteDiscRoom();
    UpdateControls();
}

BOOL CPage_MediaDisc::OnKillActive()
{
    CCurrentJob& job = GetCurrentJob();
    // Without this mark in the job the page is left unchecked, and nothing from it is stored.
    if (!job.GetSelectionWord(CCurrentJob::wordMediaPageSeen))
        return TRUE;
    UpdateData(TRUE);
    ULONGLONG uBytes = ParseSizeText(m_strSize);
    // A size of 0 is refused and keeps the user on the page, whether or not the split check is
    // ticked.
    if (uBytes == 0) {
        CPromptLayer::MessageBox(LoadText(IDS_SPLIT_SIZE_RANGE), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        return FALSE;
    }
    // Size and split flag go into the job first because IsSplitVolumeSetOnDisc is asked of the
    // job, not of the page. They stay there even if it then refuses to leave.
    job.m_nVolumeSize = uBytes;
    job.SetDiscSizeText(m_strSize);
    job.m_bCustomSplit = m_bSplit;
    if (job.IsSplitVolumeSetOnDisc(job.m_nStorage)) {
        CPromptLayer::MessageBox(LoadText(IDS_DISC_SET_SPLIT), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        return FALSE;
    }
    job.SetDiscFileCopy(m_bFileCopy);
    job.SetEraseDisc(m_bErase);
    StoreDrive();
    return TRUE;
}
