// CFTPTransferDlg: the modal dialog (template 1165) that moves one file between the local disk and
// an FTP server (CFtpTransferJob) and shows how it goes. Download by default; upload, a resume at
// an offset, the remote folder (created when missing), the overwrite question, passive mode, a
// proxy and a rate limit are settings. IDOK: the whole file was transferred; IDCANCEL: cancelled,
// declined or failed (after the failure was shown). Every question and message goes through the
// prompt layer. Runs on the user-interface thread.
#pragma once

#include "transfer/TransferDlg.h"

#include <wininet.h>

class CFTPTransferDlg : public CTransferDlg
{
public:
    explicit CFTPTransferDlg(CWnd* pParent = nullptr);

    BOOL m_bDownload;
    CString m_sServer;
    CString m_sRemoteFile;        // relative to the remote folder
    CString m_sLocalFile;
    CString m_sUserName;          // empty: anonymous
    CString m_sPassword;
    INTERNET_PORT m_nPort;
    BOOL m_bBinary;
    BOOL m_bPromptOverwrite;
    BOOL m_bPasv;
    BOOL m_bUsePreconfig;         // the system's Internet settings
    BOOL m_bUseProxy;             // consulted only without the system's settings
    CString m_sProxy;             // "host:port"
    CString m_sRemoteFolder;
    CString m_sProxyUserName;
    CString m_sProxyPassword;
    double m_dbLimit;             // bytes a millisecond; 0: no limit
    ULONGLONG m_nOffset;          // resume here; 0: from the start
    // With m_bReuseHandles the transfer uses these handles of the owner's and never closes them.
    BOOL m_bReuseHandles;
    HINTERNET m_hInternetSession;
    HINTERNET m_hFTPConnection;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnAskOverwrite(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
