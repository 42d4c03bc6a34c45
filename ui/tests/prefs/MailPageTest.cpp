// The Mail page and the SMTP authentication dialog: a test mail to a real aiosmtpd server on
// 127.0.0.1 with the login chosen in the dialog, each choice of the dialog stored as the type the
// mail sender reads, and the values that are refused with their message, nothing stored and the
// dialog still open.
#include "engine/PostJobServices.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/PostJobTransfers.h"
#include "transfer/tests/TransferTestSupport.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/dialogs/SmtpAuthDlg.h"
#include "ui/tests/prefs/PrefsTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using namespace PrefsTest;

namespace {

// Drives the mail page and the login dialog through their window controls and checks what the
// server received, what Settings() holds and which message boxes came up. The scripts act on the
// modal dialogs in the order these open, and a PromptScript set up beforehand answers the message
// boxes. Settings() is shared by the whole process, so the tests that loop over cases set the
// fields they check before each round.
const char kSmtpServer[] = "transfer/tests/servers/smtp_server.py";

// The port is passed as text so that a case can type what is no number, such as "abc". The enable
// box is left alone, so the caller decides when the page checks the values.
void FillMail(HWND hPage, const char* pszServer, const char* pszPort, const char* pszRecipients)
{
    SetControlText(hPage, IDC_MAIL_SERVER, pszServer);
    SetControlText(hPage, IDC_MAIL_PORT, pszPort);
    SetControlText(hPage, IDC_MAIL_RECIPIENTS, pszRecipients);
}

// nMethod is the position in the combo box, counted from 0.
void ChooseMethod(HWND hAuth, int nMethod)
{
    ::SendDlgItemMessageA(hAuth, IDC_SMTP_AUTH_METHOD, CB_SETCURSEL, (WPARAM)nMethod, 0);
    // CB_SETCURSEL doesn't notify the parent. Without this message the dialog wouldn't learn of
    // the choice and wouldn't enable or disable the login fields.
    SendCommand(hAuth, IDC_SMTP_AUTH_METHOD, CBN_SELCHANGE);
}

// gtest builds a new fixture object for each test, so the services are set before each body and
// taken back after it, even when an ASSERT ends the body early.
class MailPageTest : public PrefsFixture
{
protected:
    MailPageTest() { SetPostJobServices(&GetPostJobTransfers()); }
    ~MailPageTest() override { SetPostJobServices(nullptr); }
};

TEST_F(MailPageTest, ATestMailReachesTheServerWithTheLoginChosenInTheAuthenticationDialog)
{
    TempFolder reports;
    // The server writes its reports into the folder, so the folder is declared first: locals are
    // destroyed in reverse order and it outlives the server.
    CPeerServer server(kSmtpServer, {CPeerServer::UnixPath(reports.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    const std::string port = std::to_string(server.GetPort());
    // The second mail's password is wrong: the server's refusal is shown as it came.
    PromptScript prompts;
    // The expected texts may be a part of the message, so the second one names only the beginning
    // of an error that goes on with details.
    prompts.ExpectMessageBox(IDOK, "The mail was sent.");
    prompts.ExpectMessageBox(IDOK, "Couldn't");
    EXPECT_EQ(IDCANCEL, RunPreferences(CPreferencesDlg::pageMail, {[&](HWND hDlg) {
                  HWND hPage = CurrentPage(hDlg);
                  FillMail(hPage, "127.0.0.1", port.c_str(), "anna@example.com");
                  SetControlText(hPage, IDC_MAIL_SUBJECT, "Test of the mail");
                  // The order pairs logins with mails: the second script answers the first login
                  // dialog and serves the first mail, the third script does the same for the
                  // second mail.
                  ClickControl(hPage, IDC_MAIL_AUTH);
                  ClickControl(hPage, IDC_MAIL_TEST);
                  ClickControl(hPage, IDC_MAIL_AUTH);
                  ClickControl(hPage, IDC_MAIL_TEST);
                  ClickControl(hDlg, IDCANCEL);
              },
              [](HWND hAuth) {
                  ChooseMethod(hAuth, 1);
                  SetControlText(hAuth, IDC_SMTP_AUTH_USER, "zelvo");
                  SetControlText(hAuth, IDC_SMTP_AUTH_PASSWORD, "secret");
                  ClickControl(hAuth, IDOK);
              },
              [](HWND hAuth) {
                  // The user name isn't typed again. The dialog has to open with the name stored
                  // in the first round, as an empty one would be refused.
                  ChooseMethod(hAuth, 2);
                  SetControlText(hAuth, IDC_SMTP_AUTH_PASSWORD, "wrong");
                  ClickControl(hAuth, IDOK);
              }}));
    EXPECT_EQ(0u, prompts.Remaining());
    std::vector<CPromptQuestion> asked = prompts.Asked();
    // An ASSERT, because asked[1] below must exist.
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ((UINT)MB_ICONERROR, asked[1].nType & MB_ICONMASK);
    // Two mails were tried and only the first counts as accepted.
    EXPECT_EQ("ok 1", server.Command("accepted"));
    // This is item 2 of the combo box, the choice made for the second mail; the first used item 1,
    // AUTH LOGIN.
    EXPECT_EQ("ok CRAM-MD5", server.Command("auth"));
    TransferTest::MailReport mail = TransferTest::ReadMailReport(reports.PathOf("mail-1.txt"));
    EXPECT_EQ(std::vector<std::string>{"anna@example.com"}, mail["rcpt"]);
    EXPECT_EQ(std::vector<std::string>{"Test of the mail"}, mail["subject"]);
    // The sender wasn't typed here; the page fills in its default name when none is stored.
    EXPECT_EQ(std::vector<std::string>{"Zelvo Backup|vaultra@zelvo-soft.com"}, mail["from"]);
    // The page's values are sent, not stored.
    EXPECT_EQ(CString(""), Settings().m_strSMTPServer);
}

TEST_F(MailPageTest, EachMethodOfTheAuthenticationDialogIsStoredAsTheTypeTheMailSenderReads)
{
    const struct
    {
        int nItem;
        const char* label;
        int nStored;
        bool bLogin;   // name and password asked
    } cases[] = {{0, "No authentication", 0, false},
                 {1, "AUTH LOGIN", 1, true},
                 {2, "CRAM-MD5", 2, true},
                 {3, "AUTH LOGIN PLAIN", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The old texts differ from the ones typed below, so the checks after DoModal prove that
        // OK replaced them, also for the method without a login.
        Settings().m_nSmtpAuthType = 0;
        Settings().m_strSmtpAuthName = "old name";
        Settings().m_strSmtpAuthPass = "old password";
        // The driver must exist before DoModal, which doesn't return until the script has closed
        // the dialog.
        CInputDriver driver({[&](HWND hAuth) {
            ChooseMethod(hAuth, c.nItem);
            // CB_GETLBTEXT isn't told the size of the buffer, so the labels must stay shorter than
            // 64 characters. Starting empty, it can't match a label if the call fails.
            char text[64] = "";
            ::SendDlgItemMessageA(hAuth, IDC_SMTP_AUTH_METHOD, CB_GETLBTEXT, (WPARAM)c.nItem, (LPARAM)text);
            EXPECT_STREQ(c.label, text);
            for (int nID : {IDC_SMTP_AUTH_USER, IDC_SMTP_AUTH_PASSWORD, IDC_SMTP_AUTH_USER_LABEL,
                            IDC_SMTP_AUTH_PASSWORD_LABEL})
                EXPECT_EQ(c.bLogin, IsControlEnabled(hAuth, nID)) << nID;
            // With "No authentication" both fields are disabled here, but their text can still be
            // set.
            SetControlText(hAuth, IDC_SMTP_AUTH_USER, "anna");
            SetControlText(hAuth, IDC_SMTP_AUTH_PASSWORD, "pass");
            ClickButton(hAuth, IDOK);
        }});
        CSmtpAuthDlg dialog;
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(c.nStored, Settings().m_nSmtpAuthType);
        // Without a login the name and password are kept as they were typed.
        EXPECT_EQ(CString("anna"), Settings().m_strSmtpAuthName);
        EXPECT_EQ(CString("pass"), Settings().m_strSmtpAuthPass);
    }
}

TEST_F(MailPageTest, BadValuesAreRefusedWithTheirMessageAndNothingIsStored)
{
    // Each row has one bad field, so the message and the focus point to it alone. The ports 0 and
    // 65536 lie just outside the range, and 99999999999 is beyond 2147483647, the largest 32-bit
    // int.
    const struct
    {
        const char* what;
        const char* server;
        const char* port;
        const char* recipients;
        const char* message;
        int nFocus;
    } cases[] = {
        {"no server", "", "25", "anna@example.com", "name of the SMTP server", IDC_MAIL_SERVER},
        {"blank server", "   ", "25", "anna@example.com", "name of the SMTP server", IDC_MAIL_SERVER},
        {"port 0", "mail.example.com", "0", "anna@example.com", "port number from 1 to 65535", IDC_MAIL_PORT},
        {"port 65536", "mail.example.com", "65536", "anna@example.com", "port number from 1 to 65535", IDC_MAIL_PORT},
        {"port -25", "mail.example.com", "-25", "anna@example.com", "port number from 1 to 65535", IDC_MAIL_PORT},
        {"port abc", "mail.example.com", "abc", "anna@example.com", "port number from 1 to 65535", IDC_MAIL_PORT},
        {"port of no int", "mail.example.com", "99999999999", "anna@example.com", "port number from 1 to 65535",
         IDC_MAIL_PORT},
        {"no recipient", "mail.example.com", "25", "", "address the mail goes to", IDC_MAIL_RECIPIENTS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The defaults are an empty server, port 25 and mail off, which the checks at the end of
        // the round expect to find again.
        Settings().ResetToDefaults();
        PromptScript prompts;
        // Switching the mail on checks at once; OK checks again.
        prompts.ExpectMessageBox(IDOK, c.message);
        prompts.ExpectMessageBox(IDOK, c.message);
        EXPECT_EQ(IDCANCEL, RunPreferences(CPreferencesDlg::pageMail, {[&](HWND hDlg) {
                      HWND hPage = CurrentPage(hDlg);
                      FillMail(hPage, c.server, c.port, c.recipients);
                      ClickButton(hPage, IDC_MAIL_ENABLE);
                      EXPECT_FALSE(IsChecked(hPage, IDC_MAIL_ENABLE));
                      EXPECT_EQ(::GetDlgItem(hPage, c.nFocus), ::GetFocus());
                      ::SendDlgItemMessageA(hPage, IDC_MAIL_ENABLE, BM_SETCHECK, BST_CHECKED, 0);
                      // BM_SETCHECK sets the mark without a click notification, so the page hasn't
                      // checked the values again and the second message comes from OK.
                      ClickButton(hDlg, IDOK);
                      EXPECT_TRUE(::IsWindowVisible(hDlg));
                      EXPECT_EQ(::GetDlgItem(hPage, c.nFocus), ::GetFocus());
                      ClickButton(hDlg, IDCANCEL);
                  }}));
        EXPECT_EQ(0u, prompts.Remaining());
        EXPECT_EQ(CString(""), Settings().m_strSMTPServer);
        EXPECT_EQ(25, Settings().m_nSMTPPort);
        EXPECT_EQ(0, Settings().m_nSMTPEnable);
    }
    // With the mail off only a port that is no number is refused; the rest is stored as it is.
    Settings().ResetToDefaults();
    PromptScript prompts;
    prompts.ExpectMessageBox(IDOK, "port number from 1 to 65535");
    // The first OK is refused because of "abc", the second closes the dialog. Port 0, refused
    // above with the mail on, is stored here.
    EXPECT_EQ(IDOK, RunPreferences(CPreferencesDlg::pageMail, {[](HWND hDlg) {
                  FillMail(CurrentPage(hDlg), "", "abc", "");
                  ClickButton(hDlg, IDOK);
                  EXPECT_TRUE(::IsWindowVisible(hDlg));
                  SetControlText(CurrentPage(hDlg), IDC_MAIL_PORT, "0");
                  ClickButton(hDlg, IDOK);
              }}));
    EXPECT_EQ(0u, prompts.Remaining());
    EXPECT_EQ(0, Settings().m_nSMTPPort);
    EXPECT_EQ(CString(""), Settings().m_strSMTPTo);
}

TEST_F(MailPageTest, ALoginWithoutPasswordOrNameIsRefusedAndNothingStored)
{
    // In the last row both fields are empty and the password is asked for, so it is checked before
    // the name.
    const struct
    {
        const char* user;
        const char* password;
        const char* message;
        int nFocus;
    } cases[] = {{"zelvo", "", "type the password", IDC_SMTP_AUTH_PASSWORD},
                 {"", "secret", "type the user name", IDC_SMTP_AUTH_USER},
                 {"", "", "type the password", IDC_SMTP_AUTH_PASSWORD}};
    // Method 0 needs no login and is left out.
    for (int nMethod = 1; nMethod <= 3; nMethod++) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(nMethod) + " " + c.message);
            Settings().m_nSmtpAuthType = 0;
            Settings().m_strSmtpAuthName = "";
            Settings().m_strSmtpAuthPass = "";
            PromptScript prompts;
            prompts.ExpectMessageBox(IDOK, c.message);
            CInputDriver driver({[&](HWND hAuth) {
                ChooseMethod(hAuth, nMethod);
                SetControlText(hAuth, IDC_SMTP_AUTH_USER, c.user);
                SetControlText(hAuth, IDC_SMTP_AUTH_PASSWORD, c.password);
                ClickButton(hAuth, IDOK);
                EXPECT_TRUE(::IsWindowVisible(hAuth));
                EXPECT_EQ(::GetDlgItem(hAuth, c.nFocus), ::GetFocus());
                // Cancel is needed to end DoModal, as the refused OK left the dialog open.
                ClickButton(hAuth, IDCANCEL);
            }});
            CSmtpAuthDlg dialog;
            EXPECT_EQ(IDCANCEL, dialog.DoModal());
            EXPECT_TRUE(driver.Finish());
            EXPECT_EQ(0u, prompts.Remaining());
            EXPECT_EQ(0, Settings().m_nSmtpAuthType);
            EXPECT_EQ(CString(""), Settings().m_strSmtpAuthName);
        }
    }
}

}  // namespace
