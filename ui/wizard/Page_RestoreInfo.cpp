/*
 * Both the open button and the program's start backup run through OpenBackupFile: it closes what
 * the engine holds, tells a volume set from a single file and hands the path to LoadProjectHeader,
 * which has the engine open it. m_bLoaded carries the outcome, and UpdateNextButton copies it to
 * the Next button, so it has to run after the flag changes. The texts live in string members and
 * reach the controls only through UpdateData(FALSE). OnSetActive drops the backup this page loaded
 * and empties the page each time it is shown.
 */
#include "ui/wizard/Page_RestoreInfo.h"

#include "classlib/IniFile.h"
#include "classlib/MemDC.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/TrailerCheck.h"
#include "engine/VolumeSetHeader.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/StandardButtonLook.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/VaultraDlg.h"
#include "ui/wizard/WizardPages.h"

#include <vector>

BEGIN_MESSAGE_MAP(CPage_RestoreInfo, CGPageDlg)
    ON_BN_CLICKED(IDC_RINFO_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_RINFO_TIP, OnTip)
    ON_BN_CLICKED(IDC_RINFO_HELP, OnHelp)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const int kOpenImage = 26;
const int kHelpImage = 20;
const DWORD kOpenFlags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// The open result that means the user gave up the password: nothing to say.
const int kOpenPasswordCancelled = 11;
const int kOpenCatalogUnreadable = 17;

}  // namespace

CPage_RestoreInfo::CPage_RestoreInfo()
    : CGPageDlg(IDD_PAGE_RESTORE_INFO), m_bLoaded(FALSE), m_bStartBackupTaken(FALSE), m_bInitialised(FALSE)
{
}

void CPage_RestoreInfo::DoDataExchange(CDataExchange* pDX)
{
    CGPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RINFO_OPEN, m_open);
    DDX_Control(pDX, IDC_RINFO_HELP, m_help);
    DDX_Text(pDX, IDC_RINFO_PATH, m_strPath);
    DDX_Text(pDX, IDC_RINFO_NAME, m_strName);
    DDX_Text(pDX, IDC_RINFO_TIME, m_strTime);
    DDX_Text(pDX, IDC_RINFO_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_RINFO_DATE, m_strDate);
}

BOOL CPage_RestoreInfo::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(kPageBackground, TRUE);
    EnableEraseBackground(FALSE);
    // The exchange attaches m_open and m_help to their controls, so it comes before the calls
    // below that style them.
    UpdateData(FALSE);
    // A button destroys the list it holds: each shows a copy of the shared images.
    ApplyStandardButtonLook(m_open);
    CStandardButtons::ShowItemImage(m_open, kOpenImage);
    m_help.SetFaceColor(kPageBackground);
    m_help.SetFaceColorHot(kPageBackground);
    m_help.SetTextColor(0);
    m_help.SetTextColorHot(kPageButtonFace);
    m_help.SetHorzMargin(2);
    m_help.SetVertMargin(4);
    CStandardButtons::ShowItemImage(m_help, kHelpImage);
    m_header.Load(IDB_RESTORE_INFO_HEADER);
    SetupSectionPanel(m_filePanel, this, IDC_RINFO_FILE_FRAME, IDS_RINFO_FILE_CAPTION, IDC_RINFO_TIP);
    SetupSectionPanel(m_headerPanel, this, IDC_RINFO_HEADER_FRAME, IDS_RINFO_HEADER_CAPTION, 0);
    // The frames and the long texts stretch with the page's width; the two buttons after them keep
    // their size and move with the right edge.
    for (UINT nID : {IDC_RINFO_FILE_FRAME, IDC_RINFO_HEADER_FRAME, IDC_RINFO_PATH, IDC_RINFO_NAME, IDC_RINFO_DESCRIPTION})
        AddAnchor(nID, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_RINFO_OPEN, CResizableLayout::kTopRight);
    AddAnchor(IDC_RINFO_TIP, CResizableLayout::kTopRight);
    // Set last: until then OnSize stays away from the section panels, which are set up only above.
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_RestoreInfo::ClearTexts()
{
    m_strPath.Empty();
    m_strName.Empty();
    m_strTime.Empty();
    m_strDescription.Empty();
    m_strDate.Empty();
}

