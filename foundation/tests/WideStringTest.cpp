/*
 * Checks a wide string that also takes and gives ANSI text: building, copying, cutting out parts
 * and searching. Lengths and positions count characters, and a copy keeps its own text when its
 * source changes.
 */
#include "foundation/WideString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CWideString, BuildAppendAndConvert)
{
    CWideString text(L"ab");
    text.Append("c\xE9");   // ANSI, code page 1252
    text.Append(L'd');
    CWideString copy(text);
    // Five characters are appended to themselves through a copy, which makes 10.
    text.Append(copy);
    EXPECT_EQ(10u, text.GetLength());
    // The literals are split because "d" is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_STREQ(L"abc\x00E9" L"dabc\x00E9" L"d", text.GetBuffer());
    EXPECT_STREQ("abc\xE9" "dabc\xE9" "d", text.GetAnsi());
    copy = text;
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(L"", text.GetBuffer());
    EXPECT_EQ(10u, copy.GetLength());
    EXPECT_TRUE(CWideString(nullptr).IsEmpty());
}

TEST(CWideString, MidAndFind)
{
    CWideString text(L"one two one");
    EXPECT_STREQ(L"two", text.Mid(4, 3).GetBuffer());
    // The text has 11 characters, so from 8 just three are left and the count of 100 is cut down.
    EXPECT_STREQ(L"one", text.Mid(8, 100).GetBuffer());
    EXPECT_STREQ(L"two one", text.Mid(4).GetBuffer());
    EXPECT_TRUE(text.Mid(11, 1).IsEmpty());
    EXPECT_TRUE(text.Mid(50).IsEmpty());

    struct Case
    {
        const char* needle;
        UINT nStart;
        int nIndex;
    };
    // The result counts from the start of the text, not from nStart: searching from 1 finds the
    // second "one" at 8. An empty or null needle is not found.
    const Case cases[] = {
        {"one", 0, 0}, {"one", 1, 8}, {"one", 9, -1}, {"two", 0, 4}, {"One", 0, -1},
        {"e", 10, 10}, {"e", 11, -1}, {"e", 500, -1}, {"", 0, -1}, {nullptr, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.needle ? c.needle : "(null)") + " from " + std::to_string(c.nStart));
        EXPECT_EQ(c.nIndex, text.Find(c.needle, c.nStart));
    }
}

TEST(CWideString, LengthsBeyondSixteenBits)
{
    // Past 65535 on purpose: kept in 16 bits, the length 70006 would become 4470.
    std::wstring big(70000, L'x');
    big += L"needle";
    CWideString text(big.c_str());
    EXPECT_EQ(70006u, text.GetLength());
    EXPECT_EQ(70000, text.Find("needle"));
    EXPECT_EQ(70000, text.Find("needle", 69000));
    // Takes the first 10 characters of the long text, so 70006 grows to 70016.
    text.Append(CWideString(big.c_str(), 10));
    EXPECT_EQ(70016u, text.GetLength());
    EXPECT_EQ(70010u, text.Mid(6).GetLength());
    EXPECT_EQ(70016u, (UINT)strlen(text.GetAnsi()));
}
