/*
 * Edits copies of the mail settings and writes them back in Apply. CheckMailValues is the full
 * check, shared by the enable box, the test button and CheckValues; with mail switched off,
 * CheckValues asks only that the port be a number. The port stays text until ReadPort converts it,
 * so a wrong entry can be shown and refused instead of being turned into some number.
 */
#include "ui/dialogs/PrefPage_Mail.h"

#include "engine/BackupManger.h"
#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/SmtpAuthDlg.h"

#include <errno.h>
#include <stdlib.h>

namespace {

const int kHighestPort = 65535;

}  // namespace

BEGIN_MESSAGE_MAP(CPrefPage_Mail, CPrefPage)
    ON_BN_CLICKED(IDC_MAIL_ENABLE, OnEnableClicked)
    ON_BN_CLICKED(IDC_MAIL_TEST, OnTestMail)
    ON_BN_CLICKED(IDC_MAIL_AUTH, OnAuthentication)
END_MESSAGE_MAP()

CPrefPage_Mail::CPrefPage_Mail(CWnd* pParent) : CPrefPage(IDD_PREF_MAIL, IDS_PREFS_MAIL, pParent)
{
    const CSettings& settings = GetGlobals().m_settings;
    m_strServer = settings.m_strSMTPServer;
    m_strPort.Format("%d", settings.m_nSMTPPort);
    m_strSender = settings.m_strSMTPFrom;
    m_strRecipients = settings.m_strSMTPTo;
    m_strSubject = settings.m_strSMTPSubject;
    m_nEnable = CheckOf(settings.m_nSMTPEnable);
    m_nAttach = CheckOf(settings.m_nSMTPAttach);
}

void CPrefPage_Mail::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAIL_SERVER, m_strServer);
    DDX_Text(pDX, IDC_MAIL_PORT, m_strPort);
    DDX_Text(pDX, IDC_MAIL_SENDER, m_strSender);
    DDX_Text(pDX, IDC_MAIL_RECIPIENTS, m_strRecipients);
    DDX_Text(pDX, IDC_MAIL_SUBJECT, m_strSubject);
    DDX_Check(pDX, IDC_MAIL_ENABLE, m_nEnable);
    DDX_Check(pDX, IDC_MAIL_ATTACH, m_nAttach);
}

BOOL CPrefPage_Mail::OnInitDialog()
{
    // The defaults go in before the base class sets up the dialog, so the first transfer to the
    // controls shows them. TRUE also writes them to the settings at once, and Cancel does not take
    // them back.
    FillDefaults(TRUE);
    CPrefPage::OnInitDialog();
    m_buttons.Attach(this, {IDC_MAIL_TEST, IDC_MAIL_AUTH});
    return TRUE;
}

void CPrefPage_Mail::FillDefaults(BOOL bStore)
{
    CSettings& settings = GetGlobals().m_settings;
    // Only a truly empty text takes the default; one made of blanks counts as filled in.
    if (m_strSender.IsEmpty()) {
        m_strSender.LoadString(IDS_MAIL_DEFAULT_SENDER);
        if (bStore)
            settings.m_strSMTPFrom = m_strSender;
    }
    if (m_strSubject.IsEmpty()) {
        m_strSubject.LoadString(IDS_MAIL_DEFAULT_SUBJECT);
        if (bStore)
            settings.m_strSMTPSubject = m_strSubject;
    }
}

BOOL CPrefPage_Mail::ReadPort(int& nPort) const
{
    CString strPort = m_strPort;
    strPort.TrimLeft();
    strPort.TrimRight();
    // Needed because strtol reports 0 for an empty text and stops at its end, which would look
    // like a valid number.
    if (strPort.IsEmpty())
        return FALSE;
    char* pEnd = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise spoil a
    // good number.
    errno = 0;
    long nValue = strtol(strPort, &pEnd, 10);
    // The whole text must be used up: "25" passes, "25x" stops at the x and fails. "-5" and
    // "70000" pass here, since the port range is the business of CheckMailValues. On failure nPort
    // keeps the caller's value, which Apply relies on.
    if (*pEnd != '\0' || errno == ERANGE || nValue < INT_MIN || nValue > INT_MAX)
        return FALSE;
    nPort = (int)nValue;
    return TRUE;
}