void CPage_RestoreInfo::OnSetActive()
{
    CBackupManger& engine = GetBackupManager();
    engine.SetMode(1);
    // The restore pages build their trees anew for whatever is opened here.
    GetCurrentJob().ResetSelection();
    SetPageTargets(this, 0, IDD_PAGE_HOME);
    // Each activation starts with no backup loaded, and none held open.
    LetGoOfBackup();
    ClearTexts();
    UpdateData(FALSE);
    UpdateNextButton();
    CString strStart;
    if (!m_bStartBackupTaken) {
        // Set before the path is looked up, so the start backup gets one try: a failed opening is
        // not repeated when the user comes back to the page.
        m_bStartBackupTaken = TRUE;
        if (CVaultraDlg* pMain = dynamic_cast<CVaultraDlg*>(AfxGetMainWnd()))
            strStart = pMain->GetBackupToOpen();
    }
    // The test matters, because OpenBackupFile takes an empty path as a request for the file
    // dialog, which would then pop up on entering the page.
    if (!strStart.IsEmpty())
        OpenBackupFile(strStart);
}

// Changes only the engine and the flag. The texts and the Next button stay as they were, so
// OnSetActive clears and updates them right after this call.
void CPage_RestoreInfo::LetGoOfBackup()
{
    if (m_bLoaded)
        GetBackupManager().LetGoOfRestoreBackup();
    m_bLoaded = FALSE;
}

void CPage_RestoreInfo::OnOpen()
{
    OpenBackupFile();
}

