// The message's header block and the MIME structure its body parts produce.
#include "mfc/tests/TempFolder.h"
#include "transfer/MailMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The header at a fixed time.
class CFixedTimeMessage : public CMailMessage
{
public:
    std::string Header()
    {
        // Fixed values make the Date line comparable as text: Wednesday 5 June 2024, 14:03:09, and
        // a bias of -120 minutes, which reads "+0200".
        SYSTEMTIME local = {2024, 6, 3, 5, 14, 3, 9, 0};
        return (LPCSTR)BuildHeader(local, -120);
    }
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(MailMessageTest, PlainHeaderKeepsBccOutAndNamesTheCharset)
{
    CFixedTimeMessage message;
    message.m_From = CMailAddress("backup@example.com", "Zelvo Backup");
    message.AddRecipients("Anna Berg <anna@example.com>, bob@example.com");
    message.AddRecipient(CMailAddress("hidden@example.com"), CMailMessage::BCC);
    message.m_sSubject = "Backup done";
    message.SetBodyText("Hello");
    // The block is compared whole, which also fixes the order of the lines and the bare comma
    // between recipients. Neither MIME-Version nor the hidden recipient may appear in it.
    EXPECT_EQ("From: Zelvo Backup <backup@example.com>\r\n"
              "To: Anna Berg <anna@example.com>,bob@example.com\r\n"
              "Subject: Backup done\r\n"
              "Date: Wed, 05 Jun 2024 14:03:09 +0200\r\n"
              "X-Mailer: Zelvo Mail 4.0\r\n"
              "Content-Type: text/plain;\r\n\tcharset=iso-8859-1\r\n",
              message.Header());

    // The same message is extended and its header built again, so the Cc and Reply-To lines,
    // absent above, have to follow the members as they are now.
    message.AddRecipient(CMailAddress("carl@example.com", "Carl"), CMailMessage::CC);
    message.m_ReplyTo = CMailAddress("help@example.com", "H\xE9l\xE8ne");
    message.m_CustomHeaders.Add("X-Priority: 3");
    std::string header = message.Header();
    // The leading CR LF in the sought text ties the match to the start of a header line.
    EXPECT_TRUE(Has(header, "\r\nCc: Carl <carl@example.com>\r\n"));
    EXPECT_TRUE(Has(header, "\r\nReply-To: =?iso-8859-1?q?H=E9l=E8ne?= <help@example.com>\r\n"));
    EXPECT_TRUE(Has(header, "\r\nX-Priority: 3\r\n"));
    // Searching for a part of the address catches it in whatever line it might turn up, with or
    // without a "Bcc:" before it.
    EXPECT_FALSE(Has(header, "hidden"));
}

TEST(MailMessageTest, LongRecipientListsAreFolded)
{
    CFixedTimeMessage message;
    for (int i = 0; i < 12; ++i) {
        CString strAddress;
        strAddress.Format("recipient.number.%02d@example.com", i);
        message.AddRecipient(CMailAddress(strAddress, "Some Name"));
    }
    std::string header = message.Header();
    size_t start = header.find("To: ");
    // The Subject line follows To directly since there is no Cc, so this cuts out the To header
    // with all its continuation lines.
    size_t end = header.find("\r\nSubject: ");
    std::string to = header.substr(start, end - start);
    size_t lineStart = 0;
    int nLines = 0;
    // Stepping 2 past the break skips the CR LF but keeps the blank that starts the continuation
    // line, so the blank counts towards the 78.
    for (size_t pos; (pos = to.find("\r\n ", lineStart)) != std::string::npos; lineStart = pos + 2, ++nLines)
        EXPECT_LE(pos - lineStart, 78u);
    EXPECT_GT(nLines, 3);
}

TEST(MailMessageTest, MimeRootIsAContainerWithoutTransferEncoding)
{
    TempFolder folder;
    folder.WriteBytes("report.txt", "report");
    folder.WriteBytes("empty.log", "");
    CFixedTimeMessage message;
    message.m_From = CMailAddress("backup@example.com");
    message.SetBodyText("Text first");
    // The list may be separated by ";" or "," with blanks around the paths. The missing file is
    // passed over and not counted: 2 of the 3 names are attached.
    EXPECT_EQ(2, message.AddAttachments((folder.PathOf("report.txt") + " ; " + folder.PathOf("missing.bin") + "," +
                                         folder.PathOf("empty.log"))
                                            .c_str()));
    // SetMime was not called: adding attachments has switched the mode on.
    ASSERT_TRUE(message.IsMime());
    const CMailBodyPart& root = message.m_RootPart;
    std::string header = message.Header();
    EXPECT_TRUE(Has(header, "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" +
                                std::string((LPCSTR)root.m_sBoundary) + "\"\r\n"));
    EXPECT_FALSE(Has(header, "Content-Transfer-Encoding"));

    // The body text, set before the message was MIME, is now the first child, followed by the two
    // files. The root's own text has given way to the notice for readers without MIME.
    ASSERT_EQ(3, root.GetChildCount());
    EXPECT_STREQ("This is a multi-part message in MIME format", root.m_sText);
    CString strPart;
    // A part's header begins with the delimiter line of its parent, so the root's boundary is
    // expected here and not one of the child's own. The text part has one CR LF before it, the
    // base64 part below has two.
    ASSERT_TRUE(root.GetChild(0)->BuildHeader(strPart));
    EXPECT_EQ("\r\n--" + std::string((LPCSTR)root.m_sBoundary) +
                  "\r\nContent-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n",
              (LPCSTR)strPart);
    ASSERT_TRUE(root.GetChild(1)->BuildHeader(strPart));
    EXPECT_EQ("\r\n\r\n--" + std::string((LPCSTR)root.m_sBoundary) +
                  "\r\nContent-Type: application/octet-stream; charset=iso-8859-1; name=\"report.txt\"\r\n"
                  "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"report.txt\"\r\n\r\n",
              (LPCSTR)strPart);
    // An empty file is no failure: the call returns true and the body is empty.
    ASSERT_TRUE(root.GetChild(2)->BuildBody(strPart));
    EXPECT_TRUE(strPart.IsEmpty());
    // The footer is the root's boundary with "--" after it too, which tells a reader that no
    // further part follows.
    ASSERT_TRUE(message.m_RootPart.BuildFooter(strPart));
    EXPECT_EQ("\r\n--" + std::string((LPCSTR)root.m_sBoundary) + "--", (LPCSTR)strPart);

    // A single text in MIME mode is the root itself, quoted-printable.
    CFixedTimeMessage single;
    // Without children the Content-Type line ends after multipart/mixed and names no boundary,
    // unlike the header above.
    single.SetMime(TRUE);
    EXPECT_TRUE(Has(single.Header(), "Content-Transfer-Encoding: quoted-printable\r\nMIME-Version: 1.0\r\n"
                                     "Content-Type: multipart/mixed\r\n"));

    // Switching MIME off drops the attachments.
    message.SetMime(FALSE);
    EXPECT_EQ(0, message.m_RootPart.GetChildCount());
}

TEST(MailMessageTest, AttachmentBodiesAreBase64LinesOfSeventySix)
{
    TempFolder folder;
    std::string bytes;
    // 114 is twice 57, and 57 bytes make exactly one line of 76 base64 characters. The cast wraps
    // i * 7 past 255, so the data holds a zero byte and bytes above 127, which a routine for text
    // would spoil.
    for (int i = 0; i < 114; ++i)
        bytes += (char)(i * 7);
    folder.WriteBytes("exact.bin", bytes);
    folder.WriteBytes("longer.bin", bytes + "x");
    CMailBodyPart part;
    ASSERT_TRUE(part.SetFile(folder.PathOf("exact.bin").c_str()));
    EXPECT_STREQ("exact.bin", part.m_sTitle);
    CString strBody;
    ASSERT_TRUE(part.BuildBody(strBody));
    // 114 bytes are 152 characters: two full lines, nothing more.
    ASSERT_EQ(156, strBody.GetLength());
    // The first break follows 76 characters, the second stands at 76 + 2 + 76 = 154, and the text
    // ends right after it.
    EXPECT_EQ(76, strBody.Find("\r\n"));
    EXPECT_EQ(154, strBody.Find("\r\n", 78));

    ASSERT_TRUE(part.SetFile(folder.PathOf("longer.bin").c_str()));
    ASSERT_TRUE(part.BuildBody(strBody));
    // The one byte more gives "eA==" and a CR LF: 156 + 6 = 162. The string is used again from
    // above, so this also shows that BuildBody replaces its content and does not append.
    EXPECT_EQ(162, strBody.GetLength());
    EXPECT_STREQ("eA==\r\n", strBody.Right(6));

    EXPECT_FALSE(part.SetFile(folder.PathOf("missing.bin").c_str()));
    // Setting the name directly goes round the check in SetFile, so BuildBody has to notice by
    // itself that the file cannot be read.
    part.m_sFilename = folder.PathOf("gone.bin").c_str();
    EXPECT_FALSE(part.BuildBody(strBody));
}

TEST(MailMessageTest, CopiesAreDeepAndOwnTheirCoders)
{
    TempFolder folder;
    folder.WriteBytes("a.bin", "abc");
    CMailBodyPart root;
    CMailBodyPart attachment;
    ASSERT_TRUE(attachment.SetFile(folder.PathOf("a.bin").c_str()));
    root.AddChild(attachment);
    root.AddChild(attachment);
    {
        // The copy lives in this inner block and is destroyed before root is used again. Had the
        // two shared parts or coders, the BuildBody on root after the block would work on freed
        // objects.
        CMailBodyPart copy(root);
        ASSERT_EQ(2, copy.GetChildCount());
        EXPECT_NE(root.GetChild(0), copy.GetChild(0));
        // The parent has to be the copy itself; a pointer taken over from root would lead from the
        // copied child into the other tree.
        EXPECT_EQ(&copy, copy.GetChild(1)->m_pParentBodyPart);
        EXPECT_EQ(root.m_sBoundary, copy.m_sBoundary);
        CString strBody;
        ASSERT_TRUE(copy.GetChild(0)->BuildBody(strBody));
        EXPECT_STREQ("YWJj\r\n", strBody);
        // Assignment to a part that already has children: they are replaced, and the new ones must
        // again point to copy and not to root.
        copy = root;
        EXPECT_EQ(&copy, copy.GetChild(0)->m_pParentBodyPart);
    }
    CString strBody;
    ASSERT_TRUE(root.GetChild(1)->BuildBody(strBody));
    EXPECT_STREQ("YWJj\r\n", strBody);
    root.RemoveChild(0);
    EXPECT_EQ(1, root.GetChildCount());
    // The remaining child is the second attachment, so the search by type finds that one and no
    // text.
    EXPECT_EQ(nullptr, root.FindChildByType("text/plain"));
    EXPECT_NE(nullptr, root.FindChildByType("application/octet-stream"));
}
