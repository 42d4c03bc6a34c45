// The My Files item's decision per file: excluded files and folders, folder filters of the job,
// the drive root's filter and the filter of all folders.
#include "engine/CurrentJob.h"
#include "engine/ExcludedFolder.h"
#include "engine/WildCardFolder.h"
#include "foundation/Globals.h"
#include "items/MyFilesFilter.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FilterSpec
{
    const char* pszFolder;   // relative to the test folder; "<root>" the drive root, "<all>" all folders
    // With 0 only files that match pszInclude are taken, with 1 all files but those that match
    // pszExclude.
    int nMode;
    const char* pszInclude;
    const char* pszExclude;
    // FALSE limits the filter to files directly in its folder.
    BOOL bSubFolders;
};

struct Expectation
{
    const char* pszFile;   // relative to the test folder
    // 1 when the file is backed up, 0 when it is left out.
    int nIncluded;
};

class MyFilesFilterTest : public ::testing::Test
{
protected:
    // The job and the settings are global. The exclusions count only while m_nAutoExclude is on,
    // so it is set here and its old value kept for TearDown.
    void SetUp() override
    {
        m_project.ResetToDefaults();
        m_nAutoExclude = GetGlobals().m_settings.m_nAutoExclude;
        GetGlobals().m_settings.m_nAutoExclude = 1;
        for (const char* pszFolder : {"Data", "Data\\x", "Data\\old", "Data\\gone", "Other"})
            ASSERT_TRUE(m_folder.MakeFolder(pszFolder));
    }
    void TearDown() override
    {
        GetGlobals().m_settings.m_nAutoExclude = m_nAutoExclude;
        m_project.ClearExcludedFolders();
        m_project.m_listExcludedFiles.RemoveAll();
        // The filters come from new in AddFilter, so each is deleted before RemoveAll drops the
        // pointers. GetNextAssoc has moved pos on by then, so the deletion does not disturb the
        // walk.
        for (POSITION pos = m_project.m_mapWildCardFolders.GetStartPosition(); pos != nullptr;) {
            CString strKey;
            CObject* pObject = nullptr;
            m_project.m_mapWildCardFolders.GetNextAssoc(pos, strKey, pObject);
            delete pObject;
        }
        m_project.m_mapWildCardFolders.RemoveAll();
    }

    CString Path(const char* pszRelative) const { return m_folder.PathOf(pszRelative).c_str(); }

    // The filter is stored under the folder's full path, under the drive root such as "C:\", or
    // under the resource text for all folders, which needs m_pentra loaded. Give a folder one
    // filter at a time: SetAt replaces the pointer of an equal key and deletes nothing.
    void AddFilter(const FilterSpec& spec)
    {
        CString strKey;
        if (strcmp(spec.pszFolder, "<root>") == 0)
            strKey = Path("").Left(3);
        else if (strcmp(spec.pszFolder, "<all>") == 0)
            strKey.LoadString(IDS_ALL_FOLDERS_FILTER);
        else
            strKey = Path(spec.pszFolder);
        CWildCardFolder* pFilter = new CWildCardFolder;
        pFilter->m_strPath = strKey;
        pFilter->m_nFilterMode = spec.nMode;
        pFilter->m_strFilter = spec.pszInclude;
        pFilter->m_strFilter2 = spec.pszExclude;
        pFilter->m_bChecked = spec.bSubFolders;
        m_project.m_mapWildCardFolders.SetAt(strKey, pFilter);
    }

    // Excluded folders are keyed in upper case, unlike the folder filters. Empty patterns exclude
    // the whole folder, otherwise only the matching files.
    void ExcludeFolder(const char* pszRelative, const char* pszPatterns)
    {
        CString strFolder = Path(pszRelative);
        strFolder.MakeUpper();
        m_project.m_mapExcludedFolders.SetAt(strFolder, new CExcludedFolder(strFolder, pszPatterns));
    }

