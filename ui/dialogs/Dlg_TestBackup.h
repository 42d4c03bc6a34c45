// CDlg_TestBackup: validates an existing backup without restoring it. The user picks a backup of
// a saved job or adds a backup file and presses Test; the engine validates it on its worker and
// reports through WM_JOB_STATUS (15 testing an item, 24/25 an item failed/passed, 16 failed,
// 17 passed, 26 stop) and WM_JOB_PROGRESS. The lines go to a status line, a text log of the
// dialog's own and the engine's HTML report, which Detailed log shows as the test report.
//
// Threads: everything runs on the dialog's thread; the engine's worker reaches it only through
// its messages. Status messages are handled under the named mutex "OnCustomMsgUpdate_Mutex". A
// test still running when the dialog closes is stopped first, so that its worker never posts to
// a window that is gone.
#pragma once

#include "classlib/ProgressCtrlXEX.h"
#include "classlib/StatusLog.h"
#include "controls/CheckListCtrl.h"
#include "controls/FontStatic.h"
#include "foundation/OwnedObArray.h"
#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

class CDlg_TestBackup : public CDialog
{
public:
    explicit CDlg_TestBackup(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    BOOL IsTestRunning() const { return m_bTestRunning; }
    const CString& GetSelectedPath() const { return m_strSelectedPath; }
    int GetOneArchive() const { return m_nOneArchive; }
    const CString& GetTextLogPath() const { return m_strTextLogPath; }

protected:
    afx_msg void OnDestroy();
    afx_msg void OnTest();
    afx_msg void OnHelp();
    afx_msg void OnAddFile();
    afx_msg void OnRefresh();
    afx_msg void OnDetailedLog();
    afx_msg void OnItemChanged(NMHDR* pHeader, LRESULT* pResult);
    afx_msg LRESULT OnJobStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnJobProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    // The path column made wide enough for its paths and to reach the list's right edge.
    void FitPathColumn();
    // The selected row's backup becomes the one to test.
    void SelectionChanged();
    void UpdateButtons();
    void EnableInputs(BOOL bEnable);
    void StartReport();
    void StartTest();
    void StopTest();
    // The test ended (16 or 17): its line, the bar at its end.
    void EndTest(UINT nLineID, BOOL bPassed);
    // A line in the status line and the text log.
    void ShowAndLog(const CString& strLine);
    void HandleStatus(UINT nCode, LPARAM lParam);

    CCheckListCtrl m_list;
    CProgressCtrlXEX m_progress;
    CFontStatic m_caption1;
    CFontStatic m_caption2;
    CStandardButtons m_buttons;
    COwnedObArray m_projects;     // of CProjectData, one per row with a backup
    CString m_strSelectedPath;
    CString m_strTextLogPath;
    BOOL m_bTestRunning;
    int m_nOneArchive;
    CStatusLog m_log;
};
