// The folder finder: one folder's entries as its caller handles them: dots and sub-folders always,
// files when they match the pattern list, nothing for a folder that ends on a file passed over.
#include "foundation/FolderFinder.h"

#include "foundation/tests/RunLogCapture.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Walked
{
    // A multiset, so that an entry handed over twice shows up as a difference.
    std::multiset<std::string> names;   // what the caller was handed ("." and ".." included)
    int nEmptySteps = 0;                // steps that left no entry
};

// Walks a folder the way a caller has to. StartFind only opens the search, and FindNext brings
// even the first entry. Its result tells whether another step is worth making, not whether this
// one found something: the last entry arrives together with FALSE and must still be taken, so
// HasEntry is asked after every step.
Walked Walk(CFolderFinder& finder)
{
    Walked walked;
    BOOL bMore = finder.StartFind();
    // The guard ends the walk after 1000 steps, so a finder that never reports the end fails the
    // test instead of hanging it.
    for (int nGuard = 0; bMore && nGuard < 1000; ++nGuard) {
        bMore = finder.FindNext();
        if (!finder.HasEntry()) {
            ++walked.nEmptySteps;
            EXPECT_FALSE(bMore) << "only the folder's end leaves no entry";
            EXPECT_TRUE(finder.GetFilePath().IsEmpty());
            EXPECT_FALSE(finder.IsDirectory());
            continue;
        }
        walked.names.insert((LPCSTR)finder.GetFileName());
    }
    return walked;
}

class FolderFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One folder name fits "*.doc" and the other does not; both must turn up under every
        // pattern, since patterns apply to files only.
        ASSERT_TRUE(m_folder.MakeFolder("Sub.doc"));
        ASSERT_TRUE(m_folder.MakeFolder("Other"));
        // The names cover upper case, a name without a dot, which "*.*" must still include, and
        // "e.doc.bak", which "*.doc" must not.
        for (const char* pszName : {"a.doc", "B.DOC", "c.xls", "d.txt", "README", "e.doc.bak"})
            ASSERT_TRUE(m_folder.WriteBytes(pszName, "x"));
    }

    TempFolder m_folder;
};

TEST_F(FolderFinderTest, FoldersAndMatchingFilesAreHandedOver)
{
    struct Case
    {
        const char* pszPatterns;
        std::multiset<std::string> files;   // besides ".", "..", "Sub.doc" and "Other"
    };
    const Case cases[] = {
        {"*.doc", {"a.doc", "B.DOC"}},
        {"*.doc;*.xls", {"a.doc", "B.DOC", "c.xls"}},
        // A blank belongs to the pattern: " *.xls" names no file here.
        {"*.doc; *.xls", {"a.doc", "B.DOC"}},
        {"", {"a.doc", "B.DOC", "c.xls", "d.txt", "README", "e.doc.bak"}},
        {"*.*", {"a.doc", "B.DOC", "c.xls", "d.txt", "README", "e.doc.bak"}},
        {"*.zip", {}},
    };
    for (const Case& c : cases) {
        CFolderFinder finder;
        finder.SetRoot(m_folder.Path().c_str());
        finder.SetPattern(c.pszPatterns);
        Walked walked = Walk(finder);
        std::multiset<std::string> expected = c.files;
        expected.insert({".", "..", "Sub.doc", "Other"});
        EXPECT_EQ(expected, walked.names) << c.pszPatterns;
        // Whether the walk ends on a file passed over depends on the order in which the file
        // system lists the entries, so one empty step is allowed but not required.
        EXPECT_LE(walked.nEmptySteps, 1) << c.pszPatterns;
    }
}

TEST_F(FolderFinderTest, AFolderEndingOnAFilePassedOverLeavesNoEntry)
{
    // Only "." and ".." come before the one file, which does not match: the last step has nothing.
    ASSERT_TRUE(m_folder.MakeFolder("one"));
    ASSERT_TRUE(m_folder.WriteBytes("one\\notes.txt", "x"));
    CFolderFinder finder;
    finder.SetRoot(m_folder.PathOf("one").c_str());
    finder.SetPattern("*.doc");
    Walked walked = Walk(finder);
    EXPECT_EQ((std::multiset<std::string>{".", ".."}), walked.names);
    EXPECT_EQ(1, walked.nEmptySteps);

    // The same finder is used again: a new pattern and another StartFind begin a new search in the
    // root set before.
    finder.SetPattern("*.txt");
    walked = Walk(finder);
    EXPECT_EQ((std::multiset<std::string>{".", "..", "notes.txt"}), walked.names);
    EXPECT_EQ(0, walked.nEmptySteps);
}

TEST_F(FolderFinderTest, TheSearchIsTheRootWithOneBackslashAndAllFiles)
{
    CFolderFinder finder;
    EXPECT_EQ(CString("*.*"), finder.GetPattern());
    finder.SetPattern("*.doc");
    // A null pattern brings back the default of all files.
    finder.SetPattern(nullptr);
    EXPECT_EQ(CString("*.*"), finder.GetPattern());
    for (const std::string& root : {m_folder.Path(), m_folder.Path() + "\\"}) {
        finder.SetRoot(root.c_str());
        EXPECT_TRUE(finder.StartFind());
        EXPECT_EQ(CString((m_folder.Path() + "\\*.*").c_str()), finder.GetSearchSpec());
    }
    finder.SetRoot(m_folder.PathOf("missing").c_str());
    EXPECT_FALSE(finder.StartFind());
    // Stepping after a failed start is allowed and simply finds nothing.
    EXPECT_FALSE(finder.FindNext());
    EXPECT_FALSE(finder.HasEntry());
}

TEST_F(FolderFinderTest, ARootTooLongForAPathIsRefusedAndLogged)
{
    RunLogCapture log;
    // MAX_PATH characters on top of the folder's own path exceed the limit wherever the temporary
    // folder lies.
    std::string root = m_folder.Path() + "\\" + std::string(MAX_PATH, 'x');
    CFolderFinder finder;
    finder.SetRoot(root.c_str());
    EXPECT_FALSE(finder.StartFind());
    // The search text is left empty, not cut to fit, as a shortened path could name another
    // folder.
    EXPECT_TRUE(finder.GetSearchSpec().IsEmpty());
    EXPECT_FALSE(finder.FindNext());
    EXPECT_TRUE(log.Contains("too long to search"));
}

}  // namespace
