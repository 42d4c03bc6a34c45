// The SMTP client against real servers on 127.0.0.1: aiosmtpd with LOGIN, PLAIN and CRAM-MD5,
// whose handler reads every message with Python's email package, and a scripted peer for replies
// in pieces and for silence.
#include "mfc/testkit/PeerServer.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "transfer/SMTPConnection.h"
#include "transfer/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace TransferTest;

namespace {

const char kSmtpServer[] = "transfer/tests/servers/smtp_server.py";
const char kScriptedServer[] = "transfer/tests/servers/smtp_scripted.py";

// Keeps the texts the connection reports.
class CRecordingConnection : public CSMTPConnection
{
public:
    // Looks for the part within each reported text, so a test can name a phrase without the rest
    // of the message.
    bool Noted(const std::string& part) const
    {
        for (const std::string& text : m_errors) {
            if (text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // The texts add up over the life of the connection; nothing here clears them, so a test that
    // needs a fresh list takes a new connection.
    std::vector<std::string> m_errors;

protected:
    // Takes the place of the base class's handling, which is not called.
    void NoteError(const CString& strText) override { m_errors.push_back((LPCSTR)strText); }
};

// Winsock is started and released around each test. Connections are locals of the test body and
// therefore destroyed before TearDown runs WSACleanup.
class SMTPConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, ::WSAStartup(MAKEWORD(1, 1), &data));
    }
    void TearDown() override { ::WSACleanup(); }
};

const char kName[] = "J\xFCrgen M\xFCller";
// Latin-1 bytes, as the message expects for its default charset. The text is longer than one
// encoded word of 75 characters may be, so the server has to join several words to get it back.
const char kSubject[] = "Sicherung abgeschlossen: Gr\xF6\xDF" "e 3 MB, Pr\xFC" "fung bestanden, \xDC" "bersicht f\xFCr J\xFCrgen "
                        "und alle anderen Empf\xE4nger";
const char kBigName[] = "Bericht \xFC" "ber Gr\xF6\xDF" "e.bin";

// Each line is a trap for the encoding: a leading dot, a lone dot that would end the message, 100
// characters that grow to 300 as escapes and need soft breaks, a blank before the line end, and
// text that already looks like an escape.
std::string BodyText()
{
    return "Gr\xFC\xDF" "e aus der Sicherung.\r\n"
           ".Eine Zeile, die mit einem Punkt beginnt\r\n"
           ".\r\n" +
           std::string(40, '\xE4') + std::string(60, '=') + "\r\n"
           "Leerzeichen am Ende \r\n"
           "=3D bleibt =3D\r\n";
}

}  // namespace

