// The notification mail after a job against a real aiosmtpd server on 127.0.0.1 (whose handler
// reads every message with Python's email package): the stored authentication type picks the
// mechanism the server sees, an empty body sends the "Email_Test" text, the job's report goes
// along byte for byte, and failures come back as texts without anyone being asked.
#include "engine/CurrentJob.h"
#include "engine/ReportFiles.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "transfer/tests/TransferTestSupport.h"
#include "transfer/tests/postjob/PostJobTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TransferTest;

namespace {

const char kSmtpServer[] = "transfer/tests/servers/smtp_server.py";

// Runs each test against a mail server of its own, which leaves its files in m_reports. The SMTP
// settings and the resource path live in globals that outlast a test, so the old values are kept
// in members and put back in TearDown.
class MailStepTest : public PostJob::PostJobTest
{
protected:
    void SetUp() override
    {
        PostJob::PostJobTest::SetUp();
        CSettings& settings = GetGlobals().m_settings;
        // The old values are saved before the ASSERT below can end SetUp, because TearDown runs
        // even after a failed SetUp and writes them back.
        m_nOldAuthType = settings.m_nSmtpAuthType;
        m_strOldAuthName = settings.m_strSmtpAuthName;
        m_strOldAuthPass = settings.m_strSmtpAuthPass;
        m_strOldResources = GetGlobals().m_strResourceDllPath;
        GetGlobals().m_strResourceDllPath = (TestProgramFolder() + "\\..\\resources\\Pentra.dll").c_str();
        settings.m_strSmtpAuthName = "zelvo";
        settings.m_strSmtpAuthPass = "secret";
        m_pServer = std::make_unique<CPeerServer>(kSmtpServer, std::vector<std::string>{CPeerServer::UnixPath(m_reports.Path())});
        ASSERT_TRUE(m_pServer->IsRunning()) << m_pServer->GetError();
    }
    void TearDown() override
    {
        // A test may have stopped the server already; resetting an empty pointer does nothing.
        m_pServer.reset();
        CSettings& settings = GetGlobals().m_settings;
        settings.m_nSmtpAuthType = m_nOldAuthType;
        settings.m_strSmtpAuthName = m_strOldAuthName;
        settings.m_strSmtpAuthPass = m_strOldAuthPass;
        GetGlobals().m_strResourceDllPath = m_strOldResources;
        PostJob::PostJobTest::TearDown();
    }

    // Takes the port from the running server, so it must not be called once m_pServer has been
    // reset.
    BOOL Send(LPCSTR pszRecipients, LPCSTR pszBody, LPCSTR pszAttachments, CString& strError)
    {
        return m_manager.SendNotificationMail("127.0.0.1", m_pServer->GetPort(), "Zelvo Backup", pszRecipients,
                                              "Backup finished", pszBody, pszAttachments, strError);
    }
    // The fixture, and with it the folder, is new for each test, so the first message a test sends
    // is number 1.
    MailReport FirstMail() const { return ReadMailReport(m_reports.PathOf("mail-1.txt")); }
    std::string Accepted() { return m_pServer->Command("accepted"); }

    TempFolder m_reports;
    std::unique_ptr<CPeerServer> m_pServer;
    int m_nOldAuthType = 0;
    CString m_strOldAuthName;
    CString m_strOldAuthPass;
    CString m_strOldResources;
};

// One stored authentication type and the mechanism name the server must report for it.
struct AuthCase
{
    int nStored;
    const char* pszMechanism;   // what the server saw in the AUTH line
};

// MailStepTest already brings the gtest base class, so only the parameter interface is added;
// deriving from TestWithParam would bring that base in twice.
class MailAuthTest : public MailStepTest, public ::testing::WithParamInterface<AuthCase>
{
};

}  // namespace

// Sends one mail with the stored type under test, then asks the server which mechanism it saw and
// compares the envelope and headers from its report. A field missing from the report reads as an
// empty list, so the comparison fails instead of throwing.
TEST_P(MailAuthTest, TheStoredTypeChoosesTheMechanismTheServerSees)
{
    GetGlobals().m_settings.m_nSmtpAuthType = GetParam().nStored;
    CString strError;
    ASSERT_TRUE(Send("anna@example.com", "All went well.\r\n", "", strError)) << (LPCSTR)strError;
    EXPECT_EQ(std::string("ok ") + GetParam().pszMechanism, m_pServer->Command("auth"));
    MailReport report = FirstMail();
    EXPECT_EQ(std::vector<std::string>{"anna@example.com"}, report["rcpt"]);
    EXPECT_EQ(std::vector<std::string>{"Zelvo Backup|vaultra@zelvo-soft.com"}, report["from"]);
    EXPECT_EQ(std::vector<std::string>{"Zelvo Backup|vaultra@zelvo-soft.com"}, report["reply_to"]);
    EXPECT_EQ(std::vector<std::string>{"Backup finished"}, report["subject"]);
    // This has to be an ASSERT, since the next line indexes the first value and an empty list has
    // none.
    ASSERT_EQ(1u, report["text"].size());
    // Position 0 means the text begins with the expected line; whatever follows it is left open.
    // Carriage returns are taken out so that the line ending on the wire does not matter.
    EXPECT_EQ(0u, WithoutCarriageReturns(report["text"][0]).find("All went well.\n")) << report["text"][0];
}

// The generator makes the stored number part of the test name, such as Stored2 for CRAM-MD5.
INSTANTIATE_TEST_SUITE_P(Types, MailAuthTest,
                         ::testing::Values(AuthCase{0, "none"}, AuthCase{1, "LOGIN"}, AuthCase{2, "CRAM-MD5"},
                                           AuthCase{3, "PLAIN"}),
                         [](const ::testing::TestParamInfo<AuthCase>& info) {
                             return "Stored" + std::to_string(info.param.nStored);
                         });

