// CPage_RestoreProgress: the end of the restore road (page 175, shown without Next and Back).
// Becoming current asks for the restore options, starts the engine's restore thread for what is
// ticked on the restore pages and follows it through its status and progress messages: the
// current file's bar, the bar of the whole restore (the bytes of the finished items, read whole
// in 64 bits from the job control, plus the current one's), the current item, the status line,
// and the number and size of the files the restore will restore. Stop, Report, Home and Exit;
// in a program without a home page, the road's button back to the contents after the end.
//
// A restore that does not start, fails, leaves files unrestored or is stopped ends with string
// 242 and counts as a failed run for the window (CJobRunHost); Report, Home and Exit come back on.
// User-interface thread; the worker reaches it only through WM_JOB_STATUS and WM_JOB_PROGRESS.
#pragma once

#include "classlib/ImageButton.h"
#include "classlib/ProgressCtrlXEX.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/Page_RunProgress.h"

class CPage_RestoreProgress : public CPage_RunProgress
{
public:
    enum Result { resultNone = 0, resultDone = 1, resultFailed = 2 };

    CPage_RestoreProgress();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override { return TRUE; }

    // Report, Home and Exit together; Stop alone.
    void EnableButtons(BOOL bEnable);
    void EnableStop(BOOL bEnable);
    int GetResult() const { return m_nResult; }
    ULONGLONG GetFinishedBytes() const { return m_uFinished; }
    CProgressCtrlXEX& GetFileBar() { return m_fileBar; }
    CProgressCtrlXEX& GetTotalBar() { return m_totalBar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnStop();
    afx_msg void OnReport();
    afx_msg void OnToItems();
    afx_msg LRESULT OnJobStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnJobProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void RestoreStarted();
    // The end of a run: bars full, buttons back, the status text, the window told.
    void RestoreEnded(BOOL bDone, const CString& strStatus, LPCSTR pszFailure);
    void SetBars(ULONGLONG nPos);
    // The status line: during a run the file being restored (shortened as a path), at the end a
    // sentence wrapped over the line's two rows.
    void ShowStatus(const CString& strText, BOOL bPath = TRUE);

    CStandardButtons m_buttons;
    CProgressCtrlXEX m_fileBar;    // 1084
    CProgressCtrlXEX m_totalBar;   // 1083
    CImageButton m_toItems;        // back to the contents once a restore has ended, when the options say
    ULONGLONG m_uFinished;         // bytes of the items already restored
    BOOL m_bFilePhase;             // the last progress record was of a file's own phase
    BOOL m_bRunning;               // between JobRunStarted and JobRunEnded
    int m_nResult;
};
