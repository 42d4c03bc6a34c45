// Wildcard patterns of the file filters: matching one pattern, and lists of them.
#include "foundation/Wildcard.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase
{
    const char* pszPattern;
    const char* pszText;
    bool bCaseSensitive;
    bool bMatches;
};

const MatchCase kMatches[] = {
    {"a?c", "ABC", false, true},
    {"a?c", "ABC", true, false},
    {"*", "", false, true},
    {"a*", "", false, false},
    {"", "", false, true},
    {"", "x", false, false},
    {"abc", "ab", false, false},
    {"ab", "abc", false, false},
    {"*.doc", "Report.DOC", false, true},
    {"*.doc", "Report.docx", false, false},
    // The one restart point takes the star back over a failed partial match.
    {"*ab", "aab", false, true},
    {"*abc*d", "xabxabcyd", false, true},
    {"a*b*c", "aXbYbZc", false, true},
    {"a*b*c", "aXbYbZ", false, false},
    {"*?*", "", false, false},
    {"**", "anything", false, true},
    // A pattern ending in ".*" also matches a name without an extension.
    {"*.*", "README", false, true},
    {"read*.*", "README", false, true},
    {"*.*", "a.b.c", false, true},
    {"*.txt.*", "a.txt", false, true},
    // A star runs over backslashes too.
    {"*\\x.txt", "C:\\a\\b\\x.txt", false, true},
    // Bytes above 127 are compared unsigned and folded by the code page.
    {"\xe9t\xe9.*", "\xc9T\xc9.doc", false, true},
    {"\xe9t\xe9.*", "\xc9T\xc9.doc", true, false},
    {"*\xdf*", "Stra\xdf" "e", false, true},
    {"?\x80", "a\x80", false, true},
    {"\xff", "\x9f", false, true},   // y diaeresis and its upper case in code page 1252
};

TEST(Wildcard, PatternsMatchAsTheTableSays)
{
    for (const MatchCase& c : kMatches)
        EXPECT_EQ(c.bMatches, MatchWildcard(c.pszPattern, c.pszText, c.bCaseSensitive))
            << "pattern \"" << c.pszPattern << "\" text \"" << c.pszText << "\" case " << c.bCaseSensitive;
}

struct ListCase
{
    const char* pszFile;
    const char* pszPatterns;
    bool bMatches;
};

const ListCase kLists[] = {
    {"Report.DOC", "*.txt;*.doc", true},
    // A blank around a pattern is part of it: " *.doc" is the .doc files whose names begin with a
    // blank, "*.xls " those that end in one.
    {"Report.DOC", "*.txt; *.doc", false},
    {" Report.DOC", "*.txt; *.doc", true},
    {"Sheet.xls", "*.doc;*.xls ", false},
    {"Sheet.xls", "*.doc; *.xls ", false},
    {"Sheet.xls", " ", false},
    {"Sheet.xls", "*.doc;;*.xls;", true},
    {"Report.DOC", "*.txt;", false},
    {"Report.DOC", "", false},
    {"Report.DOC", ";", false},
    {"Report.DOC", " ; ", false},
    {"README", "*.*", true},
    {"notes.txt", "*.doc;notes.*", true},
};

TEST(Wildcard, ListsSplitAtSemicolonsAndTakeTheFileName)
{
    TempFolder folder;
    for (const ListCase& c : kLists) {
        std::string path = folder.PathOf(c.pszFile);
        EXPECT_EQ(c.bMatches, MatchWildcardList(path.c_str(), c.pszPatterns)) << c.pszFile << " / " << c.pszPatterns;
    }
}

TEST(Wildcard, AnExistingFolderMatchesNothing)
{
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("data.doc"));
    EXPECT_FALSE(MatchWildcardList(folder.PathOf("data.doc").c_str(), "*.*;*.doc;*"));
    EXPECT_TRUE(MatchWildcardList(folder.PathOf("missing.doc").c_str(), "*.doc"));
}

// A file's type added to a file-type list: the extension of the name only, once, after a ";"
// where one is needed.
struct FileTypeCase
{
    const char* pszFile;
    const char* pszBefore;
    const char* pszAfter;
};

const FileTypeCase kFileTypes[] = {
    {"C:\\Letters\\May.doc", "", "*.doc"},
    {"C:\\Letters\\May.doc", "*.txt", "*.txt;*.doc"},
    {"C:\\Letters\\May.doc", "*.txt;", "*.txt;*.doc"},
    {"C:\\Letters\\May.doc", "*.txt;*.doc", "*.txt;*.doc"},
    {"C:\\Letters\\May.DOC", "*.txt;*.doc", "*.txt;*.doc"},
    // " *.doc " is another pattern: the type is added, after a ";".
    {"C:\\Letters\\May.DOC", "*.txt; *.doc ", "*.txt; *.doc ;*.DOC"},
    // A pattern that only begins like it is another type.
    {"C:\\Letters\\May.doc", "*.docx", "*.docx;*.doc"},
    {"C:\\Letters\\archive.tar.gz", "*.*", "*.*;*.gz"},
    // No extension: the dots of the folders do not make one.
    {"C:\\My.Documents\\README", "*.txt", "*.txt"},
    {"C:\\My.Documents\\README", "", ""},
    {"C:\\Letters\\ends-in-dot.", "*.txt", "*.txt"},
};

TEST(Wildcard, AFileTypeIsAddedOnceFromTheNamesExtension)
{
    for (const FileTypeCase& c : kFileTypes) {
        CString strList = c.pszBefore;
        bool bAdded = AddPatternToList(strList, FileTypePattern(c.pszFile));
        EXPECT_EQ(CString(c.pszAfter), strList) << c.pszFile << " into \"" << c.pszBefore << "\"";
        EXPECT_EQ(strcmp(c.pszBefore, c.pszAfter) != 0, bAdded) << c.pszFile << " into \"" << c.pszBefore << "\"";
    }
    CString strTwice;
    EXPECT_TRUE(AddPatternToList(strTwice, FileTypePattern("C:\\a\\b.txt")));
    EXPECT_FALSE(AddPatternToList(strTwice, FileTypePattern("C:\\other\\c.TXT")));
    EXPECT_EQ(CString("*.txt"), strTwice);
}

}  // namespace
