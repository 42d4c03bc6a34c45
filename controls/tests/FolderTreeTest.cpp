// The folder tree of stored folders and its file list, filled by the test: the re-evaluation
// table of the stored-files tree, files that keep only their own folder ticked, the list's folder
// icon and file sizes, and ticks made in the list carried into the tree.
#include "controls/FolderTree.h"
#include "controls/ShellFileList.h"
#include "controls/ShellFolderRecord.h"

#include "foundation/Formatting.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ULONGLONG kFiveGiB = 5ull << 30;

// The host forwards the list's check changes to it, as the restore page does.
class CListHost : public CWnd
{
public:
    CShellFileList* m_pList = nullptr;
    int m_nChanges = 0;

protected:
    afx_msg void OnListCheck(NMHDR*, LRESULT*)
    {
        ++m_nChanges;
        m_pList->ApplyRowCheck(-1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListHost, CWnd)
    ON_NOTIFY(CHECKLIST_CHANGE_NOTIFY, 1008, OnListCheck)
END_MESSAGE_MAP()

class FolderTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Stored folders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640, 360,
                                    nullptr, nullptr));
        RECT rcTree = {4, 4, 300, 320};
        ASSERT_TRUE(m_tree.Create(0x50800027, rcTree, &m_host, 1006));
        ASSERT_TRUE(m_tree.Intilize());
        RECT rcList = {304, 4, 620, 320};
        ASSERT_TRUE(m_list.Create(&m_host, rcList, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 1008));
        m_list.InsertColumn("Name", 180);
        m_list.InsertColumn("Size", 110);
        ASSERT_TRUE(m_list.SetStateImages(0));
        m_list.SetOwnerTree(&m_tree);
        m_host.m_pList = &m_list;
    }
    void TearDown() override
    {
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
    }

    // A folder with the given file states (sizes 1 KB, then 5 GiB, then 0).
    HTREEITEM AddFolder(HTREEITEM hParent, const char* pszName, int nState, const std::vector<int>& files)
    {
        auto* pRecord = new CShellFolderRecord(nullptr);
        HTREEITEM hItem = m_tree.InsertFolder(hParent, pszName, pRecord, nState);
        for (size_t i = 0; i < files.size(); ++i) {
            std::string name = std::string(pszName) + "-" + std::to_string(i) + ".dat";
            CShellFileEntry* pEntry =
                pRecord->AddFileEntry(new CShellFileEntry(hItem, name.c_str(), ("C:\\stored\\" + name).c_str(), 1));
            pEntry->SetState(files[i]);
            pEntry->m_uSize = i == 0 ? 1024 : i == 1 ? kFiveGiB : 0;
        }
        return hItem;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CListHost m_host;
    CFolderTree m_tree;
    CShellFileList m_list;
};

struct RecomputeCase
{
    int nState;
    int nChild;                // the one child's state; -1 for no child
    std::vector<int> files;    // the item's file states
    int nExpected;
};

TEST_F(FolderTreeTest, TheReevaluationTableOfStoredFolders)
{
    const RecomputeCase cases[] = {
        // A child in a state other than 0 and 1.
        {1, 2, {}, 3},
        {2, 3, {1}, 4},
        {3, 2, {2, 2}, 4},     // complete: every file, first child checked
        {3, 3, {2}, 3},        // first child not checked
        {4, 2, {2, 1}, 3},     // a file unchecked
        {4, 4, {2}, 4},
        // No such child.
        {1, 1, {1, 2}, 3},
        {1, -1, {1}, 1},
        {2, -1, {1, 1}, 1},    // nothing marked below
        {2, -1, {2, 2}, 4},    // complete
        {2, 1, {2}, 3},        // a file marked, first child unchecked: not complete
        {3, -1, {2}, 2},
        {3, 1, {2}, 3},
        {3, 1, {1}, 1},
        {4, -1, {2, 2}, 2},
        {4, 1, {2}, 3},
        {5, 2, {2}, 5},
        {0, 2, {2}, 0},
    };
    for (const RecomputeCase& c : cases) {
        m_tree.DeleteAllItems();
        HTREEITEM hItem = AddFolder(TVI_ROOT, "Item", c.nState, c.files);
        if (c.nChild >= 0)
            AddFolder(hItem, "Child", c.nChild, {});
        m_tree.CheckItem(hItem, CItemsTreeWnd::RECOMPUTE);
        EXPECT_EQ(c.nExpected, m_tree.GetItemCheckState(hItem))
            << "state " << c.nState << ", child " << c.nChild << ", files " << c.files.size();
    }
}

