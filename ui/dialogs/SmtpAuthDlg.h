// CSmtpAuthDlg: how the notification mail logs in to the SMTP server: the method (the stored
// SmtpAuthType: 0 none, 1 AUTH LOGIN, 2 CRAM-MD5, 3 AUTH LOGIN PLAIN), user name and password.
// OK stores them at once, apart from the preferences dialog's OK or Cancel. A stored type this
// list does not know shows as none. User-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "ui/dialogs/StandardButtons.h"

class CSmtpAuthDlg : public CDialog
{
public:
    static const int kMethods = 4;

    explicit CSmtpAuthDlg(CWnd* pParent = nullptr);

    int m_nMethod;
    CString m_strUser;
    CString m_strPassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnMethodChanged();
    DECLARE_MESSAGE_MAP()

private:
    void EnableLogin();

    CStandardButtons m_buttons;
};
