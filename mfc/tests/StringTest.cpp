/*
 * Checks CString and the Afx string helpers: building, slicing, searching, editing, comparing,
 * formatting, buffer access and string resources. The plain tests use single-byte text, some of it
 * tied to code pages 1252 and 437. The CStringDbcs tests run under Shift-JIS, where a byte that
 * looks like a backslash or letter may be the second half of a character. The resource test needs
 * strings 100, 101 and 102 linked into the program, and the module it sets is shared state that it
 * has to clear again.
 */
#include "mfc/String.h"

#include <gtest/gtest.h>

#include <mbctype.h>

namespace {

TEST(CString, ConstructionAndConcatenation)
{
    EXPECT_STREQ("", CString());
    // A null pointer is accepted and gives an empty string.
    EXPECT_STREQ("", CString((LPCSTR) nullptr));
    EXPECT_STREQ("abc", CString("abcdef", 3));
    EXPECT_STREQ("xxx", CString('x', 3));
    EXPECT_STREQ("caf\xE9", CString(L"caf\u00E9"));  // through code page 1252
    CString s = CString("a") + "b" + 'c';
    s += CString("d");
    s += 'e';
    EXPECT_STREQ("zabcde", 'z' + s);
    EXPECT_EQ(6, ('z' + s).GetLength());
}

TEST(CString, MidLeftRightClampTheirArguments)
{
    const CString s("abcdef");
    struct Case { CString got; const char* want; };
    // A negative start counts as 0, so Mid(-1, 2) gives "ab". A count past the end is cut to what
    // is left, so Mid(4, 10) gives "ef". A negative count or a start at or past the end gives an
    // empty string.
    const Case cases[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 2), "cd"},  {s.Mid(-1, 2), "ab"}, {s.Mid(4, 10), "ef"},
        {s.Mid(6), ""},         {s.Mid(9), ""},       {s.Mid(1, -3), ""},   {s.Left(0), ""},
        {s.Left(3), "abc"},     {s.Left(99), "abcdef"}, {s.Left(-1), ""},   {s.Right(2), "ef"},
        {s.Right(99), "abcdef"}, {s.Right(-2), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, c.got);
}

TEST(CString, Find)
{
    // The backslashes are at 1 and 3 and the dot at 5, in a length of 9. A search from 2 still
    // returns 3, counted from the start of the string, and a search from 9, the length, finds
    // nothing.
    const CString s("a\\b\\c.txt");
    EXPECT_EQ(1, s.Find('\\'));
    EXPECT_EQ(3, s.Find('\\', 2));
    EXPECT_EQ(-1, s.Find('\\', 9));
    EXPECT_EQ(-1, s.Find('q'));
    EXPECT_EQ(3, s.ReverseFind('\\'));
    EXPECT_EQ(-1, s.ReverseFind('q'));
    EXPECT_EQ(5, s.Find(".txt"));
    EXPECT_EQ(-1, s.Find(".txt", 6));
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(1, s.FindOneOf("\\."));
    EXPECT_EQ(-1, CString().Find('a'));
}

TEST(CString, TrimWithAndWithoutCharacterSets)
{
    CString s(" \t x y \r\n");
    s.TrimLeft();
    EXPECT_STREQ("x y \r\n", s);
    s.TrimRight();
    EXPECT_STREQ("x y", s);

    CString path("\\\\dir\\\\");
    path.TrimRight('\\');
    EXPECT_STREQ("\\\\dir", path);
    path.TrimLeft('\\');
    EXPECT_STREQ("dir", path);

    CString set("--==a=b==--");
    // The set's characters are removed in any order, but only from the ends, so the "=" between
    // the letters stays.
    set.Trim("-=");
    EXPECT_STREQ("a=b", set);

    CString all("    ");
    all.Trim();
    EXPECT_TRUE(all.IsEmpty());
}

TEST(CString, ReplaceRemoveInsertDelete)
{
    CString s("a.b.c");
    EXPECT_EQ(2, s.Replace('.', '\\'));
    EXPECT_STREQ("a\\b\\c", s);
    // The search must go on after the inserted text; scanning the replacement again would find the
    // pattern without end.
    EXPECT_EQ(2, s.Replace("\\", "\\\\"));  // the replacement contains the pattern
    EXPECT_STREQ("a\\\\b\\\\c", s);
    EXPECT_EQ(2, s.Replace("\\\\", ""));
    EXPECT_STREQ("abc", s);
    // An empty pattern matches nothing and changes nothing.
    EXPECT_EQ(0, s.Replace("", "x"));
    EXPECT_EQ(1, s.Remove('b'));
    EXPECT_STREQ("ac", s);
    // Insert and Delete return the new length. An index past the end is treated as the end by
    // Insert, so "de" is appended at 99, while Delete removes nothing at 5.
    EXPECT_EQ(3, s.Insert(1, 'b'));
    EXPECT_EQ(5, s.Insert(99, "de"));
    EXPECT_STREQ("abcde", s);
    EXPECT_EQ(3, s.Delete(1, 2));
    EXPECT_STREQ("ade", s);
    EXPECT_EQ(3, s.Delete(5));
}

