/*
 * Exercises a backup item against real tree-view controls, real files and a scratch host. Records
 * made on the heap go into an item's backup or restore list, and the tests then look at counts,
 * sizes, saved files and tree items. SaveList and LoadList are checked as a pair: what one writes
 * into the host's temporary folder, the other must read back. The tree tests build branches from
 * paths and read them back as texts. A final table pins the folder name that belongs to an item
 * code.
 */
#include "engine/BackupItem.h"
#include "engine/CategoryFolderTable.h"
#include "engine/TreeItemPath.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/CommonControls.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

// The caller gets a bare heap pointer. The tests hand it to an item's list straight away and do
// not delete it themselves, so do not put one record into two lists. Without a tree path the
// record counts in the lists but gets no place in a tree.
CAddInfo* NewRecord(LPCSTR pszPath, DWORD nSize, LPCSTR pszTreePath = "")
{
    CAddInfo* pRecord = new CAddInfo;
    pRecord->m_strPath = pszPath;
    pRecord->m_nSize = nSize;
    pRecord->m_strTreePath = pszTreePath;
    return pRecord;
}

CAddInfo* RecordAt(const COwnedObArray& list, int i)
{
    return static_cast<CAddInfo*>(list.GetAt(i));
}

// Counts how often the base class reaches ClearData through the virtual call. It still forwards to
// the base, so the lists are really emptied and the same test can check both.
class CountingItem : public CBackupItem
{
public:
    void ClearData() override
    {
        ++nClears;
        CBackupItem::ClearData();
    }
    int nClears = 0;
};

// A tree-view control in a top-level window of the test's thread.
class TreeWindow
{
public:
    // The common controls must be set up first, because that registers the tree-view window class;
    // without it CreateWindowExA would fail. The window lacks WS_VISIBLE, so nothing appears on
    // the screen.
    TreeWindow()
    {
        AfxInitCommonControls();
        m_hWnd = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_OVERLAPPEDWINDOW | TVS_HASLINES | TVS_CHECKBOXES, 0, 0,
                                   300, 300, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    }
    ~TreeWindow() { ::DestroyWindow(m_hWnd); }
    // A copy would hold the same handle, and the second destructor would destroy a window that is
    // already gone.
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    // Gives the texts of the direct children in sibling order, without going deeper. TVI_ROOT as
    // the parent gives the top-level items.
    std::vector<std::string> Children(HTREEITEM hParent) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = TreeView_GetChild(m_hWnd, hParent); h != nullptr; h = TreeView_GetNextSibling(m_hWnd, h))
            texts.push_back((LPCSTR)GetTreeItemText(m_hWnd, h));
        return texts;
    }

    HWND m_hWnd;
};

}  // namespace

TEST(BackupItem, NewItemHasNoModeAndEmptyLists)
{
    CBackupItem item;
    EXPECT_EQ(-1, item.GetMode());
    EXPECT_EQ(0, item.GetCount());
    EXPECT_TRUE(item.m_strDataFile.IsEmpty());
    item.SetMode(1);
    EXPECT_EQ(1, item.GetMode());
}

TEST(BackupItem, ResetClearsThroughTheVirtualTableAndReturnsZero)
{
    CountingItem item;
    // One record goes into each list, so that the checks after Reset can tell which of the two it
    // empties.
    item.m_backupList.Add(NewRecord("a", 1));
    item.m_restoreList.Add(NewRecord("b", 2));
    static_cast<int*>(item.AddAuxRecord(sizeof(int)))[0] = 5;
    int entry = 0;
    CTreeItemTag* pTag = item.AddTreeItemTag(&entry, 30);
    EXPECT_EQ(&entry, pTag->pEntry);
    EXPECT_EQ(30, pTag->nCode);
    // The raw record and the tree item tag share one array, hence two entries after one call of
    // each kind.
    EXPECT_EQ(2, item.m_auxRecords.GetSize());
    EXPECT_EQ(0, item.Reset());
    EXPECT_EQ(1, item.nClears);
    EXPECT_EQ(0, item.GetCount());
    EXPECT_EQ(0, item.m_auxRecords.GetSize());
    // The array must give back its memory as well, not just set its size to 0.
    EXPECT_EQ(0, item.m_auxRecords.GetAllocSize());
    // The restore list outlives a Reset; code that reuses an item must not expect it to be empty.
    EXPECT_EQ(1, item.m_restoreList.GetSize());
}

