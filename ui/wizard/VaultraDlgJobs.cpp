// The main dialog's runs of a saved job: the one the command line names (-e -job), and the one the
// home page's job menu picks; the backup file named on the command line.
#include "ui/wizard/VaultraDlg.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/RunOptions.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"

namespace {

const int kCountdownSeconds = 10;
const char kLoadFailed[] = "Failed to load project name";

// The pages a job's road selects after the project settings page, in order; the last one starts
// the backup.
const UINT kJobRoad[] = {IDD_PAGE_MEDIA_TYPE, IDD_PAGE_PROGRAMS, IDD_PAGE_BACKUP_SETTINGS, IDD_PAGE_BACKUP_PROGRESS};

}  // namespace

LRESULT CVaultraDlg::OnStartCommandLineRun(WPARAM, LPARAM)
{
    RunCommandLineJob();
    return 0;
}

void CVaultraDlg::RunCommandLineJob()
{
    const RunOptions& options = GetRunOptions();
    m_bCommandLineRun = TRUE;
    if (!options.bQuick) {
        CCountdownDlg countdown(this);
        countdown.SetSeconds(kCountdownSeconds);
        countdown.m_nMessageID = IDS_MAIN_COUNTDOWN;
        m_pCountdown = &countdown;
        const INT_PTR nAnswer = countdown.DoModal();
        m_pCountdown = nullptr;
        if (nAnswer == IDCANCEL || m_hWnd == nullptr) {
            LogPrintf("The job \"%s\" was cancelled before it started", (LPCSTR)options.strJobName);
            m_bCommandLineRun = FALSE;
            m_nExitCode = runFailed;
            SendMessage(WM_CLOSE);
            return;
        }
    }
    CString strFailure;
    if (WalkJobRoad(options.strJobName, strFailure) != roadWalked)
        EndCommandLineRun(runFailed, strFailure);
}

BOOL CVaultraDlg::RunJob(LPCSTR pszJobName)
{
    RunOptions& options = GetRunOptions();
    // The pages take the road without asking, as for an unattended run; the run's own questions
    // are still asked.
    const BOOL bWasUnattended = options.bUnattended;
    options.bUnattended = TRUE;
    CString strFailure;
    const int nRoad = WalkJobRoad(pszJobName, strFailure);
    options.bUnattended = bWasUnattended;
    if (nRoad != roadWalked)
        LogPrintf("The job \"%s\" did not start: %s", pszJobName, (LPCSTR)strFailure);
    return nRoad != roadNotLoaded;
}

int CVaultraDlg::WalkJobRoad(LPCSTR pszJobName, CString& strFailure)
{
    CWaitCursor wait;
    m_pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_PROJECT_SETTINGS);
    // A name without a folder is no saved job: selecting it would make a fresh one.
    if (pszJobName == nullptr || *pszJobName == '\0' || !JobFolderExists(pszJobName) || !SelectJob(pszJobName)) {
        CPromptLayer::MessageBox(kLoadFailed, nullptr, MB_OK | MB_ICONSTOP, m_hWnd);
        strFailure = kLoadFailed;
        strFailure += CString(": \"") + (pszJobName != nullptr ? pszJobName : "") + "\"";
        return roadNotLoaded;
    }
    for (UINT nTemplate : kJobRoad) {
        const UINT nFrom = m_pages.GetCurrentPageDlg();
        m_pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, (LPARAM)nTemplate);
        if (m_pages.GetCurrentPageDlg() != nTemplate) {
            strFailure.Format("The page %u did not let the job go on to the page %u", nFrom, nTemplate);
            return roadKept;
        }
    }
    return roadWalked;
}

LRESULT CVaultraDlg::OnOpenBackup(WPARAM, LPARAM)
{
    StartRestoreRoad();
    return 0;
}

void CVaultraDlg::StartRestoreRoad()
{
    // As the menu's restore starts it (the size scan stopped, the selection reset); the restore
    // information page opens the backup on its first activation.
    LogPrintf("Started with the backup %s to restore", (LPCSTR)m_strBackupToOpen);
    RunCommand(ID_MAIN_RESTORE);
}
