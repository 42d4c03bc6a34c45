// Moving among the restore pages as a person moves: the buttons of the items, folders and
// applications pages, Next into the progress page with the options cancelled;
// the trees and their ticks stay, the place chosen stays, and only another backup opened on the
// information page builds them anew. The place "their own" hides the other folder's controls.
#include "controls/FolderTree.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/restoreroad/RestoreRoadFixture.h"
#include "ui/wizard/Page_RestoreFolders.h"
#include "ui/wizard/Page_RestoreItems.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

class MovingAmongPagesTest : public RestoreRoadFixture
{
protected:
    HTREEITEM ItemsRoot() const { return PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS)->GetTree().GetRootItem(); }
    bool IsShown(int nID) const { return ::IsWindowVisible(::GetDlgItem(Page(IDD_PAGE_RESTORE_FOLDERS), nID)) != FALSE; }
    // The ticks of the folders page as a person sees them: each folder's label and check state.
    std::string Ticks() const
    {
        CFolderTree& tree = FoldersTree();
        std::string ticks;
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextItemEx(h))
            ticks += std::string((LPCSTR)tree.GetItemText(h)) + "=" + std::to_string(tree.GetItemCheckState(h)) + " ";
        return ticks;
    }
};

TEST_F(MovingAmongPagesTest, TreesAndTicksStayUntilAnotherBackupIsOpened)
{
    WriteSource("source\\one\\a.txt", MakeBytes(2000, 1, true));
    WriteSource("source\\one\\b.bin", MakeBytes(3000, 2, false));
    WriteSource("source\\two\\c.txt", MakeBytes(4000, 3, true));
    WriteSource("other\\three\\d.txt", MakeBytes(5000, 4, true));
    const std::string first = MakeBackup({"First"}, "source");
    const std::string second = MakeBackup({"Second"}, "other");
    const std::string target = m_scratch.PathOf("elsewhere");
    CreateHost(IDD_PAGE_RESTORE_INFO);
    OpenOnInfoPage(first);
    ASSERT_TRUE(m_pHost->ClickNext());
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
    const HTREEITEM hItemsRoot = ItemsRoot();
    ASSERT_NE(nullptr, hItemsRoot);

    GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
    CFolderTree* pTree = &FoldersTree();
    PressSpaceOn(*pTree, FindFolder("one"));
    ASSERT_TRUE(pTree->IsItemChecked(FindFolder("one")));
    ASSERT_FALSE(pTree->IsItemChecked(FindFolder("two")));
    ChooseLocation(CPage_RestoreFolders::modeBelow, target);
    const std::string ticks = Ticks();
    SaveScreenshot(m_pHost->m_hWnd, "restore-folders-ticked");

    // Each way off the folders page and back onto it.
    struct Way
    {
        const char* pszName;
        std::function<void()> go;
    } ways[] = {
        {"1011 to the items, 1010 back", [&] {
             GoBy(IDD_PAGE_RESTORE_FOLDERS, IDC_RFOLD_TO_ITEMS, IDD_PAGE_RESTORE_ITEMS);
             EXPECT_EQ(hItemsRoot, ItemsRoot());
             GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
         }},
        {"1015 to the applications, 1011 to the items, 1015 and 1010 back", [&] {
             GoBy(IDD_PAGE_RESTORE_FOLDERS, IDC_RFOLD_TO_APPS, IDD_PAGE_RESTORE_APPS);
             GoBy(IDD_PAGE_RESTORE_APPS, IDC_RAPPS_TO_ITEMS, IDD_PAGE_RESTORE_ITEMS);
             EXPECT_EQ(hItemsRoot, ItemsRoot());
             GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_APPS, IDD_PAGE_RESTORE_APPS);
             GoBy(IDD_PAGE_RESTORE_APPS, IDC_RAPPS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
         }},
        {"Next, the options cancelled, back to the items", [&] {
             PromptScript script;
             script.ExpectDialog("RestoreOptions", IDCANCEL);
             ASSERT_TRUE(m_pHost->ClickNext());
             ASSERT_TRUE(PumpUntil([this] { return m_pHost->Current() == IDD_PAGE_RESTORE_ITEMS; }));
             EXPECT_EQ(0u, script.Remaining());
             EXPECT_EQ(hItemsRoot, ItemsRoot());
             GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.pszName);
        way.go();
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_FOLDERS, m_pHost->Current());
        EXPECT_EQ(pTree, &FoldersTree());
        EXPECT_EQ(ticks, Ticks());
        EXPECT_EQ(CPage_RestoreFolders::modeBelow,
                  (int)::SendDlgItemMessageA(Page(IDD_PAGE_RESTORE_FOLDERS), IDC_RFOLD_MODE, CB_GETCURSEL, 0, 0));
        EXPECT_STREQ(target.c_str(), GetControlText(Page(IDD_PAGE_RESTORE_FOLDERS), IDC_RFOLD_FOLDER));
    }

    // Their own places need no other folder: its controls go, the combo and its label stay.
    ChooseLocation(CPage_RestoreFolders::modeOriginal, target);
    for (int nID : {IDC_RFOLD_FOLDER_LABEL, IDC_RFOLD_FOLDER, IDC_RFOLD_BROWSE})
        EXPECT_FALSE(IsShown(nID)) << nID;
    for (int nID : {IDC_RFOLD_MODE_LABEL, IDC_RFOLD_MODE, IDC_RFOLD_FILES_THERE})
        EXPECT_TRUE(IsShown(nID)) << nID;
    SaveScreenshot(m_pHost->m_hWnd, "restore-folders-own-places");
    ChooseLocation(CPage_RestoreFolders::modeInto, target);
    for (int nID : {IDC_RFOLD_FOLDER_LABEL, IDC_RFOLD_FOLDER, IDC_RFOLD_BROWSE})
        EXPECT_TRUE(IsShown(nID)) << nID;

    // Back to the information page and another backup: both trees are built for it.
    ASSERT_TRUE(m_pHost->ClickBack());
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_INFO, m_pHost->Current());
    EXPECT_FALSE(IsNextEnabled());
    OpenOnInfoPage(second);
    ASSERT_TRUE(m_pHost->ClickNext());
    ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
    GoBy(IDD_PAGE_RESTORE_ITEMS, IDC_RITEMS_TO_FOLDERS, IDD_PAGE_RESTORE_FOLDERS);
    EXPECT_EQ(nullptr, FindFolder("one"));
    HTREEITEM hThree = FindFolder("three");
    ASSERT_NE(nullptr, hThree);
    EXPECT_FALSE(FoldersTree().IsItemChecked(hThree));
}

}  // namespace
