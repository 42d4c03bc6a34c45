// CDlg_ProxySettings: the proxy the FTP upload goes through (dialog 285, opened from the FTP
// settings): on or off, server and port, and a log-in with user and password. It starts from the
// current job's settings and stores them back on OK; an enabled proxy needs a server, and a
// log-in needs both its user and its password. User-interface thread.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg_ProxySettings : public CSmallDialog
{
public:
    explicit CDlg_ProxySettings(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_bUseProxy;
    CString m_strServer;
    int m_nPort;
    int m_bLogin;
    CString m_strUser;
    CString m_strPassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The fields follow the two check boxes.
    afx_msg void UpdateControls();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the message and puts the focus into the field.
    void Refuse(UINT nMessageID, int nField);
};
