// CTransferJob: the work of a transfer dialog (an FTP transfer, an HTTP download), done on a
// worker thread of its own. The dialog and the worker share the job, which lives until both have
// let it go: a worker blocked in WinINet, which closing its handles does not always wake under
// every WinINet, can then be left to end by itself while the dialog closes.
//
// The worker never touches a window: it keeps what the dialog should show and posts
// WM_TRANSFER_VIEW, and it ends by posting WM_TRANSFER_DONE. Only the overwrite question is sent
// (WM_TRANSFER_OVERWRITE), and a window that is gone answers it with No.
#pragma once

#include "mfc/CriticalSection.h"
#include "mfc/String.h"
#include "transfer/TransferTexts.h"

#include <wininet.h>

// Posted by the worker as its last step, wParam one of the results below.
const UINT WM_TRANSFER_DONE = WM_APP + 1;
const WPARAM TRANSFER_DONE = 0;
const WPARAM TRANSFER_FAILED = 1;
// Ended by the worker's own question (a password prompt cancelled, an overwrite declined).
const WPARAM TRANSFER_CANCELLED = 2;
// Sent by an upload's worker: may the remote file be replaced? TRUE for yes.
const UINT WM_TRANSFER_OVERWRITE = WM_APP + 2;
// Posted by the worker when there is something new to show (CTransferJob::TakeView).
const UINT WM_TRANSFER_VIEW = WM_APP + 3;

class CTransferJob
{
public:
    // What the dialog should show; nChanged tells which fields are new.
    struct View
    {
        enum
        {
            status = 1,
            rate = 2,
            time = 4,
            title = 8,
            position = 16,
            range = 32,
            play = 64,
        };
        UINT nChanged = 0;
        CString strStatus;
        CString strRate;
        CString strTime;
        CString strTitle;
        int nPosition = 0;
        int nRangeMax = 100;
    };

    explicit CTransferJob(const TransferTexts& texts);
    CTransferJob(const CTransferJob&) = delete;
    CTransferJob& operator=(const CTransferJob&) = delete;

    void AddRef();
    void Release();

    // UI thread. Starts the worker (created suspended at normal priority), which reports to hWnd.
    // FALSE when the thread cannot be made.
    BOOL Start(HWND hWnd);
    // UI thread: the worker is to stop as soon as it can. Besides the abort flag, the handle of the
    // transfer under way is closed, or before there is one the connection and the session.
    void Abort();
    BOOL IsAborted() const;
    // TRUE once the worker has ended (at once for a job never started), waiting up to dwTimeout
    // for it while answering the messages other threads send to this one.
    BOOL WaitForEnd(DWORD dwTimeout);
    // UI thread: what changed since the last call.
    View TakeView();
    // The text of a failure; read once WM_TRANSFER_DONE has come.
    CString GetErrorText() const;

    // TRUE once the worker of every job has ended, waiting up to dwTimeout.
    static BOOL WaitForAllWorkers(DWORD dwTimeout);

protected:
    virtual ~CTransferJob();

    // The worker's steps; every road ends through Finish.
    virtual void Run() = 0;
    // The status text for a WinINet status; 0 for the statuses not shown.
    virtual UINT GetStatusTextId(DWORD dwInternetStatus) const = 0;

    // Worker side. Posts WM_TRANSFER_DONE with nResult; the error text is kept for the dialog.
    void Finish(WPARAM nResult, const CString& strError = CString());
    void ShowStatus(const CString& strText);
    void ShowStatus(UINT nID, LPCSTR pszArgument = nullptr);
    void PlayAnimation();
    void SetProgressRange(int nMax);
    // After each block: the percentage when it changes (and with it the title; the position is
    // the percentage, or the kilobytes done when the range is in kilobytes), and at most once a
    // second the rate and, with a known size, the time left.
    void UpdateProgress(DWORD dwStart, ULONGLONG nDone, ULONGLONG nTotal, BOOL bKnown);
    // Waits dwMs unless aborted first; FALSE when aborted.
    BOOL PauseUnlessAborted(DWORD dwMs);
    HWND GetWindow() const { return m_hWnd; }
    // Installs the status callback on the session, with this job as the context of the handles
    // opened from it; FALSE when WinINet refuses.
    BOOL SetStatusCallback();

    // Closes the handle unless another thread has closed it already.
    static void CloseInternetHandle(HINTERNET volatile& hInternet);
    void CloseInternetHandles();

    HINTERNET volatile m_hSession;
    HINTERNET volatile m_hConnection;
    HINTERNET volatile m_hTransfer;   // the remote file or the request
    BOOL m_bOwnsConnection;           // FALSE: session and connection are the owner's
    CString m_strFileName;            // for the title
    BOOL m_bProgressInKB;             // the bar's range is in kilobytes, not percent
    const TransferTexts& m_texts;

private:
    static UINT ThreadProc(LPVOID pParam);
    static void CALLBACK StatusCallback(HINTERNET hInternet, DWORD_PTR dwContext, DWORD dwInternetStatus,
                                        LPVOID pvStatusInformation, DWORD dwStatusInformationLength);
    void Notify(UINT nChanged);

    mutable CCriticalSection m_lock;
    View m_view;
    CString m_strError;
    volatile LONG m_nRefs;
    volatile LONG m_bViewPosted;
    HANDLE m_hAbort;   // manual reset: set once the worker is to stop
    HANDLE m_hEnded;   // manual reset: set once the worker has ended
    HWND m_hWnd;
    int m_nLastPercent;
    DWORD m_dwLastRateTime;
    ULONGLONG m_nLastRateBytes;
};
