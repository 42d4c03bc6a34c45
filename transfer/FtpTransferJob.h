// CFtpTransferJob: one file moved between the local disk and an FTP server over WinINet, on the
// job's worker thread: the work of the FTP transfer dialog.
//
// A download goes into a temporary file beside the target, which replaces the target only once
// the whole file has come (all the bytes the server listed, and a 2xx reply to the transfer's
// end); a resumed download continues the target itself from the offset. An upload counts only
// when the server confirms its end and lists the remote file at the local file's size; a failed
// or cancelled upload deletes what reached the server, unless it was resumed.
#pragma once

#include "transfer/TransferJob.h"

class CFtpTransferJob : public CTransferJob
{
public:
    CFtpTransferJob();

    // UI thread, before Start: opens the local file (see above). 0, or the system's error code.
    DWORD OpenLocalFile();

    // The transfer, as the dialog's settings give it.
    BOOL m_bDownload;
    CString m_strServer;
    CString m_strRemoteFile;
    CString m_strLocalFile;
    CString m_strUserName;
    CString m_strPassword;
    INTERNET_PORT m_nPort;
    BOOL m_bBinary;
    BOOL m_bPromptOverwrite;
    BOOL m_bPassive;
    BOOL m_bUsePreconfig;
    BOOL m_bUseProxy;
    CString m_strProxy;
    CString m_strRemoteFolder;
    CString m_strProxyUserName;
    CString m_strProxyPassword;
    double m_dLimit;          // bytes a millisecond; 0: no limit
    ULONGLONG m_nOffset;      // where a resumed transfer starts
    // Handles of the owner's to use instead of opening new ones (and never to close).
    void ReuseHandles(HINTERNET hSession, HINTERNET hConnection);

    // The code of a failure and, on a line of its own, what it means.
    static CString ErrorArgument(DWORD dwCode);

protected:
    ~CFtpTransferJob() override;
    void Run() override;
    UINT GetStatusTextId(DWORD dwInternetStatus) const override;

private:
    BOOL OpenSession();
    BOOL FindTotalSize();
    BOOL PrepareRemoteFolder();
    BOOL SendRestart(CString& strError);
    BOOL OpenRemoteFile();
    BOOL Transfer();
    BOOL CompleteDownload();
    BOOL CompleteUpload();
    // Every road out of Run: cleans up and posts the end.
    void Cancelled();
    void FailWithError(UINT nID, DWORD dwCode);
    void FailWithText(const CString& strText);
    void CleanUp(BOOL bSucceeded);
    void CloseLocalFile();
    // TRUE when the remote file's size is known; bExists whether the file is there at all.
    BOOL QueryRemoteSize(ULONGLONG& nSize, BOOL& bExists);

    HANDLE m_hLocal;
    CString m_strTempFile;      // the download's temporary file; empty when resuming
    ULONGLONG m_nTotal;
    BOOL m_bTotalKnown;
    ULONGLONG m_nTransferred;   // this run's bytes, after the offset
    BOOL m_bRemoteOpened;       // an upload reached the server
    INTERNET_STATUS_CALLBACK m_pfnPreviousCallback;
};
