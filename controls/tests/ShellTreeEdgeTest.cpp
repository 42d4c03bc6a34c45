// The shell folder tree on the folders the fixture script lays out in the test prefix
// (C:\zelvo-shell, and folders on R: and S:), and on folders that go while the tree shows them:
// what cannot be named by a whole path is locked, what cannot be read expands empty without a
// message box, a link to a folder opens one level per expansion, a shortcut to a folder is a file,
// and sizes keep 64 bits.
#include "controls/ShellFileList2.h"
#include "controls/ShellFolderRecord.h"

#include "classlib/ShellLink.h"
#include "controls/tests/ShellTreeHost.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The whole suite needs this folder: SetUp asserts it for each test, even for those that fill the
// tree from a TempFolder.
const char kBase[] = "C:\\zelvo-shell";

// Each test gets its own window, tree and prompt log. The numbers the tests compare are check
// states: 1 unticked, 2 ticked, 3 ticks somewhere below, 5 locked.
class ShellTreeEdgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take the
        // folder and the tree window for granted.
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(kBase)) << "the fixture script lays it out";
        ASSERT_TRUE(m_host.Create());
    }

    // The first file entry of the item whose name holds the part.
    const CShellFileEntry* File(HTREEITEM hItem, const char* pszPart)
    {
        // An item without a record has no files here: the loop tests the pointer before it asks
        // for the count. The entry handed back is the record's own, not a copy made here.
        CShellFolderRecord* pRecord = m_host.m_tree.GetRecord(hItem);
        for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i) {
            // A part of the name is enough, so callers need not know whether the shell shows the
            // extension.
            if (pRecord->GetFileEntry(i)->m_strName.Find(pszPart) >= 0)
                return pRecord->GetFileEntry(i);
        }
        return nullptr;
    }
    // Unlike ShellTreeHost::Child, which wants the whole text, this takes the first child whose
    // text contains the part. A null parent means the top level.
    HTREEITEM ChildHolding(HTREEITEM hParent, const char* pszPart)
    {
        for (HTREEITEM h = m_host.m_tree.GetChildItem(hParent); h != nullptr; h = m_host.m_tree.GetNextSiblingItem(h)) {
            if (m_host.m_tree.GetItemText(h).Find(pszPart) >= 0)
                return h;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the prompt recorder below goes before the tree's
    // window and before COM is shut down.
    ShellTreeHost m_host;
    UnattendedPrompts m_prompts;   // any message box would be recorded here
};

// Two levels are checked in turn: top-level folders, where a lost name locks the item, and files,
// where it keeps the tick from reaching the entry.
TEST_F(ShellTreeEdgeTest, NamesOutsideTheCodePageAreLockedAndTheOthersAreNot)
{
    ASSERT_TRUE(m_host.FillFrom(kBase));
    CShellFolderTree& tree = m_host.m_tree;
    // The accented letter is outside ASCII but inside the code page, so this folder must keep its
    // path and stay free to tick.
    HTREEITEM hCafe = m_host.Child(nullptr, "caf\xE9");
    ASSERT_NE(nullptr, hCafe) << m_host.Describe();
    EXPECT_EQ(1, tree.GetItemCheckState(hCafe));
    int nLocked = 0;
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        // Either sign is enough: a question mark in the text or an empty path. An item showing
        // both is still counted once.
        if (tree.GetItemText(h).FindOneOf("?") >= 0 || tree.GetRecord(h)->GetPath().IsEmpty()) {
            EXPECT_EQ(5, tree.GetItemCheckState(h)) << (LPCSTR)tree.GetItemText(h);
            ++nLocked;
        }
    }
    // The exact count also fails when the fixture folder is absent, in which case the loop above
    // would have checked nothing.
    EXPECT_EQ(1, nLocked) << "the folder with a Cyrillic name";

    // Files: the name outside the code page has no path and stays unticked, whatever its folder.
    HTREEITEM hSized = m_host.Child(nullptr, "sized");
    ASSERT_NE(nullptr, hSized);
    // The folder is expanded before it is ticked, so that the tick is carried down to children
    // already listed.
    tree.Expand(hSized, TVE_EXPAND);
    tree.CheckItem(hSized, CItemsTreeWnd::CHECK);
    tree.PropagateToChildren(hSized);
    // The hex escape ends before the v, which is no hex digit; a following letter from a to f
    // would be taken into it.
    const CShellFileEntry* pNaive = File(hSized, "na\xEFve");
    ASSERT_NE(nullptr, pNaive) << m_host.Describe();
    // The counterpart of the check below: a file whose name fits the code page does take its
    // folder's tick.
    EXPECT_EQ(2, pNaive->GetState());
    CShellFolderRecord* pRecord = tree.GetRecord(hSized);
    int nWithoutPath = 0;
    for (int i = 0; i < pRecord->GetFileCount(); ++i) {
        const CShellFileEntry* pEntry = pRecord->GetFileEntry(i);
        if (!pEntry->HasPath()) {
            ++nWithoutPath;
            // The folder was ticked and its state pushed down, so a state of 1 shows that this
            // entry refused the tick.
            EXPECT_EQ(1, pEntry->GetState()) << (LPCSTR)pEntry->m_strName;
        }
    }
    EXPECT_EQ(1, nWithoutPath) << "the Japanese name";
}

