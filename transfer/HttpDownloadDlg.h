// CHttpDownloadDlg: the modal dialog (template 1159) that downloads one URL into a local file
// (CHttpDownloadJob) and shows how it goes; it lets the user answer a server's or proxy's request
// for a password. IDOK: the whole body is in the local file; IDCANCEL: cancelled or failed (after
// the failure was shown), and no local file is left. Runs on the user-interface thread.
#pragma once

#include "transfer/TransferDlg.h"

class CHttpDownloadDlg : public CTransferDlg
{
public:
    explicit CHttpDownloadDlg(CWnd* pParent = nullptr);

    CString m_sURL;          // "http://..."; a bare host and path is taken as http
    CString m_sFileToDownloadInto;
    CString m_sUserName;     // empty: none passed
    CString m_sPassword;

protected:
    BOOL OnInitDialog() override;
};
