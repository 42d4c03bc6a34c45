/*
 * Runs one restore for each activation and shows it to its end. OnSetActive clears the page, asks
 * for the options and hands the page's window to StartRestore; from there WM_JOB_STATUS and
 * WM_JOB_PROGRESS messages drive the display. Status 7 sizes the total bar, 8 moves the finished
 * bytes on, and 6, 9, Stop or a failed start lead to RestoreEnded. Two fields hold the state:
 * m_nResult tells whether an end is already shown, and m_bRunning pairs the host's JobRunStarted
 * with its JobRunEnded.
 */
#include "ui/wizard/Page_RestoreProgress.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "foundation/Formatting.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/RestoreOptionsDlg.h"
#include "ui/wizard/JobRunHost.h"
#include "ui/wizard/MainMenuState.h"
#include "ui/wizard/RestorePageOptions.h"
#include "ui/wizard/RestoreRoadButtons.h"
#include "ui/wizard/WizardPages.h"

BEGIN_MESSAGE_MAP(CPage_RestoreProgress, CPage_RunProgress)
    ON_BN_CLICKED(IDC_RPROG_STOP, OnStop)
    ON_BN_CLICKED(IDC_RPROG_REPORT, OnReport)
    ON_BN_CLICKED(IDC_RPROG_HOME, OnHome)
    ON_BN_CLICKED(IDC_RPROG_EXIT, OnExit)
    ON_BN_CLICKED(IDC_RPROG_TO_ITEMS, OnToItems)
    ON_MESSAGE(WM_JOB_STATUS, OnJobStatus)
    ON_MESSAGE(WM_JOB_PROGRESS, OnJobProgress)
END_MESSAGE_MAP()

namespace {

const UINT kRestoreEndButtons[] = {IDC_RPROG_REPORT, IDC_RPROG_HOME, IDC_RPROG_EXIT};
const UINT kRestoreTextControls[] = {IDC_RPROG_ITEM, IDC_RPROG_STATUS, IDC_RPROG_SOURCE, IDC_RPROG_FILES, IDC_RPROG_SIZE};
// Progress kinds of one file's own phases, whose counters are the file's.
const int kRestoreFilePhases = 0x416;
// StartRestore's results the page answers with a message and the road back.
const int kNothingChecked = 13;
const int kOutlookKeptOpen = 16;

void ShowRestoreItemsPage(CWnd* pPage)
{
    // Sent, not posted: the container has handled the switch when this returns, so callers do
    // nothing more to the page afterwards.
    if (CGPropertiesPages* pPages = GetPageContainer(pPage))
        pPages->SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, (LPARAM)IDD_PAGE_RESTORE_ITEMS);
}

}  // namespace

CPage_RestoreProgress::CPage_RestoreProgress()
    : CPage_RunProgress(IDD_PAGE_RESTORE_PROGRESS, IDC_RPROG_CAPTION, IDS_RPROG_CAPTION, IDB_RESTORE_PROGRESS_HEADER),
      m_uFinished(0), m_bFilePhase(FALSE), m_bRunning(FALSE), m_nResult(resultNone)
{
}

void CPage_RestoreProgress::DoDataExchange(CDataExchange* pDX)
{
    CPage_RunProgress::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RPROG_FILE_BAR, m_fileBar);
    DDX_Control(pDX, IDC_RPROG_TOTAL_BAR, m_totalBar);
}