TEST_F(FolderTreeTest, FilesOfTheFollowingFoldersDoNotKeepAFolderTicked)
{
    HTREEITEM hFirst = AddFolder(TVI_ROOT, "First", 2, {1});
    HTREEITEM hSecond = AddFolder(TVI_ROOT, "Second", 2, {2});
    EXPECT_TRUE(m_tree.NoFileMarkedBelow(hFirst));
    EXPECT_FALSE(m_tree.NoFileMarkedBelow(hSecond));
    m_tree.CheckItem(hFirst, CItemsTreeWnd::RECOMPUTE);
    EXPECT_EQ(1, m_tree.GetItemCheckState(hFirst)) << "the second folder's file is not the first's";
}

TEST_F(FolderTreeTest, UntickingAFolderUnticksTheFilesOfAFormerlyFullSubfolder)
{
    HTREEITEM hTop = AddFolder(TVI_ROOT, "Top", 4, {2});
    HTREEITEM hSub = AddFolder(hTop, "Sub", 4, {2, 2});
    AddFolder(hSub, "Leaf", 2, {2});
    m_tree.CheckItem(hTop, CItemsTreeWnd::UNCHECK);
    m_tree.PropagateToChildren(hTop);
    EXPECT_FALSE(m_tree.AnyFileChecked(hSub));
    EXPECT_TRUE(m_tree.NoFileMarkedBelow(hTop));
    EXPECT_EQ(1, m_tree.GetItemCheckState(hTop));
    EXPECT_EQ(1, m_tree.GetItemCheckState(hSub));
}

TEST_F(FolderTreeTest, TheListShowsTheFolderIconAndTheSizesAndCarriesTicksIntoTheTree)
{
    HTREEITEM hTop = AddFolder(TVI_ROOT, "Top", 1, {1, 1, 1});
    AddFolder(hTop, "Sub", 1, {1});
    m_tree.Expand(hTop, TVE_EXPAND);
    m_list.FillFromTreeItem(hTop);
    ASSERT_EQ(4, m_list.GetItemCount());

    EXPECT_GE(m_list.GetFolderImage(), 0);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    ASSERT_TRUE(m_list.GetItem(&item));
    EXPECT_EQ(m_list.GetFolderImage(), item.iImage) << "a folder row shows the folder icon";
    EXPECT_EQ(CString("Sub"), m_list.GetItemText(0, 0));
    EXPECT_EQ(CString(), m_list.GetItemText(0, 1));
    EXPECT_EQ(FormatFileSize(1024), m_list.GetItemText(1, 1));
    EXPECT_EQ(FormatFileSize(kFiveGiB), m_list.GetItemText(2, 1));
    EXPECT_EQ(CString("5.00 GB"), m_list.GetItemText(2, 1)) << "sizes keep 64 bits";
    EXPECT_EQ(kFiveGiB, m_list.GetRowEntry(2)->uSize);

    // A click on the second file's box: the file is ticked and its folder has ticks below.
    RECT rc;
    ASSERT_TRUE(m_list.GetItemRect(2, &rc, LVIR_ICON));
    POINT pt = {rc.left - 8, (rc.top + rc.bottom) / 2};
    for (; pt.x > 0 && m_list.GetCheckState(2) == 1; pt.x -= 4) {
        m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        ClickAt(m_list.m_hWnd, pt);
        PumpPending();
    }
    EXPECT_EQ(2, m_list.GetCheckState(2));
    EXPECT_GE(m_host.m_nChanges, 1);
    CShellFolderRecord* pTop = m_tree.GetRecord(hTop);
    EXPECT_EQ(2, pTop->GetFileEntry(1)->GetState());
    EXPECT_EQ(3, m_tree.GetItemCheckState(hTop));
    SaveScreenshot(m_host.m_hWnd, "FolderTreeAndList");

    // Checking every row ticks the folder row and the files; the tree follows.
    m_list.CheckAll(0);
    EXPECT_EQ(4, m_tree.GetItemCheckState(hTop));
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
        EXPECT_TRUE(m_list.GetCheckState(nRow) == 2 || m_list.GetCheckState(nRow) == 4) << nRow;
    m_list.CheckAll(1);
    EXPECT_EQ(1, m_tree.GetItemCheckState(hTop));
    EXPECT_FALSE(m_tree.AnyFileChecked(hTop));
}

}  // namespace

