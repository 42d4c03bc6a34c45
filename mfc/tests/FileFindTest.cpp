/*
 * Checks CFileFind against a small tree that the fixture builds in a temporary folder for each
 * test. A search starts with FindFile, which only says whether there is a first entry;
 * FindNextFile then steps onto an entry, and only after that do the getters describe it. WalkFound
 * follows this order and gathers the entries in a map by name, which the tests compare with the
 * expected names, titles, sizes and attributes. The other tests pin down the result for the last
 * entry, the error codes of failed searches, the root taken from the pattern, and the file times.
 */
#include "mfc/FileFind.h"

#include "mfc/tests/TempFolder.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What a walk saw of one entry.
struct Entry
{
    std::string path;
    std::string title;
    ULONGLONG length = 0;
    DWORD attributes = 0;
    DWORD reported = 0;   // the attributes as the Is... tests report them
    bool dots = false;
};

// Holds just the bits that have a test in Reported. The file system may set others, such as
// FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, and masking them off keeps them from failing a comparison.
const DWORD kTested = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL |
                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_COMPRESSED;

// Rebuilds an attribute value by calling each Is... member through its pointer and adding the
// matching bit. Comparing the result with GetAttributes shows a member that tests the wrong bit.
DWORD Reported(const CFileFind& finder)
{
    const std::pair<BOOL (CFileFind::*)() const, DWORD> tests[] = {
        {&CFileFind::IsReadOnly, FILE_ATTRIBUTE_READONLY},   {&CFileFind::IsHidden, FILE_ATTRIBUTE_HIDDEN},
        {&CFileFind::IsSystem, FILE_ATTRIBUTE_SYSTEM},       {&CFileFind::IsDirectory, FILE_ATTRIBUTE_DIRECTORY},
        {&CFileFind::IsArchived, FILE_ATTRIBUTE_ARCHIVE},    {&CFileFind::IsNormal, FILE_ATTRIBUTE_NORMAL},
        {&CFileFind::IsTemporary, FILE_ATTRIBUTE_TEMPORARY}, {&CFileFind::IsCompressed, FILE_ATTRIBUTE_COMPRESSED},
    };
    DWORD reported = 0;
    for (const auto& t : tests)
        if ((finder.*t.first)())
            reported |= t.second;
    return reported;
}

// Walks the entries as callers do, checking the last-entry signal on the way.
std::map<std::string, Entry> WalkFound(CFileFind& finder, const std::string& pattern)
{
    std::map<std::string, Entry> entries;
    // FindFile says whether there is a first entry, and FindNextFile whether another follows the
    // one it has just reached. The body must therefore handle the entry even when bWorking has
    // become FALSE: three entries give TRUE, TRUE, FALSE and three passes.
    BOOL bWorking = finder.FindFile(pattern.c_str());
    while (bWorking) {
        bWorking = finder.FindNextFile();
        Entry e;
        e.path = std::string(finder.GetFilePath());
        e.title = std::string(finder.GetFileTitle());
        e.length = finder.GetLength();
        e.attributes = finder.GetAttributes();
        e.reported = Reported(finder);
        e.dots = finder.IsDots();
        // MatchesMask is true when at least one bit of the mask is set. The directory bit is left
        // out so that "sub", which has no other tested bit, covers the false result.
        EXPECT_EQ(finder.MatchesMask(kTested & ~FILE_ATTRIBUTE_DIRECTORY),
                  (e.reported & ~FILE_ATTRIBUTE_DIRECTORY) != 0);
        // emplace keeps the first entry and reports false when the name is already there, so a
        // repeated entry fails the test instead of replacing the earlier one.
        EXPECT_TRUE(entries.emplace(std::string(finder.GetFileName()), e).second) << "seen twice";
    }
    return entries;
}

// The file system does not promise an order, so the tests compare names as sets.
std::set<std::string> Names(const std::map<std::string, Entry>& entries)
{
    std::set<std::string> names;
    for (const auto& e : entries)
        names.insert(e.first);
    return names;
}

// Makes a folder the current one for a scope. The way back falls back to the temporary folder:
// Wine names a starting folder outside its drives in a way it cannot set again, and the test's
// folder can only be removed once it is no longer current.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::string& folder)
    {
        char saved[MAX_PATH];
        // The call returns the length without the null on success, 0 on failure, and the size
        // needed when the buffer is too small. Only a value between these limits means that saved
        // holds a path.
        DWORD n = ::GetCurrentDirectoryA(MAX_PATH, saved);
        m_saved = (n > 0 && n < MAX_PATH) ? saved : "";
        m_bSet = ::SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder()
    {
        char temp[MAX_PATH];
        if (m_bSet && !::SetCurrentDirectoryA(m_saved.c_str()) && ::GetTempPathA(MAX_PATH, temp) > 0)
            ::SetCurrentDirectoryA(temp);
    }
    // A copy would have its own destructor and change the current folder a second time.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    std::string m_saved;
    bool m_bSet;
};