BOOL CPage_RestoreInfo::AskForBackupFile(CString& strPath)
{
    CString strFilter;
    // The dialog wants pairs of zero-terminated strings closed by one more zero, so each bar
    // becomes a zero. With the text "Backups" the string is "Backups (*.zbm)|*.zbm||", 23
    // characters, held in a buffer of 25 whose last two zeros stay as the end mark. A bar inside
    // the loaded text would split the filter as well.
    strFilter.Format("%s (*.zbm)|*.zbm||", (LPCSTR)LoadText(IDS_TEST_FILE_FILTER));
    std::vector<char> filter(strFilter.GetLength() + 2, '\0');
    for (int i = 0; i < strFilter.GetLength(); ++i)
        filter[i] = strFilter[i] == '|' ? '\0' : strFilter[i];
    char szFile[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    CWnd* pMain = AfxGetMainWnd();
    ofn.hwndOwner = pMain != nullptr ? pMain->GetSafeHwnd() : m_hWnd;
    ofn.lpstrFilter = filter.data();
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = sizeof(szFile);
    ofn.lpstrDefExt = "zbm";
    ofn.Flags = kOpenFlags;
    if (!CPromptLayer::GetOpenFileName(ofn))
        return FALSE;
    strPath = szFile;
    return TRUE;
}

void CPage_RestoreInfo::OpenBackupFile(LPCSTR pszPath)
{
    CString strPath = pszPath != nullptr ? CString(pszPath) : CString();
    // A cancelled dialog keeps the backup that is open, and the page as it stands.
    if (strPath.IsEmpty() && !AskForBackupFile(strPath)) {
        UpdateNextButton();
        return;
    }
    CBackupManger& engine = GetBackupManager();
    // The point of no return: from here the earlier backup is closed, its flag and texts are
    // cleared, and a failure below leaves the page with nothing loaded and Next disabled.
    engine.CloseArchive();
    CCurrentJob& job = GetCurrentJob();
    job.m_bRestoreOnDisc = FALSE;
    m_bLoaded = FALSE;
    ClearTexts();
    // The header of a volume set is known by its size alone; a file of 4 GB and more is none. A
    // set killed between the renames of its commit gets its header back first. A folder (the
    // program started on a set's folder) opens by the header in it.
    const CString strHeader = IsExistingFolder(strPath) ? JoinPath(strPath, "main.zbm") : strPath;
    CStringArray notices;
    // Either test is enough. A file of exactly volumeSetHeaderSize bytes takes this branch even
    // when IsSetHeaderToOpen turns it down, so that ReadSetHeader can report a damaged header
    // instead of the file being tried as a single backup.
    if (IsSetHeaderToOpen(strHeader, &notices) || GetFileSize64(strHeader) == volumeSetHeaderSize) {
        if (ReadSetHeader(strHeader, notices)) {
            m_strPath = GetFolderPart(strHeader);
            // Needed before LoadProjectHeader, which starts by reading the controls back: without
            // it the path just set would be overwritten by the old text of the edit.
            UpdateData(FALSE);
            LoadProjectHeader();
        }
    } else {
        // Set before the trailer is checked, so the path of a file that fails the check is still
        // shown. A set whose header fails leaves the path empty.
        m_strPath = strPath;
        if (ReadBackupTrailer(strPath, &notices)) {
            UpdateData(FALSE);
            LoadProjectHeader();
        }
    }
    UpdateData(FALSE);
    UpdateNextButton();
    // Runs last, when the page already shows the failed state. After a successful opening the
    // notices are dropped without a word.
    if (!m_bLoaded && notices.GetSize() > 0)
        SayLeftByRuns(strPath, notices);
}

// Builds one message: the opening text with the path, then each notice after a blank line, so two
// notices give three paragraphs.
void CPage_RestoreInfo::SayLeftByRuns(const CString& strPath, const CStringArray& notices)
{
    CString strText;
    AfxFormatString1(strText, IDS_OPEN_AFTER_RECOVERY, strPath);
    for (INT_PTR i = 0; i < notices.GetSize(); ++i)
        strText += "\n\n" + notices[i];
    CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
}

// Checks the header's bytes here first and only then lets ReadVolumeSetHeader take it over. A file
// that cannot be opened is only logged; a short or unparsable one also gets a message.
BOOL CPage_RestoreInfo::ReadSetHeader(const CString& strPath, CStringArray& notices)
{
    BYTE header[volumeSetHeaderSize] = {};
    CString strStored;
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) {
        LogPrintf("Fail to create or open treeobj.zdat file");
        return FALSE;
    }
    UINT nRead = 0;
    try {
        nRead = file.Read(header, sizeof(header));
        file.Close();
    } catch (CException* e) {
        // When the read throws, nRead is still 0, so the length check below treats the file as
        // damaged.
        e->Delete();
    }
    // A header that does not read whole, or whose stored password does not fit, is damaged: it
    // must not open as a set without a password.
    if (nRead != sizeof(header) || !ParseVolumeSetHeader(header, strStored)) {
        LogPrintf("The volume set header %s is damaged", (LPCSTR)strPath);
        CPromptLayer::MessageBox(LoadText(IDS_BACKUP_UNREADABLE), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
        return FALSE;
    }
    return ReadVolumeSetHeader(strPath, &notices);
}

// Expects the path in its edit control already, since m_strPath is read back from there. Success
// is result 0 alone; other results leave m_bLoaded FALSE, and a cancelled password does so without
// a message.
void CPage_RestoreInfo::LoadProjectHeader()
{
    CWaitCursor wait;
    UpdateData(TRUE);
    m_bLoaded = FALSE;
    // Repaints at once, so the new path and the emptied fields are visible while the engine works
    // or asks for a password.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CBackupManger& engine = GetBackupManager();
    int nResult = engine.OpenBackupForRestore(m_strPath);
    if (nResult == 0) {
        CIniFile ini;
        // The job header is a file inside the backup: it is extracted to a temporary place first,
        // and the four texts are then read from its Main section.
        ini.SetPath(engine.ExtractBackupFileToTemp("maindata.ini", nullptr, TRUE));
        ini.ReadFile();
        m_strName = ini.GetValue("Main", "ProjectName");
        m_strDescription = ini.GetValue("Main", "ProjectDescription");
        m_strDate = ini.GetValue("Main", "ProjectDate");
        m_strTime = ini.GetValue("Main", "ProjectTime");
        GetCurrentJob().SetRestoreSource(m_strPath);
        m_bLoaded = TRUE;
    } else if (nResult == kOpenCatalogUnreadable) {
        CPromptLayer::MessageBox(LoadText(IDS_CATALOG_UNREADABLE), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
    } else if (nResult != kOpenPasswordCancelled) {
        CPromptLayer::MessageBox(LoadText(IDS_BACKUP_UNREADABLE), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
    }
    // Covers the cancelled password too, so a failed try does not leave its archive open in the
    // engine.
    if (!m_bLoaded)
        engine.CloseArchive();
    UpdateData(FALSE);
}

void CPage_RestoreInfo::UpdateNextButton()
{
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->EnableNextButton(m_bLoaded);
}

void CPage_RestoreInfo::OnTip()
{
    ShowHelpTip(this, IDC_RINFO_TIP, "re_data_info");
}

void CPage_RestoreInfo::OnHelp()
{
    ShowHelpTopic("generalrestorenotes.html");
}

void CPage_RestoreInfo::OnSize(UINT nType, int cx, int cy)
{
    CGPageDlg::OnSize(nType, cx, cy);
    // Sizes can arrive before OnInitDialog has finished, and a minimized window has no useful area
    // to lay the panels out in.
    if (nType == SIZE_MINIMIZED || !m_bInitialised)
        return;
    PlaceSectionPanel(m_filePanel, this, IDC_RINFO_FILE_FRAME);
    PlaceSectionPanel(m_headerPanel, this, IDC_RINFO_HEADER_FRAME);
    Invalidate(FALSE);
}

// TRUE tells Windows the background is done. OnPaint fills the whole client area itself, so
// erasing first would only flicker.
BOOL CPage_RestoreInfo::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPage_RestoreInfo::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Declared after the paint DC and therefore destroyed before it, while its target is still
    // valid. The background is filled first, because it would cover anything drawn earlier.
    CMemDC dc(&paint, client);
    dc.FillSolidRect(client, kPageBackground);
    m_filePanel.Draw(&dc);
    m_headerPanel.Draw(&dc);
    m_header.Draw(&dc, client.right);
}