TEST(BackupItem, SizesAreSummedUnsignedIn64Bits)
{
    CBackupItem item;
    EXPECT_EQ(0, item.GetBackupSize());
    item.m_backupList.Add(NewRecord("a", 2000000000));
    item.m_backupList.Add(NewRecord("b", 2000000000));
    // 3000000000 is above 2147483647, so read as signed it would count as -1294967296 and the sum
    // would be 2705032704. The true sum, 7000000000, is also above the 32-bit limit of 4294967295,
    // so both the reading and the adding are tested.
    item.m_backupList.Add(NewRecord("c", 3000000000u));
    EXPECT_EQ(7000000000LL, item.GetBackupSize());
    // Read as signed, this size would be -1.
    item.m_restoreList.Add(NewRecord("d", 0xFFFFFFFFu));
    EXPECT_EQ(0xFFFFFFFFLL, item.GetRestoreSize());
}

TEST(BackupItem, SaveListWritesTheDataFileAndPutsItsRecordFirst)
{
    TestHost host;
    CBackupItem item;
    item.m_backupList.Add(NewRecord("C:\\Data\\a.txt", 1234, "C:\\Data\\a.txt"));
    // With FALSE the record of the new file goes into the item's own list, at index 0, which moves
    // the earlier record to index 1.
    ASSERT_TRUE(item.SaveList("Desktop.zdat", FALSE));
    ASSERT_EQ(2, item.GetCount());
    CAddInfo* pOwn = RecordAt(item.m_backupList, 0);
    std::string expected = host.m_folder.PathOf("temp\\Desktop.zdat");
    EXPECT_STREQ(expected.c_str(), pOwn->m_strPath);
    EXPECT_TRUE(pOwn->m_strEntryName.IsEmpty());
    EXPECT_EQ(0u, pOwn->m_bDirectory);
    // The size in the record must be that of the finished file, so it can be taken only once
    // everything is written.
    EXPECT_EQ((DWORD)ReadWholeFile(expected).size(), pOwn->m_nSize);
    EXPECT_EQ(-1, pOwn->m_nIndex);

    // The file holds the list as it was, without the record of the file itself.
    CBackupItem loaded;
    ASSERT_TRUE(loaded.LoadList(expected.c_str()));
    ASSERT_EQ(1, loaded.GetCount());
    EXPECT_STREQ("C:\\Data\\a.txt", RecordAt(loaded.m_backupList, 0)->m_strPath);
    EXPECT_EQ(1234u, RecordAt(loaded.m_backupList, 0)->m_nSize);
}

TEST(BackupItem, SaveListToTheManagerLeavesTheItemsListAlone)
{
    TestHost host;
    CBackupItem manager;
    manager.m_backupList.Add(NewRecord("C:\\other", 1));
    // With TRUE the record goes to the item that the host names as manager, so this must be set
    // before SaveList.
    host.m_pManager = &manager;
    CBackupItem item;
    ASSERT_TRUE(item.SaveList("treeobj.zdat", TRUE));
    EXPECT_EQ(0, item.GetCount());
    ASSERT_EQ(2, manager.GetCount());
    EXPECT_STREQ(host.m_folder.PathOf("temp\\treeobj.zdat").c_str(), RecordAt(manager.m_backupList, 0)->m_strPath);
    // An empty list still gives a file: the count 0.
    EXPECT_EQ(std::string("\0\0", 2), ReadWholeFile(host.m_folder.PathOf("temp\\treeobj.zdat")));
}

TEST(BackupItem, SaveListWithoutATemporaryFolderFails)
{
    TestHost host;
    // The parent folder "missing" does not exist either, so the data file cannot be created there.
    // An empty folder name, tried below, must fail too, and a failed save must add no record.
    host.m_strTempDir = host.m_folder.PathOf("missing\\deeper").c_str();
    CBackupItem item;
    EXPECT_FALSE(item.SaveList("x.zdat", FALSE));
    EXPECT_EQ(0, item.GetCount());
    host.m_strTempDir.Empty();
    EXPECT_FALSE(item.SaveList("x.zdat", FALSE));
}

TEST(BackupItem, LoadListOfMissingOrDamagedFileLeavesTheListAlone)
{
    TestHost host;
    CBackupItem item;
    EXPECT_FALSE(item.LoadList(host.m_folder.PathOf("none.zdat").c_str()));
    std::string bytes = Fixture("item.zdat");
    // With the last 5 bytes gone the reading fails near the end, after earlier data could be read.
    // The count of 0 afterwards shows that a failed load leaves no partial records behind.
    host.m_folder.WriteBytes("cut.zdat", bytes.substr(0, bytes.size() - 5));
    EXPECT_FALSE(item.LoadList(host.m_folder.PathOf("cut.zdat").c_str()));
    EXPECT_EQ(0, item.GetCount());
    ASSERT_TRUE(item.LoadList(TestFixturePath("item.zdat").c_str()));
    EXPECT_EQ(3, item.GetCount());
    // A file with no records loads with success and does not clear the list: the 3 records from
    // before stay.
    ASSERT_TRUE(item.LoadList(TestFixturePath("empty.zdat").c_str()));
    EXPECT_EQ(3, item.GetCount());
}

