// The My Files item keeps the shell tree's ticks in Shell.xsel of the current job's folder: saved
// before a backup, put back into another tree, and kept whole by a save that fails.
#include "items/MyFilesItem.h"

#include "controls/ShellFolderRecord.h"
#include "controls/tests/ShellTreeHost.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts from default job settings, without a selection file, and with m_host's tree
// filled from the small folder built in m_src.
class MyFilesSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        CString strFile = GetProjectFolderPath("Shell.xsel");
        // ReverseFind gives the index of the last backslash and Left stops just before it, which
        // leaves the folder without a trailing backslash.
        m_strFolder = strFile.Left(strFile.ReverseFind('\\'));
        ::SHCreateDirectoryExA(nullptr, m_strFolder, nullptr);
        m_strFile = std::string((LPCSTR)strFile);
        ::DeleteFileA(m_strFile.c_str());
        // Music stands before Music\Live so that the parent is there when its subfolder is made.
        for (const char* pszFolder : {"Music", "Music\\Live", "Papers"})
            ASSERT_TRUE(m_src.MakeFolder(pszFolder));
        for (const char* pszFile : {"Music\\one.mp3", "Music\\two.mp3", "Papers\\p.doc"})
            ASSERT_TRUE(m_src.WriteBytes(pszFile, "x"));
        ASSERT_TRUE(m_host.Create());
        ASSERT_TRUE(m_host.FillFrom(m_src.Path()));
    }
    void TearDown() override { ::DeleteFileA(m_strFile.c_str()); }

    CString m_strFolder;
    std::string m_strFile;
    TempFolder m_src;
    ShellTreeHost m_host;
};

TEST_F(MyFilesSelectionTest, TheTicksGoIntoShellXselAndComeBackInAnotherTree)
{
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hMusic = m_host.Child(nullptr, "Music");
    ASSERT_NE(nullptr, hMusic);
    tree.Expand(hMusic, TVE_EXPAND);
    CShellFolderRecord* pMusic = tree.GetRecord(hMusic);
    ASSERT_NE(nullptr, pMusic);
    // Two files are expected, one.mp3 and two.mp3; Live is a folder and does not count.
    ASSERT_EQ(2, pMusic->GetFileCount());
    // Ticking one file of two leaves Music partly chosen, while Papers below is ticked as a whole,
    // so the saved selection has to carry both cases.
    pMusic->GetFileEntry(1)->SetState(2);
    tree.CheckItem(hMusic, CItemsTreeWnd::RECOMPUTE);
    tree.CheckItem(m_host.Child(nullptr, "Papers"), CItemsTreeWnd::CHECK);

    CMyFilesItem item;
    item.SetTreeWnd(tree.m_hWnd);
    ASSERT_TRUE(item.SaveSelection());
    DWORD dwAttributes = ::GetFileAttributesA(m_strFile.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, dwAttributes) << m_strFile;

    ShellTreeHost second;
    ASSERT_TRUE(second.Create(460, 20));
    ASSERT_TRUE(second.FillFrom(m_src.Path()));
    CMyFilesItem other;
    other.SetTreeWnd(second.m_tree.m_hWnd);
    ASSERT_TRUE(other.LoadShellSelection());
    // The two descriptions can be compared because both trees were filled from the same folder.
    EXPECT_EQ(m_host.Describe(), second.Describe());
}

TEST_F(MyFilesSelectionTest, WithoutATreeNothingIsWrittenAndAFailedSaveKeepsTheFile)
{
    CMyFilesItem item;
    // Without a tree window the save reports success and leaves no file, whereas the load reports
    // failure.
    EXPECT_TRUE(item.SaveSelection());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_strFile.c_str()));
    EXPECT_FALSE(item.LoadShellSelection());

    ASSERT_TRUE(WriteWholeFile(m_strFile, "kept"));
    // A directory takes the name of the selection file plus ".new", and with it there the save has
    // to fail without touching the earlier contents.
    std::string blocker = m_strFile + ".new";
    ASSERT_TRUE(::CreateDirectoryA(blocker.c_str(), nullptr));
    item.SetTreeWnd(m_host.m_tree.m_hWnd);
    EXPECT_FALSE(item.SaveShellSelection());
    EXPECT_EQ("kept", ReadWholeFile(m_strFile));
    ::RemoveDirectoryA(blocker.c_str());
}

}  // namespace
