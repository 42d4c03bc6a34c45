/*
 * Runs the backup job and shows how it goes. Activation resets the page, saves the job, runs the
 * size check, writes the header files and starts the worker, in that order; a refusal by the size
 * check or the header step ends the run before the worker starts. From then on the engine reports
 * through WM_JOB_STATUS, whose codes lead to the handlers for each outcome, and WM_JOB_PROGRESS,
 * which moves the bar. After an outcome the page first brings its buttons, texts and result fields
 * up to date and then lets m_steps decide what follows. m_bRunning pairs the host's start notice
 * with a single end notice.
 */
#include "ui/wizard/Page_BackupProgress.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/ReportLines.h"
#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "items/MyFilesItem.h"
#include "mfc/ClientDC.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/SizeCalcDlg.h"
#include "ui/wizard/JobRunHost.h"
#include "ui/wizard/MainMenuState.h"
#include "ui/wizard/WizardPages.h"

#include <shlwapi.h>

BEGIN_MESSAGE_MAP(CPage_BackupProgress, CPage_RunProgress)
    ON_BN_CLICKED(IDC_BPROG_STOP, OnStop)
    ON_BN_CLICKED(IDC_BPROG_REPORT, OnReport)
    ON_BN_CLICKED(IDC_BPROG_HOME, OnHome)
    ON_BN_CLICKED(IDC_BPROG_EXIT, OnExit)
    ON_BN_CLICKED(IDC_BPROG_VALIDATE, OnValidate)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_JOB_STATUS, OnJobStatus)
    ON_MESSAGE(WM_JOB_PROGRESS, OnJobProgress)
    ON_MESSAGE(WM_USER + 0x66, OnIgnored)
END_MESSAGE_MAP()

