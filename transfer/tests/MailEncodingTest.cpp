// The encodings of mail texts and the CRAM-MD5 answer, case by case.
#include "transfer/CramMd5.h"
#include "transfer/MailEncoding.h"
#include "transfer/MailMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lower-case digits, high half of the byte first: 0xB9 becomes "b9". BYTE is unsigned, so the
// shifted value stays within 0 to 15 and inside the table.
std::string Hex(const BYTE* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        text += digits[p[i] >> 4];
        text += digits[p[i] & 15];
    }
    return text;
}

// Every line of an encoded text.
std::vector<std::string> Lines(const CString& strText)
{
    // Splits at CR LF alone; a lone CR or LF stays inside its line. The rest after the last break
    // is added even when it is empty, so "a\r\nb\r\n" gives "a", "b" and "".
    std::vector<std::string> lines;
    std::string text = (LPCSTR)strText;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

TEST(CramMd5Test, AnswersTheChallengeOfRfc2195)
{
    const char challenge[] = "<1896.697170952@postoffice.reston.mci.net>";
    // sizeof counts the closing zero of the array, which must not be hashed, hence the 1 taken
    // off. The answer is the user name, a blank and the digest in hex.
    EXPECT_STREQ("tim b913a602c7eda7a495b4e6e7334d3890",
                 CramMd5Response("tim", "tanstaaftanstaaf", (const BYTE*)challenge, sizeof(challenge) - 1));
}

TEST(CramMd5Test, HashesKeysLongerThanOneBlockFirst)
{
    // Keys of bytes 0x40, 0x41, ... of several lengths around the 64-byte block.
    struct Case
    {
        // HMAC pads a key of up to 64 bytes with zeros and replaces a longer one by its MD5 hash.
        // So 63 and 64 take the first way, 65 and 80 the second, and an error of one in the
        // comparison shows at 64 or 65.
        size_t nKeyLength;
        const char* pszDigest;
    };
    const Case cases[] = {
        {63, "ce74f95dd713eca5f039d7c03561c6a5"},
        {64, "343061e1c3f3ec6dd4e793e550c1dd3e"},
        {65, "410518a5cec97c7dfb1b9b543f53450e"},
        {80, "7785584610bc022c2954fadddd45558b"},
    };
    const char text[] = "what do ya want for nothing?";
    for (const Case& c : cases) {
        // The longest key ends with 0x40 + 79 = 0x8F, so the cast to BYTE loses nothing.
        std::vector<BYTE> key(c.nKeyLength);
        for (size_t i = 0; i < key.size(); ++i)
            key[i] = (BYTE)(0x40 + i);
        BYTE digest[16];
        HmacMd5(key.data(), (UINT)key.size(), (const BYTE*)text, sizeof(text) - 1, digest);
        EXPECT_EQ(c.pszDigest, Hex(digest, sizeof(digest))) << "key of " << c.nKeyLength << " bytes";
    }
    BYTE digest[16];
    // A key far below the block size, passed with its length because HmacMd5 takes bytes and not a
    // terminated string.
    HmacMd5((const BYTE*)"Jefe", 4, (const BYTE*)text, sizeof(text) - 1, digest);
    EXPECT_EQ("750c783e6ab0b503eaa86e310a5db738", Hex(digest, sizeof(digest)));
}

TEST(MailEncodingTest, QuotedPrintableKeepsLinesWithinSeventySixCharacters)
{
    struct Case
    {
        std::string input;
        std::string expected;
    };
    // Lengths around the limit of 76. After 74 characters an escape would end at 77, so it has to
    // move to the next line; after 75 there is room for the "=" of a soft break and no more.
    const std::string a74(74, 'a'), a75(75, 'a'), a76(76, 'a');
    // Literals such as "\xDF" "e" are split on purpose: a hex escape takes all hex digits that
    // follow, so "\xDFe" would be read as one character.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a = b?", "a =3D b?"},
        {"Gr\xF6\xDF" "e", "Gr=F6=DFe"},
        {"tab\tinside", "tab\tinside"},
        // Blanks before a line end would be lost on the way.
        {"end \r\nnext\t\r\nlast ", "end=20\r\nnext=09\r\nlast=20"},
        {"first\r\n\r\nthird\r\n", "first\r\n\r\nthird\r\n"},
        // A line of 76 characters stands; a longer one is cut after 75 with "=".
        {a76, a76},
        {a76 + "b", a75 + "=\r\nab"},
        {std::string(100, 'x'), std::string(75, 'x') + "=\r\n" + std::string(25, 'x')},
        // An escape is never split: it moves to the next line whole.
        {a74 + "\xE9" "bb", a74 + "=\r\n=E9bb"},
        {a74 + "b\xE9", a74 + "b=\r\n=E9"},
        // Lone line ends become CR LF.
        {"one\ntwo\rthree", "one\r\ntwo\r\nthree"},
    };
    for (const Case& c : cases) {
        CString strEncoded = EncodeQuotedPrintable(c.input.c_str());
        EXPECT_EQ(c.expected, (LPCSTR)strEncoded) << c.input;
        // The "=" of a soft break counts towards the 76, the CR LF does not; Lines has already
        // dropped it.
        for (const std::string& line : Lines(strEncoded))
            EXPECT_LE(line.size(), 76u) << c.input;
    }
}

