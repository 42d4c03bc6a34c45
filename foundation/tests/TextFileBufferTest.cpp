/*
 * Checks a buffer that loads a text file, tells ANSI from UTF-16 by the mark at its start, and
 * converts or edits the text. Load comes first and replaces whatever the buffer held; Convert has
 * to succeed before SaveRaw has anything to write. ReplaceAndSave works on its own after Load and
 * writes back to the loaded file. The tests compare raw file bytes, so marks, byte order and
 * terminators all count.
 */
#include "foundation/TextFileBuffer.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kLittleMark("\xFF\xFE", 2);
const std::string kBigMark("\xFE\xFF", 2);

// UTF-16 bytes of a wide text, little-endian unless asked otherwise.
std::string Utf16(const std::wstring& text, bool bBigEndian = false)
{
    std::string bytes;
    // Each character gives two bytes: U+00E9 becomes E9 00, or 00 E9 when big-endian.
    for (wchar_t ch : text) {
        char low = (char)(ch & 0xFF), high = (char)((ch >> 8) & 0xFF);
        bytes += bBigEndian ? high : low;
        bytes += bBigEndian ? low : high;
    }
    return bytes;
}

std::string BufferBytes(const BYTE* p, size_t n)
{
    // The length is given because UTF-16 text contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Writes the bytes as the folder's file t.reg and loads it.
void LoadBytes(const TempFolder& folder, const std::string& bytes, CTextFileBuffer& buffer)
{
    // A failed ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(folder.WriteBytes("t.reg", bytes));
    ASSERT_TRUE(buffer.Load(folder.PathOf("t.reg").c_str()));
}

}  // namespace

TEST(CTextFileBuffer, LoadTellsTheEncodingByTheMark)
{
    struct Case
    {
        std::string bytes;
        CTextFileBuffer::Encoding encoding;
        DWORD nTextLength;
        const char* text;
    };
    // The length is in bytes and leaves out the mark: the same three characters count 3 as ANSI
    // and 6 as UTF-16. A lone FF is too short for a mark and stays ANSI text. Both byte orders are
    // reported as the same encoding.
    const Case cases[] = {
        {"", CTextFileBuffer::encodingAnsi, 0, ""},
        {"A", CTextFileBuffer::encodingAnsi, 1, "A"},
        {"\xFF", CTextFileBuffer::encodingAnsi, 1, "\xFF"},
        {"ab\xE9", CTextFileBuffer::encodingAnsi, 3, "ab\xE9"},
        {kLittleMark, CTextFileBuffer::encodingUnicode, 0, ""},
        {kLittleMark + Utf16(L"ab\x00E9"), CTextFileBuffer::encodingUnicode, 6, "ab\xE9"},
        {kBigMark + Utf16(L"ab\x00E9", true), CTextFileBuffer::encodingUnicode, 6, "ab\xE9"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CTextFileBuffer buffer;
        ASSERT_NO_FATAL_FAILURE(LoadBytes(folder, c.bytes, buffer));
        EXPECT_EQ(c.encoding, buffer.GetEncoding());
        // The double negation turns the BOOL into a bool, so that any nonzero value compares as
        // true.
        EXPECT_EQ(c.encoding == CTextFileBuffer::encodingUnicode, !!buffer.IsUnicode());
        EXPECT_EQ(c.nTextLength, buffer.GetTextLength());
        CString text;
        EXPECT_TRUE(buffer.GetText(text));
        EXPECT_EQ(c.text, text);
    }
}

TEST(CTextFileBuffer, FailedLoadLeavesNothing)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("t.txt", "abc"));
    CTextFileBuffer buffer;
    // Loaded successfully first, so that the failed load below has old content to discard.
    ASSERT_TRUE(buffer.Load(folder.PathOf("t.txt").c_str()));
    EXPECT_FALSE(buffer.Load(folder.PathOf("missing.txt").c_str()));
    EXPECT_EQ(CTextFileBuffer::encodingUnknown, buffer.GetEncoding());
    CString text;
    EXPECT_FALSE(buffer.GetText(text));
    EXPECT_FALSE(buffer.Convert());
    EXPECT_EQ(nullptr, buffer.SaveRaw(folder.PathOf("out.txt").c_str()));
}