namespace {

// Disabled while a job runs and enabled when it ends. Stop is switched separately, and some
// outcomes turn Validate off again afterwards.
const UINT kAfterRunButtons[] = {IDC_BPROG_REPORT, IDC_BPROG_VALIDATE, IDC_BPROG_HOME, IDC_BPROG_EXIT};
const UINT kTextControls[] = {IDC_BPROG_JOB,     IDC_BPROG_OUTPUT,  IDC_BPROG_MODE,    IDC_BPROG_STATUS,
                              IDC_BPROG_SFX_TEXT, IDC_BPROG_ELAPSED, IDC_BPROG_BYTES,   IDC_BPROG_ITEM,
                              IDC_BPROG_ADDED,    IDC_BPROG_UPDATED, IDC_BPROG_REMOVED, IDC_BPROG_UNCHANGED};
// Progress kinds of one file's own phases (adding a copy, storing again, counting, replacing).
const int kFilePhases = 0x416;
// One past the highest code handled: OnJobStatus drops 28 and above.
const UINT kLastStatus = 28;
const UINT kBackCommand = 2002;

// The My Files item's size worker must not run beside a backup.
void StopMyFilesScan()
{
    if (CMyFilesItem* pItem = dynamic_cast<CMyFilesItem*>(GetBackupManager().GetItem(CBackupManger::slotMyFiles)))
        pItem->StopSizeThread();
}

void RedrawMainWindow()
{
    // RDW_UPDATENOW paints at once. OnSetActive goes on working in the same call, so an ordinary
    // invalidation would wait until it returned.
    if (CWnd* pMain = AfxGetMainWnd())
        ::RedrawWindow(pMain->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

CPage_BackupProgress::CPage_BackupProgress()
    : CPage_RunProgress(IDD_PAGE_BACKUP_PROGRESS, IDC_BPROG_CAPTION, IDS_BPROG_CAPTION, IDB_PROGRESS_HEADER), m_bShutdown(FALSE), m_bSection(FALSE), m_nTotalItems(0), m_nElapsed(0),
      m_tStarted(0), m_bTiming(FALSE), m_nBackupResult(resultNone), m_nValidationResult(resultNone), m_steps(*this),
      m_bRunning(FALSE)
{
}

void CPage_BackupProgress::DoDataExchange(CDataExchange* pDX)
{
    CPage_RunProgress::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BPROG_BAR, m_bar);
    DDX_Control(pDX, IDC_BPROG_LABEL1, m_label1);
    DDX_Control(pDX, IDC_BPROG_LABEL2, m_label2);
    DDX_Control(pDX, IDC_BPROG_LABEL3, m_label3);
    DDX_Control(pDX, IDC_BPROG_LABEL4, m_label4);
    DDX_Check(pDX, IDC_BPROG_SHUTDOWN, m_bShutdown);
}

BOOL CPage_BackupProgress::OnInitDialog()
{
    CPage_RunProgress::OnInitDialog();
    m_buttons.Attach(this, {IDC_BPROG_STOP, IDC_BPROG_VALIDATE, IDC_BPROG_REPORT, IDC_BPROG_HOME, IDC_BPROG_EXIT});
    SetUpBar(m_bar);

    AddAnchor(IDC_BPROG_CAPTION, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    AddAnchor(IDC_BPROG_BAR, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    for (UINT nID : {IDC_BPROG_STATUS, IDC_BPROG_SFX_TEXT, IDC_BPROG_OUTPUT, IDC_BPROG_JOB, IDC_BPROG_MODE})
        AddAnchor(nID, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    // Set last, because size messages can arrive while the dialog is still being set up; until
    // then OnSize leaves the output path alone.
    m_bInitialised = TRUE;
    return TRUE;
}

BOOL CPage_BackupProgress::IsShutdownChecked() const
{
    // Reads the box itself, because m_bShutdown follows a click only after an UpdateData.
    return ::IsDlgButtonChecked(m_hWnd, IDC_BPROG_SHUTDOWN) == BST_CHECKED;
}

void CPage_BackupProgress::ShowStatus(const CString& strText)
{
    SetDlgItemText(IDC_BPROG_STATUS, strText);
}

void CPage_BackupProgress::EnableAfterRunButtons(BOOL bEnable)
{
    for (UINT nID : kAfterRunButtons)
        GetDlgItem((int)nID)->EnableWindow(bEnable);
}

void CPage_BackupProgress::EnableStop(BOOL bEnable)
{
    GetDlgItem(IDC_BPROG_STOP)->EnableWindow(bEnable);
}

void CPage_BackupProgress::ClearTexts()
{
    for (UINT nID : kTextControls)
        SetDlgItemText((int)nID, "");
}

void CPage_BackupProgress::OnSetActive()
{
    // Comes first, so that an early end in the steps below has an open run to report to the host.
    BeginRun();
    EnableAfterRunButtons(FALSE);
    EnableStop(TRUE);
    // Stopped before anything of the run is prepared, since the data page leaves this thread
    // running when it is left.
    StopMyFilesScan();
    m_bar.ClearLongProgress();
    CBackupManger& engine = GetBackupManager();
    engine.WriteBackupReport();
    m_nBackupResult = m_nValidationResult = resultNone;
    m_nFilesLeftOut = 0;
    m_bSection = FALSE;
    m_nTotalItems = 0;

    ClearTexts();
    m_nElapsed = 0;
    ShowElapsed();
    // A provisional range; the job's first progress message with a real total replaces it.
    m_bar.SetRange(0ULL, 100ULL);
    m_bar.SetPos(0ULL);
    const CCurrentJob& project = GetCurrentJob();
    m_bShutdown = project.GetShutdownAfterJob();
    // Copies the job's setting into the check box, which is shown only when the job asks for a
    // shutdown.
    UpdateData(FALSE);
    GetDlgItem(IDC_BPROG_SHUTDOWN)->ShowWindow(m_bShutdown ? SW_SHOW : SW_HIDE);
    RedrawMainWindow();
    // On the easy road the data pages follow the settings: what they chose goes with the job too.
    SaveJobOfUser(TRUE);

    // On a refusal RunSizeCheck has already ended the run and arranged what comes next, so nothing
    // is left to undo here.
    if (!RunSizeCheck())
        return;
    RedrawMainWindow();
    // Disabled only once the size check has passed. The later ways out, from WriteHeader to the
    // outcome handlers and OnKillActive, each enable it again.
    EnableMainMenu(FALSE);
    m_bar.SetPosMin();
    if (!WriteHeader())
        return;
    SetDlgItemText(IDC_BPROG_JOB, project.m_strName);
    SetDlgItemText(IDC_BPROG_MODE, project.GetBackupModeText());
    m_strOutputPath = project.GetOwnBackupPath();
    // A volume set that is not self-extracting is shown without its extension.
    if (!project.m_bSelfExtracting && project.m_nStorage == CProjectData::storageVolumeSet)
        m_strOutputPath = RemoveExtension(m_strOutputPath);
    ShowOutputPath();
    StartWorker();
}

BOOL CPage_BackupProgress::RunSizeCheck()
{
    CSizeCalcDlg dialog(AfxGetMainWnd());
    INT_PTR nResult = dialog.DoModal();
    // The strip gives the figures the check gathered, and the room of the disc it measured.
    RefreshSummaryWindow();
    // Zero means go on. Three results lead to a page: cancel to the programs, no space to the
    // media type, a saved job to the home page. Anything else leaves zero and the backup starts.
    UINT nPage = 0;
    if (nResult == IDCANCEL)
        nPage = IDD_PAGE_PROGRAMS;
    else if (nResult == CSizeCalcDlg::resultNoSpace)
        nPage = IDD_PAGE_MEDIA_TYPE;
    else if (nResult == CSizeCalcDlg::resultSaved)
        nPage = IDD_PAGE_HOME;
    if (nPage == 0)
        return TRUE;
    EnableAfterRunButtons(TRUE);
    EnableStop(FALSE);
    if (GetRunOptions().bUnattended) {
        // Nobody is there to choose another page: the size check's refusal ends the job, with the
        // reason it gave when it gave one.
        CString strReason = dialog.GetEndReason();
        if (strReason.IsEmpty())
            strReason.Format("The size check of the job ended with %d: the backup was not started.", (int)nResult);
        EndJobEarly(strReason);
        return FALSE;
    }
    // The run is closed before the page change is asked for. No failure text goes with it, unlike
    // in the unattended branch, where EndJobEarly passes the reason on.
    EndRun(CJobRunHost::runFailed, nullptr);
    PostShowPage(this, nPage);
    return FALSE;
}

BOOL CPage_BackupProgress::WriteHeader()
{
    if (GetBackupManager().WriteProjectHeaderFiles())
        return TRUE;
    // Takes back what OnSetActive set for a running job: the menu, the buttons for afterwards and
    // Stop.
    EnableMainMenu(TRUE);
    EnableAfterRunButtons(TRUE);
    EnableStop(FALSE);
    if (GetRunOptions().bUnattended) {
        EndJobEarly(LoadText(IDS_HEADER_NOT_WRITTEN));
        return FALSE;
    }
    CPromptLayer::MessageBox(LoadText(IDS_HEADER_NOT_WRITTEN), nullptr, MB_OK | MB_ICONSTOP);
    EndRun(CJobRunHost::runFailed, LoadText(IDS_HEADER_NOT_WRITTEN));
    // Posted, not sent, so that the container changes the page only after this activation has
    // returned.
    if (CGPropertiesPages* pPages = GetPageContainer(this))
        pPages->PostMessage(WM_COMMAND, MAKEWPARAM(kBackCommand, BN_CLICKED), 0);
    return FALSE;
}

void CPage_BackupProgress::StartWorker()
{
    m_nElapsed = 0;
    StartElapsedTimer();
    if (GetBackupManager().StartBackup(m_hWnd) != CBackupManger::startOk) {
        // No worker will report: the backup failed here.
        LogPrintf("The backup of the job %s could not start", (LPCSTR)GetCurrentJob().m_strName);
        // Code 11 is what a failing worker reports, so BackupFailed does the same clearing up in
        // both cases. Being posted, it is handled after OnSetActive has returned.
        PostMessage(WM_JOB_STATUS, 11, 0);
    }
}

void CPage_BackupProgress::EndJobEarly(const CString& strReason)
{
    // The run's last line in the run log gives the reason (EndRun); a run not begun says it here.
    if (!m_bRunning)
        LogPrintf("%s", (LPCSTR)strReason);
    CHtmlLog& report = GetBackupManager().m_report;
    // The marker is chosen before the line is added, and the file is written after both, so the
    // saved report holds the reason.
    report.SetMarker("<!--$BackupSt$-->");
    CString strLine;
    strLine.Format("%s %s", (LPCSTR)LoadText(IDS_JOB_NOT_FINISHED), (LPCSTR)strReason);
    report.AddLine(strLine);
    WriteBackupSkinFile(GetCurrentJob(), report.GetText());
    ShowStatus(strReason);
    if (GetRunOptions().bUnattended && GetRunOptions().bShowReport)
        OpenBackupSkinIfExists(GetCurrentJob());
    // Comes last because it clears m_bRunning, which the test at the top uses to decide whether
    // the reason still needs a log line of its own.
    EndRun(CJobRunHost::runFailed, strReason);
}

void CPage_BackupProgress::BeginRun()
{
    // A second call within an open run does nothing, so the host hears of each run's start once.
    if (m_bRunning)
        return;
    m_bRunning = TRUE;
    if (CJobRunHost* pHost = GetJobRunHost())
        pHost->JobRunStarted();
}

void CPage_BackupProgress::EndRun(int nExitCode, LPCSTR pszFailure)
{
    RefreshSummaryWindow();
    if (m_bRunning) {
        // Cleared before the host is told, so a further EndRun, even one made from within that
        // call, cannot report the end twice. The summary is refreshed either way.
        m_bRunning = FALSE;
        if (CJobRunHost* pHost = GetJobRunHost())
            pHost->JobRunEnded(nExitCode, pszFailure);
    }
}

// Leaving the page neither stops the job nor ends the run; only the menu and the clock are put
// back.
BOOL CPage_BackupProgress::OnKillActive()
{
    EnableMainMenu(TRUE);
    StopElapsedTimer();
    return TRUE;
}

// m_nElapsed is not cleared here, so a later stretch adds to the time already counted. OnSetActive
// and StartWorker are where the count returns to zero.
void CPage_BackupProgress::StartElapsedTimer()
{
    m_tStarted = CProjectData::Now();
    m_bTiming = TRUE;
    SetTimer(kElapsedTimer, 1000, nullptr);
}

void CPage_BackupProgress::StopElapsedTimer()
{
    // Makes a second call harmless, as when a failure report follows OnStop. With 65 seconds
    // already counted, a stretch of 30 leaves 95.
    if (m_bTiming) {
        time_t tNow = CProjectData::Now();
        // If the clock was set back, the difference would be negative and turn into a huge
        // unsigned count, so nothing is added.
        if (tNow > m_tStarted)
            m_nElapsed += (DWORD)(tNow - m_tStarted);
        // Cleared before the display is refreshed; otherwise ShowElapsed would add the same
        // stretch a second time.
        m_bTiming = FALSE;
        ShowElapsed();
    }
    KillTimer(kElapsedTimer);
}

void CPage_BackupProgress::ShowElapsed()
{
    DWORD nSeconds = m_nElapsed;
    if (m_bTiming) {
        time_t tNow = CProjectData::Now();
        if (tNow > m_tStarted)
            nSeconds += (DWORD)(tNow - m_tStarted);
    }
    // The hours go on past a day.
    CString strText;
    // 3661 seconds give "01:01:01" and 90000 give "25:00:00".
    strText.Format("%.2u:%.2u:%.2u", (unsigned)(nSeconds / 3600), (unsigned)(nSeconds / 60 % 60),
                   (unsigned)(nSeconds % 60));
    SetDlgItemText(IDC_BPROG_ELAPSED, strText);
}

void CPage_BackupProgress::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kElapsedTimer)
        ShowElapsed();
    else
        CGPageDlg::OnTimer(nIDEvent);
}

void CPage_BackupProgress::ShowOutputPath()
{
    CWnd* pText = GetDlgItem(IDC_BPROG_OUTPUT);
    if (pText == nullptr)
        return;
    CRect rect;
    pText->GetClientRect(rect);
    // Shortening happens in this copy, so a wider line can show more of m_strOutputPath again. A
    // path longer than the buffer is cut by the copy.
    char szPath[MAX_PATH * 2];
    ::lstrcpynA(szPath, m_strOutputPath, sizeof(szPath));
    CClientDC dc(pText);
    // A fresh DC has the system font, so the control's own font is selected for the measured width
    // to match what is drawn.
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, (HGDIOBJ)pText->SendMessage(WM_GETFONT));
    ::PathCompactPathA(dc.m_hDC, szPath, (UINT)rect.Width());
    ::SelectObject(dc.m_hDC, hOld);
    pText->SetWindowText(szPath);
}

void CPage_BackupProgress::PlayJobSound(int nSound)
{
    const CSettings& settings = GetGlobals().m_settings;
    if (!settings.m_nEnableSound || GetRunOptions().bUnattended)
        return;
    const CString* pFiles[] = {&settings.m_strSound3, &settings.m_strSound4, &settings.m_strSound5};
    const int nEnabled[] = {settings.m_nESound3, settings.m_nESound4, settings.m_nESound5};
    // Sounds 3 to 5 map to entries 0 to 2, so 4 is m_strSound4 with its own switch m_nESound4. The
    // callers use 3 for a finished backup, 4 for a passed validation and 5 for a failure.
    int nIndex = nSound - 3;
    if (nIndex < 0 || nIndex > 2 || !nEnabled[nIndex] || !IsExistingFile(*pFiles[nIndex]))
        return;
    // Plays in the background, so the handlers after it are not held up, and stays silent if the
    // file cannot be played.
    CSystemActions::Current().PlaySound(*pFiles[nIndex], nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

LRESULT CPage_BackupProgress::OnJobProgress(WPARAM wParam, LPARAM lParam)
{
    CJobControl* pJob = reinterpret_cast<CJobControl*>(wParam);
    if (pJob == nullptr)
        return 0;
    int nKind = pJob->GetKind();
    if (!pJob->IsRunning()) {
        // The running job posts its progress at intervals: the last it posted may be long before
        // the end, and the count must not stay there at 100 %. A failed job shows what it did.
        pJob->ClearRangeChanged();
        // With lParam 0 the bar goes to the total; any other value means the job failed, and the
        // bar shows the bytes done.
        m_bar.SetPos(lParam == 0 ? pJob->GetTotal() : pJob->GetDone());
        SetDlgItemText(IDC_BPROG_BYTES, ByteCountText(m_bar.GetPos_Total()));
        return 0;
    }
    if (nKind == 0)
        return 0;
    BOOL bFilePhase = (nKind & kFilePhases) != 0;
    // The range is set again when the job flags a change, or when a file phase starts while
    // m_bSection is off. m_bSection holds whether the phase at the last range change was a file
    // phase.
    if (pJob->IsRangeChanged() || (bFilePhase && !m_bSection)) {
        m_bSection = bFilePhase;
        pJob->ClearRangeChanged();
        ULONGLONG nTotal = pJob->GetTotal();
        // A total of 0 becomes 1, so the bar's range is never empty.
        m_bar.SetRange(0ULL, nTotal > 0 ? nTotal : 1ULL);
    }
    m_bar.SetPos(pJob->GetDone());
    SetDlgItemText(IDC_BPROG_BYTES, ByteCountText(m_bar.GetPos_Total()));
    return 0;
}

LRESULT CPage_BackupProgress::OnIgnored(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CPage_BackupProgress::OnJobStatus(WPARAM wParam, LPARAM lParam)
{
    UINT nCode = (UINT)wParam;
    if (nCode >= kLastStatus)
        return 0;
    CString strText;
    switch (nCode) {
    case 0:
        strText.Format("%d", (int)lParam);
        SetDlgItemText(IDC_BPROG_REMOVED, strText);
        ShowStatus(LoadText(IDS_UPDATE_DELETING));
        break;
    case 1:
        strText.Format("%d %s", (int)lParam, (LPCSTR)LoadText(IDS_BPROG_ADDED));
        SetDlgItemText(IDC_BPROG_ADDED, strText);
        break;
    case 2:
    case 3:
        strText.Format("%d", (int)lParam);
        SetDlgItemText(nCode == 2 ? IDC_BPROG_UPDATED : IDC_BPROG_UNCHANGED, strText);
        break;
    case 10:
        BackupSucceeded((int)lParam);
        break;
    case 11:
        BackupFailed();
        break;
    case 12:
        // Codes 12 and 15 carry a plain string that is read here but not freed; it stays the
        // sender's and must last until this message is handled.
        if (AfxIsValidString(reinterpret_cast<LPCSTR>(lParam))) {
            UINT nID = GetCurrentJob().m_nProtection == 2 ? IDS_BPROG_STORING_BLOWFISH : IDS_BPROG_STORING;
            strText.Format("%s %s", (LPCSTR)LoadText(nID), reinterpret_cast<LPCSTR>(lParam));
            ShowStatus(strText);
        }
        break;
    case 13:
        // Uses the total from code 14, so that code has to arrive first; until then the total
        // reads 0. With 12 announced, an lParam of 3 shows 3 and 12 around the text.
        strText.Format("%d %s %d", (int)lParam, (LPCSTR)LoadText(IDS_BPROG_OF), m_nTotalItems);
        SetDlgItemText(IDC_BPROG_ITEM, strText);
        break;
    case 14:
        m_nTotalItems = (int)lParam;
        break;
    case 15:
        if (AfxIsValidString(reinterpret_cast<LPCSTR>(lParam))) {
            strText.Format("Verifying %s", reinterpret_cast<LPCSTR>(lParam));
            ShowStatus(strText);
        }
        break;
    case 16:
    case 17:
        ValidationEnded(nCode == 17);
        break;
    // The cast to DWORD comes before the widening: in a 32-bit LPARAM a count of 3000000000 is
    // negative, and widening it directly would give an enormous position.
    case 19:
        // The builder's bytes travel as an unsigned 32-bit count.
        m_bar.SetPos((ULONGLONG)(DWORD)lParam);
        m_bar.UpdateWindow();
        break;
    case 20: {
        // Unlike the strings of codes 12 and 15, this one is handed over: the sender allocates it
        // with new and this handler deletes it.
        CString* pText = reinterpret_cast<CString*>(lParam);
        if (pText != nullptr) {
            SetDlgItemText(IDC_BPROG_SFX_TEXT, *pText);
            delete pText;
        }
        break;
    }
    case 21:
    case 22:
        SelfExtractorEnded(nCode == 21);
        break;
    case 26:
        // Goes the way of a click on Stop, so a stop asked for by the engine and one by the person
        // both end in OnStop. The call returns once the stop has been handled.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BPROG_STOP, BN_CLICKED), 0);
        break;
    case 27:
        // A part of the backup ends. The job counts its bytes over all parts: a section offset
        // would count each part's bytes again.
        break;
    default:
        break;
    }
    return 0;
}

void CPage_BackupProgress::BackupSucceeded(int nLeftOut)
{
    PlayJobSound(3);
    StopElapsedTimer();
    CString strStatus = LoadText(IDS_BPROG_DONE);
    if (nLeftOut > 0) {
        CString strCount, strLeftOut;
        strCount.Format("%d", nLeftOut);
        AfxFormatString1(strLeftOut, IDS_BPROG_LEFT_OUT, strCount);
        strStatus += "\r\n" + strLeftOut;
    }
    ShowStatus(strStatus);
    m_nBackupResult = resultPassed;
    m_nFilesLeftOut = nLeftOut;
    // A result from an earlier validation would not belong to this backup.
    m_nValidationResult = resultNone;
    m_bar.SetPosMax();
    EnableMainMenu(TRUE);
    EnableAfterRunButtons(TRUE);
    EnableStop(FALSE);
    // Called last, so that whatever the next step does to the bar, the buttons or the status is
    // not overwritten here. The run is not ended in this method.
    m_steps.AfterBackup();
}

void CPage_BackupProgress::BackupFailed()
{
    PlayJobSound(5);
    StopElapsedTimer();
    // The figures stay as the run left them: what it did before it failed.
    ShowStatus(FailureText());
    m_nBackupResult = resultFailed;
    m_nValidationResult = resultNone;
    EnableAfterRunButtons(TRUE);
    // Has to follow EnableAfterRunButtons, which has just enabled Validate with the rest; a failed
    // backup is not offered for validation.
    GetDlgItem(IDC_BPROG_VALIDATE)->EnableWindow(FALSE);
    EnableStop(FALSE);
    EnableMainMenu(TRUE);
    m_steps.AfterBackupFailed();
}

CString CPage_BackupProgress::FailureText() const
{
    // The cause, when the run knew it, is what the person can act on. It follows on the same row, so
    // that a long path has both of the status line's rows to wrap in.
    CString strText = LoadText(IDS_BPROG_FAILED);
    const CString& strCause = GetBackupManager().GetFailureCause();
    if (!strCause.IsEmpty())
        strText += " " + strCause;
    return strText;
}

void CPage_BackupProgress::ValidationEnded(BOOL bPassed)
{
    PlayJobSound(bPassed ? 4 : 5);
    StopElapsedTimer();
    EnableMainMenu(TRUE);
    ShowStatus(LoadText(bPassed ? IDS_TEST_PASSED : IDS_TEST_FAILED));
    EnableAfterRunButtons(TRUE);
    EnableStop(FALSE);
    // m_nBackupResult is left as it was, so a good backup whose validation failed can still be
    // told from a failed backup.
    m_nValidationResult = bPassed ? resultPassed : resultFailed;
    if (bPassed)
        m_bar.SetPosMax();
    else
        m_bar.SetPosMin();
    m_steps.AfterValidation(bPassed);
}

void CPage_BackupProgress::SelfExtractorEnded(BOOL bBuilt)
{
    StopElapsedTimer();
    if (bBuilt)
        m_bar.SetPosMax();
    else
        m_bar.SetPosMin();
    EnableMainMenu(TRUE);
    ShowStatus(LoadText(bBuilt ? IDS_SFX_BACKUP_DELETED : IDS_SFX_UNCHECKED));
    EnableAfterRunButtons(TRUE);
    // Validate goes off for both outcomes, again after the call that enables the whole group.
    GetDlgItem(IDC_BPROG_VALIDATE)->EnableWindow(FALSE);
    m_steps.AfterSelfExtractor(bBuilt);
}

void CPage_BackupProgress::OnStop()
{
    CWaitCursor wait;
    // The clock stops before the engine is told, so the time spent waiting for the job to stop is
    // not counted.
    StopElapsedTimer();
    GetBackupManager().StopJob();
    EnableMainMenu(TRUE);
    EnableAfterRunButtons(TRUE);
    EnableStop(FALSE);
    // The stopped job is not offered for validation. The result fields are not touched here.
    GetDlgItem(IDC_BPROG_VALIDATE)->EnableWindow(FALSE);
}

void CPage_BackupProgress::OnReport()
{
    OpenBackupSkinIfExists(GetCurrentJob());
}

void CPage_BackupProgress::OnValidate()
{
    m_steps.Validate();
}

void CPage_BackupProgress::OnSize(UINT nType, int cx, int cy)
{
    CPage_RunProgress::OnSize(nType, cx, cy);
    // The output path is shortened to the line's new width.
    if (nType != SIZE_MINIMIZED && m_bInitialised)
        ShowOutputPath();
}
