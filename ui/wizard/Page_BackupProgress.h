// CPage_BackupProgress: the end of the backup road (page 136, shown without Next and Back).
// Becoming current runs the backup of the current job: the size check, the header files, the
// engine's worker followed through its status and progress messages and a one-second timer; then
// the steps after the backup (CPostBackupSteps): validation, self-extractor, upload, report,
// purge, mail and shutdown.
//
// The window the page lives in (CJobRunHost) learns when a run starts and when it and its steps
// have ended, with its result: a run the command line asked for then ends the program. So a job
// run without a person never waits: whatever ends it early (the size check, the header files, a
// failed backup, validation or build) is written to the report and the run log and ends the run
// as failed.
//
// User-interface thread; the workers reach it only through WM_JOB_STATUS and WM_JOB_PROGRESS.
// Leaving the page does not stop a running worker: the stop button, status 26 or the main
// window's close do.
#pragma once

#include "classlib/ProgressCtrlXEX.h"
#include "controls/ColorLabel.h"
#include "controls/FontStatic.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Page_RunProgress.h"
#include "ui/wizard/PostBackupSteps.h"

#include <time.h>

class CPage_BackupProgress : public CPage_RunProgress
{
public:
    enum Result { resultNone = 0, resultPassed = 1, resultFailed = 2 };
    // The timer of the elapsed time.
    enum { kElapsedTimer = 1 };

    CPage_BackupProgress();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    int GetBackupResult() const { return m_nBackupResult; }
    int GetValidationResult() const { return m_nValidationResult; }
    // The files the last backup left out (the value of its status 10).
    int GetFilesLeftOut() const { return m_nFilesLeftOut; }
    void SetValidationResult(int nResult) { m_nValidationResult = nResult; }
    BOOL IsShutdownChecked() const;
    CProgressCtrlXEX& GetBar() { return m_bar; }
    const CString& GetOutputPath() const { return m_strOutputPath; }
    CPostBackupSteps& GetSteps() { return m_steps; }

    // The status line (1087).
    void ShowStatus(const CString& strText);
    // The four after-run buttons together, and the stop button.
    void EnableAfterRunButtons(BOOL bEnable);
    void EnableStop(BOOL bEnable);
    // The elapsed time goes on counting from where it stands (validation), or stops.
    void StartElapsedTimer();
    void StopElapsedTimer();
    // The line of a failed backup: its cause follows when the run knew it.
    CString FailureText() const;
    // The job ends here without running on: the reason in the report and the run log, and the
    // run ended as failed.
    void EndJobEarly(const CString& strReason);
    // Tells the window a run starts (unless one is under way), and that the run and its steps are
    // over (it ends a command-line run).
    void BeginRun();
    void EndRun(int nExitCode, LPCSTR pszFailure);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnStop();
    afx_msg void OnReport();
    afx_msg void OnValidate();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnJobStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnJobProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The steps of activation before the worker starts; FALSE when the run stopped there.
    BOOL RunSizeCheck();
    BOOL WriteHeader();
    void StartWorker();
    void ClearTexts();
    void ShowOutputPath();
    void ShowElapsed();
    void BackupSucceeded(int nLeftOut);
    void BackupFailed();
    void ValidationEnded(BOOL bPassed);
    void SelfExtractorEnded(BOOL bBuilt);
    // Sound 3, 4 or 5 of the preferences, when sounds are on and someone is there to hear them.
    static void PlayJobSound(int nSound);

    CStandardButtons m_buttons;
    CProgressCtrlXEX m_bar;
    CColorLabel m_label1;
    CColorLabel m_label2;
    CFontStatic m_label3;
    CFontStatic m_label4;
    int m_bShutdown;          // 1172
    BOOL m_bSection;          // the progress is inside a per-file phase
    CString m_strOutputPath;
    int m_nTotalItems;
    DWORD m_nElapsed;         // seconds counted before the current start
    time_t m_tStarted;        // when the elapsed time last started
    BOOL m_bTiming;
    int m_nBackupResult;
    int m_nValidationResult;
    int m_nFilesLeftOut = 0;
    CPostBackupSteps m_steps;
    BOOL m_bRunning;   // between JobRunStarted and JobRunEnded
};