BOOL CPage_RestoreProgress::OnInitDialog()
{
    CPage_RunProgress::OnInitDialog();
    m_buttons.AttachAll(this);
    SetUpBar(m_fileBar);
    SetUpBar(m_totalBar);
    for (UINT nID : {IDC_RPROG_CAPTION, IDC_RPROG_FILE_BAR, IDC_RPROG_TOTAL_BAR, IDC_RPROG_SOURCE, IDC_RPROG_ITEM,
                     IDC_RPROG_STATUS})
        AddAnchor(nID, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    ApplyRestorePageOptions(*this, 0);
    if (!GetRestorePageOptions().bHomeButton) {
        if (CWnd* pHome = GetDlgItem(IDC_RPROG_HOME))
            pHome->DestroyWindow();
    }
    // Its own size, beside the header's tab, where the contents page has its button to the
    // folders page.
    RECT toItems = kToRestoreItemsRect;
    ::OffsetRect(&toItems, kToRestoreFoldersRect.left - kToRestoreItemsRect.left, 0);
    // The button is made hidden and appears when EnableStop(FALSE) marks the end of a run. Without
    // the option it has no window, which is what EnableStop tests for.
    if (GetRestorePageOptions().bContentsAfterEnd &&
        CreateRoadButton(m_toItems, this, IDC_RPROG_TO_ITEMS, toItems, IDB_TO_RESTORE_ITEMS))
        m_toItems.ShowWindow(SW_HIDE);
    // Set last: until then the base class's OnSize returns before it places the caption panel.
    m_bInitialised = TRUE;
    return TRUE;
}

void CPage_RestoreProgress::EnableButtons(BOOL bEnable)
{
    // A program without a home page has no Home button.
    for (UINT nID : kRestoreEndButtons) {
        if (CWnd* pButton = GetDlgItem((int)nID))
            pButton->EnableWindow(bEnable);
    }
}

void CPage_RestoreProgress::EnableStop(BOOL bEnable)
{
    GetDlgItem(IDC_RPROG_STOP)->EnableWindow(bEnable);
    // The way back to the contents exactly while no restore can run.
    if (m_toItems.GetSafeHwnd() != nullptr)
        m_toItems.ShowWindow(bEnable ? SW_HIDE : SW_SHOW);
}

void CPage_RestoreProgress::ShowStatus(const CString& strText, BOOL bPath)
{
    // A path ellipsis would draw the end's line breaks as boxes and cut the sentence at both ends.
    CWnd* pStatus = GetDlgItem(IDC_RPROG_STATUS);
    if (pStatus == nullptr)
        return;
    LONG nStyle = ::GetWindowLong(pStatus->m_hWnd, GWL_STYLE);
    LONG nWanted = bPath ? (nStyle | SS_PATHELLIPSIS) : (nStyle & ~SS_ELLIPSISMASK);
    // The style is written only when it changes, so one file name after another in a run costs no
    // style call.
    if (nWanted != nStyle)
        ::SetWindowLong(pStatus->m_hWnd, GWL_STYLE, nWanted);
    pStatus->SetWindowText(strText);
    pStatus->Invalidate();
}

// Puts both bars back on a percent scale. RestoreStarted and OnJobProgress give them ranges in
// bytes, so without SetRange a position of 100 on a bar of 5,000,000 bytes would look empty
// instead of full.
void CPage_RestoreProgress::SetBars(ULONGLONG nPos)
{
    for (CProgressCtrlXEX* pBar : {&m_fileBar, &m_totalBar}) {
        pBar->ClearLongProgress();
        pBar->SetRange(0ULL, 100ULL);
        pBar->SetPos(nPos);
    }
}

// The whole start happens inside the activation. Cancelled options and the two results answered
// with a message leave before JobRunStarted, so the host hears nothing of them; any code that
// returns after JobRunStarted must have a RestoreEnded to follow.
void CPage_RestoreProgress::OnSetActive()
{
    EnableButtons(FALSE);
    EnableStop(TRUE);
    for (UINT nID : kRestoreTextControls)
        SetDlgItemText((int)nID, "");
    SetBars(0);
    // This also opens OnJobStatus again, which drops statuses 4, 5, 7 and 8 as long as an earlier
    // result stands.
    m_nResult = resultNone;
    CRestoreOptionsDlg options(AfxGetMainWnd());
    if (options.DoModal() != IDOK) {
        ShowRestoreItemsPage(this);
        return;
    }
    CCurrentJob& job = GetCurrentJob();
    SetDlgItemText(IDC_RPROG_SOURCE, job.GetRestoreSource());
    CBackupManger& engine = GetBackupManager();
    // The report names the folder restored into, when the files do not go back to their places.
    const CSettings& settings = GetGlobals().m_settings;
    const CString& strLibrary = GetRestorePageOptions().strReportLibrary;
    engine.WriteRestoreReport(settings.m_nResLocationType != 0 ? (LPCSTR)settings.m_strResLocation : "",
                              strLibrary.IsEmpty() ? nullptr : (LPCSTR)strLibrary);
    SetBars(0);
    m_uFinished = 0;
    // FALSE makes the first record of a file phase set the file bar's range, even if the job
    // control flags no range change.
    m_bFilePhase = FALSE;
    int nResult = engine.StartRestore(m_hWnd);
    if (nResult == kNothingChecked || nResult == kOutlookKeptOpen) {
        UINT nText = nResult == kNothingChecked ? IDS_NOTHING_TO_RESTORE : IDS_OUTLOOK_KEPT_OPEN;
        CPromptLayer::MessageBox(LoadText(nText), nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
        ShowRestoreItemsPage(this);
        return;
    }
    // The worker's messages are posted: the window learns of the run before the first arrives.
    m_bRunning = TRUE;
    if (CJobRunHost* pHost = GetJobRunHost())
        pHost->JobRunStarted();
    // From here the messages carry the run on, and m_bRunning stays set until RestoreEnded.
    if (nResult == 0)
        return;
    // A job still running, no thread, or an item that would not prepare: nothing was restored.
    CString strFailure;
    strFailure.Format("The restore did not start (code %d)", nResult);
    LogPrintf("%s", (LPCSTR)strFailure);
    // The line has to be in the report before the report's text is written out below.
    engine.m_report.AddLine(strFailure);
    WriteRestoreSkinFile(engine.m_report.GetText());
    // The host was told of a start above, so RestoreEnded finds m_bRunning set and reports a
    // failed run with the code in its text.
    RestoreEnded(FALSE, LoadText(IDS_RESTORE_NOT_DONE), strFailure);
    if (GetRestorePageOptions().bBackAfterFailedStart) {
        CPromptLayer::MessageBox(LoadText(IDS_RESTORE_NOT_DONE) + "\n" + strFailure, nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
        ShowRestoreItemsPage(this);
    }
}

void CPage_RestoreProgress::RestoreStarted()
{
    EnableButtons(FALSE);
    EnableMainMenu(FALSE);
    CBackupManger& engine = GetBackupManager();
    // What GetDoneBytes returns serves here as the total of the whole restore: the upper end of
    // the bar and the size shown.
    ULONGLONG uTotal = (ULONGLONG)engine.GetDoneBytes();
    m_totalBar.ClearLongProgress();
    // A restore of no bytes gets the range 0 to 1, so that the range is never empty.
    m_totalBar.SetRange(0ULL, uTotal > 0 ? uTotal : 1ULL);
    m_totalBar.SetPos(0ULL);
    m_uFinished = 0;
    SetDlgItemText(IDC_RPROG_SIZE, FormatFileSize(uTotal));
    CString strFiles;
    const CString& strFormat = GetRestorePageOptions().strCountFormat;
    // A format from the options receives the count as its single argument, so it must hold exactly
    // one integer specifier. The default form gives, for 12 files, "12", a space and the text of
    // IDS_SIZECALC_FILES.
    if (strFormat.IsEmpty())
        strFiles.Format("%d %s", engine.GetRestoreFileCount(), (LPCSTR)LoadText(IDS_SIZECALC_FILES));
    else
        strFiles.Format(strFormat, engine.GetRestoreFileCount());
    SetDlgItemText(IDC_RPROG_FILES, strFiles);
}

void CPage_RestoreProgress::RestoreEnded(BOOL bDone, const CString& strStatus, LPCSTR pszFailure)
{
    EnableMainMenu(TRUE);
    EnableButtons(TRUE);
    EnableStop(FALSE);
    SetBars(100);
    SetDlgItemText(IDC_RPROG_ITEM, "");
    ShowStatus(strStatus, FALSE);
    m_nResult = bDone ? resultDone : resultFailed;
    // Cleared before the host is told, so that a start is answered by one JobRunEnded even if
    // RestoreEnded runs again for the same run.
    if (m_bRunning) {
        m_bRunning = FALSE;
        if (CJobRunHost* pHost = GetJobRunHost())
            pHost->JobRunEnded(bDone ? CJobRunHost::runSucceeded : CJobRunHost::runFailed, pszFailure);
    }
}

// Turns the worker's status codes into changes of the page. What lParam means depends on the code:
// for 4 a global memory block the page frees, for 5 a string that is shown and not freed, for 6
// the number of failures.
LRESULT CPage_RestoreProgress::OnJobStatus(WPARAM wParam, LPARAM lParam)
{
    // A run stopped here ends here: what its worker posted before it stopped (the file it had
    // begun, its start) would write over the end the page shows and switch its buttons off again.
    BOOL bLate = m_nResult != resultNone && (wParam == 4 || wParam == 5 || wParam == 7 || wParam == 8);
    if (bLate) {
        // A caption that is dropped is still the page's block, and would leak if it were not freed
        // here too.
        if (wParam == 4 && lParam != 0)
            ::GlobalFree((HGLOBAL)lParam);
        return 0;
    }
    switch ((UINT)wParam) {
    case 4:
        // A copy of the item's caption in global memory, which is the page's to free.
        if (lParam != 0) {
            SetDlgItemText(IDC_RPROG_ITEM, (LPCSTR)lParam);
            ::GlobalFree((HGLOBAL)lParam);
        }
        break;
    case 5:
        if (lParam != 0 && !::IsBadStringPtrA((LPCSTR)lParam, MAX_PATH * 4))
            ShowStatus((LPCSTR)lParam);
        break;
    case 6:
        // With lParam 3 the status is the text of IDS_RESTORE_NOT_DONE, a space and the count
        // sentence with 3 in it, and the run counts as failed. With 0 it is a success and the host
        // gets no failure text.
        if (lParam > 0) {
            CString strCount, strStatus;
            strCount.Format("%d", (int)lParam);
            AfxFormatString1(strStatus, IDS_RESTORE_FAILED_COUNT, strCount);
            strStatus = LoadText(IDS_RESTORE_NOT_DONE) + " " + strStatus;
            RestoreEnded(FALSE, strStatus, strStatus);
        } else {
            RestoreEnded(TRUE, LoadText(IDS_RESTORE_DONE), nullptr);
        }
        break;
    case 7:
        RestoreStarted();
        break;
    case 8:
        // The finished bytes come whole from the job control: a status value would cut them.
        m_uFinished = GetBackupManager().GetJobControl().GetFinished();
        // Sets the bar exactly on the finished bytes; OnJobProgress adds the current item's bytes
        // to the same base.
        m_totalBar.SetPos(m_uFinished);
        break;
    case 9:
        RestoreEnded(FALSE, LoadText(IDS_RESTORE_NOT_DONE), "The restore failed");
        break;
    case 26:
        // A WM_COMMAND with notification code 0 equals BN_CLICKED, so this ends in OnStop just as
        // a click does.
        if (GetRestorePageOptions().bStopOnRequest)
            SendMessage(WM_COMMAND, IDC_RPROG_STOP, 0);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CPage_RestoreProgress::OnJobProgress(WPARAM wParam, LPARAM)
{
    CJobControl* pJob = reinterpret_cast<CJobControl*>(wParam);
    if (pJob == nullptr)
        return 0;
    // A record read after the job has stopped running empties the file bar and leaves the total
    // bar where it is.
    if (!pJob->IsRunning()) {
        m_fileBar.SetPos(0ULL);
        return 0;
    }
    int nKind = pJob->GetKind();
    if (nKind == 0)
        return 0;
    // One common bit is enough: 0x416 is made of 0x400, 0x10, 0x4 and 0x2, so a kind of 0x10 is a
    // file phase and a kind of 0x1 is not.
    BOOL bFilePhase = (nKind & kRestoreFilePhases) != 0;
    // The range is read again when a change is flagged, or when a file phase begins, because the
    // counters are then the file's own.
    if (pJob->IsRangeChanged() || (bFilePhase && !m_bFilePhase)) {
        m_bFilePhase = bFilePhase;
        // Cleared before the total is read, so a change flagged after this line is still seen at
        // the next record.
        pJob->ClearRangeChanged();
        ULONGLONG uTotal = pJob->GetTotal();
        m_fileBar.SetRange(0ULL, uTotal > 0 ? uTotal : 1ULL);
    }
    ULONGLONG uDone = pJob->GetDone();
    m_fileBar.SetPos(uDone);
    // With 700 bytes of finished items and 50 of the current one the bar stands at 750; status 8
    // later replaces the sum by the exact figure.
    m_totalBar.SetPos(m_uFinished + uDone);
    return 0;
}

void CPage_RestoreProgress::OnStop()
{
    CBackupManger& engine = GetBackupManager();
    if (engine.IsWorkerRunning())
        engine.StopJob();
    // A run that has already ended by itself has m_bRunning FALSE and a result set, so its end
    // stays on the page.
    if (m_bRunning || m_nResult == resultNone)
        RestoreEnded(FALSE, LoadText(IDS_RESTORE_NOT_DONE), "The restore was stopped");
    // Comes after RestoreEnded, which fills the bars: a stopped restore shows them empty.
    SetBars(0);
}

void CPage_RestoreProgress::OnReport()
{
    ShowRestoreReport();
}

void CPage_RestoreProgress::OnToItems()
{
    // The button follows the state of the page, not that of the thread; while the worker still
    // runs, a click does nothing.
    if (!GetBackupManager().IsWorkerRunning())
        ShowRestoreItemsPage(this);
}
