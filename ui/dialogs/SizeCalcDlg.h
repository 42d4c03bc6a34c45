// CSizeCalcDlg: between the wizard and the backup run. A worker lets the engine gather the files
// of every checked item (PrepareJob), then the dialog shows the total size and file count and
// checks the current job against its destination: whether its drive answers, free space, what
// one archive can hold, a name that fits a disc, the destination folder. Where a setting cannot be
// kept it asks; it ends with
//   1    checks passed (OK, or at once for a job run from the command line)
//   2    cancelled, a question declined, nothing to back up, or the gathering failed unattended
//   3    button 3: the selection is saved, the backup not started
//   202  a folder that cannot be reached, not enough space, or the temporary space question
//        declined
// A removable disk that is not in the drive is no reason to end: the run asks for it.
//
// Threads: the worker runs the engine's gathering and posts one message, always, with the
// gathering's result; the totals are read on the dialog's thread after it. Cancel and button 3
// wait for the worker (handling messages) after asking it to stop.
#pragma once

#include "foundation/ManualEvent.h"
#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

const UINT WM_SIZECALC_LOGLINE = WM_USER + 0x67;
const UINT WM_SIZECALC_TOTALS = WM_USER + 0x68;

class CSizeCalcDlg : public CDialog
{
public:
    enum { resultSaved = 3, resultNoSpace = 202 };

    explicit CSizeCalcDlg(CWnd* pParentWnd = nullptr);
    ~CSizeCalcDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    ULONGLONG GetTotalSize() const { return m_uTotalSize; }
    // What ended the checks, as the status line and the box said it; empty when no check did.
    const CString& GetEndReason() const { return m_strEndReason; }
    int GetFileCount() const { return m_nFileCount; }

protected:
    // The engine's gathering, on the worker: its result (0 done), and the totals when it is done.
    virtual int PrepareTotals(ULONGLONG& uBytes, int& nFiles);
    // Bytes free at the job's destination.
    virtual ULONGLONG DestinationFreeSpace();

    afx_msg void OnDestroy();
    afx_msg void OnSaveSelection();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnLogLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTotals(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static UINT WorkerProc(LPVOID pParam);
    void StartWorker();
    // Asks the worker to stop and waits for its end.
    void StopWorker();
    // The checks on the totals; FALSE when one of them ended the dialog.
    BOOL CheckFolderJob(ULONGLONG uTotal, ULONGLONG uAvailable);
    BOOL CheckDiscJob(ULONGLONG uTotal, ULONGLONG uAvailable);
    BOOL CheckRemovableJob(ULONGLONG uTotal, ULONGLONG uAvailable);
    BOOL CheckVolumeSetJob();
    ULONGLONG ExistingBackupSize() const;
    // OK/Cancel question; TRUE for OK.
    BOOL Ask(UINT nID, UINT nIcon);
    // A question whose OK changes the job: the answer is kept with the job once the checks pass.
    BOOL AskToChangeJob(UINT nID, UINT nIcon);
    // The job updates a backup of one file that is there: an update writes one file again.
    BOOL UpdatesBackupOfOneFile() const;
    // The message in the status line and, when someone is there, a box; the engine's size record
    // reset, the end.
    void EndWithError(const CString& strText, int nResult);
    void PlayEndSound();

    ULONGLONG m_uTotalSize;
    int m_nFileCount;
    int m_nPrepareResult;
    BOOL m_bUnattended;
    BOOL m_bClosing;   // Cancel or button 3 pressed: the totals that still come are not looked at
    BOOL m_bJobChanged;   // a question was answered OK: the job is saved with the answer
    CString m_strEndReason;
    CManualEvent m_evRunning;
    CStandardButtons m_buttons;
};
