// The Desktop item on a script-made desktop: its tree in a real window (folders first, shortcuts
// left out when asked, a link to an ancestor never entered), the stored names of its backup list
// and where the restore puts each file.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "foundation/AppPaths.h"
#include "items/DesktopItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>

using namespace ItemsTest;

namespace {

std::string FixtureDesktop()
{
    return TestFixturePath("personal\\desktop");
}

// Every row below the root as its path of labels, in tree order.
std::vector<std::string> RowPaths(CItemsTreeWnd& tree)
{
    // Each path is built from the leaf upwards by putting the parent's label in front: "deep.txt",
    // then "deeper\deep.txt", then "sub\deeper\deep.txt". The climb stops at the item without a
    // parent, so the root's own path stays empty and is left out.
    std::vector<std::string> rows;
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        std::string path;
        for (HTREEITEM hPart = hItem; tree.GetParentItem(hPart) != nullptr; hPart = tree.GetParentItem(hPart))
            path = std::string((LPCSTR)tree.GetItemText(hPart)) + (path.empty() ? "" : "\\" + path);
        if (!path.empty())
            rows.push_back(path);
    }
    return rows;
}

// The current job and the backup manager outlive a single test, so the job is reset on both sides
// and the cancel event afterwards, because one test sets it. Members are constructed in the order
// they are declared: the resource module is loaded before the host and the tree, and released
// after them.
class DesktopItemTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCurrentJob().ResetToDefaults(); }
    void TearDown() override
    {
        GetCurrentJob().ResetToDefaults();
        GetBackupManager().m_evCancel.Reset();
    }
    // The fixture desktop listed in the tree, everything checked.
    void Fill(CDesktopItem& item, BOOL bNoShortcuts)
    {
        // Mode 0 is the backup side, mode 1 the restore side. A failed ASSERT in this helper ends
        // only the helper, and the calling test runs on.
        item.SetMode(0);
        item.Reset();
        item.m_strDesktopFolder = FixtureDesktop().c_str();
        ASSERT_EQ(0, item.FillTree(m_tree.GetHwnd(), bNoShortcuts));
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
    MyFilesTree m_tree;
};

TEST_F(DesktopItemTest, FoldersFirstShortcutsByOptionAndNoLoop)
{
    CDesktopItem item;
    Fill(item, FALSE);
    // The comparison is exact and in order, so a folder entered again through a link would show up
    // as extra rows and fail. Each level lists its folders first, which is why "sub\deeper" stands
    // before "sub\inner.txt".
    const std::vector<std::string> all = {"afolder", "afolder\\x.txt", "sub", "sub\\deeper", "sub\\deeper\\deep.txt",
                                          "sub\\inner.txt", "notes.txt", "plan.doc", "Zelvo.lnk"};
    EXPECT_EQ(all, RowPaths(m_tree.Tree()));
    // The folders come before the files at each level.
    HTREEITEM hRoot = m_tree.Tree().GetRootItem();
    EXPECT_STREQ("Desktop Files", m_tree.Tree().GetItemText(hRoot));
    int nFilesSeen = 0;
    for (HTREEITEM hItem = m_tree.Tree().GetChildItem(hRoot); hItem != nullptr; hItem = m_tree.Tree().GetNextSiblingItem(hItem)) {
        // A row counts as a folder when it has children, which holds for both top-level folders of
        // the fixture. Once a file has been counted, a later folder fails the check.
        bool bFolder = m_tree.Tree().GetChildItem(hItem) != nullptr;
        EXPECT_FALSE(bFolder && nFilesSeen > 0) << m_tree.Tree().GetItemText(hItem);
        nFilesSeen += bFolder ? 0 : 1;
    }
    std::string desktop = FixtureDesktop();
    // The listed size has to be the sum of the bytes of the six files; the three folder rows add
    // nothing to it.
    ULONGLONG uExpected = 0;
    for (const char* pszFile : {"afolder\\x.txt", "sub\\deeper\\deep.txt", "sub\\inner.txt", "notes.txt", "plan.doc", "Zelvo.lnk"})
        uExpected += ReadWholeFile(desktop + "\\" + pszFile).size();
    EXPECT_EQ(uExpected, item.GetListedSize());

    m_tree.Tree().ExpandBranch(hRoot);
    HWND hFrame = ::GetParent(m_tree.GetHwnd());
    ::MoveWindow(m_tree.GetHwnd(), 0, 0, 300, 300, TRUE);
    ::ShowWindow(m_tree.GetHwnd(), SW_SHOW);
    ::ShowWindow(hFrame, SW_SHOWNOACTIVATE);
    // Only the making of the picture is checked here, not what it shows. The branch is expanded
    // beforehand so that the nested rows can be seen in it.
    EXPECT_FALSE(SaveScreenshot(hFrame, "desktop_backup_tree").IsEmpty());

    // The same item and tree are filled a second time, so rows left over from the first fill would
    // break the count: nine rows before, eight without the shortcut.
    Fill(item, TRUE);
    std::vector<std::string> rows = RowPaths(m_tree.Tree());
    EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "Zelvo.lnk"));
    EXPECT_EQ(all.size() - 1, rows.size());
}

