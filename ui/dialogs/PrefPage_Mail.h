// CPrefPage_Mail: the Mail preference page: the SMTP server and port, sender name, recipients and
// subject of the mail sent after a backup, whether it is sent and whether the report goes along.
// It checks its values when the mail is switched on, when a test mail is sent and when the
// preferences are stored, sends a test mail, and opens the authentication dialog (which stores
// its values itself). A missing sender name or subject gets the default, which reaches the
// preferences at once. User-interface thread.
#pragma once

#include "ui/dialogs/PrefPage.h"

class CPrefPage_Mail : public CPrefPage
{
public:
    explicit CPrefPage_Mail(CWnd* pParent = nullptr);

    BOOL CheckValues() override;
    void Apply() override;

    CString m_strServer;
    CString m_strPort;   // as typed: a number from 1 to 65535 once checked
    CString m_strSender;
    CString m_strRecipients;
    CString m_strSubject;
    int m_nEnable;
    int m_nAttach;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnEnableClicked();
    afx_msg void OnTestMail();
    afx_msg void OnAuthentication();
    DECLARE_MESSAGE_MAP()

private:
    // The check of a mail about to be sent: reads the controls, fills in the defaults, and
    // refuses (clearing the send box) a missing server, a bad port or no recipient.
    BOOL CheckMailValues();
    // The port's number; FALSE when the text is none (or does not fit an int).
    BOOL ReadPort(int& nPort) const;
    // A missing sender name or subject takes its default, in the preferences too.
    void FillDefaults(BOOL bStore);
    BOOL RefuseMail(UINT nMessageID, int nFocusID);
};
