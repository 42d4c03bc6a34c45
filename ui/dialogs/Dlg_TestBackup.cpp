/*
 * Lists the backups of saved jobs, lets the engine validate the selected one and shows how it
 * goes. FillList or OnAddFile puts a project into m_projects and its number into a row;
 * SelectionChanged turns that row into m_strSelectedPath and m_nOneArchive, which StartTest hands
 * to the engine. From then on the engine's window messages drive the dialog until EndTest or
 * StopTest. m_bTestRunning ties this together: it makes the one button start or stop, holds the
 * selection still and keeps OK from closing.
 */
#include "ui/dialogs/Dlg_TestBackup.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/JobLists.h"
#include "engine/PathChecks.h"
#include "engine/ProjectData.h"
#include "engine/ReportFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/Identifiers.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/FileDialog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HelpTopic.h"
#include "ui/dialogs/PlaceholderList.h"

#include <algorithm>

namespace {

const int kAddedBackupImage = 3;
// The pictures of the shared item images on the add and refresh buttons.
const int kAddFileImage = 26;
const int kRefreshImage = 20;
const char kTestDetailMarker[] = "$$Detailedlog$$";
// Help is not among them and stays usable during a test. Start is, so StartTest has to enable it
// again, as it then serves as Stop.
const UINT kTestButtons[] = {IDC_TEST_DETAILS, IDC_TEST_START, IDC_TEST_ADD_FILE, IDOK, IDC_TEST_REFRESH};

// The process's mutex of the status handling, made on first use and kept until the end.
HANDLE StatusMutex()
{
    static HANDLE s_hMutex = ::CreateMutexA(nullptr, FALSE, "OnCustomMsgUpdate_Mutex");
    return s_hMutex;
}

// Holds the mutex for the life of the object. A Win32 mutex can be taken again by the thread that
// owns it, so a status handled inside another on this thread does not block. If the mutex could
// not be made, the code goes on without it.
class CStatusLock
{
public:
    CStatusLock() : m_hMutex(StatusMutex())
    {
        if (m_hMutex != nullptr)
            ::WaitForSingleObject(m_hMutex, INFINITE);
    }
    ~CStatusLock()
    {
        if (m_hMutex != nullptr)
            ::ReleaseMutex(m_hMutex);
    }
    CStatusLock(const CStatusLock&) = delete;
    CStatusLock& operator=(const CStatusLock&) = delete;

private:
    HANDLE m_hMutex;
};

CString FormatLine(UINT nID, LPCSTR pszText, LPCSTR pszFormat = "%s %s")
{
    CString strLine;
    strLine.Format(pszFormat, (LPCSTR)LoadText(nID), pszText);
    return strLine;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlg_TestBackup, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_TEST_START, OnTest)
    ON_BN_CLICKED(IDC_TEST_HELP, OnHelp)
    ON_BN_CLICKED(IDC_TEST_ADD_FILE, OnAddFile)
    ON_BN_CLICKED(IDC_TEST_REFRESH, OnRefresh)
    ON_BN_CLICKED(IDC_TEST_DETAILS, OnDetailedLog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TEST_LIST, OnItemChanged)
    ON_MESSAGE(WM_JOB_STATUS, OnJobStatus)
    ON_MESSAGE(WM_JOB_PROGRESS, OnJobProgress)
END_MESSAGE_MAP()

CDlg_TestBackup::CDlg_TestBackup(CWnd* pParentWnd)
    : CDialog(IDD_TEST_BACKUP, pParentWnd), m_bTestRunning(FALSE), m_nOneArchive(1)
{
}

BOOL CDlg_TestBackup::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!CreateListOverPlaceholder(m_list, this, IDC_TEST_LIST_PLACE, kDialogListStyle, IDC_TEST_LIST)) {
        LogAndShow("Fail to create CListCtrl\nLine number : %d File : %s", 78, "Dlg_TestBackup");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_list.SetImageList(GetCurrentJob().GetItemImages().GetSafeHandle(), LVSIL_SMALL);
    m_list.InsertColumn(LoadText(IDS_TEST_COLUMN_JOB), 150);
    m_list.InsertColumn(LoadText(IDS_TEST_COLUMN_STATUS), 120);
    m_list.InsertColumn(LoadText(IDS_TEST_COLUMN_PATH), 180);
    m_buttons.Attach(this, {IDC_TEST_START, IDC_TEST_DETAILS, IDC_TEST_HELP, IDC_TEST_ADD_FILE, IDC_TEST_REFRESH, IDOK});
    m_buttons.ShowItemImage(IDC_TEST_ADD_FILE, kAddFileImage);
    m_buttons.ShowItemImage(IDC_TEST_REFRESH, kRefreshImage);
    m_caption1.SubclassDlgItem(IDC_TEST_CAPTION1, this);
    m_caption2.SubclassDlgItem(IDC_TEST_CAPTION2, this);
    m_progress.SubclassDlgItem(IDC_TEST_PROGRESS, this);
    m_progress.SetRange(0ULL, 100ULL);
    m_progress.SetPos(0ULL);
    m_progress.m_clrTextOnBar = RGB(255, 255, 255);
    m_progress.m_clrGradient = {0x947061, 0xCEB59B};
    m_progress.m_clrBk = 0xC8C8C8;
    m_progress.SetTextFormat("%d%%", PBS_X_PERCENT);
    UpdateButtons();
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    // The window is shown and painted before the list is read, so it is on screen while FillList
    // works.
    ShowWindow(SW_SHOW);
    UpdateWindow();
    FillList();
    // One file name for the dialog's life; each test passes it to the log anew.
    m_strTextLogPath = GetCurrentJob().GetTempSubPath(NewGuidString(FALSE) + ".txt");
    return TRUE;
}