TEST(BackupItem, InsertPathSharesBranchesWithoutRegardToCase)
{
    TreeWindow tree;
    ASSERT_NE(nullptr, tree.m_hWnd);
    CBackupItem item;
    HTREEITEM hA = item.InsertPath(tree.m_hWnd, "C:\\Data\\a.txt", TVI_ROOT, 0);
    ASSERT_NE(nullptr, hA);
    EXPECT_STREQ("C:\\Data\\a.txt", GetTreeItemPath(tree.m_hWnd, hA));
    // "c:" and "DATA" match the existing items, so just "b.txt" is added. The first spelling
    // stays, which is why the path reads back as C:\Data\b.txt.
    HTREEITEM hB = item.InsertPath(tree.m_hWnd, "c:\\DATA\\b.txt", TVI_ROOT, 0);
    ASSERT_NE(nullptr, hB);
    EXPECT_STREQ("C:\\Data\\b.txt", GetTreeItemPath(tree.m_hWnd, hB));
    EXPECT_EQ(std::vector<std::string>{"C:"}, tree.Children(TVI_ROOT));
    HTREEITEM hData = TreeView_GetParent(tree.m_hWnd, hA);
    EXPECT_EQ(hData, TreeView_GetParent(tree.m_hWnd, hB));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), tree.Children(hData));
    // New items carry state image 1.
    EXPECT_EQ(INDEXTOSTATEIMAGEMASK(1), TreeView_GetItemState(tree.m_hWnd, hB, TVIS_STATEIMAGEMASK));
    // From part 1 on, under an existing item; a level past the end gives nothing.
    EXPECT_EQ(hB, item.InsertPath(tree.m_hWnd, "X:\\data\\B.TXT", TreeView_GetParent(tree.m_hWnd, hData), 1));
    // The path has parts 0 and 1, so level 2 lies past its end.
    EXPECT_EQ(nullptr, item.InsertPath(tree.m_hWnd, "C:\\Data", TVI_ROOT, 2));
}

TEST(BackupItem, FillTreeShowsRecordsWithATreePathAndLinksThem)
{
    TreeWindow tree;
    CBackupItem item;
    // An item from before, which FillTree must remove: afterwards "C:" is the sole top-level item.
    item.InsertPath(tree.m_hWnd, "Old\\item", TVI_ROOT, 0);
    CAddInfo* pA = NewRecord("C:\\Data\\a.txt", 1, "C:\\Data\\a.txt");
    item.m_backupList.Add(pA);
    item.m_backupList.Add(NewRecord("C:\\hidden", 1));
    CAddInfo* pB = NewRecord("C:\\Data\\Sub\\b.txt", 2, "C:\\Data\\Sub\\b.txt");
    item.m_backupList.Add(pB);
    EXPECT_EQ(0, item.FillTree(tree.m_hWnd, TVI_ROOT));
    EXPECT_EQ(std::vector<std::string>{"C:"}, tree.Children(TVI_ROOT));
    // The five items are C:, Data, a.txt, Sub and b.txt. The record without a tree path adds none.
    EXPECT_EQ(5u, (unsigned)TreeView_GetCount(tree.m_hWnd));
    HTREEITEM hData = TreeView_GetChild(tree.m_hWnd, TreeView_GetRoot(tree.m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "Sub"}), tree.Children(hData));
    TVITEMA tvi = {};
    tvi.mask = TVIF_PARAM;
    tvi.hItem = TreeView_GetChild(tree.m_hWnd, hData);
    ASSERT_TRUE(TreeView_GetItem(tree.m_hWnd, &tvi));
    // The tree item holds the record's address, not a copy, so it is good just as long as the list
    // keeps the record.
    EXPECT_EQ((LPARAM)pA, tvi.lParam);
}

TEST(CategoryFolderTable, FoldersOfTheItemCodes)
{
    // The rows sit mostly on the edges of the code ranges: 55 and 71 both give WinSettings, while
    // 72 already gives MSN. Codes with no folder, such as -1, 44 and 78, must give an empty string
    // and not null, since EXPECT_STREQ tells the two apart.
    const struct { int nCode; LPCSTR pszFolder; } cases[] = {
        {-1, ""}, {0, ""}, {5, "FilePersonal"}, {13, "Fav"}, {22, "App"}, {23, "App"},
        {28, "OLReg"}, {43, "mbx"}, {44, ""}, {50, ""}, {51, "Registry"}, {54, "IEHistory"},
        {55, "WinSettings"}, {71, "WinSettings"}, {72, "MSN"}, {73, "MSNMail"}, {76, "MSN"},
        {77, "OLReg"}, {78, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.pszFolder, GetCategoryFolder(c.nCode)) << c.nCode;
}