// Writes a real report page, attaches it and compares name, size and MD5 with what the server
// received. The expected values come from the page as it lies on disk, so the test does not depend
// on how the added line is written into it.
TEST_F(MailStepTest, AnEmptyBodySendsTheTestTextAndTheReportGoesAlongByteForByte)
{
    GetGlobals().m_settings.m_nSmtpAuthType = 1;
    // Characters with a meaning in HTML go into the report, so the attached page is more than
    // plain words.
    m_manager.m_report.AddLine("A name with <, & and <!-- in it");
    ASSERT_TRUE(WriteBackupSkinFile(GetCurrentJob(), m_manager.m_report.GetText()));
    const std::string page = ReadWholeFile((LPCSTR)GetBackupSkinPath(GetCurrentJob()));
    ASSERT_FALSE(page.empty());
    CString strError;
    // The list separates recipients with a semicolon and a blank; the server must see two clean
    // addresses without the blank.
    ASSERT_TRUE(Send("anna@example.com; bob@example.com", "", GetBackupSkinPath(GetCurrentJob()), strError))
        << (LPCSTR)strError;
    MailReport report = FirstMail();
    EXPECT_EQ(std::vector<std::string>{"0"}, report["defects"]);
    EXPECT_EQ((std::vector<std::string>{"anna@example.com", "bob@example.com"}), report["rcpt"]);
    ASSERT_EQ(1u, report["text"].size());
    EXPECT_EQ(0u, WithoutCarriageReturns(report["text"][0]).find("This is a test message from Zelvo.\n"))
        << report["text"][0];
    EXPECT_EQ(std::vector<std::string>{"backup.html|" + std::to_string(page.size()) + "|" + Md5Hex(page)},
              report["attachment"]);
}

// Looks at the message twice: the raw .eml shows the exact header lines, and the parsed report
// shows that a mail reader gets the text back. The umlaut goes in as the single byte F6 and is
// expected as C3 B6, because the report holds UTF-8.
TEST_F(MailStepTest, AMailWithoutAttachmentsIsAMimeMessageWithItsTextInAPart)
{
    GetGlobals().m_settings.m_nSmtpAuthType = 0;
    CString strError;
    ASSERT_TRUE(Send("anna@example.com", "Sch\xF6n: all went well.\r\n", "", strError)) << (LPCSTR)strError;
    const std::string mail = ReadWholeFile(m_reports.PathOf("mail-1.eml"));
    // The leading line break pins MIME-Version to the start of a line, with Content-Type directly
    // after it.
    EXPECT_NE(std::string::npos, mail.find("\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=")) << mail;
    EXPECT_NE(std::string::npos, mail.find("Content-Type: text/plain; charset=ISO-8859-1")) << mail;
    MailReport report = FirstMail();
    EXPECT_EQ(std::vector<std::string>{"0"}, report["defects"]);
    ASSERT_EQ(1u, report["text"].size());
    EXPECT_EQ(0u, WithoutCarriageReturns(report["text"][0]).find("Sch\xC3\xB6n: all went well.\n")) << report["text"][0];
}

namespace {

// One way a mail fails. pszName becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct MailFailure
{
    const char* pszName;
    int nAuthType;
    const char* pszRecipients;
    bool bStopServer;
    const char* pszError;   // the start of the text the caller gets
};

class MailFailureTest : public MailStepTest, public ::testing::WithParamInterface<MailFailure>
{
};

}  // namespace

// The call must return FALSE with a reason in strError, and a server that is still running must
// have accepted no message.
TEST_P(MailFailureTest, FailsWithAReasonAndNothingWaits)
{
    const MailFailure& failure = GetParam();
    GetGlobals().m_settings.m_nSmtpAuthType = failure.nAuthType;
    // The base fixture's TearDown sets this back to FALSE.
    GetRunOptions().bUnattended = TRUE;
    UnattendedPrompts prompts;
    // The port is read while the server object still exists; afterwards the mail goes to a port
    // whose server has stopped. Send would go through the null pointer, so the manager is called
    // directly.
    const int nPort = m_pServer->GetPort();
    if (failure.bStopServer)
        m_pServer.reset();
    CString strError;
    EXPECT_FALSE(m_manager.SendNotificationMail("127.0.0.1", nPort, "Zelvo Backup", failure.pszRecipients,
                                                "Backup finished", "Body", "", strError));
    // Only the start is compared, which leaves room for details that the system or the server
    // adds.
    EXPECT_EQ(0u, std::string((LPCSTR)strError).find(failure.pszError)) << (LPCSTR)strError;
    if (m_pServer) {
        EXPECT_EQ("ok 0", Accepted());
    }
}

// The cases cover a server that is gone, a recipient answered with 550, and type 4, which lies
// just past the types 0 to 3 that MailAuthTest sends with.
INSTANTIATE_TEST_SUITE_P(
    Failures, MailFailureTest,
    ::testing::Values(MailFailure{"ServerDown", 0, "anna@example.com", true, "Couldn't connect to server!, Error:"},
                      MailFailure{"RecipientRefused", 0, "refused@example.com", false,
                                  "Couldn't send message!\nResponse:550"},
                      MailFailure{"UnknownAuthType", 4, "anna@example.com", false,
                                  "Unknown SMTP authentication type 4"}),
    [](const ::testing::TestParamInfo<MailFailure>& info) { return std::string(info.param.pszName); });