void CDlg_TestBackup::OnOK()
{
    if (!m_bTestRunning)
        EndDialog(IDOK);
}

void CDlg_TestBackup::OnCancel()
{
    // Escape and the close box during a test stop it first.
    if (m_bTestRunning)
        StopTest();
    EndDialog(IDCANCEL);
}

void CDlg_TestBackup::OnDestroy()
{
    // The worker must be gone before the window it posts to.
    if (m_bTestRunning || GetBackupManager().IsWorkerRunning()) {
        GetBackupManager().StopJob();
        m_bTestRunning = FALSE;
    }
    m_log.Enable(FALSE);
    // The list has no window when its creation failed in OnInitDialog.
    if (m_list.m_hWnd != nullptr)
        m_list.DestroyWindow();
}

// Rows and projects are cleared together, since a row's data is a project's number in m_projects
// counted from 1. The closing SelectionChanged is also needed for an empty list, where no row is
// selected and Start must be greyed.
void CDlg_TestBackup::FillList()
{
    m_list.DeleteAllItems();
    m_projects.RemoveAll();
    m_strSelectedPath.Empty();
    {
        CWaitCursor wait;
        m_list.SetRedraw(FALSE);
        std::vector<CJobBackupRow> rows;
        ListJobBackups(m_projects, rows);
        for (const CJobBackupRow& row : rows) {
            int nRow = m_list.AddItem(row.strName, (DWORD_PTR)row.nProject);
            m_list.SetItemText(row.strStatus, nRow, 1);
            m_list.SetItemText(row.strPath, nRow, 2);
        }
        m_list.SetRedraw(TRUE);
    }
    FitPathColumn();
    if (m_list.GetItemCount() > 0)
        SelectListRow(m_list, 0);
    SelectionChanged();
}