    // Builds a new filter for each call, so no remembered decision of an earlier check can
    // influence this one and a test may add filters in between.
    void Check(const std::vector<Expectation>& expected)
    {
        CMyFilesFilter filter(m_project);
        filter.Clear();
        for (const Expectation& e : expected)
            EXPECT_EQ(e.nIncluded, filter.IsIncluded(Path(e.pszFile))) << e.pszFile;
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CCurrentJob& m_project = GetCurrentJob();
    TempFolder m_folder;
    int m_nAutoExclude = 1;
};

TEST_F(MyFilesFilterTest, WithoutFiltersEverythingIsBackedUp)
{
    Check({{"Data\\a.txt", 1}, {"Data\\x\\b.doc", 1}, {"c.bin", 1}});
}

TEST_F(MyFilesFilterTest, AnIncludeFilterThatReachesSubFolders)
{
    AddFilter({"Data", 0, "*.doc;*.xls", "", TRUE});
    // b.XLS matches "*.xls", so case does not count. Other lies outside the filter's folder and
    // stays untouched.
    Check({{"Data\\a.doc", 1}, {"Data\\a.txt", 0}, {"Data\\x\\a.doc", 1}, {"Data\\x\\a.txt", 0},
           {"Data\\x\\b.XLS", 1}, {"Other\\a.txt", 1}});
}

TEST_F(MyFilesFilterTest, AFilterOnlyForItsOwnFolderLeavesTheSubFoldersToTheOthers)
{
    AddFilter({"Data", 0, "*.doc", "", FALSE});
    // Data\x\a.txt is taken while no filter reaches it, and left out once the filter of all
    // folders excludes "*.txt".
    Check({{"Data\\a.txt", 0}, {"Data\\x\\a.doc", 1}, {"Data\\x\\a.txt", 1}});
    AddFilter({"<all>", 1, "", "*.txt", FALSE});
    Check({{"Data\\a.txt", 0}, {"Data\\x\\a.doc", 1}, {"Data\\x\\a.txt", 0}, {"Other\\b.bin", 1}});
}

TEST_F(MyFilesFilterTest, AnExcludeFilterLeavesOutTheMatchingFiles)
{
    AddFilter({"Data", 1, "", "*.tmp;~*", TRUE});
    Check({{"Data\\a.tmp", 0}, {"Data\\~lock.doc", 0}, {"Data\\a.txt", 1}, {"Data\\x\\b.TMP", 0}});
}

TEST_F(MyFilesFilterTest, TheNearestFolderFilterDecides)
{
    AddFilter({"Data", 0, "*.doc", "", TRUE});
    AddFilter({"Data\\x", 1, "", "*.doc", FALSE});
    // Data's own filter reaches x and would refuse a.txt there, yet the file is taken: the nearer
    // filter decides alone and the two are not combined.
    Check({{"Data\\x\\a.doc", 0}, {"Data\\x\\a.txt", 1}, {"Data\\a.txt", 0}});
}

TEST_F(MyFilesFilterTest, TheDriveRootAndAllFoldersFiltersComeLast)
{
    AddFilter({"<root>", 1, "", "*.bak", TRUE});
    AddFilter({"<all>", 0, "*.nothing", "", FALSE});
    AddFilter({"Data", 0, "*.txt", "", FALSE});
    // Data's filter does not reach x, so the root's filter decides there. It refuses a.bak and
    // takes a.doc, although the filter of all folders would take neither; that one is therefore
    // asked after the root.
    Check({{"Data\\a.txt", 1}, {"Data\\a.bak", 0}, {"Data\\x\\a.bak", 0}, {"Data\\x\\a.doc", 1}});
}

TEST_F(MyFilesFilterTest, AnExcludedFolderWithPatternsLooksAtNoFolderFilter)
{
    AddFilter({"Data", 0, "*.doc", "", TRUE});
    ExcludeFolder("Data\\old", "*.bak");
    ExcludeFolder("Data\\gone", "");
    // f.txt in old is taken although Data's "*.doc" filter would refuse it, as it does for
    // Data\f.txt. The excluded folder's patterns settle the matter there.
    Check({{"Data\\old\\f.bak", 0}, {"Data\\old\\f.txt", 1}, {"Data\\old\\f.doc", 1}, {"Data\\gone\\f.doc", 0},
           {"Data\\f.txt", 0}});
}

// A blank a person typed around a pattern is part of it, as the list is stored.
TEST_F(MyFilesFilterTest, ABlankAroundAPatternIsPartOfIt)
{
    // The list splits at the semicolon only, so the second pattern is " *.xls" and needs a name
    // that starts with a blank.
    AddFilter({"Data", 0, "*.doc; *.xls", "", TRUE});
    Check({{"Data\\a.doc", 1}, {"Data\\x\\b.xls", 0}, {"Data\\x\\ b.xls", 1}});
}

// An excluded drive root with a pattern (the built-in "\*.crmlog") leaves out the matching files
// that lie at the root itself, and no file of a folder of the drive.
TEST_F(MyFilesFilterTest, AnExcludedDriveRootNamesTheFilesAtTheRoot)
{
    CString strRoot = Path("").Left(3);
    m_project.m_mapExcludedFolders.SetAt(strRoot, new CExcludedFolder(strRoot, "*.CRMLOG"));
    CMyFilesFilter filter(m_project);
    filter.Clear();
    // The second round asks about the root again after a file of another folder, so the answers
    // must hold with a remembered decision as well as without one.
    for (int nRound = 0; nRound < 2; ++nRound) {
        EXPECT_EQ(0, filter.IsIncluded(strRoot + "a1b2.crmlog"));
        EXPECT_TRUE(filter.IsLeftOutByExclusions());
        EXPECT_EQ(1, filter.IsIncluded(strRoot + "notes.txt"));
        EXPECT_EQ(1, filter.IsIncluded(Path("Data\\kept.crmlog")));
        EXPECT_EQ(1, filter.IsIncluded(strRoot + "other.crmlog.txt"));
    }
    // The same filter object must follow the changed setting at once, without a Clear.
    GetGlobals().m_settings.m_nAutoExclude = 0;
    EXPECT_EQ(1, filter.IsIncluded(strRoot + "a1b2.crmlog"));
}

TEST_F(MyFilesFilterTest, ExcludedFilesAndFoldersCountOnlyWithAutoExclude)
{
    ExcludeFolder("Data\\gone", "");
    CString strFile = Path("Data\\x\\secret.doc");
    strFile.MakeUpper();
    // Excluded files are listed by full path in upper case; only that file is left out, not its
    // neighbour open.doc.
    m_project.m_listExcludedFiles.AddTail(strFile);
    Check({{"Data\\gone\\a.txt", 0}, {"Data\\x\\secret.doc", 0}, {"Data\\x\\open.doc", 1}});
    GetGlobals().m_settings.m_nAutoExclude = 0;
    Check({{"Data\\gone\\a.txt", 1}, {"Data\\x\\secret.doc", 1}});
}

TEST_F(MyFilesFilterTest, TheRememberedDecisionFollowsAFilterThatChanged)
{
    AddFilter({"Data", 0, "*.doc", "", TRUE});
    CMyFilesFilter filter(m_project);
    filter.Clear();
    EXPECT_EQ(0, filter.IsIncluded(Path("Data\\x\\a.txt")));
    EXPECT_EQ(1, filter.IsIncluded(Path("Data\\x\\b.doc")));
    CObject* pObject = nullptr;
    ASSERT_TRUE(m_project.m_mapWildCardFolders.Lookup(Path("Data"), pObject));
    // The pointer was looked up first because RemoveKey only drops the entry. The filter then sees
    // the change without a Clear: c.txt lies in the folder it just decided about and is now taken.
    m_project.m_mapWildCardFolders.RemoveKey(Path("Data"));
    delete pObject;
    EXPECT_EQ(1, filter.IsIncluded(Path("Data\\x\\c.txt")));
}

}  // namespace