// The sparse file stands for a large size without filling the disk, and the small one shows that
// ordinary sizes come through unchanged.
TEST_F(ShellTreeEdgeTest, SizesKeepSixtyFourBits)
{
    ASSERT_TRUE(m_host.FillFrom(kBase));
    HTREEITEM hSized = m_host.Child(nullptr, "sized");
    ASSERT_NE(nullptr, hSized);
    m_host.m_tree.Expand(hSized, TVE_EXPAND);
    const CShellFileEntry* pSparse = File(hSized, "sparse-5g");
    const CShellFileEntry* pSmall = File(hSized, "one-kb");
    ASSERT_NE(nullptr, pSparse);
    ASSERT_NE(nullptr, pSmall);
    // 5 << 30 is 5,368,709,120. Cut to 32 bits it would read 1,073,741,824, a believable 1 GiB, so
    // the exact value is compared.
    EXPECT_EQ(5ull << 30, pSparse->m_uSize);
    EXPECT_EQ(1024u, pSmall->m_uSize);
}

TEST_F(ShellTreeEdgeTest, APathTooLongForTheShellIsLocked)
{
    ASSERT_TRUE(m_host.FillFrom(kBase));
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hItem = m_host.Child(nullptr, "long");
    ASSERT_NE(nullptr, hItem);
    int nLevels = 0;
    // Goes down through the first child of each level until an expansion yields none, so hItem
    // ends on the deepest folder the tree reached.
    for (;;) {
        tree.Expand(hItem, TVE_EXPAND);
        HTREEITEM hChild = tree.GetChildItem(hItem);
        if (hChild == nullptr)
            break;
        hItem = hChild;
        ++nLevels;
        // The real path: the parent's and this name (the shell no longer gives it whole).
        CString strPath = tree.GetRecord(hItem)->GetPath();
        // The level at which paths stop is not fixed here; what must hold is that state and path
        // agree: no path means locked, a path means free to tick.
        if (strPath.IsEmpty())
            EXPECT_EQ(5, tree.GetItemCheckState(hItem)) << nLevels;
        else
            EXPECT_EQ(1, tree.GetItemCheckState(hItem)) << (LPCSTR)strPath;
    }
    // Without the count, a tree that stopped opening folders early would end the loop just as
    // quietly.
    EXPECT_EQ(6, nLevels);
    EXPECT_EQ(5, tree.GetItemCheckState(hItem)) << "the deepest folder's path passes 260 characters";
}