void CDlg_TestBackup::FitPathColumn()
{
    // The longest path whole, and at least the room up to the list's right edge.
    const int nPath = 2;
    int nLongest = 0;
    for (int i = 0; i < m_list.GetItemCount(); i++) {
        char szPath[MAX_PATH * 2] = "";
        ListView_GetItemText(m_list.m_hWnd, i, nPath, szPath, sizeof(szPath));
        nLongest = std::max(nLongest, ListView_GetStringWidth(m_list.m_hWnd, szPath));
    }
    CRect client;
    m_list.GetClientRect(client);
    int nRoom = client.Width();
    for (int i = 0; i < nPath; i++)
        nRoom -= ListView_GetColumnWidth(m_list.m_hWnd, i);
    // The margins the list keeps on both sides of a cell's text.
    const int kCellMargins = 16;
    // With a client 500 wide and columns of 150 and 120 the room is 230: a longest path of 180
    // gives a column of 230, one of 300 gives 316 and the list scrolls sideways.
    ListView_SetColumnWidth(m_list.m_hWnd, nPath, std::max(nRoom, nLongest + kCellMargins));
}

void CDlg_TestBackup::OnRefresh()
{
    FillList();
}

// Start stays enabled during a test even if the backup has vanished, because it is then the Stop
// button. Details is disabled here but not enabled; EnableInputs(TRUE) does that, so the methods
// that end a test call it first and this one after.
void CDlg_TestBackup::UpdateButtons()
{
    BOOL bCanTest = m_list.GetFirstSelected() >= 0 && !m_strSelectedPath.IsEmpty() && PathExists(m_strSelectedPath);
    GetDlgItem(IDC_TEST_START)->EnableWindow(bCanTest || m_bTestRunning);
    if (!bCanTest)
        GetDlgItem(IDC_TEST_DETAILS)->EnableWindow(FALSE);
}

void CDlg_TestBackup::EnableInputs(BOOL bEnable)
{
    for (UINT nID : kTestButtons)
        GetDlgItem((int)nID)->EnableWindow(bEnable);
}

// Only changes of state matter, and during a test they are ignored so that the path being tested
// stays the selected one.
void CDlg_TestBackup::OnItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pView = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    if (pView->iItem >= 0 && (pView->uChanged & LVIF_STATE) != 0 && !m_bTestRunning)
        SelectionChanged();
}

void CDlg_TestBackup::SelectionChanged()
{
    m_strSelectedPath.Empty();
    int nRow = m_list.GetFirstSelected();
    // Row data 1 stands for m_projects[0]; 0 means no backup and leaves the path empty, which
    // disables Start.
    INT_PTR nProject = nRow >= 0 ? (INT_PTR)m_list.GetItemData(nRow) : 0;
    if (nProject > 0 && nProject <= m_projects.GetSize()) {
        const CProjectData* pProject = static_cast<const CProjectData*>(m_projects[nProject - 1]);
        m_nOneArchive = pProject->m_nStorage == CProjectData::storageOneFile ? 1 : 0;
        // A job's set is named by its backup file without the extension; a set added through its
        // main.zbm is its folder already, whose name keeps any dots.
        m_strSelectedPath = pProject->m_strBackupPath;
        if (!m_nOneArchive && !IsExistingFolder(m_strSelectedPath))
            m_strSelectedPath = RemoveExtension(m_strSelectedPath);
    }
    UpdateButtons();
}

