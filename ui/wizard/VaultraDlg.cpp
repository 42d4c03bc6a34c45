/*
 * Runs the main window from start-up to exit: it builds the wizard pages and the summary strip,
 * posts itself the work the command line asks for, and decides when the dialog may end. A job run
 * reports through JobRunStarted and JobRunEnded; if the command line asked for it, its end leads
 * to EndCommandLineRun, which keeps the exit code and may end the dialog. The strip's collapsed
 * flag, its height in the container and the My Files size scan change together. OnClose and
 * EndCommandLineRun stop that scan before EndDialog.
 */
#include "ui/wizard/VaultraDlg.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "foundation/StartArgument.h"
#include "items/MyFilesItem.h"
#include "mfc/Exception.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "mfc/Rect.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "transfer/UpdateCheck.h"
#include "ui/dialogs/ExitDlg.h"
#include "ui/wizard/WizardPageTable.h"

#include <cstring>

namespace {

// The system menu's About item.
const UINT kSysCommandAbout = 16;
// Until the dialog is first shown.
const SIZE kStartMinTrackSize = {640, 480};

// Null when the slot holds no item of this type; both callers test for it.
CMyFilesItem* MyFilesItem()
{
    return dynamic_cast<CMyFilesItem*>(GetBackupManager().GetItem(CBackupManger::slotMyFiles));
}

}  // namespace

CJobRunHost* GetJobRunHost()
{
    // A cast across the window's base classes: null when the main window is not a job host.
    return dynamic_cast<CJobRunHost*>(AfxGetMainWnd());
}

void StopMyFilesSizeScan()
{
    if (CMyFilesItem* pItem = MyFilesItem())
        pItem->StopSizeThread();
}

void ResumeMyFilesSizeScan()
{
    if (CMyFilesItem* pItem = MyFilesItem())
        pItem->StartSizeThread();
}

CVaultraDlg::CVaultraDlg(CWnd* pParent)
    : CDialog(IDD_VAULTRA_DIALOG, pParent), m_wCheckProgramUpdates(1), m_pUpdateThread(nullptr),
      m_pUpdateNote(nullptr), m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_VAULTRA))),
      m_strBackupToOpen(GetStartArgument().GetPath()), m_minTrackSize(kStartMinTrackSize), m_bJobRunning(FALSE),
      m_bCommandLineRun(FALSE), m_pCountdown(nullptr), m_nExitCode(0)
{
}

CVaultraDlg::~CVaultraDlg()
{
    delete m_pUpdateNote;
    m_menu.DestroyAll();
}