TEST_F(DesktopItemTest, CheckedFilesAreStoredByTheirPathBelowTheDesktop)
{
    CDesktopItem item;
    Fill(item, FALSE);
    // The user unticks one folder.
    for (HTREEITEM hItem = m_tree.Tree().GetRootItem(); hItem != nullptr; hItem = m_tree.Tree().GetNextItemEx(hItem)) {
        if (m_tree.Tree().GetItemText(hItem) == "afolder") {
            // Everything is checked after Fill, so a toggle unticks the folder. The second call
            // carries that state down to its children, and x.txt is therefore missing from the
            // names expected below.
            m_tree.Tree().CheckItem(hItem, CItemsTreeWnd::TOGGLE);
            m_tree.Tree().CheckItemChildern(hItem);
        }
    }
    UnattendedPrompts prompts;
    CString strDataFile;
    ASSERT_EQ(itemOk, item.BackupChecked(&strDataFile));
    EXPECT_STREQ("Desktop.zdat", strDataFile);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
        names.push_back((LPCSTR)record.m_strEntryName);
        EXPECT_EQ(30u, record.m_nEntryKind);
    }
    // The list's own order is not under test. The sort goes by byte value, which puts capitals
    // before small letters and so "Zelvo.lnk" before "notes.txt".
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Desktop\\Zelvo.lnk", "Desktop\\notes.txt", "Desktop\\plan.doc",
                                        "Desktop\\sub\\deeper\\deep.txt", "Desktop\\sub\\inner.txt"}),
              names);

    // With the cancel event set, the scan has to report the abort and add nothing to the manager,
    // so the count from before the call must still hold.
    GetBackupManager().m_evCancel.Set();
    INT_PTR nBefore = m_host.m_manager.GetCount();
    EXPECT_EQ(itemAbortScan, item.BackupChecked(&strDataFile));
    EXPECT_EQ(nBefore, m_host.m_manager.GetCount());
}

TEST_F(DesktopItemTest, TheRestoreGoesIntoTheDesktopOrTheChosenFolder)
{
    CDesktopItem source;
    // Shortcuts are left out here, so five files go into the backup, and each restore list below
    // has five targets.
    Fill(source, TRUE);
    ASSERT_EQ(itemOk, source.BackupChecked(nullptr));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));

    // A fresh item is used, so what it knows of the files comes from the stored backup and not
    // from the scan made by the source.
    CDesktopItem item;
    item.SetMode(1);
    ASSERT_EQ(itemOk, item.LoadRestoreData());
    MyFilesTree restoreTree;
    ASSERT_EQ(0, item.FillTree(restoreTree.GetHwnd(), FALSE));
    std::string desktop = (LPCSTR)GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    TempFolder chosen;
    struct Case
    {
        BOOL bAlternate;
        std::string folder;
        std::string root;
    };
    // An alternate target with an empty folder falls back to the desktop, as the second case
    // shows. The chosen folder must stay the last case: the list it leaves behind is the one
    // extracted after the loop, and with another order the files would land on the real desktop.
    const Case cases[] = {{FALSE, "", desktop}, {TRUE, "", desktop}, {TRUE, chosen.Path(), chosen.Path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        item.SetTarget(c.bAlternate, c.folder.c_str());
        // The list is built anew for each target. Were the old records kept, the second case would
        // find ten targets instead of five.
        ASSERT_EQ(0, item.BuildRestoreList());
        std::vector<std::string> targets;
        for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i)
            targets.push_back((LPCSTR) static_cast<CAddInfo*>(item.m_restoreList.GetAt(i))->m_strTargetPath);
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ((std::vector<std::string>{c.root + "\\afolder\\x.txt", c.root + "\\notes.txt", c.root + "\\plan.doc", c.root + "\\sub\\deeper\\deep.txt",
                                            c.root + "\\sub\\inner.txt"}),
                  targets);
    }
    ASSERT_TRUE(m_host.ExtractRestoreList(item));
    for (const char* pszFile : {"afolder\\x.txt", "notes.txt", "plan.doc", "sub\\deeper\\deep.txt", "sub\\inner.txt"})
        EXPECT_EQ(ReadWholeFile(FixtureDesktop() + "\\" + pszFile), ReadWholeFile(chosen.Path() + "\\" + pszFile)) << pszFile;

    // Records altered to leave the target are refused, each named in the report.
    const char* const escapes[] = {"Desktop\\..\\..\\escaped.txt", "Desktop\\C:\\escaped.txt", "Elsewhere\\notes.txt"};
    // Three of the five loaded records get a bad name: one climbs out with "..", one carries a
    // drive, one does not start with "Desktop". The other two are still restored, which gives the
    // count of 2 below.
    for (INT_PTR i = 0; i < 3; ++i)
        static_cast<CAddInfo*>(item.m_backupList.GetAt(i))->m_strEntryName = escapes[i];
    RunLogCapture log;
    ASSERT_EQ(0, item.BuildRestoreList());
    EXPECT_EQ(2, item.m_restoreList.GetSize());
    for (const char* pszEscape : escapes)
        EXPECT_NE(-1, m_host.m_report.GetText().Find(pszEscape)) << pszEscape;
    // RemoveDirectoryA removes only empty folders, so a folder on the real desktop that has files
    // in it stays. "sub\deeper" comes before "sub" because a parent can go only after its child.
    for (const char* pszFolder : {"afolder", "sub\\deeper", "sub"})
        ::RemoveDirectoryA((desktop + "\\" + pszFolder).c_str());
}

}  // namespace