void CDlg_TestBackup::OnAddFile()
{
    CString strFilter;
    strFilter.Format("%s (*.zbm)|*.zbm||", (LPCSTR)LoadText(IDS_TEST_FILE_FILTER));
    // Owned by this dialog: owned by the main window, its end would enable and raise that
    // window over this one, from which a second test dialog could then be opened.
    CFileDialog dialog(TRUE, "zbm", nullptr, OFN_EXPLORER | OFN_HIDEREADONLY, strFilter, m_hWnd);
    if (dialog.DoModal() != IDOK)
        return;
    CString strPath = dialog.GetPathName();
    CProjectData* pProject = new CProjectData;
    int nSlash = strPath.ReverseFind('\\');
    // A set's header names its folder: the whole folder is the backup.
    if (strPath.Mid(nSlash + 1).CompareNoCase("main.zbm") == 0) {
        // D:\Set\main.zbm gives the path D:\Set, without the final backslash.
        pProject->m_strBackupPath = strPath.Left(nSlash);
        pProject->m_nStorage = CProjectData::storageVolumeSet;
    } else {
        pProject->m_strBackupPath = strPath;
        pProject->m_nStorage = CProjectData::storageOneFile;
    }
    // Add returns the index from 0; the row keeps it plus 1, as SelectionChanged expects. The
    // array owns the project from here on.
    int nRow = m_list.AddItem(LoadText(IDS_TEST_ADDED_ROW), (DWORD_PTR)(m_projects.Add(pProject) + 1));
    SetRowImage(m_list, nRow, kAddedBackupImage);
    m_list.SetItemText(pProject->m_strBackupPath, nRow, 2);
    m_list.SetItemText(LoadText(IDS_JOBLIST_BACKUP_FOUND), nRow, 1);
    FitPathColumn();
    SelectListRow(m_list, nRow);
    SelectionChanged();
}

void CDlg_TestBackup::OnTest()
{
    if (m_bTestRunning)
        StopTest();
    else
        StartTest();
}

// The report and the log are made ready before the engine starts, because a status may write to
// the log from then on. m_bTestRunning is set before StartValidate so that a message handled
// during that call finds a running test. When the engine refuses, the flag and the buttons are put
// back at once.
void CDlg_TestBackup::StartTest()
{
    m_progress.SetPos(0ULL);
    // The last test's result must not stand beside a question of this one.
    SetDlgItemText(IDC_TEST_STATUS, "");
    StartReport();
    EnableInputs(FALSE);
    GetDlgItem(IDC_TEST_START)->EnableWindow(TRUE);
    SetDlgItemText(IDC_TEST_START, LoadText(IDS_TEST_STOP));
    m_bTestRunning = TRUE;
    if (GetBackupManager().StartValidate(m_hWnd, m_strSelectedPath, m_nOneArchive, 1) == CBackupManger::startRefused) {
        m_bTestRunning = FALSE;
        EnableInputs(TRUE);
        SetDlgItemText(IDC_TEST_START, LoadText(IDS_TEST_START));
        UpdateButtons();
    }
}

// The engine is stopped first, while the dialog still counts as testing. The flag must be cleared
// before UpdateButtons, which otherwise leaves Start enabled for a backup that is gone.
void CDlg_TestBackup::StopTest()
{
    GetBackupManager().StopJob();
    EnableInputs(TRUE);
    SetDlgItemText(IDC_TEST_START, LoadText(IDS_TEST_START));
    m_bTestRunning = FALSE;
    ShowAndLog(LoadText(IDS_TEST_STOPPED));
    UpdateButtons();
}

// The HTML report belongs to the engine, the text log to this dialog; both name the tested path at
// their start.
void CDlg_TestBackup::StartReport()
{
    CHtmlLog& report = GetBackupManager().m_report;
    report.LoadTemplate(GetAppFilePath("Pagrel.dll"), "test_reg");
    report.SetMarker("<!--$Test$-->");
    report.Printf("%s %s", (LPCSTR)LoadText(IDS_TEST_REPORT_BACKUP), (LPCSTR)m_strSelectedPath);
    m_log.InitFullPath(m_strTextLogPath);
    m_log.Enable(TRUE);
    m_log.StatusOut("%s", (LPCSTR)LoadText(IDS_TEST_LOG_TITLE));
    m_log.StatusOut("%s %s", (LPCSTR)LoadText(IDS_TEST_LOG_BACKUP), (LPCSTR)m_strSelectedPath);
}

void CDlg_TestBackup::ShowAndLog(const CString& strLine)
{
    SetDlgItemText(IDC_TEST_STATUS, strLine);
    m_log.StatusOut("%s", (LPCSTR)strLine);
}