BEGIN_MESSAGE_MAP(CVaultraDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_SYSCOMMAND()
    ON_WM_HELPINFO()
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_MESSAGE(WM_MAIN_COLLAPSE_SUMMARY, OnCollapseSummary)
    ON_MESSAGE(WM_MAIN_EXPAND_SUMMARY, OnExpandSummary)
    ON_MESSAGE(WM_MAIN_SHOW_SUMMARY, OnShowSummary)
    ON_MESSAGE(WM_MAIN_HELP_LINK, OnHelpLink)
    ON_MESSAGE(WM_MAIN_CHECK_UPDATE, OnCheckUpdateNow)
    ON_MESSAGE(WM_MAIN_DEFINITIONS_CHECK, OnDefinitionsCheck)
    ON_MESSAGE(WM_MAIN_START_RUN, OnStartCommandLineRun)
    ON_MESSAGE(WM_MAIN_OPEN_BACKUP, OnOpenBackup)
    ON_MESSAGE(WM_UPDATE_NOT_FETCHED, OnUpdateNotFetched)
    ON_MESSAGE(WM_UPDATE_DOWNLOADED, OnUpdateDownloaded)
END_MESSAGE_MAP()

BOOL CVaultraDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString strAbout;
    strAbout.LoadString(IDS_MAIN_ABOUT_ITEM);
    HMENU hSystem = ::GetSystemMenu(m_hWnd, FALSE);
    if (hSystem != nullptr && !strAbout.IsEmpty()) {
        ::AppendMenuA(hSystem, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(hSystem, MF_STRING, kSysCommandAbout, strAbout);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    LoadMainMenu();

    CCurrentJob& job = GetCurrentJob();
    job.CreateImageList();
    CreateDataFolder();

    if (!CreatePages()) {
        CPromptLayer::MessageBox("Failed to GPages Properites Page", nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
        // A window without its pages would wait for a person who can do nothing with it.
        m_nExitCode = runFailed;
        EndDialog(IDABORT);
        return FALSE;
    }

    CRect window;
    GetWindowRect(window);
    // The size the window starts with becomes its least size: it can be enlarged but not shrunk
    // below that.
    m_minTrackSize = {window.Width(), window.Height()};
    CenterWindow(GetDesktopWindow());
    ShowWindow(SW_SHOW);
    // Paints the window and its children at once instead of waiting for the message loop.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    if (GetRunOptions().bUnattended) {
        // Until the job has run, the run counts as failed: closing the window first ends it so.
        m_nExitCode = runFailed;
        // Posted, so the message loop handles it after this method has returned and not in the
        // middle of start-up.
        PostMessage(WM_MAIN_START_RUN);
    }
    if (!m_strBackupToOpen.IsEmpty())
        PostMessage(WM_MAIN_OPEN_BACKUP);
    else
        RunAutomaticUpdateCheck();
    return TRUE;
}

BOOL CVaultraDlg::CreatePages()
{
    CRect client;
    GetClientRect(client);
    if (!CreateWizardPages(m_pages, this, client))
        return FALSE;
    CRect strip(client.left, client.bottom - CGPage_SummaryWnd::kExpandedHeight, client.right, client.bottom);
    if (!m_summary.Create(this, strip, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN)) {
        LogPrintf("Failed To Create m_SummaryWnd");
        return FALSE;
    }
    ShowFirstWizardPage(m_pages, &m_summary);
    // Above the container, which spans the whole client area and paints around the strip: the
    // strip is seen and gets the clicks.
    ::SetWindowPos(m_summary.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // With this style the container leaves out the area of siblings above it when it paints, so it
    // does not draw over the strip.
    m_pages.ModifyStyle(0, WS_CLIPSIBLINGS);
    // The home page shows no strip: the backup road shows it (WM_MAIN_SHOW_SUMMARY).
    OnShowSummary(0, 0);
    return TRUE;
}

// CDialog's versions of this and OnCancel call EndDialog, which would end the program on Enter or
// Escape.
void CVaultraDlg::OnOK()
{
}

void CVaultraDlg::OnCancel()
{
}

void CVaultraDlg::ShowHomePage()
{
    if (m_pages.GetSafeHwnd() != nullptr)
        m_pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_HOME);
}

int CVaultraDlg::GetSizingState() const
{
    return m_summary.m_wCollapsed;
}

void CVaultraDlg::RefreshSummary()
{
    m_summary.Repaint();
}

void CVaultraDlg::JobRunStarted()
{
    m_bJobRunning = TRUE;
}

void CVaultraDlg::JobRunEnded(int nExitCode, LPCSTR pszFailure)
{
    m_bJobRunning = FALSE;
    // A reason the run log gave when it came up is not given again.
    const CBackupManger& engine = GetBackupManager();
    // When the failure text contains the cause the engine has already logged, only the plain line
    // is written. A null or empty text logs nothing.
    if (pszFailure != nullptr && *pszFailure != '\0') {
        if (engine.IsFailureCauseLogged() && strstr(pszFailure, engine.GetFailureCause()) != nullptr)
            LogPrintf("The job ended without success");
        else
            LogPrintf("The job ended without success: %s", pszFailure);
    }
    // The reason has been dealt with above, so null keeps EndCommandLineRun from logging it a
    // second time.
    if (m_bCommandLineRun)
        EndCommandLineRun(nExitCode, nullptr);
}

void CVaultraDlg::EndCommandLineRun(int nExitCode, LPCSTR pszFailure)
{
    m_bCommandLineRun = FALSE;
    // Stored before the exit test, so a window that stays open still has this code when it is
    // closed later; OnClose does not change it.
    m_nExitCode = nExitCode;
    if (pszFailure != nullptr && *pszFailure != '\0') {
        LogPrintf("The job ended without success: %s", pszFailure);
        GetBackupManager().m_report.AddLine(pszFailure);
    }
    if (!GetRunOptions().bExitAfterJob)
        return;
    StopMyFilesSizeScan();
    EndDialog(IDOK);
}

void CVaultraDlg::OnClose()
{
    // Closing during the countdown cancels the job before it starts.
    if (m_pCountdown != nullptr && m_pCountdown->GetSafeHwnd() != nullptr)
        m_pCountdown->EndDialog(IDCANCEL);
    const BOOL bUnattended = GetRunOptions().bUnattended;
    CBackupManger& manager = GetBackupManager();
    if (manager.GetJobControl().IsRunning() || manager.IsWorkerRunning()) {
        // An unattended job is stopped without a question.
        CString strAsk;
        strAsk.LoadString(IDS_MAIN_CLOSE_DURING_JOB);
        if (!bUnattended && CPromptLayer::MessageBox(strAsk, nullptr, MB_YESNO | MB_ICONQUESTION, m_hWnd) != IDYES)
            return;
        // The worker must be gone before the program ends: stopped, and waited for to its very
        // end. Its own last notices go to the page as usual.
        manager.StopJob();
        if (HANDLE hWorker = manager.GetWorkerThread())
            ::WaitForSingleObject(hWorker, INFINITE);
        m_bJobRunning = FALSE;
    }
    // An unattended run has nobody to answer, so it skips the exit question. The exit code is left
    // alone: closed before its job has ended, the run still counts as runFailed.
    if (!bUnattended) {
        if (GetGlobals().m_settings.m_nQuitb == 0) {
            const int nAnswer = CPromptLayer::Ask("Exit", "Exit Zelvo Backup?", IDOK, [this] {
                CExitDlg dlg(this);
                return (int)dlg.DoModal();
            });
            if (nAnswer != IDOK)
                return;
        }
    }
    StopMyFilesSizeScan();
    EndDialog(IDOK);
}

void CVaultraDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can come before the container exists, and a minimized window has no useful client
    // size, so both cases are passed over.
    if (m_pages.GetSafeHwnd() != nullptr && nType != SIZE_MINIMIZED) {
        CRect rect;
        m_pages.GetWindowRect(rect);
        // GetWindowRect gives screen coordinates, while MoveWindow takes the parent's client ones.
        // The container keeps its corner and gets the new client width and height.
        ScreenToClient(rect);
        m_pages.MoveWindow(rect.left, rect.top, cx, cy);
    }
}

void CVaultraDlg::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    // Windows can ask during creation too, when m_minTrackSize is still the constructor's 640 by
    // 480.
    pInfo->ptMinTrackSize.x = m_minTrackSize.cx;
    pInfo->ptMinTrackSize.y = m_minTrackSize.cy;
}