namespace {

// One person's tick at a time on a stored tree: root (locked) \ drive \ source (a file) \ {keep
// (a file) \ deep (a file), skip (a file)}; each tick or file mark as the restore page makes it.
struct SettleCase
{
    const char* pszWhat;
    std::vector<const char*> ticked;      // folders ticked (and carried down) in this order
    std::vector<const char*> fileUnticked;   // folders whose file the person then unticks
    std::vector<int> expected;            // drive, source, keep, deep, skip as then shown
};

}  // namespace

TEST_F(FolderTreeTest, EachFolderShowsWhatOfAllItHoldsIsRestored)
{
    const SettleCase cases[] = {
        {"nothing", {}, {}, {1, 1, 1, 1, 1}},
        {"one folder of two", {"keep"}, {}, {3, 3, 4, 2, 1}},
        {"a file left out below", {"keep"}, {"deep"}, {3, 3, 3, 1, 1}},
        {"every folder and file", {"keep", "skip"}, {}, {3, 3, 4, 2, 2}},
        {"the source whole", {"source"}, {}, {4, 4, 4, 2, 2}},
        {"the source's own file left out", {"source"}, {"source"}, {3, 3, 4, 2, 2}},
    };
    for (const SettleCase& c : cases) {
        m_tree.DeleteAllItems();
        HTREEITEM hRoot = m_tree.InsertItem("Backup", TVI_ROOT, TVI_LAST);
        m_tree.SetItemState(hRoot, INDEXTOSTATEIMAGEMASK(CItemsTreeWnd::STATE_LOCKED), TVIS_STATEIMAGEMASK);
        HTREEITEM hDrive = AddFolder(hRoot, "drive", 1, {});
        HTREEITEM hSource = AddFolder(hDrive, "source", 1, {1});
        HTREEITEM hKeep = AddFolder(hSource, "keep", 1, {1});
        HTREEITEM hDeep = AddFolder(hKeep, "deep", 1, {1});
        HTREEITEM hSkip = AddFolder(hSource, "skip", 1, {1});
        auto item = [&](const char* pszName) {
            const std::string name = pszName;
            return name == "source" ? hSource : name == "keep" ? hKeep : name == "deep" ? hDeep : hSkip;
        };
        for (const char* pszFolder : c.ticked) {
            m_tree.CheckItem(item(pszFolder), CItemsTreeWnd::TOGGLE);
            m_tree.PropagateToChildren(item(pszFolder));
            m_tree.SettleStates();
        }
        for (const char* pszFolder : c.fileUnticked) {
            m_tree.GetRecord(item(pszFolder))->GetFileEntry(0)->SetState(1);
            m_tree.CheckItem(item(pszFolder), CItemsTreeWnd::RECOMPUTE);
            m_tree.SettleStates();
        }
        std::vector<int> shown;
        for (HTREEITEM h : {hDrive, hSource, hKeep, hDeep, hSkip})
            shown.push_back(m_tree.GetItemCheckState(h));
        EXPECT_EQ(c.expected, shown) << c.pszWhat;
        EXPECT_EQ(CItemsTreeWnd::STATE_LOCKED, m_tree.GetItemCheckState(hRoot)) << c.pszWhat;
    }
}
