// CHttpDownloadJob: one URL downloaded into a local file over WinINet on the job's worker thread:
// the work of the HTTP download dialog. The download counts only when the body is as long as the
// server announced; every failure and every cancel removes the local file.
#pragma once

#include "transfer/HttpFetch.h"
#include "transfer/TransferJob.h"

class CHttpDownloadJob : public CTransferJob, private CHttpFetch::Sink
{
public:
    CHttpDownloadJob();

    // UI thread, before Start: reads the address; FALSE when it cannot be read.
    BOOL SetUrl(LPCSTR pszUrl) { return m_fetch.SetUrl(pszUrl); }
    // UI thread, before Start: creates the local file. 0, or the system's error code.
    DWORD CreateLocalFile(LPCSTR pszPath);
    void SetCredentials(LPCSTR pszUserName, LPCSTR pszPassword);
    // The password dialog's owner.
    void SetPasswordOwner(HWND hWnd) { m_hPasswordOwner = hWnd; }
    const CHttpFetch& GetFetch() const { return m_fetch; }

protected:
    ~CHttpDownloadJob() override;
    void Run() override;
    UINT GetStatusTextId(DWORD) const override { return 0; }

private:
    void OnStatus(UINT nID, LPCSTR pszText) override { ShowStatus(nID, pszText); }
    void OnConnected() override { PlayAnimation(); }
    BOOL IsStopped() override { return IsAborted(); }
    HWND GetPasswordOwner() override { return m_hPasswordOwner; }
    // Removes the local file and posts the end: a failure (with the fetch's error), or a cancel
    // (the dialog's, or the password question's).
    void EndWithoutFile(BOOL bFailed);

    CHttpFetch m_fetch;
    HANDLE m_hLocal;
    CString m_strLocalFile;
    HWND m_hPasswordOwner;
};
