// MHttpDownload: one URL downloaded into a local file on a thread of its own, without a window:
// its steps go to the run log and, optionally, its progress to a window. The update check uses
// it. The owner starts it with Download and waits for it with WaitForEnd (or destroys it, which
// waits too); its members belong to the worker until then.
#pragma once

#include "mfc/WinThread.h"
#include "transfer/HttpFetch.h"

// Sent to the notify window when the percentage changes: lParam the bytes received so far.
const UINT WM_HTTP_DOWNLOAD_PROGRESS = WM_USER + 20001;

class MHttpDownload : private CHttpFetch::Sink
{
public:
    // Query flags of Download.
    enum
    {
        queryContentLength = 2,
        queryLastModified = 64,
    };

    MHttpDownload();
    virtual ~MHttpDownload();
    MHttpDownload(const MHttpDownload&) = delete;
    MHttpDownload& operator=(const MHttpDownload&) = delete;

    // Starts the worker. Non-zero flags ask for those headers; when the flags left after them are
    // 0, the body is not downloaded. FALSE when the address cannot be read or no thread be made.
    BOOL Download(DWORD dwQueryFlags = 0, HWND hNotifyWnd = nullptr);
    // Waits until the worker has ended.
    void WaitForEnd();
    // The whole body is in the local file: as long as announced, when a length was announced.
    BOOL IsComplete() const { return m_bComplete; }

    SYSTEMTIME m_tLastModified;
    ULONGLONG m_dwContentLength;   // 0 until read
    CString m_strURL;
    CString m_strLocalFile;
    CString m_strUserName;
    CString m_strPassword;
    CString m_strError;
    BOOL m_bStop;                  // polled by the worker
    BOOL m_bDone;

private:
    static UINT DownloadThreadProc(LPVOID pParam);
    void DownloadThread();
    BOOL OpenTarget();
    void UpdateProgress(ULONGLONG nReceived);
    void Finish();
    // Removes the partial local file of a download that did not complete.
    void DiscardTarget();

    void OnStatus(UINT nID, LPCSTR pszText) override;
    void OnConnected() override {}
    BOOL IsStopped() override { return m_bStop; }
    HWND GetPasswordOwner() override;

    HINTERNET volatile m_hSession;
    HINTERNET volatile m_hConnection;
    HINTERNET volatile m_hRequest;
    CHttpFetch m_fetch;
    HANDLE m_hFile;
    CWinThread* m_pThread;
    HWND m_hNotifyWnd;
    BOOL m_bQueryHeaders;
    DWORD m_dwQueryFlags;
    BOOL m_bComplete;
    BOOL m_bTargetOpened;   // the local file was made by this download
    int m_nLastPercent;
};