TEST(CString, CaseAndComparison)
{
    CString s("MiXeD");
    s.MakeUpper();
    EXPECT_STREQ("MIXED", s);
    s.MakeLower();
    EXPECT_STREQ("mixed", s);
    s.MakeReverse();
    EXPECT_STREQ("dexim", s);

    EXPECT_EQ(0, CString("Abc").CompareNoCase("aBC"));
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("b").Compare("abc"), 0);
    EXPECT_NE(0, CString("Abc").Compare("abc"));
    EXPECT_EQ(0, CString("Abc").CollateNoCase("ABC"));
    // Bytes above 127 sort after the letters, with or without case, and only ASCII letters fold.
    EXPECT_GT(CString("\xE9").CompareNoCase("z"), 0);
    EXPECT_GT(CString("\xE9").Compare("z"), 0);
    EXPECT_NE(0, CString("\xE9t\xE9").CompareNoCase("\xC9T\xC9"));
    EXPECT_LT(CString("ab").CompareNoCase("ABC"), 0);
    EXPECT_GT(CString("B").CompareNoCase("a"), 0);
    // Letters fold to lower case: "_" (0x5F) sorts before every letter.
    EXPECT_LT(CString("_").CompareNoCase("A"), 0);
    EXPECT_GT(CString("a").CompareNoCase("_"), 0);
    EXPECT_EQ(0, CString("C:\\Data\\Caf\xE9.txt").CompareNoCase("c:\\DATA\\CAF\xE9.TXT"));
    EXPECT_NE(0, CString("C:\\caf\xE9").CompareNoCase("C:\\CAF\xC9"));
    s = "C:\\Data\\Caf\xE9.txt";
    s.MakeLower();
    EXPECT_STREQ("c:\\data\\caf\xE9.txt", s);
    // A null argument compares like an empty string.
    EXPECT_EQ(0, CString("").CompareNoCase(nullptr));
    EXPECT_LT(CString("").CompareNoCase("a"), 0);
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("x" != CString("y"));
    EXPECT_TRUE(CString("a") < CString("b"));
}

TEST(CString, FormatUsesTheMicrosoftConversions)
{
    CString s;
    // 1.005 has no exact binary form and lies slightly below that value, so the added 0.0001 makes
    // the rounding to 1.01 certain. 5000000000 does not fit in 32 bits, which shows that %I64d
    // takes the whole argument.
    s.Format("%s=%d %I64d %.2f %.3d %04x", "n", -5, (long long)5000000000LL, 1.005 + 0.0001, 7, 255);
    EXPECT_STREQ("n=-5 5000000000 1.01 007 00ff", s);
    // In a narrow format string %S takes a wide string, the reverse of %s.
    s.Format("%S", L"wide");
    EXPECT_STREQ("wide", s);
    std::string longText(5000, 'q');
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(5002, s.GetLength());
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, FormatMessageAndFormatStrings)
{
    CString s;
    s.FormatMessage("%2 before %1", "one", "two");
    EXPECT_STREQ("two before one", s);
    s.FormatMessage("%1!d! files", 12);
    EXPECT_STREQ("12 files", s);

    LPCSTR texts[] = {"A", "B"};
    // Only two texts are given, so "%3" is left as it stands. "%%" is not reduced to one sign
    // either, unlike in a printf format.
    AfxFormatStrings(s, "%1-%2-%3-%1%%", texts, 2);
    EXPECT_STREQ("A-B-%3-A%%", s);
}

TEST(CString, ExtractSubString)
{
    CString s;
    // Fields count from 0, here "a", "bc", "" and "d". An empty field is still found and returns
    // TRUE; only an index past the last field, such as 4, returns FALSE.
    EXPECT_TRUE(AfxExtractSubString(s, "a|bc||d", 1, '|'));
    EXPECT_STREQ("bc", s);
    EXPECT_TRUE(AfxExtractSubString(s, "a|bc||d", 2, '|'));
    EXPECT_STREQ("", s);
    EXPECT_TRUE(AfxExtractSubString(s, "a|bc||d", 3, '|'));
    EXPECT_STREQ("d", s);
    EXPECT_FALSE(AfxExtractSubString(s, "a|bc||d", 4, '|'));
}