// The attempt to create a file below the folder comes first: if it succeeded, the folder would be
// open to this user and the test stops.
TEST_F(ShellTreeEdgeTest, AFolderThatCannotBeReadExpandsEmptyWithoutAMessage)
{
    // Mode 000 on the host: the folder is refused as on Windows (access denied).
    ASSERT_EQ(INVALID_HANDLE_VALUE, ::CreateFileA("C:\\zelvo-shell\\closed\\inner\\x", GENERIC_WRITE, 0, nullptr,
                                                  CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(m_host.FillFrom(kBase));
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hClosed = m_host.Child(nullptr, "closed");
    ASSERT_NE(nullptr, hClosed);
    tree.Expand(hClosed, TVE_EXPAND);
    // Messages still queued by the expansion run now, so a late message box would be in the log
    // before it is read.
    PumpPending();
    EXPECT_EQ(nullptr, tree.GetChildItem(hClosed));
    EXPECT_TRUE(m_prompts.Logged().empty());
}

// Both cases need the item to exist before its directory goes: the tree then holds a record for a
// folder the disk no longer has.
TEST_F(ShellTreeEdgeTest, FoldersThatGoWhileShownExpandEmptyWithoutAMessage)
{
    TempFolder folder;
    // Parents come before their children in the list. The x folders give the two doomed folders
    // something an expansion could have shown.
    for (const char* pszName : {"Parent", "Parent\\Stays", "Parent\\Vanishes", "Parent\\Vanishes\\x", "Listed",
                                "Listed\\x"})
        ASSERT_TRUE(folder.MakeFolder(pszName));
    ASSERT_TRUE(m_host.FillFrom(folder.Path()));
    CShellFolderTree& tree = m_host.m_tree;

    // Removed after the tree listed it.
    HTREEITEM hListed = m_host.Child(nullptr, "Listed");
    ASSERT_NE(nullptr, hListed);
    // The inner folder goes first, because RemoveDirectoryA refuses a folder that is not empty.
    ASSERT_TRUE(::RemoveDirectoryA(folder.PathOf("Listed\\x").c_str()));
    ASSERT_TRUE(::RemoveDirectoryA(folder.PathOf("Listed").c_str()));
    tree.Expand(hListed, TVE_EXPAND);
    PumpPending();
    EXPECT_EQ(nullptr, tree.GetChildItem(hListed));

    // Removed while its parent fills.
    HTREEITEM hParent = m_host.Child(nullptr, "Parent");
    ASSERT_NE(nullptr, hParent);
    // The same case one level down: expanding Parent creates the item for Vanishes, and the
    // directory is removed before that item is expanded.
    tree.Expand(hParent, TVE_EXPAND);
    HTREEITEM hVanishes = m_host.Child(hParent, "Vanishes");
    ASSERT_NE(nullptr, hVanishes);
    ASSERT_TRUE(::RemoveDirectoryA(folder.PathOf("Parent\\Vanishes\\x").c_str()));
    ASSERT_TRUE(::RemoveDirectoryA(folder.PathOf("Parent\\Vanishes").c_str()));
    tree.Expand(hVanishes, TVE_EXPAND);
    PumpPending();
    EXPECT_EQ(nullptr, tree.GetChildItem(hVanishes));
    // Read once at the end, so it covers both expansions.
    EXPECT_TRUE(m_prompts.Logged().empty());
}

TEST_F(ShellTreeEdgeTest, ALinkToItsOwnFolderOpensOneLevelPerExpansion)
{
    ASSERT_TRUE(m_host.FillFrom(kBase));
    CShellFolderTree& tree = m_host.m_tree;
    HTREEITEM hSized = m_host.Child(nullptr, "sized");
    ASSERT_NE(nullptr, hSized);
    tree.Expand(hSized, TVE_EXPAND);
    HTREEITEM hUp = m_host.Child(hSized, "up");
    ASSERT_NE(nullptr, hUp) << m_host.Describe();
    EXPECT_EQ(nullptr, tree.GetChildItem(hUp)) << "not read before it is expanded";
    tree.Expand(hUp, TVE_EXPAND);
    // A new item with its own record, although it shows the same folder on disk as hSized.
    HTREEITEM hSizedAgain = m_host.Child(hUp, "sized");
    ASSERT_NE(nullptr, hSizedAgain);
    EXPECT_EQ(nullptr, tree.GetChildItem(hSizedAgain)) << "one level only";
    tree.Expand(hSizedAgain, TVE_EXPAND);
    // The link opens again deeper down: the tree does not refuse a folder it already shows higher
    // up.
    EXPECT_NE(nullptr, m_host.Child(hSizedAgain, "up"));
}

TEST_F(ShellTreeEdgeTest, AShortcutToAFolderIsAFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("Holder"));
    CShellLinkInfo info;
    // The target is the folder that contains Holder, so a tree that followed the shortcut would
    // show a child here and come round to Holder again.
    info.m_strTarget = folder.Path().c_str();
    CShellLink link;
    ASSERT_TRUE(link.Create(info));
    // Saved before the tree is filled, so that the shortcut is there when Holder is read.
    ASSERT_TRUE(link.Save(folder.PathOf("Holder\\back.lnk").c_str()));
    ASSERT_TRUE(m_host.FillFrom(folder.Path()));
    HTREEITEM hHolder = m_host.Child(nullptr, "Holder");
    ASSERT_NE(nullptr, hHolder);
    m_host.m_tree.Expand(hHolder, TVE_EXPAND);
    EXPECT_EQ(nullptr, m_host.m_tree.GetChildItem(hHolder)) << m_host.Describe();
    EXPECT_NE(nullptr, File(hHolder, "back")) << m_host.Describe();
}

// A folder left by an earlier run is accepted as well as a new one, so the test can be repeated.
TEST_F(ShellTreeEdgeTest, TheRemovableAndCdRomDrivesAreReadWhenExpanded)
{
    // Other test programs erase the disc folder and mount a small disk over the removable drive
    // between the fixture script and this test, so the folders to find are made here again.
    for (const char* pszFolder : {"R:\\zelvo-r", "R:\\zelvo-r\\inside", "S:\\zelvo-s"})
        ASSERT_TRUE(::CreateDirectoryA(pszFolder, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)
            << pszFolder;
    for (const char* pszDrive : {"R:\\", "S:\\"}) {
        CPidl drive;
        drive.Attach(CPidl::ParsePath(pszDrive));
        // Checked apart from the listing, so that a drive the shell cannot name is told from one
        // whose folders do not appear.
        ASSERT_FALSE(drive.IsEmpty()) << pszDrive;
        m_host.m_tree.Fill(drive.Get(), TRUE, FALSE);
        PumpPending();
        // The common part of the names matches zelvo-r on the first drive and zelvo-s on the
        // second.
        EXPECT_NE(nullptr, ChildHolding(nullptr, "zelvo-")) << pszDrive << "\n" << m_host.Describe();
    }
}

// Data is the beginning of the text Database. A search by text prefix would turn into Data on its
// way to Database\Deep and miss it.
TEST_F(ShellTreeEdgeTest, SelectPathFollowsTheFoldersOfThePathNotItsText)
{
    TempFolder folder;
    for (const char* pszName : {"Data", "Database", "Database\\Deep"})
        ASSERT_TRUE(folder.MakeFolder(pszName));
    ASSERT_TRUE(m_host.FillFrom(folder.Path()));
    CShellFolderTree& tree = m_host.m_tree;
    struct Case
    {
        // Holds its own string, because PathOf's result would be gone once the table is built; the
        // names beside it are literals and can stay pointers.
        std::string path;
        const char* pszSelected;   // NULL: not found
    };
    // Dat begins two folder names but names neither, and Database\Missing has a real parent: a
    // partial match must count as not found.
    const Case cases[] = {
        {folder.PathOf("Database\\Deep"), "Deep"},
        {folder.PathOf("Data"), "Data"},
        {folder.PathOf("Database"), "Database"},
        {"", nullptr},
        {folder.PathOf("Dat"), nullptr},
        {folder.PathOf("Database\\Missing"), nullptr},
    };
    for (const Case& c : cases) {
        // Starts each case without a selection, so that an item left from the case before cannot
        // pass for this one's result.
        tree.SelectItem(nullptr);
        EXPECT_EQ(c.pszSelected != nullptr, tree.SelectPath(c.path.c_str()) == TRUE) << c.path;
        if (c.pszSelected != nullptr) {
            ASSERT_NE(nullptr, tree.GetSelectedItem()) << c.path;
            EXPECT_EQ(CString(c.pszSelected), tree.GetItemText(tree.GetSelectedItem())) << c.path;
            // Windows paths ignore case, so the tree may spell the path differently from the
            // caller.
            EXPECT_EQ(0, tree.GetSelectedPath().CompareNoCase(c.path.c_str())) << c.path;
        }
    }
}

// The host forwards the list's check changes to it, as the backup page does.
class CListBesideTree : public CWnd
{
public:
    // Must point to the list before the first check change arrives, as the handler uses it
    // directly. The test sets it before its first click.
    CShellFileList2* m_pList = nullptr;

protected:
    afx_msg void OnListCheck(NMHDR*, LRESULT*) { m_pList->ApplyRowCheck(-1); }
    DECLARE_MESSAGE_MAP()
};

// 1009 must stay the control id the list is created with below; with another id the notification
// would not reach the handler.
BEGIN_MESSAGE_MAP(CListBesideTree, CWnd)
    ON_NOTIFY(CHECKLIST_CHANGE_NOTIFY, 1009, OnListCheck)
END_MESSAGE_MAP()

TEST_F(ShellTreeEdgeTest, TheFileListBesideTheTreeShowsAFolderAndCarriesClicksIntoTheTree)
{
    // The list notifies its parent window, and the fixture's own window is a plain CWnd that would
    // not pass the change on.
    CListBesideTree window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Backup folders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 700, 420,
                                nullptr, nullptr));
    CShellFolderTree tree;
    RECT rcTree = {4, 4, 304, 374};
    ASSERT_TRUE(tree.Create(0x50800027, rcTree, &window, 1006));
    ASSERT_TRUE(tree.Intilize());
    tree.SetSystemImageList();
    CPidl root;
    root.Attach(CPidl::ParsePath(kBase));
    tree.Fill(root.Get(), TRUE, FALSE);
    CShellFileList2 list;
    RECT rc = {308, 4, 680, 374};
    ASSERT_TRUE(list.Create(&window, rc, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 1009));
    list.InsertColumn("Name", 230);
    list.InsertColumn("Size", 110);
    ASSERT_TRUE(list.SetStateImages(0));
    // The rows lead to the file entries in this tree's records, which is how a tick in the list
    // shows up in the tree.
    list.SetOwnerTree(&tree);
    window.m_pList = &list;

    HTREEITEM hSized = tree.GetRootItem();
    while (hSized != nullptr && tree.GetItemText(hSized) != "sized")
        hSized = tree.GetNextSiblingItem(hSized);
    ASSERT_NE(nullptr, hSized);
    tree.Expand(hSized, TVE_EXPAND);
    tree.SelectItem(hSized);
    // Filled by hand: this window handles the list's notification but nothing that reports a new
    // selection in the tree.
    list.FillFromTreeItem(hSized);
    ASSERT_GE(list.GetItemCount(), 5);
    EXPECT_EQ(CShellRowEntry::kindFolder, list.GetRowEntry(0)->nKind) << "the folders come first";
    int nSparse = -1;
    for (int nRow = 0; nRow < list.GetItemCount(); ++nRow) {
        if (list.GetItemText(nRow, 0).Find("sparse") >= 0)
            nSparse = nRow;
    }
    ASSERT_GE(nSparse, 0);
    // 5,368,709,120 bytes divided by 1024 three times gives 5.00, so the size column counts in
    // powers of 1024.
    EXPECT_EQ(CString("5.00 GB"), list.GetItemText(nSparse, 1));

    // A click on the file's box ticks the file in the tree's record, and the folder has ticks below.
    RECT rcIcon;
    ASSERT_TRUE(list.GetItemRect(nSparse, &rcIcon, LVIR_ICON));
    // The place of the check box is not known, so clicks start 8 pixels left of the icon and move
    // 4 further left each time: with the icon at 20 they fall at 12, 8 and 4. The loop ends once
    // the state leaves 1, so no second click can untick the row.
    for (POINT pt = {rcIcon.left - 8, (rcIcon.top + rcIcon.bottom) / 2}; pt.x > 0 && list.GetCheckState(nSparse) == 1;
         pt.x -= 4) {
        list.SetItemState(nSparse, LVIS_SELECTED, LVIS_SELECTED);
        ClickAt(list.m_hWnd, pt);
        PumpPending();
    }
    // Also fails when the loop ran out of room without hitting the box.
    EXPECT_EQ(2, list.GetCheckState(nSparse));
    const CShellRowEntry* pRow = list.GetRowEntry(nSparse);
    ASSERT_NE(nullptr, pRow->pFile);
    EXPECT_EQ(2, pRow->pFile->GetState());
    // One file of the folder is ticked and others are not, so the folder shows 3 instead of 2.
    EXPECT_EQ(3, tree.GetItemCheckState(hSized));
    SaveScreenshot(window.m_hWnd, "ShellTreeAndFileList");
    // Destroying the parent destroys the tree and list windows too, while their C++ objects are
    // still alive.
    window.DestroyWindow();
}

}  // namespace
