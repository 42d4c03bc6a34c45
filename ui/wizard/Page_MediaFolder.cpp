/*
 * Offers a folder or an FTP server as the destination and keeps controls, members and current job
 * in agreement. OnSetActive fills the page from the job and ends in Refresh, which enables the
 * controls of the chosen destination and stores the choice. OnKillActive checks the folder and the
 * split size before the page may be left. A folder picked with OnBrowse is stored at once, while a
 * typed one reaches the job only on leaving.
 */
#include "ui/wizard/Page_MediaFolder.h"

#include "engine/CurrentJob.h"
#include "foundation/FileUtils.h"
#include "foundation/ShellUtils.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/Dlg293.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Dlg_FtpSettings.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_MediaFolder, CWhitePageDlg)
    ON_BN_CLICKED(IDC_MFOLDER_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_MFOLDER_FTP_SETTINGS, OnFtpSettings)
    ON_BN_CLICKED(IDC_MFOLDER_SPLIT, OnSplitSize)
    ON_BN_CLICKED(IDC_MFOLDER_SELF_EXTRACTOR, OnRefresh)
    ON_BN_CLICKED(IDC_MFOLDER_TO_FOLDER, OnRefresh)
    ON_BN_CLICKED(IDC_MFOLDER_TO_FTP, OnFtpChosen)
END_MESSAGE_MAP()

namespace {

// Images of the items' shared image list on the buttons.
const int kMediaFolderImage = 26;
const int kMediaFtpImage = 28;

}  // namespace

CPage_MediaFolder::CPage_MediaFolder()
    : CWhitePageDlg(IDD_PAGE_MEDIA_FOLDER), m_bSelfExtractor(0), m_nDestination(destinationFolder)
{
}

void CPage_MediaFolder::DoDataExchange(CDataExchange* pDX)
{
    CWhitePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MFOLDER_BROWSE, m_browse);
    DDX_Control(pDX, IDC_MFOLDER_FTP_SETTINGS, m_ftp);
    DDX_Control(pDX, IDC_MFOLDER_SPLIT, m_split);
    DDX_Text(pDX, IDC_MFOLDER_FOLDER, m_strFolder);
    DDX_Check(pDX, IDC_MFOLDER_SELF_EXTRACTOR, m_bSelfExtractor);
    // DDX_Radio counts the group's buttons from 0, starting at this one, so the destination
    // constants must follow the order of the buttons.
    DDX_Radio(pDX, IDC_MFOLDER_TO_FOLDER, m_nDestination);
}

BOOL CPage_MediaFolder::OnInitDialog()
{
    CWhitePageDlg::OnInitDialog();
    UpdateData(FALSE);
    for (CImageButton* pButton : {&m_browse, &m_ftp, &m_split})
        ApplyStandardButtonLook(*pButton);
    // A button destroys the image list it holds: each gets its own copy of the shared images.
    CStandardButtons::ShowItemImage(m_browse, kMediaFolderImage);
    CStandardButtons::ShowItemImage(m_ftp, kMediaFtpImage);
    AddAnchor(IDC_MFOLDER_FOLDER, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    // The FTP button stays in the column of the two buttons round it.
    for (UINT nID : {IDC_MFOLDER_BROWSE, IDC_MFOLDER_FTP_SETTINGS, IDC_MFOLDER_SPLIT})
        AddAnchor(nID, CResizableLayout::kTopRight);
    return TRUE;
}

void CPage_MediaFolder::OnSetActive()
{
    const CCurrentJob& job = GetCurrentJob();
    m_strFolder = job.m_strFolder;
    m_bSelfExtractor = job.m_bSelfExtracting;
    // A stored choice other than FTP is shown as the folder, and the Refresh below writes that
    // back to the job.
    m_nDestination = job.GetDestinationChoice() == destinationFtp ? destinationFtp : destinationFolder;
    UpdateData(FALSE);
    Refresh();
}

void CPage_MediaFolder::Refresh()
{
    UpdateData(TRUE);
    BOOL bFtp = m_nDestination == destinationFtp;
    m_browse.EnableWindow(!bFtp);
    GetDlgItem(IDC_MFOLDER_FOLDER)->EnableWindow(!bFtp);
    // The button's enabled state also records the last accepted destination: OnFtpChosen reads it
    // to tell a switch from a repeated click.
    m_ftp.EnableWindow(bFtp);
    CCurrentJob& job = GetCurrentJob();
    job.m_bSelfExtracting = m_bSelfExtractor;
    job.SetDestinationChoice(m_nDestination);
    RefreshSummaryWindow();
}

void CPage_MediaFolder::OnRefresh()
{
    Refresh();
}

void CPage_MediaFolder::OnFtpChosen()
{
    UpdateData(TRUE);
    // The settings are asked for when the user switches from the folder, not on a second click.
    if (m_nDestination == destinationFtp && !m_ftp.IsWindowEnabled())
        OnFtpSettings();
    // No host, for example after the settings were cancelled, means no FTP destination. The radio
    // button goes back to the folder and Refresh is skipped, so the job's choice and the enabled
    // controls stay as they were.
    if (GetCurrentJob().m_strFtpHost.IsEmpty()) {
        m_nDestination = destinationFolder;
        UpdateData(FALSE);
        return;
    }
    Refresh();
}

void CPage_MediaFolder::OnFtpSettings()
{
    CDlg_FtpSettings dlg(this);
    // The result is not needed: OnFtpChosen judges by the host name in the job.
    dlg.DoModal();
}

void CPage_MediaFolder::OnSplitSize()
{
    CDlg293 dlg(this);
    dlg.DoModal();
}

void CPage_MediaFolder::OnBrowse()
{
    CString strFolder = BrowseForFolder("");
    // An empty result leaves both the shown folder and the job unchanged.
    if (strFolder.IsEmpty())
        return;
    m_strFolder = strFolder;
    GetCurrentJob().SetBackupFolder(strFolder);
    RefreshSummaryWindow();
    UpdateData(FALSE);
}

BOOL CPage_MediaFolder::OnKillActive()
{
    CCurrentJob& job = GetCurrentJob();
    // If the job does not carry this mark, the page is left without checks and without storing
    // anything.
    if (!job.GetSelectionWord(CCurrentJob::wordMediaPageSeen))
        return TRUE;
    UpdateData(TRUE);
    // The summary strip and the size dialog shorten the path: a bad name in it shows only here.
    if (!m_strFolder.IsEmpty() && !IsValidFolderPath(m_strFolder)) {
        CString strText;
        AfxFormatString1(strText, IDS_FOLDER_CANNOT_BE_MADE, m_strFolder);
        CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        // Puts the focus on the folder box, so the user can correct the refused path at once.
        if (CWnd* pEdit = GetDlgItem(IDC_MFOLDER_FOLDER))
            GotoDlgCtrl(pEdit);
        return FALSE;
    }
    job.SetBackupFolder(m_strFolder);
    job.m_bSelfExtracting = m_bSelfExtractor;
    job.SetDestinationChoice(m_nDestination);
    DWORD nBytes = 0;
    // SplitSizeOf fills nBytes from the size text kept in the job, and a false result keeps the
    // user here. The folder and destination have been stored by then, so a refusal does not undo
    // them.
    if (!CDlg293::SplitSizeOf(job.m_strMediaSize3, nBytes)) {
        CPromptLayer::MessageBox(LoadText(IDS_SPLIT_SIZE_RANGE), nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        return FALSE;
    }
    job.m_nVolumeSize0 = (int)nBytes;
    return TRUE;
}
