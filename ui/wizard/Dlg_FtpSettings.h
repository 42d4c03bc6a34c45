// CDlg_FtpSettings: the FTP server a backup is uploaded to (dialog 284, opened from the folder
// destination page): server, port, user, password, remote folder and the four upload options. It
// starts from the current job's settings and stores them back on OK; a server is required. Its
// Proxy button opens the proxy settings. User-interface thread.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg_FtpSettings : public CSmallDialog
{
public:
    explicit CDlg_FtpSettings(CWnd* pParentWnd = nullptr);

    void OnOK() override;

    CString m_strServer;
    int m_nPort;
    CString m_strUser;
    CString m_strPassword;
    CString m_strFolder;
    int m_bPassive;
    int m_bAskBeforeReplacing;
    int m_bSystemSettings;
    int m_bKeepLocalFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnProxy();
    DECLARE_MESSAGE_MAP()
};