// The tree the tests search.
class FileFindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp, and gtest then does not run the test body, so the tests
        // can rely on the whole tree.
        ASSERT_TRUE(folder.WriteBytes("a.txt", "12345"));
        ASSERT_TRUE(folder.WriteBytes("big.bin", std::string(70000, 'b')));
        ASSERT_TRUE(folder.WriteBytes("two.dots.txt", ""));
        ASSERT_TRUE(folder.WriteBytes("noext", "x"));
        ASSERT_TRUE(folder.WriteBytes("readonly.txt", "ro"));
        // Attributes come after the content because a read-only file cannot be opened for writing.
        // The call replaces all attributes, so the archive bit has to be named again.
        ASSERT_TRUE(SetAttributes("readonly.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
        ASSERT_TRUE(folder.WriteBytes("hidden.dat", "h"));
        ASSERT_TRUE(SetAttributes("hidden.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        ASSERT_TRUE(folder.WriteBytes("system.sys", "sys"));
        ASSERT_TRUE(
            SetAttributes("system.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
        ASSERT_TRUE(folder.MakeFolder("sub"));
        ASSERT_TRUE(folder.WriteBytes("sub\\inner.txt", "inner"));
        // The trailing backslash lets a test append a name or pattern directly.
        root = folder.Path() + "\\";
    }

    bool SetAttributes(const char* name, DWORD attributes)
    {
        return ::SetFileAttributesA(folder.PathOf(name).c_str(), attributes);
    }

    TempFolder folder;
    std::string root;
};

}  // namespace

TEST_F(FileFindTest, WalksEveryEntryOfAFolder)
{
    CFileFind finder;
    std::map<std::string, Entry> entries = WalkFound(finder, root + "*.*");
    // "*.*" also matches names without a dot, such as "noext" and "sub". The walk includes "." and
    // "..", so callers have to skip them with IsDots.
    const std::set<std::string> expected = {".",     "..",           "a.txt",      "big.bin", "hidden.dat",
                                            "noext", "readonly.txt", "system.sys", "sub",     "two.dots.txt"};
    ASSERT_EQ(expected, Names(entries));

    const DWORD archive = FILE_ATTRIBUTE_ARCHIVE;
    struct Expect
    {
        const char* name;
        const char* title;
        ULONGLONG length;
        DWORD attributes;
    };
    // A title loses only its last extension, so "two.dots.txt" becomes "two.dots". The 70000 bytes
    // of big.bin do not fit in 16 bits, so a size cut short would show.
    const Expect expects[] = {
        {"a.txt", "a", 5, archive},
        {"big.bin", "big", 70000, archive},
        {"two.dots.txt", "two.dots", 0, archive},
        {"noext", "noext", 1, archive},
        {"readonly.txt", "readonly", 2, archive | FILE_ATTRIBUTE_READONLY},
        {"hidden.dat", "hidden", 1, archive | FILE_ATTRIBUTE_HIDDEN},
        {"system.sys", "system", 3, archive | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"sub", "sub", 0, FILE_ATTRIBUTE_DIRECTORY},
    };
    for (const Expect& x : expects) {
        SCOPED_TRACE(x.name);
        // operator[] would add an empty Entry for an unknown name; the ASSERT on the names above
        // rules that out.
        const Entry& e = entries[x.name];
        EXPECT_EQ(root + x.name, e.path);
        EXPECT_EQ(x.title, e.title);
        EXPECT_EQ(x.length, e.length);
        EXPECT_EQ(x.attributes, e.attributes & kTested);
        EXPECT_EQ(x.attributes, e.reported);
        EXPECT_FALSE(e.dots);
    }
    for (const char* dots : {".", ".."}) {
        SCOPED_TRACE(dots);
        EXPECT_TRUE(entries[dots].dots);
        EXPECT_TRUE(entries[dots].reported & FILE_ATTRIBUTE_DIRECTORY);
    }
}

TEST_F(FileFindTest, FindNextFileIsFalseForTheLastEntry)
{
    struct Case
    {
        const char* pattern;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {"a.txt", {"a.txt"}},
        {"*.txt", {"a.txt", "readonly.txt", "two.dots.txt"}},
        {"*.bin", {"big.bin"}},
        {"sub\\*", {".", "..", "inner.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        CFileFind finder;
        ASSERT_TRUE(finder.FindFile((root + c.pattern).c_str()));
        EXPECT_EQ("", std::string(finder.GetFileName()));   // not on an entry before FindNextFile
        std::set<std::string> names;
        // Counts the TRUE results, which must be one fewer than the entries: the three "*.txt"
        // files give TRUE, TRUE, FALSE, so 2.
        size_t more = 0;
        for (size_t i = 0; i < c.names.size(); ++i) {
            BOOL bMore = finder.FindNextFile();
            names.insert(std::string(finder.GetFileName()));
            if (bMore)
                ++more;
            else
                EXPECT_EQ(c.names.size() - 1, i) << "FALSE before the last entry";
        }
        EXPECT_EQ(c.names, names);
        EXPECT_EQ(c.names.size() - 1, more);
        // A call past the last entry fails too, and leaves the finder on no entry, so its name is
        // empty again.
        EXPECT_FALSE(finder.FindNextFile());
        EXPECT_EQ("", std::string(finder.GetFileName()));
    }
}

TEST_F(FileFindTest, NothingFound)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile((root + "*.none").c_str()));
    // An existing folder without a match gives this code, while a missing folder gives
    // ERROR_PATH_NOT_FOUND below. Callers can tell the two apart only if FindFile leaves the
    // system's code in place.
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, ::GetLastError());
    // After a failed FindFile there is no search to continue.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_FALSE(finder.FindFile((root + "missing\\*.*").c_str()));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, ::GetLastError());
}

TEST_F(FileFindTest, TheRootIsThePatternsFolderPart)
{
    // The relative patterns below are resolved against this folder. As a local of the test body it
    // is destroyed before the fixture's folder member, so the folder is no longer current when
    // that goes.
    CurrentFolder current(folder.Path());
    ASSERT_TRUE(current.IsSet());
    // The drive letter and colon; this needs a temporary path that starts with a drive.
    std::string drive = folder.Path().substr(0, 2);
    // Keeps the last backslash: "C:\Temp\x" gives "C:\Temp\".
    std::string parent = folder.Path().substr(0, folder.Path().rfind('\\') + 1);
    std::string forward = folder.Path();
    for (char& ch : forward)
        if (ch == '\\')
            ch = '/';

    struct Case
    {
        std::string pattern;
        std::string root;
    };
    // The root is the pattern up to its last separator, with slashes left as the caller wrote
    // them. A bare pattern has an empty root, and one after a drive has just "C:", because
    // "C:name" is relative to that drive's current folder.
    const Case cases[] = {
        {root + "sub\\*.txt", root + "sub\\"},
        {forward + "/sub/inner.*", forward + "/sub/"},
        {"sub\\inner.txt", "sub\\"},
        {"sub/*.txt", "sub/"},
        {"*.txt", ""},
        {drive + "*.txt", drive},
        // A last "." or ".." finds a folder itself, an entry of the folder above it.
        {root + "sub\\.", root},
        {"sub\\.", root},
        {"sub/..", parent},
        {".", parent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        CFileFind finder;
        ASSERT_TRUE(finder.FindFile(c.pattern.c_str()));
        // The result is not checked: each pattern finds a single entry or several, and only the
        // first matters here.
        finder.FindNextFile();
        EXPECT_EQ(c.root, std::string(finder.GetRoot()));
        EXPECT_EQ(c.root + std::string(finder.GetFileName()), std::string(finder.GetFilePath()));
        // The path names the entry found.
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(finder.GetFilePath()));
    }

    CFileFind all;
    std::map<std::string, Entry> entries = WalkFound(all, "*.*");
    EXPECT_EQ(1u, entries.count("a.txt"));
    CFileFind byDefault;
    ASSERT_TRUE(byDefault.FindFile());
    // Close ends the search early, and FindNextFile then fails as it does after the last entry.
    byDefault.Close();
    EXPECT_FALSE(byDefault.FindNextFile());
}

TEST_F(FileFindTest, TimesAreTheFilesTimes)
{
    // The third value is the day of the week, which SystemTimeToFileTime ignores, so this is 3
    // February 2001, 04:05:06.
    SYSTEMTIME st = {2001, 2, 0, 3, 4, 5, 6, 0};
    FILETIME written;
    ASSERT_TRUE(::SystemTimeToFileTime(&st, &written));
    HANDLE h = ::CreateFileA(folder.PathOf("a.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The result is checked only after the handle is closed, so a failed assertion cannot leave
    // the file open.
    BOOL set = ::SetFileTime(h, nullptr, nullptr, &written);
    ::CloseHandle(h);
    ASSERT_TRUE(set);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((root + "a.txt").c_str()));
    FILETIME ft = {};
    CTime t;
    EXPECT_FALSE(finder.GetLastWriteTime(&ft));   // no entry yet
    finder.FindNextFile();
    ASSERT_TRUE(finder.GetLastWriteTime(&ft));
    EXPECT_EQ(0, ::CompareFileTime(&written, &ft));
    ASSERT_TRUE(finder.GetLastWriteTime(t));
    EXPECT_EQ(CTime(written), t);
    // The seconds are compared because a change to local time does not shift them.
    EXPECT_EQ(6, t.GetSecond());

    // The test did not set the creation and access times, so the expected values come from the
    // system.
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExA(folder.PathOf("a.txt").c_str(), GetFileExInfoStandard, &data));
    ASSERT_TRUE(finder.GetCreationTime(&ft));
    EXPECT_EQ(0, ::CompareFileTime(&data.ftCreationTime, &ft));
    ASSERT_TRUE(finder.GetLastAccessTime(&ft));
    EXPECT_EQ(0, ::CompareFileTime(&data.ftLastAccessTime, &ft));
    ASSERT_TRUE(finder.GetCreationTime(t));
    EXPECT_EQ(CTime(data.ftCreationTime), t);
    ASSERT_TRUE(finder.GetLastAccessTime(t));
    EXPECT_EQ(CTime(data.ftLastAccessTime), t);
}