TEST(CString, BufferAccess)
{
    CString s("abc");
    LPSTR p = s.GetBuffer(10);
    lstrcpyA(p, "hello");
    // Writing through the pointer does not update the length. Without an argument ReleaseBuffer
    // measures up to the null and gets 5.
    s.ReleaseBuffer();
    EXPECT_STREQ("hello", s);
    EXPECT_EQ(5, s.GetLength());

    p = s.GetBuffer(0);
    p[1] = 'E';
    // An explicit length cuts the text there, so "hEllo" becomes "hEl".
    s.ReleaseBuffer(3);
    EXPECT_STREQ("hEl", s);

    p = s.GetBufferSetLength(2);
    EXPECT_EQ(2, s.GetLength());
    EXPECT_EQ('h', p[0]);
}

TEST(CString, SpansAndOemConversion)
{
    CString s("123abc456");
    // The span ends at the first character outside the set, so the later digits "456" are left
    // out.
    EXPECT_STREQ("123", s.SpanIncluding("0123456789"));
    EXPECT_STREQ("123", s.SpanExcluding("abc"));
    EXPECT_STREQ("", s.SpanIncluding("x"));

    CString e("\xE9");  // e acute in code page 1252
    e.AnsiToOem();
    EXPECT_STREQ("\x82", e);  // and in code page 437
    e.OemToAnsi();
    EXPECT_STREQ("\xE9", e);
}

TEST(CString, StringResourcesOfTheResourceModule)
{
    CString s("keep?");
    // A failed load clears the string rather than keeping the old text.
    EXPECT_FALSE(s.LoadString(54321));
    EXPECT_TRUE(s.IsEmpty());

    EXPECT_TRUE(s.LoadString(101));
    // A long resource has to arrive whole, all 300 characters.
    EXPECT_EQ(CString('L', 300), s);

    AfxFormatString2(s, 100, "a.txt", "D:\\");
    EXPECT_STREQ("Copy a.txt to D:\\?", s);
    // With one text supplied, the second placeholder stays in the result.
    AfxFormatString1(s, 100, "a.txt");
    EXPECT_STREQ("Copy a.txt to %2?", s);
    s.Format(102, 3, "five");
    EXPECT_STREQ("3 of five", s);

    // Strings come from the module set as the resource module, then from the program itself.
    HINSTANCE kernel = ::GetModuleHandleA("kernel32.dll");
    AfxSetResourceHandle(kernel);
    // Naming the module limits the search to it, and this one has no string 100. The next call
    // names none, so it falls back to the program's own string.
    EXPECT_FALSE(s.LoadString(kernel, 100));
    EXPECT_TRUE(s.LoadString(100));
    EXPECT_STREQ("Copy %1 to %2?", s);
    EXPECT_FALSE(s.LoadString(54321));
    // Clears the module set above, which would otherwise stay in force for later tests. The checks
    // before it are EXPECTs, so a failure does not skip this line.
    AfxSetResourceHandle(nullptr);
}


// Runs a test with the C runtime's multibyte code page set to Shift-JIS, whose trail bytes include
// '\\', '|', '@' and the letters, and puts the previous code page back afterwards.
class CStringDbcs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the change, so that TearDown has the right value even when an assertion
        // below fails; GoogleTest still calls TearDown then.
        m_previous = _getmbcp();
        ASSERT_EQ(0, _setmbcp(932));
        ASSERT_TRUE(_ismbblead(0x83));
    }
    void TearDown() override { EXPECT_EQ(0, _setmbcp(m_previous)); }
    int m_previous = 0;
};