BOOL CVaultraDlg::OnEraseBkgnd(CDC*)
{
    // The page container covers the client area and paints it, so erasing first would only add
    // flicker.
    return TRUE;
}

void CVaultraDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.m_hDC, 0);
    CRect client;
    GetClientRect(client);
    // The icon is centred with halves rounded up: a client width of 37 and an icon of 32 give (37
    // - 32 + 1) / 2 = 3.
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(dc.m_hDC, (client.Width() - cxIcon + 1) / 2, (client.Height() - cyIcon + 1) / 2, m_hIcon);
}

HCURSOR CVaultraDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CVaultraDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself, so they are masked off: 0x13 &
    // 0xFFF0 is 0x10, the About item's 16.
    if ((nID & 0xFFF0) == kSysCommandAbout) {
        ShowAbout();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CVaultraDlg::LayoutSummary(int nHeight)
{
    m_pages.SetExtraHeight(nHeight);
    m_pages.ReCalcLayout();
}

LRESULT CVaultraDlg::OnCollapseSummary(WPARAM, LPARAM)
{
    StopMyFilesSizeScan();
    m_summary.m_wCollapsed = 1;
    m_summary.ShowButtonState(TRUE);
    LayoutSummary(CGPage_SummaryWnd::kCollapsedHeight);
    RefreshSummary();
    return 0;
}

LRESULT CVaultraDlg::OnExpandSummary(WPARAM, LPARAM)
{
    // Cleared before the scan is resumed: GetSizingState returns this flag, and no size worker
    // starts while it is 1.
    m_summary.m_wCollapsed = 0;
    m_summary.ShowButtonState(FALSE);
    LayoutSummary(CGPage_SummaryWnd::kExpandedHeight);
    RefreshSummary();
    ResumeMyFilesSizeScan();
    return 0;
}

LRESULT CVaultraDlg::OnShowSummary(WPARAM, LPARAM lParam)
{
    // The collapsed flag is not touched here, so a hidden strip comes back in the state it had.
    m_pages.EnableExtraHeight(lParam != 0);
    m_pages.ReCalcLayout();
    return 0;
}