// Codes 15, 16, 17, 24, 25 and 26 pass; 20, for example, is dropped. For 15, 24 and 25 lParam is a
// text pointer and is checked before use; the other three do not use it, so it may be zero.
LRESULT CDlg_TestBackup::OnJobStatus(WPARAM wParam, LPARAM lParam)
{
    UINT nCode = (UINT)wParam;
    if (nCode < 15 || nCode > 26 || (nCode >= 18 && nCode <= 23))
        return 0;
    BOOL bText = nCode == 15 || nCode == 24 || nCode == 25;
    if (bText && !AfxIsValidString(reinterpret_cast<LPCSTR>(lParam)))
        return 0;
    CStatusLock lock;
    HandleStatus(nCode, lParam);
    return 0;
}

void CDlg_TestBackup::HandleStatus(UINT nCode, LPARAM lParam)
{
    LPCSTR pszText = reinterpret_cast<LPCSTR>(lParam);
    switch (nCode) {
    case 15:
        // Shown only: the log gets its line with 24 or 25.
        SetDlgItemText(IDC_TEST_STATUS, FormatLine(IDS_TEST_TESTING, pszText));
        break;
    case 16:
        EndTest(IDS_TEST_FAILED, FALSE);
        break;
    case 17:
        EndTest(IDS_TEST_PASSED, TRUE);
        break;
    case 24:
        ShowAndLog(FormatLine(IDS_TEST_ITEM, pszText, "%s %s...Failed"));
        break;
    case 25:
        ShowAndLog(FormatLine(IDS_TEST_ITEM, pszText, "%s %s...Ok"));
        break;
    // Sent as a button click, this runs OnTest and so StopTest before the call returns, still
    // under the status lock.
    case 26:
        // A stop asked for by the engine counts only while a test runs: after the end it would
        // start a new one.
        if (m_bTestRunning)
            SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_START, BN_CLICKED), (LPARAM)GetDlgItem(IDC_TEST_START)->m_hWnd);
        break;
    default:
        break;
    }
}

// A passed test fills the bar, a failed one empties it. EnableInputs comes before UpdateButtons,
// which may disable Start and Details again.
void CDlg_TestBackup::EndTest(UINT nLineID, BOOL bPassed)
{
    ShowAndLog(LoadText(nLineID));
    EnableInputs(TRUE);
    if (bPassed)
        m_progress.SetPosMax();
    else
        m_progress.SetPosMin();
    SetDlgItemText(IDC_TEST_START, LoadText(IDS_TEST_START));
    m_bTestRunning = FALSE;
    UpdateButtons();
}

LRESULT CDlg_TestBackup::OnJobProgress(WPARAM wParam, LPARAM lParam)
{
    const CJobControl* pJob = reinterpret_cast<const CJobControl*>(wParam);
    if (pJob == nullptr)
        return 0;
    // A job that is not running moves the bar only when lParam is not 0, and then back to the
    // start.
    if (!pJob->IsRunning()) {
        if (lParam != 0)
            m_progress.SetPos(0ULL);
        return 0;
    }
    if (pJob->GetKind() == 0)
        return 0;
    ULONGLONG uTotal = pJob->GetTotal();
    // A total of 0 would give a range without length; 1 is used in its place.
    m_progress.SetRange(0ULL, uTotal > 0 ? uTotal : 1ULL);
    m_progress.SetPos(pJob->GetDone());
    return 0;
}

// The first press that finds the marker puts the log's path in its place and writes the file.
// Later presses on the same report find no marker and just open what was written.
void CDlg_TestBackup::OnDetailedLog()
{
    CHtmlLog& report = GetBackupManager().m_report;
    if (report.GetText().Find(kTestDetailMarker) >= 0) {
        report.Replace(kTestDetailMarker, m_strTextLogPath);
        WriteTestLogHtml(report.GetText());
    }
    OpenTestLog();
}

void CDlg_TestBackup::OnHelp()
{
    ShowHelpTopic("testbackup.htm");
}
