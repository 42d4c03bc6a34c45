// The folders page of the restore road as a person uses it to leave single files out: the stored
// folders below one locked item named after the backup, a folder ticked in the tree, one of its
// files unticked in the list; the marks kept over the applications page and back; the restore
// writes the ticked files only.
#include "controls/FolderTree.h"
#include "controls/ShellFileList.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"
#include "ui/tests/restoreroad/RestoreRoadFixture.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"
#include "ui/wizard/Page_RestoreFolders.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

class SingleFilesTest : public RestoreRoadFixture
{
protected:
    CShellFileList& List() const { return *PageOf<CPage_RestoreFolders>(IDD_PAGE_RESTORE_FOLDERS)->GetList(); }
    int Mark(LPCSTR pszFile) const
    {
        int nRow = FindListRow(List().m_hWnd, pszFile);
        return nRow >= 0 ? List().GetCheckState(nRow) : -1;
    }
};

TEST_F(SingleFilesTest, AFileUntickedInTheListIsNotRestoredAndItsSiblingsAre)
{
    const char* const files[] = {"a.txt", "b.bin", "c.txt"};
    for (int i = 0; i < 3; ++i)
        WriteSource(std::string("source\\one\\") + files[i], MakeBytes(2000 + 1000 * i, i + 1, i != 1));
    const std::string backup = MakeBackup({"Chosen Files"}, "source");
    const std::string target = m_scratch.PathOf("back");
    CreateHost(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(backup);
    ASSERT_TRUE(m_pHost->ClickNext());
    GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);

    // One top-level item, the backup's name, locked: a click on its box changes nothing.
    CFolderTree& tree = FoldersTree();
    HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    EXPECT_EQ(CString("Chosen Files"), tree.GetItemText(hRoot));
    EXPECT_EQ(nullptr, tree.GetNextSiblingItem(hRoot));
    EXPECT_EQ(CItemsTreeWnd::STATE_LOCKED, tree.GetItemCheckState(hRoot));
    ASSERT_TRUE(ClickAt(tree.m_hWnd, TreeBoxPoint(tree.m_hWnd, hRoot)));
    PumpPending();
    EXPECT_EQ(CItemsTreeWnd::STATE_LOCKED, tree.GetItemCheckState(hRoot));
    HTREEITEM hDrive = tree.GetChildItem(hRoot);
    ASSERT_NE(nullptr, hDrive);

    // The folder ticked; its files in the list, ticked with it; one of them unticked there.
    PressSpaceOn(tree, FindFolder("one"));
    ASSERT_TRUE(tree.IsItemChecked(FindFolder("one")));
    for (const char* pszFile : files)
        ASSERT_EQ(2, Mark(pszFile)) << pszFile;
    ASSERT_TRUE(ClickAt(List().m_hWnd, ListBoxPoint(List().m_hWnd, FindListRow(List().m_hWnd, "b.bin"))));
    PumpPending();
    EXPECT_EQ(1, Mark("b.bin"));
    EXPECT_EQ(2, Mark("a.txt"));
    SaveScreenshot(m_pHost->m_hWnd, "restore-folders-single-file");

    // Over the applications page and back: the marks stay.
    GoBy(IDD_PAGE_RESTORE_FOLDERS, IDC_RFOLD_TO_APPS, IDD_PAGE_RESTORE_APPS);
    GoBy(IDD_PAGE_RESTORE_APPS, IDC_RAPPS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
    EXPECT_EQ(1, Mark("b.bin"));
    EXPECT_EQ(2, Mark("a.txt"));
    EXPECT_EQ(2, Mark("c.txt"));

    ChooseLocation(CPage_RestoreFolders::modeInto, target);
    ASSERT_TRUE(RunRestore());
    EXPECT_EQ(ReadWholeFile(m_scratch.PathOf("source\\one\\a.txt")), ReadWholeFile(target + "\\a.txt"));
    EXPECT_EQ(ReadWholeFile(m_scratch.PathOf("source\\one\\c.txt")), ReadWholeFile(target + "\\c.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((target + "\\b.bin").c_str()));
}

}  // namespace