TEST(CTextFileBuffer, ConvertBothWaysAndSaveRaw)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("ansi.txt", "abc"));
    CTextFileBuffer buffer;
    ASSERT_TRUE(buffer.Load(folder.PathOf("ansi.txt").c_str()));
    EXPECT_EQ(nullptr, buffer.SaveRaw(folder.PathOf("out.txt").c_str()));   // nothing converted yet
    ASSERT_TRUE(buffer.Convert());
    // The length leaves out the terminator. Three characters take 6 bytes, and the next line reads
    // 8 to see the two zero bytes after them.
    ASSERT_EQ(6u, buffer.GetConvertedLength());
    EXPECT_EQ(Utf16(L"abc") + std::string(2, '\0'), BufferBytes(buffer.GetConverted(), 8));
    std::string out = folder.PathOf("out.txt");
    // Success returns the path that was passed in, failure returns null. The file gets the
    // converted bytes without a mark or terminator.
    EXPECT_STREQ(out.c_str(), buffer.SaveRaw(out.c_str()));
    EXPECT_EQ(Utf16(L"abc"), folder.ReadBytes("out.txt"));

    // U+4E2D has no equivalent in code page 1252.
    ASSERT_TRUE(folder.WriteBytes("wide.txt", kLittleMark + Utf16(L"a\x4E2D\x00E9")));
    // The same buffer is used again: the direction of Convert follows the encoding of the file
    // loaded last.
    ASSERT_TRUE(buffer.Load(folder.PathOf("wide.txt").c_str()));
    ASSERT_TRUE(buffer.Convert());
    EXPECT_TRUE(buffer.GetDefaultCharUsed());
    ASSERT_EQ(3u, buffer.GetConvertedLength());
    // Four bytes are compared: the three characters and the zero after them, which the literal
    // supplies itself.
    EXPECT_EQ(std::string("a?\xE9", 4), BufferBytes(buffer.GetConverted(), 4));
    EXPECT_TRUE(buffer.SaveRaw(out.c_str()) != nullptr);
    EXPECT_EQ("a?\xE9", folder.ReadBytes("out.txt"));

    ASSERT_TRUE(folder.WriteBytes("plain.txt", kLittleMark + Utf16(L"ok")));
    ASSERT_TRUE(buffer.Load(folder.PathOf("plain.txt").c_str()));
    ASSERT_TRUE(buffer.Convert());
    // The flag was set by the text before and must not survive into this conversion.
    EXPECT_FALSE(buffer.GetDefaultCharUsed());
    // The conversion succeeded, so null here comes from the folder that does not exist.
    EXPECT_EQ(nullptr, buffer.SaveRaw(folder.PathOf("no\\such\\folder.txt").c_str()));
}

TEST(CTextFileBuffer, ReplaceAndSaveKeepsTheWholeText)
{
    struct Case
    {
        std::string before;   // file bytes
        const char* find;
        const char* replacement;
        std::wstring after;   // the text written back after the mark
    };
    // Replaced text is not searched again: in "aaaa" the pairs at 0 and 2 each become "a", giving
    // "aa", where a second look would shrink it to "a". Neighbouring matches are both found, so
    // "OldOld-Old" leaves "-".
    const Case cases[] = {
        {kLittleMark + Utf16(L"[HKEY\\Old]\r\n\"a\"=\"1\"\r\n"), "HKEY\\Old", "HKEY\\New",
         L"[HKEY\\New]\r\n\"a\"=\"1\"\r\n"},
        {kLittleMark + Utf16(L"x Old"), "Old", "Newer", L"x Newer"},   // at the very end
        {kLittleMark + Utf16(L"OldOld-Old"), "Old", "", L"-"},
        {kLittleMark + Utf16(L"aaaa"), "aa", "a", L"aa"},
        {kLittleMark + Utf16(L"\x00E9t\x00E9"), "\xE9", "e", L"ete"},
        {kBigMark + Utf16(L"big Old end", true), "Old", "New", L"big New end"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        CTextFileBuffer buffer;
        ASSERT_NO_FATAL_FAILURE(LoadBytes(folder, c.before, buffer));
        ASSERT_TRUE(buffer.ReplaceAndSave(c.find, c.replacement));
        // The result is little-endian with its mark even when the file was big-endian, as in the
        // last case.
        EXPECT_EQ(kLittleMark + Utf16(c.after), folder.ReadBytes("t.reg"));
        // Two bytes for each character without the mark, so "x Newer" gives 14.
        EXPECT_EQ(c.after.size() * 2, buffer.GetTextLength());   // the buffer holds what was written
    }
}

TEST(CTextFileBuffer, ReplaceAndSaveLeavesTheFileAloneWhenNothingIsReplaced)
{
    struct Case
    {
        std::string bytes;
        const char* find;
        BOOL bResult;
    };
    // TRUE with an unchanged file means there was nothing to replace; FALSE means the request was
    // refused. The big-endian file keeps its byte order here, because it is not written at all.
    const Case cases[] = {
        {kLittleMark + Utf16(L"text"), "absent", TRUE},
        {kBigMark + Utf16(L"text", true), "absent", TRUE},
        {kLittleMark + Utf16(L"text"), "", FALSE},   // would never end
        {kLittleMark + Utf16(L"text"), nullptr, FALSE},
        {"text", "text", FALSE},   // ANSI text is not rewritten as UTF-16
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CTextFileBuffer buffer;
        ASSERT_NO_FATAL_FAILURE(LoadBytes(folder, c.bytes, buffer));
        EXPECT_EQ(c.bResult, buffer.ReplaceAndSave(c.find, "x"));
        EXPECT_EQ(c.bytes, folder.ReadBytes("t.reg"));
    }
}

TEST(CTextFileBuffer, ReplaceAndSaveKeepsADanglingOddByte)
{
    TempFolder folder;
    CTextFileBuffer buffer;
    // The text is 7 bytes long, three whole characters and half of another.
    ASSERT_NO_FATAL_FAILURE(LoadBytes(folder, kLittleMark + Utf16(L"Old") + "A", buffer));
    ASSERT_TRUE(buffer.ReplaceAndSave("Old", "Newer"));
    // The odd byte moves along behind the longer text: 10 bytes for "Newer", then the "A".
    EXPECT_EQ(kLittleMark + Utf16(L"Newer") + "A", folder.ReadBytes("t.reg"));
}