BOOL CPrefPage_Mail::RefuseMail(UINT nMessageID, int nFocusID)
{
    // Member and check box are cleared together, so a later Apply stores the mail as switched off,
    // matching what the user sees.
    m_nEnable = 0;
    CheckDlgButton(IDC_MAIL_ENABLE, BST_UNCHECKED);
    return Refuse(nMessageID, nFocusID);
}

BOOL CPrefPage_Mail::CheckMailValues()
{
    int nPort = 0;
    if (!UpdateData(TRUE) || !ReadPort(nPort))
        return RefuseMail(IDS_MAIL_BAD_PORT, IDC_MAIL_PORT);
    // FALSE keeps the defaults out of the settings here; they wait for Apply. The transfer back
    // then shows them in the controls.
    FillDefaults(FALSE);
    UpdateData(FALSE);
    m_strServer.TrimLeft();
    m_strServer.TrimRight();
    if (m_strServer.IsEmpty())
        return RefuseMail(IDS_MAIL_NO_SERVER, IDC_MAIL_SERVER);
    // The range is tested after the server, so the order of complaints is: port not a number,
    // server missing, port outside 1 to 65535. With no server and port 70000 the user first hears
    // about the server.
    if (nPort <= 0 || nPort > kHighestPort)
        return RefuseMail(IDS_MAIL_BAD_PORT, IDC_MAIL_PORT);
    // Trimmed in a copy just to detect blanks; the recipients themselves stay as typed, unlike the
    // server name, which is trimmed in the member.
    CString strRecipients = m_strRecipients;
    strRecipients.TrimLeft();
    strRecipients.TrimRight();
    if (strRecipients.IsEmpty())
        return RefuseMail(IDS_MAIL_NO_RECIPIENT, IDC_MAIL_RECIPIENTS);
    return TRUE;
}

void CPrefPage_Mail::OnEnableClicked()
{
    UpdateData(TRUE);
    if (m_nEnable)
        CheckMailValues();
}

BOOL CPrefPage_Mail::CheckValues()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_nEnable)
        return CheckMailValues();
    // A port that is no number cannot be stored even while no mail is sent.
    int nPort = 0;
    if (!ReadPort(nPort))
        return Refuse(IDS_MAIL_BAD_PORT, IDC_MAIL_PORT);
    return TRUE;
}

void CPrefPage_Mail::OnTestMail()
{
    // The full check runs whether or not the mail is enabled, and a refusal clears the enable box
    // here as well.
    if (!CheckMailValues())
        return;
    int nPort = 0;
    // The result needs no test: CheckMailValues has just read the same text successfully.
    ReadPort(nPort);
    CString strError;
    // The test uses the values on the page, so they can be tried out before OK stores them.
    if (!GetBackupManager().SendNotificationMail(m_strServer, nPort, m_strSender, m_strRecipients, m_strSubject, "",
                                                 "", strError)) {
        CPromptLayer::MessageBox(strError, nullptr, MB_OK | MB_ICONERROR, GetSafeHwnd());
        return;
    }
    CString strSent;
    strSent.LoadString(IDS_MAIL_TEST_SENT);
    CPromptLayer::MessageBox(strSent, nullptr, MB_OK | MB_ICONINFORMATION, GetSafeHwnd());
}

void CPrefPage_Mail::OnAuthentication()
{
    CSmtpAuthDlg dialog(this);
    dialog.DoModal();
}

void CPrefPage_Mail::Apply()
{
    CSettings& settings = GetGlobals().m_settings;
    // Starts from the stored port, so a text that ReadPort rejects leaves the setting unchanged.
    int nPort = settings.m_nSMTPPort;
    ReadPort(nPort);
    settings.m_strSMTPServer = m_strServer;
    settings.m_nSMTPPort = nPort;
    settings.m_strSMTPFrom = m_strSender;
    settings.m_strSMTPTo = m_strRecipients;
    settings.m_strSMTPSubject = m_strSubject;
    settings.m_nSMTPEnable = m_nEnable;
    settings.m_nSMTPAttach = m_nAttach;
}