// "\x83\x5C" and "\x83\x61" are single katakana whose second byte is '\\' or 'a'.
TEST_F(CStringDbcs, SearchesSkipTrailBytes)
{
    // Byte offsets: a katakana at 0-1, a real backslash at 2, a katakana at 3-4, a real "a" at 5
    // and a katakana at 6-7. Results are byte offsets, so the last backslash is at 2, not 7. The
    // literal is split because the "a" would otherwise be read as another digit of the hex escape.
    const CString s("\x83\x5C\\\x83\x61" "a\x83\x5C");
    struct Case { const char* what; int got; int want; };
    const Case cases[] = {
        {"Find char", s.Find('\\'), 2},
        {"Find char from a start", s.Find('a', 3), 5},
        {"ReverseFind", s.ReverseFind('\\'), 2},
        {"ReverseFind letter", s.ReverseFind('a'), 5},
        {"Find text", s.Find("\\"), 2},
        {"Find text of two", s.Find("\x61\x61"), -1},
        {"Find text across characters", s.Find("\x5C\\"), -1},
        {"Find text across characters from a start", s.Find("\x61" "a", 1), -1},
        {"Find double-byte text", s.Find("\x83\x61"), 3},
        {"FindOneOf", s.FindOneOf("a\\"), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
}

TEST_F(CStringDbcs, EditsKeepDoubleByteCharactersWhole)
{
    struct Case { const char* what; CString got; const char* want; };
    // Runs one edit on its own copy and returns the result, so each table row stands alone. The
    // lambdas capture nothing, which lets them convert to the function pointer.
    auto edit = [](const char* text, void (*f)(CString&)) {
        CString s(text);
        f(s);
        return s;
    };
    // Each text has a second byte that a bytewise edit would take for a letter, a backslash or
    // "@". MakeReverse has to turn the order of the characters while keeping 0x83 0x5C in
    // sequence.
    const Case cases[] = {
        {"MakeUpper", edit("a\x83\x61", [](CString& s) { s.MakeUpper(); }), "A\x83\x61"},
        {"MakeLower", edit("A\x83\x41", [](CString& s) { s.MakeLower(); }), "a\x83\x41"},
        {"MakeReverse", edit("ab\x83\x5C", [](CString& s) { s.MakeReverse(); }), "\x83\x5C" "ba"},
        {"TrimRight char", edit("\x83\x5C", [](CString& s) { s.TrimRight('\\'); }), "\x83\x5C"},
        {"TrimRight set", edit("x\x83\x40", [](CString& s) { s.TrimRight("@"); }), "x\x83\x40"},
        {"TrimRight ends at a double-byte character", edit("\x83\x5C\\\\", [](CString& s) { s.TrimRight('\\'); }), "\x83\x5C"},
        {"Trim", edit(" \x83\x61 ", [](CString& s) { s.Trim(); }), "\x83\x61"},
        {"Replace char", edit("\x83\x5C\\", [](CString& s) { s.Replace('\\', '/'); }), "\x83\x5C/"},
        {"Replace text", edit("\x83\x61" "a", [](CString& s) { s.Replace("a", "b"); }), "\x83\x61" "b"},
        {"Remove", edit("\x83\x5C\\", [](CString& s) { s.Remove('\\'); }), "\x83\x5C"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, c.got) << c.what;
}

TEST_F(CStringDbcs, ComparisonsTakeDoubleByteCharactersWhole)
{
    EXPECT_NE(0, CString("\x83\x61").CompareNoCase("\x83\x41"));
    // The second bytes are the codes of "a" and "A", so folding byte by byte would make the two
    // equal. Unfolded, 0x61 is above 0x41.
    EXPECT_GT(CString("\x83\x61").CompareNoCase("\x83\x41"), 0);
    EXPECT_GT(CString("\x83\x40").CompareNoCase("z"), 0);
    EXPECT_EQ(0, CString("\x83\x61" "a").CompareNoCase("\x83\x61" "A"));
}

TEST_F(CStringDbcs, ExtractSubStringSkipsTrailBytes)
{
    CString s;
    // The first backslash byte ends the katakana and does not separate fields. Field 0 is
    // therefore the whole two-byte character and field 1 is "b".
    EXPECT_TRUE(AfxExtractSubString(s, "\x83\x5C\\b", 1, '\\'));
    EXPECT_STREQ("b", s);
    EXPECT_TRUE(AfxExtractSubString(s, "\x83\x5C\\b", 0, '\\'));
    EXPECT_STREQ("\x83\x5C", s);
}

TEST(CString, LongFormatMessageOutputs)
{
    const std::string longText(5000, 'q');
    CString plain, spec, wide, twice, mixed;
    plain.FormatMessage("<%1>", longText.c_str());
    spec.FormatMessage("<%1!s!>", longText.c_str());
    // The field width alone makes the output long: 4999 spaces and the digit. A buffer sized from
    // the arguments would be too small.
    wide.FormatMessage("%1!5000d!", 7);
    twice.FormatMessage("%1!s!%2!s!", longText.c_str(), longText.c_str());
    // The 64-bit value must be consumed whole, or the second insert would not read -3.
    mixed.FormatMessage("%1!I64d! and %2!d!", (LONGLONG)5000000000LL, -3);
    EXPECT_EQ("<" + longText + ">", std::string(plain));
    EXPECT_EQ("<" + longText + ">", std::string(spec));
    EXPECT_EQ(std::string(4999, ' ') + "7", std::string(wide));
    EXPECT_EQ(longText + longText, std::string(twice));
    EXPECT_STREQ("5000000000 and -3", mixed);
}

}  // namespace