TEST(MailEncodingTest, DotsThatBeginALineAreDoubled)
{
    // A line with a single dot ends the message in SMTP, and the receiver takes one leading dot
    // off again. Dots already doubled in the text therefore get one more: "..two" is sent as
    // "...two". Dots inside a line stay.
    const std::pair<const char*, const char*> cases[] = {
        {".", ".."},
        {".hidden\r\nline\r\n.\r\nend.", "..hidden\r\nline\r\n..\r\nend."},
        {"a.b\r\n..two", "a.b\r\n...two"},
        {"none", "none"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, StuffDots(c.first)) << c.first;
    // A soft line break may bring a dot to the start of a line.
    CString strEncoded = EncodeQuotedPrintable((std::string(75, 'a') + ".b").c_str());
    // This is why the dots are doubled after the encoding and not before. The text has 77
    // characters with the dot at position 76; the cut after 75 moves it to a line start where the
    // plain text had none.
    EXPECT_STREQ((std::string(75, 'a') + "=\r\n..b").c_str(), StuffDots(strEncoded));
}

TEST(MailEncodingTest, ZoneTextsFromTheBias)
{
    // The bias is UTC minus local time in minutes, so its sign is the reverse of the text's: -330
    // is 5 hours 30 minutes ahead and gives "+0530", 210 gives "-0330".
    const std::pair<LONG, const char*> cases[] = {
        {-330, "+0530"}, {210, "-0330"}, {0, "+0000"}, {300, "-0500"}, {-60, "+0100"}, {-345, "+0545"}, {720, "-1200"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, FormatZoneOffset(c.first)) << c.first;
    // SYSTEMTIME puts the day of the week before the day: the 3 is Wednesday, the 5 is the day of
    // June.
    SYSTEMTIME local = {2024, 6, 3, 5, 14, 3, 9, 0};
    EXPECT_STREQ("Wed, 05 Jun 2024 14:03:09 +0530", FormatMailDate(local, -330));
}

TEST(MailEncodingTest, HeaderWordsAreShortAndEscapeTheirSpecials)
{
    // A text that needs no escape is passed through unchanged. Otherwise the whole text goes into
    // the encoded word, where "_" stands for a blank; a real "_" must then be escaped as =5F, and
    // "=" and "?" as well because they are part of the syntax.
    const std::pair<const char*, const char*> cases[] = {
        {"Backup done: 5 files", "Backup done: 5 files"},
        {"Gr\xF6\xDF" "e", "=?iso-8859-1?q?Gr=F6=DFe?="},
        {"a_b=c?d \xE9", "=?iso-8859-1?q?a=5Fb=3Dc=3Fd_=E9?="},
        // A line break in a text would end the header line: it is encoded too.
        {"two\r\nlines", "=?iso-8859-1?q?two=0D=0Alines?="},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, EncodeHeaderWord(c.first, "iso-8859-1")) << c.first;

    // Twelve times 8 characters, of which one becomes a three-character escape: 12 * 10 = 120
    // characters of payload, more than one word of 75 can hold.
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "Pr\xFC" "fung ";
    std::vector<std::string> words = Lines(EncodeHeaderWord(longText.c_str(), "iso-8859-1"));
    ASSERT_GT(words.size(), 1u);
    for (size_t i = 0; i < words.size(); ++i) {
        // A continuation line starts with the blank of the folding. It does not belong to the word
        // and is taken off before the length is measured.
        std::string word = i > 0 ? words[i].substr(1) : words[i];
        EXPECT_TRUE(i == 0 || words[i][0] == ' ');
        EXPECT_LE(word.size(), 75u);
        EXPECT_EQ(0u, word.find("=?iso-8859-1?q?"));
        EXPECT_EQ(word.size() - 2, word.rfind("?="));
    }

    // UTF-8: the two bytes of each character stay in one word.
    std::string utf8;
    // Each character is encoded as =C3=BC, six characters, so the 40 of them make 240 and must be
    // spread over several words.
    for (int i = 0; i < 40; ++i)
        utf8 += "\xC3\xBC";
    for (const std::string& line : Lines(EncodeHeaderWord(utf8.c_str(), "utf-8"))) {
        // The payload lies between the "?q?" and the last "?=". A length that is no multiple of 6
        // would mean that a character was torn apart between two words.
        size_t open = line.find("?q?") + 3;
        std::string payload = line.substr(open, line.rfind("?=") - open);
        EXPECT_EQ(0u, payload.size() % 6) << line;
    }
}

TEST(MailEncodingTest, DisplayNamesAndParameters)
{
    // Three outcomes: a plain name stays bare, one with specials is quoted with backslashes before
    // quotes and backslashes, and one with characters beyond ASCII becomes an encoded word. There
    // the comma and the angle brackets are escaped and no quotes are added.
    const std::pair<const char*, const char*> names[] = {
        {"Anna Berg", "Anna Berg"},
        {"Berg, Anna", "\"Berg, Anna\""},
        {"Say \"hi\" \\o/", "\"Say \\\"hi\\\" \\\\o/\""},
        {"J\xFCrgen", "=?iso-8859-1?q?J=FCrgen?="},
        {"M\xFCller, J\xFCrgen <x>", "=?iso-8859-1?q?M=FCller=2C_J=FCrgen_=3Cx=3E?="},
    };
    for (const auto& c : names)
        EXPECT_STREQ(c.second, EncodePhrase(c.first, "iso-8859-1")) << c.first;

    EXPECT_STREQ("filename=\"report 1.txt\"", EncodeParameter("filename", "report 1.txt", "iso-8859-1"));
    EXPECT_STREQ("name=\"my \\\"file\\\".txt\"", EncodeParameter("name", "my \"file\".txt", "iso-8859-1"));
    // Beyond ASCII the parameter changes its form: a "*" after the name, then charset, two
    // apostrophes and the value with percent escapes, without quotes. The blank and the
    // parentheses are escaped too.
    EXPECT_STREQ("filename*=iso-8859-1''Gr%F6%DFe%20%281%29.txt",
                 EncodeParameter("filename", "Gr\xF6\xDF" "e (1).txt", "iso-8859-1"));
}

TEST(MailEncodingTest, AddressLists)
{
    struct Case
    {
        const char* pszList;
        std::vector<std::pair<std::string, std::string>> expected;   // name, address
        DWORD dwError;
    };
    const Case cases[] = {
        {"Anna Berg <anna@example.com>, bob@example.com", {{"Anna Berg", "anna@example.com"}, {"", "bob@example.com"}}, 0},
        {" a@x.org; b@y.org ;; c@z.org ", {{"", "a@x.org"}, {"", "b@y.org"}, {"", "c@z.org"}}, 0},
        {"  <only@x.org>  ", {{"", "only@x.org"}}, 0},
        {"Name <>, d@x.org", {{"", "d@x.org"}}, 0},
        {"", {}, 0},
        {"ok@x.org, Broken <oops@x.org", {}, ERROR_INVALID_DATA},
        {"x > y < z", {}, ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        ::SetLastError(0);
        std::vector<CMailAddress> addresses = CMailMessage::ParseAddressList(c.pszList);
        // The error was cleared before the call, so a 0 here belongs to this list. It is read at
        // once because later calls may change it.
        EXPECT_EQ(c.dwError, ::GetLastError()) << c.pszList;
        // The loop below indexes the expected list by the size of the result, so a difference in
        // size has to end the test here.
        ASSERT_EQ(c.expected.size(), addresses.size()) << c.pszList;
        for (size_t i = 0; i < addresses.size(); ++i) {
            EXPECT_EQ(c.expected[i].first, (LPCSTR)addresses[i].m_sFriendlyName) << c.pszList;
            EXPECT_EQ(c.expected[i].second, (LPCSTR)addresses[i].m_sEmailAddress) << c.pszList;
        }
    }
}