TEST_F(SMTPConnectionTest, EveryMethodDeliversAMessageThatParsesCleanly)
{
    TempFolder reports;
    TempFolder files;
    std::string big;
    unsigned seed = 12345;
    for (int i = 0; i < 3 * 1024 * 1024; ++i) {
        // A generator with a fixed seed gives the same 3 MiB in every run; unsigned arithmetic
        // wraps by definition. The byte is taken from bits 16 to 23 because the lowest bits of
        // such a generator repeat after few steps.
        seed = seed * 1103515245 + 12345;
        big += (char)(seed >> 16);
    }
    ASSERT_TRUE(files.WriteBytes(kBigName, big));
    ASSERT_TRUE(files.WriteBytes("leer.txt", ""));
    CPeerServer server(kSmtpServer, {CPeerServer::UnixPath(reports.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();

    // Counts through the methods by number, so their values have to stay consecutive, with
    // AUTH_NONE first and AUTH_PLAIN last.
    for (int nMethod = CSMTPConnection::AUTH_NONE; nMethod <= CSMTPConnection::AUTH_PLAIN; ++nMethod) {
        SCOPED_TRACE("method " + std::to_string(nMethod));
        CMailMessage message;
        message.m_From = CMailAddress("juergen@example.com", kName);
        message.m_ReplyTo = CMailAddress("help@example.com", "Hilfe f\xFCr Sicherungen");
        message.m_sSubject = kSubject;
        message.SetMime(TRUE);
        message.AddRecipients("Anna Berg <anna@example.com>, bob@example.com");
        message.AddRecipient(CMailAddress("carl@example.com", "Berg, Carl"), CMailMessage::CC);
        message.AddRecipient(CMailAddress("dora@example.com"), CMailMessage::BCC);
        ASSERT_EQ(2, message.AddAttachments((files.PathOf(kBigName) + ";" + files.PathOf("leer.txt")).c_str()));
        // Set after the attachments, the text must still arrive as the one text of the message and
        // not as a further attachment.
        message.SetBodyText(BodyText().c_str());

        CRecordingConnection connection;
        ASSERT_TRUE(connection.Connect("127.0.0.1", nMethod, "zelvo", "secret", server.GetPort()))
            << ::GetLastError() << " " << (LPCSTR)connection.GetLastReplyText();
        ASSERT_TRUE(connection.SendMessage(message)) << (LPCSTR)connection.GetLastReplyText();
        EXPECT_EQ(250, connection.GetLastReplyCode());
        EXPECT_TRUE(connection.Disconnect());

        // The server numbers its reports from 1 in the order of arrival. With one mail for each
        // method this is nMethod + 1, as long as AUTH_NONE is 0.
        MailReport report = ReadMailReport(reports.PathOf("mail-" + std::to_string(nMethod + 1) + ".txt"));
        EXPECT_EQ(std::vector<std::string>{"0"}, report["defects"]);
        // The list is compared besides the count, so that a failing run prints the defects
        // themselves.
        EXPECT_EQ(std::vector<std::string>(), report["defect"]);
        EXPECT_EQ(std::vector<std::string>{"juergen@example.com"}, report["mail_from"]);
        // The envelope names all four recipients, Bcc included, while the To and Cc headers
        // checked below do not show dora.
        EXPECT_EQ((std::vector<std::string>{"anna@example.com", "bob@example.com", "carl@example.com", "dora@example.com"}),
                  report["rcpt"]);
        // The report is written in UTF-8, so the Latin-1 constants are converted before the
        // comparison. Name and address are separated by "|", and the name stays empty when there
        // is none.
        EXPECT_EQ(std::vector<std::string>{Utf8(kName) + "|juergen@example.com"}, report["from"]);
        EXPECT_EQ((std::vector<std::string>{"Anna Berg|anna@example.com", "|bob@example.com"}), report["to"]);
        EXPECT_EQ(std::vector<std::string>{"Berg, Carl|carl@example.com"}, report["cc"]);
        EXPECT_EQ(std::vector<std::string>{Utf8("Hilfe f\xFCr Sicherungen") + "|help@example.com"}, report["reply_to"]);
        EXPECT_EQ(std::vector<std::string>{Utf8(kSubject)}, report["subject"]);
        EXPECT_EQ(std::vector<std::string>{"Zelvo Mail 4.0"}, report["x_mailer"]);
        EXPECT_EQ(std::vector<std::string>{"1"}, report["date_ok"]);
        ASSERT_EQ(1u, report["text"].size());
        // The line ends may differ between the report and the text that was sent, so the CRs are
        // taken out on both sides; blanks and dots still have to match.
        EXPECT_EQ(WithoutCarriageReturns(Utf8(BodyText())), WithoutCarriageReturns(report["text"][0]));
        // Name, size and MD5 stand for the content, which keeps 3 MiB of data out of the report.
        // The empty file must arrive too, with size 0.
        EXPECT_EQ((std::vector<std::string>{Utf8(kBigName) + "|" + std::to_string(big.size()) + "|" + Md5Hex(big),
                                            "leer.txt|0|" + Md5Hex("")}),
                  report["attachment"]);
    }
}

TEST_F(SMTPConnectionTest, AWrongPasswordFailsConnectWithTheServersReply)
{
    TempFolder reports;
    CPeerServer server(kSmtpServer, {CPeerServer::UnixPath(reports.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    // AUTH_NONE is left out, as it sends no password that could be wrong.
    for (int nMethod = CSMTPConnection::AUTH_CRAM_MD5; nMethod <= CSMTPConnection::AUTH_PLAIN; ++nMethod) {
        CRecordingConnection connection;
        EXPECT_FALSE(connection.Connect("127.0.0.1", nMethod, "zelvo", "wrong", server.GetPort())) << nMethod;
        // The position 0 means that the reply begins with the code 535. The text has to outlast
        // the failed Connect, which has already closed the connection.
        EXPECT_EQ(0, connection.GetLastReplyText().Find("535")) << (LPCSTR)connection.GetLastReplyText();
        EXPECT_FALSE(connection.IsConnected());
        EXPECT_TRUE(connection.Noted("authentication was unsuccessful")) << nMethod;
    }
    // A method the client does not know fails after a good EHLO.
    CRecordingConnection connection;
    // Name, password and port are right here, so the method number is all that can make Connect
    // fail.
    EXPECT_FALSE(connection.Connect("127.0.0.1", 4, "zelvo", "secret", server.GetPort()));
    EXPECT_TRUE(connection.Noted("An unexpected HELO/EHLO response was received"));
}

TEST_F(SMTPConnectionTest, AddressesWithLineBreaksAreRefusedBeforeAnythingIsSent)
{
    TempFolder reports;
    CPeerServer server(kSmtpServer, {CPeerServer::UnixPath(reports.Path())});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    CRecordingConnection connection;
    ASSERT_TRUE(connection.Connect("127.0.0.1", CSMTPConnection::AUTH_LOGIN, "zelvo", "secret", server.GetPort()));
    // Written as it is, the first address would become two command lines, the second of them
    // another RCPT TO. The other one has a lone LF, which must be refused as well.
    for (const char* pszAddress : {"evil@example.com\r\nRCPT TO:<victim@example.com>", "bad@example.com\nX"}) {
        CMailMessage message;
        message.m_From = CMailAddress("backup@example.com");
        // As Bcc the address is missing from the header and used in the envelope alone, so a check
        // of the header lines would not find it.
        message.AddRecipient(CMailAddress(pszAddress), CMailMessage::BCC);
        message.SetBodyText("text");
        EXPECT_FALSE(connection.SendMessage(message));
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, ::GetLastError());
        EXPECT_TRUE(connection.Noted("holds a line break"));
    }
    CMailMessage message;
    message.m_From = CMailAddress("backup@example.com");
    message.AddRecipient(CMailAddress("anna@example.com"));
    // The refusals must leave the session usable for this message. Its body starts with a lone
    // dot, which would end the message at once if it were not doubled.
    message.SetBodyText(".\r\nplain text after a lone dot");
    EXPECT_TRUE(connection.SendMessage(message)) << (LPCSTR)connection.GetLastReplyText();
    // The server counts one accepted message, the good one, so neither of the refused ones was
    // delivered.
    EXPECT_EQ("ok 1", server.Command("accepted"));
}

TEST_F(SMTPConnectionTest, RepliesInPiecesAreReadToTheirFinalLine)
{
    CPeerServer server(kScriptedServer, {"pieces"});
    ASSERT_TRUE(server.IsRunning()) << server.GetError();
    char szHost[260] = "";
    // Without SetHeloHostName the client introduces itself with the machine's own name, so that
    // name is fetched here for the comparison.
    ASSERT_EQ(0, ::gethostname(szHost, sizeof(szHost)));
    {
        CRecordingConnection connection;
        ASSERT_TRUE(connection.Connect("127.0.0.1", CSMTPConnection::AUTH_LOGIN, "zelvo", "secret", server.GetPort()))
            << ::GetLastError() << " " << (LPCSTR)connection.GetLastReplyText();
        EXPECT_STREQ(szHost, connection.GetHeloHostName());
        EXPECT_TRUE(connection.Disconnect());
        EXPECT_EQ(221, connection.GetLastReplyCode());
    }
    // The commands in the order in which they came. LOGIN sends name and password as two base64
    // lines: "zelvo" is emVsdm8= and "secret" is c2VjcmV0.
    EXPECT_EQ(std::string("ok EHLO ") + szHost + "|AUTH LOGIN|emVsdm8=|c2VjcmV0|QUIT", server.Command("received"));

    CRecordingConnection connection;
    connection.SetHeloHostName("client.example.com");
    // Without authentication the client says HELO in place of EHLO and needs neither name nor
    // password, so both may be null. The server's record below shows no AUTH line.
    ASSERT_TRUE(connection.Connect("127.0.0.1", CSMTPConnection::AUTH_NONE, nullptr, nullptr, server.GetPort()));
    // The multi-line EHLO reply is kept whole; its code is its final line's.
    EXPECT_STREQ("250 scripted.test", connection.GetLastReplyText());
    EXPECT_TRUE(connection.Disconnect());
    EXPECT_EQ("ok HELO client.example.com|QUIT", server.Command("received"));
    // A second Disconnect is refused and reported, not passed over as a success.
    EXPECT_FALSE(connection.Disconnect());
    EXPECT_TRUE(connection.Noted("Already disconnected"));
}

TEST_F(SMTPConnectionTest, ASilentServerGivesTheTimeOut)
{
    for (const char* pszMode : {"silent", "mute-after-greeting"}) {
        SCOPED_TRACE(pszMode);
        CPeerServer server(kScriptedServer, {pszMode});
        ASSERT_TRUE(server.IsRunning()) << server.GetError();
        CRecordingConnection connection;
        // Set before Connect, because Connect itself waits for the greeting and the replies after
        // it.
        connection.SetTimeout(800);
        EXPECT_FALSE(connection.Connect("127.0.0.1", CSMTPConnection::AUTH_LOGIN, "zelvo", "secret", server.GetPort()));
        // The error code has to survive the closing of the connection inside the failed Connect;
        // IsConnected below confirms that it was closed.
        EXPECT_EQ((DWORD)WSAETIMEDOUT, ::GetLastError());
        EXPECT_TRUE(connection.Noted("CSMTPConnection::ReadResponse, Timed Out waiting for response from SMTP server"));
        EXPECT_FALSE(connection.IsConnected());
    }
}
