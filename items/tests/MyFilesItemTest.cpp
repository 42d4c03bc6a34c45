// The My Files item: its backup list from the ticks of the shell folder tree, a whole folder
// walked through the filters, a file in use or too large, the size worker, and the restore side.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/PathChecks.h"
#include "engine/SummaryWindow.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/FileHolder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

namespace {

// A set, so the order of the list does not matter. It also merges duplicates, so its size is the
// number of different paths.
std::set<std::string> Paths(const COwnedObArray& list)
{
    std::set<std::string> paths;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        paths.insert((LPCSTR) static_cast<CAddInfo*>(list[i])->m_strPath);
    return paths;
}

class MyFilesItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        for (const char* pszFolder : {"Data", "Data\\Sub", "Data\\Sub\\Deep", "Other", "Skipped"})
            ASSERT_TRUE(m_src.MakeFolder(pszFolder));
        // Each file contains "bytes of " and its own relative name, so Data\a.txt has 9 + 10 = 19
        // bytes. The size worker's test computes its expected total from this rule. Five of the
        // nine files are in Data and its sub-folders.
        for (const char* pszFile : {"Data\\a.txt", "Data\\hidden.txt", "Data\\sys.dat", "Data\\Sub\\b.doc",
                                    "Data\\Sub\\Deep\\c.txt", "Other\\x.txt", "Other\\y.txt", "Other\\z.txt",
                                    "Skipped\\s.txt"})
            ASSERT_TRUE(m_src.WriteBytes(pszFile, std::string("bytes of ") + pszFile));
        ::SetFileAttributesA(Path("Data\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        ::SetFileAttributesA(Path("Data\\sys.dat").c_str(), FILE_ATTRIBUTE_SYSTEM);
        m_item.SetTreeWnd(m_tree.GetHwnd());
        // The manager is the host of the job, whatever stand-in hosts earlier tests installed.
        SetItemJobHost(&GetBackupManager());
        EngineTest::StartReport(GetBackupManager());
    }
    void TearDown() override
    {
        // The manager is shared by the tests. A cancel left set would end the next test's walk.
        GetBackupManager().m_evCancel.Reset();
        GetBackupManager().ClearData();
        GetCurrentJob().CleanupBackupTempDir();
    }

    std::string Path(const char* pszRelative) const { return m_src.PathOf(pszRelative); }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_src;
    MyFilesTree m_tree;
    CMyFilesItem m_item;
};

// The entry name drops the colon of the drive and the leading backslashes of a network path. The
// byte 0x80 is written as "%80" while 0xFC stays as it is. The tree path keeps the drive's colon,
// and loses only the leading backslashes.
TEST_F(MyFilesItemTest, RecordsAsTheBackupStoresThem)
{
    struct Case
    {
        const char* pszPath;
        const char* pszStored;
        const char* pszTree;
    };
    const Case cases[] = {
        {"C:\\Data\\a.txt", "C\\Data\\a.txt", "C:\\Data\\a.txt"},
        {"C:\\a.txt", "C\\a.txt", "C:\\a.txt"},
        {"\\\\server\\share\\x.doc", "server\\share\\x.doc", "server\\share\\x.doc"},
        {"D:\\M\xfcnze\\\x80uro.txt", "D\\M\xfcnze\\%80uro.txt", "D:\\M\xfcnze\\\x80uro.txt"},
    };
    for (const Case& c : cases) {
        // The caller owns the record that MakeRecord returns.
        std::unique_ptr<CAddInfo> pRecord(CMyFilesItem::MakeRecord(c.pszPath, FILE_ATTRIBUTE_ARCHIVE, 1234));
        EXPECT_STREQ(c.pszPath, pRecord->m_strPath);
        EXPECT_STREQ(c.pszStored == nullptr ? "" : c.pszStored, pRecord->m_strEntryName) << c.pszPath;
        EXPECT_STREQ(c.pszTree, pRecord->m_strTreePath);
        EXPECT_EQ(1234u, pRecord->m_nSize);
        EXPECT_EQ(4u, pRecord->m_nEntryKind);
        EXPECT_EQ(0u, pRecord->m_bDirectory);
    }
}

// In the tree's states 2 is ticked and 1 is not; 3 marks the expanded folder whose files are
// chosen one by one. The same selection is checked twice: in the item's list and in the data file
// loaded back from disk.
TEST_F(MyFilesItemTest, TicksBecomeTheBackupList)
{
    // A ticked folder never expanded is taken whole, sub-folders, hidden and system files included.
    m_tree.AddFolder(Path("Data").c_str(), 2);
    // An expanded folder gives its ticked file entries only.
    HTREEITEM hOther = m_tree.AddFolder(Path("Other").c_str(), 3);
    m_tree.AddFile(hOther, Path("Other\\x.txt").c_str(), 2);
    m_tree.AddFile(hOther, Path("Other\\y.txt").c_str(), 1);
    m_tree.AddFile(hOther, Path("Other\\z.txt").c_str(), 2);
    m_tree.AddFolder(Path("Skipped").c_str(), 1);
    // A virtual folder has no files on disk and must add nothing to the list.
    m_tree.AddVirtual("Control Panel", 5);
    CString strDataFile;
    EXPECT_EQ(itemOk, m_item.Backup(strDataFile));
    std::set<std::string> expected;
    for (const char* pszFile : {"Data\\a.txt", "Data\\hidden.txt", "Data\\sys.dat", "Data\\Sub\\b.doc",
                                "Data\\Sub\\Deep\\c.txt", "Other\\x.txt", "Other\\z.txt"})
        expected.insert(Path(pszFile));
    EXPECT_EQ(expected, Paths(m_item.m_backupList));
    // The list went into its data file, whose record leads the manager's own list.
    EXPECT_STREQ("MyFiles.zdat", strDataFile);
    CBackupManger& manager = GetBackupManager();
    ASSERT_GE(manager.GetCount(), 1);
    CString strSaved = static_cast<CAddInfo*>(manager.m_backupList[0])->m_strPath;
    EXPECT_STREQ("MyFiles.zdat", GetFileNamePart(strSaved));
    // A second item loads the saved file, so the comparison covers what was written and not what
    // the first item still holds in memory.
    CMyFilesItem loaded;
    ASSERT_TRUE(loaded.LoadList(strSaved));
    EXPECT_EQ(expected, Paths(loaded.m_backupList));
}

// An empty selection is a success, not an error: the result is itemOk, and the empty file name
// tells the caller that there is nothing to store.
TEST_F(MyFilesItemTest, NothingTickedWritesNoDataFile)
{
    m_tree.AddFolder(Path("Data").c_str(), 1);
    CString strDataFile;
    EXPECT_EQ(itemOk, m_item.Backup(strDataFile));
    EXPECT_TRUE(strDataFile.IsEmpty());
    EXPECT_EQ(0, m_item.GetCount());
    EXPECT_EQ(0, GetBackupManager().GetCount());
}

// A host that asks the run to cancel as soon as a sub-folder is announced.
class CancellingHost : public CItemJobHost
{
public:
    CString GetBackupTempDir() override { return GetBackupManager().GetBackupTempDir(); }
    CBackupItem* GetManagerItem() override { return &GetBackupManager(); }
    CLogText* GetReportLog() override { return GetBackupManager().GetReportLog(); }
    void PostLogLine(LPCSTR pszText, int) override
    {
        // This is called from inside the folder walk, so the cancel arrives in the middle of it
        // without a second thread. The collected lines show how far the walk went on.
        m_announced.push_back(pszText);
        GetBackupManager().m_evCancel.Set();
    }
    CString GetHeaderPassword() override { return CString(); }
    BOOL ExpandProgramPath(LPCSTR, LPCSTR, CString&) override { return FALSE; }
    std::vector<std::string> m_announced;
};

TEST_F(MyFilesItemTest, ACancelInASubFolderEndsTheWholeWalk)
{
    CancellingHost host;
    SetItemJobHost(&host);
    int nResult = m_item.AddFolder(Path("Data").c_str());
    // The host is a local object, so the manager is put back before the checks; a failed ASSERT
    // leaves the test at once and would leave the job with a host that is gone.
    SetItemJobHost(&GetBackupManager());
    EXPECT_EQ(itemAbortScan, nResult);
    // A second line would mean that the walk went on to another folder after the cancel.
    ASSERT_EQ(1u, host.m_announced.size());
    // Nothing of the folder was taken after the cancel.
    for (const std::string& path : Paths(m_item.m_backupList))
        EXPECT_EQ(std::string::npos, path.find("\\Sub\\")) << path;
    // Here the cancel is set before Backup begins, and the abort must come back through Backup as
    // well as through AddFolder.
    GetBackupManager().m_evCancel.Set();
    CString strDataFile;
    m_tree.AddFolder(Path("Data").c_str(), 2);
    EXPECT_EQ(itemAbortScan, m_item.Backup(strDataFile));
}

TEST_F(MyFilesItemTest, FolderLinksAreNotFollowed)
{
    // The link inside Data leads back to Data. A walk that followed it would meet the same files
    // again under ever longer paths, and more than five paths would be found.
    std::string link = Path("Data\\Sub\\Loop");
    // The attribute is checked besides the result, so the test goes on only when the folder really
    // is a link.
    if (!::CreateSymbolicLinkA(link.c_str(), Path("Data").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
        (::GetFileAttributesA(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        GTEST_SKIP() << "this system makes no folder links";
    EXPECT_EQ(itemOk, m_item.AddFolder(Path("Data").c_str()));
    ::RemoveDirectoryA(link.c_str());
    EXPECT_EQ(5u, Paths(m_item.m_backupList).size());
}

// Runs only as the child of FileHolder.
TEST(MyFilesHelper, HoldFileOpen)
{
    HoldFileForParent();
}

TEST_F(MyFilesItemTest, AFileInUseIsListedWithoutAQuestionForTheWorkerToOpen)
{
    // The folder walk opens no file: whether it can be read is learnt when the backup opens it.
    FileHolder holder(Path("Data\\Sub\\b.doc"), "MyFilesHelper.HoldFileOpen");
    ASSERT_TRUE(holder.IsHolding());
    // Questions are logged instead of shown, so an empty log proves that the walk asked nothing.
    UnattendedPrompts prompts;
    EXPECT_EQ(itemOk, m_item.AddFolder(Path("Data").c_str()));
    EXPECT_EQ(1u, Paths(m_item.m_backupList).count(Path("Data\\Sub\\b.doc")));
    EXPECT_EQ(5u, Paths(m_item.m_backupList).size());
    EXPECT_EQ(0u, prompts.Logged().size());
}

TEST_F(MyFilesItemTest, AFileOfFourGigabytesIsLeftOutAndReported)
{
    HANDLE h = ::CreateFileA(Path("Data\\huge.vhd").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER size;
    // 4294967296 bytes, one more than a 32-bit size can hold.
    size.QuadPart = 0x100000000ll;
    // Moving the end of the file sets its size without writing any data.
    BOOL bSized = h != INVALID_HANDLE_VALUE && ::SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    // The file was opened without sharing. The handle must be closed before AddFile, or the test
    // would meet a file in use instead of one that is too large.
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    if (!bSized)
        GTEST_SKIP() << "no room for a sparse file of 4 GiB here";
    // The file is skipped, not treated as a failure of the backup: nothing is added to the list,
    // and the report names the path.
    EXPECT_EQ(itemSkipFile, m_item.AddFile(Path("Data\\huge.vhd").c_str()));
    ::DeleteFileA(Path("Data\\huge.vhd").c_str());
    EXPECT_EQ(0, m_item.GetCount());
    EXPECT_GE(GetBackupManager().m_report.GetText().Find(Path("Data\\huge.vhd").c_str()), 0);
}

// The main window as the size worker sees it: a refresh is a message to the window's thread.
class SummaryWindow : public CSummaryWindow
{
public:
    // Any state but 0 keeps StartSizeThread from starting the count; the test uses 1 for that.
    int GetSizingState() const override { return m_nState; }
    // Called by the size worker from its own thread, so the counter is atomic. The empty message
    // wakes the test's thread, which then looks at its condition in PumpUntil again.
    void RefreshSummary() override
    {
        ++m_nRefreshes;
        ::PostThreadMessageA(m_dwThread, WM_NULL, 0, 0);
    }
    int m_nState = 0;
    std::atomic<int> m_nRefreshes{0};
    // Taken when the object is made, so it must be made on the thread that pumps the messages.
    DWORD m_dwThread = ::GetCurrentThreadId();
};

TEST_F(MyFilesItemTest, TheSizeWorkerTotalsWhatIsTicked)
{
    GetCurrentJob().ResetSelection();
    m_tree.AddFolder(Path("Data").c_str(), 2);
    HTREEITEM hOther = m_tree.AddFolder(Path("Other").c_str(), 3);
    // The entry claims 4 GiB while x.txt on disk has 20 bytes. For an expanded folder the worker
    // must therefore take the sizes of the entries, and its total must not be cut to 32 bits. The
    // 7 bytes of the unticked y.txt must not appear in the total.
    m_tree.AddFile(hOther, Path("Other\\x.txt").c_str(), 2)->m_uSize = 0x100000000ull;
    m_tree.AddFile(hOther, Path("Other\\y.txt").c_str(), 1)->m_uSize = 7;
    SummaryWindow window;
    EXPECT_EQ(itemOk, m_item.StartSizeThread());   // without a summary window: nothing
    m_item.SetSummaryWindow(&window);
    window.m_nState = 1;
    EXPECT_EQ(itemOk, m_item.StartSizeThread());
    EXPECT_EQ(0, window.m_nRefreshes);
    window.m_nState = 0;
    ASSERT_EQ(itemOk, m_item.StartSizeThread());
    CSelectionSummary& summary = GetCurrentJob().GetSummary();
    // Six files: the five of Data and x.txt.
    ASSERT_TRUE(PumpUntil([&] { return summary.GetRecord(7, "").nCount == 6; }));
    // The worker is stopped before the totals are compared, so that it cannot change them
    // meanwhile.
    m_item.StopSizeThread();
    ULONGLONG uData = 0;
    for (const char* pszFile : {"Data\\a.txt", "Data\\hidden.txt", "Data\\sys.dat", "Data\\Sub\\b.doc", "Data\\Sub\\Deep\\c.txt"})
        uData += std::string("bytes of ").size() + strlen(pszFile);
    // The files of Data have 115 bytes together, 9 for the common start of each and 70 for the
    // names, so the total is 4294967411.
    EXPECT_EQ(uData + 0x100000000ull, summary.GetRecord(7, "").uSize);
    EXPECT_TRUE(summary.GetRecord(7, "").bSelected);
    EXPECT_GE(window.m_nRefreshes, 1);
    GetCurrentJob().ResetSelection();
}

// A host whose backup for restore holds the data file written before.
class RestoreHost : public CItemJobHost
{
public:
    CString GetBackupTempDir() override { return GetBackupManager().GetBackupTempDir(); }
    CBackupItem* GetManagerItem() override { return &GetBackupManager(); }
    CLogText* GetReportLog() override { return GetBackupManager().GetReportLog(); }
    void PostLogLine(LPCSTR, int) override {}
    CString GetHeaderPassword() override { return CString(); }
    BOOL ExpandProgramPath(LPCSTR, LPCSTR, CString&) override { return FALSE; }
    // Notes which data file the page asks for and reports success; the path of the file itself
    // comes from ExtractBackupFileToTemp, which returns what the test has set.
    int ExtractItemForRestore(const CStringArray& names, LPCSTR) override
    {
        m_names.push_back((LPCSTR)names[0]);
        return 0;
    }
    CString ExtractBackupFileToTemp(LPCSTR, LPCSTR, BOOL) override { return m_strDataFile; }
    CString m_strDataFile;
    std::vector<std::string> m_names;
};

// Starts from four stored files, two on C: and two on Q:, shown unticked in the tree as FillTree
// leaves them. The tests expect C: to exist and Q: to be missing on the machine that runs them.
class MyFilesRestoreTest : public MyFilesItemTest
{
protected:
    void SetUp() override
    {
        MyFilesItemTest::SetUp();
        CSettings& settings = GetGlobals().m_settings;
        m_nSavedType = settings.m_nResLocationType;
        m_strSavedLocation = settings.m_strResLocation;
        for (const char* pszPath : {"C:\\Data\\a.txt", "C:\\Data\\Sub\\b.doc", "Q:\\Gone\\c.txt", "Q:\\Gone\\d.txt"}) {
            CAddInfo* pRecord = CMyFilesItem::MakeRecord(pszPath, 0, 10);
            m_item.m_backupList.Add(pRecord);
        }
        m_restore.SetTreeWnd(m_tree.GetHwnd());
        m_restore.m_backupList.Append(m_item.m_backupList);
        // Both lists now hold the same pointers. The first gives up ownership, or each record
        // would be deleted twice.
        m_item.m_backupList.SetOwnership(FALSE);
        m_restore.FillTree(m_tree.GetHwnd(), TVI_ROOT);
    }
    void TearDown() override
    {
        GetGlobals().m_settings.m_nResLocationType = m_nSavedType;
        GetGlobals().m_settings.m_strResLocation = m_strSavedLocation;
        MyFilesItemTest::TearDown();
    }
    // The folder's tick and the states of its files are kept apart, so both are set. Every item of
    // the tree must carry a CShellFolderRecord, which holds for a tree filled by FillTree.
    void TickAll()
    {
        CItemsTreeWnd& tree = m_tree.Tree();
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextItemEx(h)) {
            // The state image index sits in the upper bits of the item's state, so it is shifted
            // by the macro and the mask leaves the other state bits alone.
            tree.SetItemState(h, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
            auto pRecord = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(h));
            for (int i = 0; i < pRecord->GetFileCount(); ++i)
                pRecord->GetFileEntry(i)->SetState(2);
        }
    }
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        for (INT_PTR i = 0; i < m_restore.m_restoreList.GetSize(); ++i)
            targets.push_back((LPCSTR) static_cast<CAddInfo*>(m_restore.m_restoreList[i])->m_strTargetPath);
        return targets;
    }

    CMyFilesItem m_restore;
    int m_nSavedType = 0;
    CString m_strSavedLocation;
};

TEST_F(MyFilesRestoreTest, TheStoredFilesShowAsAFolderTree)
{
    CItemsTreeWnd& tree = m_tree.Tree();
    HTREEITEM hC = tree.GetRootItem();
    ASSERT_NE(nullptr, hC);
    EXPECT_STREQ("C:", tree.GetItemText(hC));
    HTREEITEM hData = tree.GetChildItem(hC);
    EXPECT_STREQ("Data", tree.GetItemText(hData));
    auto pData = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(hData));
    ASSERT_EQ(1, pData->GetFileCount());
    EXPECT_STREQ("a.txt", pData->GetFileEntry(0)->m_strName);
    EXPECT_EQ(1, pData->GetFileEntry(0)->GetState());
    // The entry points at the record in the list itself, so the list must live as long as the tree
    // uses it.
    EXPECT_EQ(m_restore.m_backupList[0], pData->GetFileEntry(0)->m_pRecord);
    HTREEITEM hQ = tree.GetNextSiblingItem(hC);
    EXPECT_STREQ("Q:", tree.GetItemText(hQ));
    auto pGone = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(tree.GetChildItem(hQ)));
    EXPECT_EQ(2, pGone->GetFileCount());
    // Nothing ticked, nothing to restore.
    EXPECT_EQ(itemOk, m_restore.BuildRestoreList());
    EXPECT_EQ(0, m_restore.m_restoreList.GetSize());
}

TEST_F(MyFilesRestoreTest, EachFileGoesToItsFolderWhereverItStandsInTheList)
{
    // A folder's files one after the other, then a folder left and come back to, in another case.
    MyFilesTree restoreTree;
    // FillTree must find an existing folder again without regard to case: f.txt from C:\DATA joins
    // the files of Data instead of making a second folder. top.txt has no folder and appears
    // nowhere, which the missing sibling of C: shows too.
    CMyFilesItem page;
    for (const char* pszPath : {"C:\\Data\\a.txt", "C:\\Data\\e.txt", "C:\\Other\\x.txt", "C:\\DATA\\f.txt",
                                "C:\\Data\\Sub\\g.txt", "C:\\Data\\h.txt", "top.txt"})
        page.m_backupList.Add(CMyFilesItem::MakeRecord(pszPath, 0, 10));
    page.FillTree(restoreTree.GetHwnd(), TVI_ROOT);
    CItemsTreeWnd& tree = restoreTree.Tree();
    HTREEITEM hC = tree.GetRootItem();
    ASSERT_NE(nullptr, hC);
    EXPECT_EQ(nullptr, tree.GetNextSiblingItem(hC));
    std::vector<std::string> shown;
    // The walk goes down before it goes on, so Sub, a child of Data, comes before Other.
    for (HTREEITEM h = tree.GetChildItem(hC); h != nullptr; h = tree.GetNextItemEx(h)) {
        std::string line = (LPCSTR)tree.GetItemText(h);
        auto pRecord = reinterpret_cast<CShellFolderRecord*>(tree.GetItemData(h));
        for (int i = 0; i < pRecord->GetFileCount(); ++i)
            line += std::string(" ") + (LPCSTR)pRecord->GetFileEntry(i)->m_strName;
        shown.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"Data a.txt e.txt f.txt h.txt", "Sub g.txt", "Other x.txt"}), shown);
}

TEST_F(MyFilesRestoreTest, IntoTheRestoreFolderWithOrWithoutTheFolders)
{
    TickAll();
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strResLocation = "E:\\Restored";
    // With 2 only the file name is kept, so C:\Data\Sub\b.doc becomes E:\Restored\b.doc.
    settings.m_nResLocationType = 2;
    ASSERT_EQ(itemOk, m_restore.BuildRestoreList());
    EXPECT_EQ((std::vector<std::string>{"E:\\Restored\\a.txt", "E:\\Restored\\b.doc", "E:\\Restored\\c.txt",
                                        "E:\\Restored\\d.txt"}),
              Targets());
    // With 1 the folders are kept without the drive, so the same file goes to
    // E:\Restored\Data\Sub\b.doc. The list is built anew and still has four entries, not eight.
    settings.m_nResLocationType = 1;
    ASSERT_EQ(itemOk, m_restore.BuildRestoreList());
    EXPECT_EQ((std::vector<std::string>{"E:\\Restored\\Data\\a.txt", "E:\\Restored\\Data\\Sub\\b.doc",
                                        "E:\\Restored\\Gone\\c.txt", "E:\\Restored\\Gone\\d.txt"}),
              Targets());
    auto pFirst = static_cast<CAddInfo*>(m_restore.m_restoreList[0]);
    // In the restore list m_strPath is the target's folder. The entry name stays as stored,
    // because the file is found in the backup by it.
    EXPECT_STREQ("E:\\Restored\\Data", pFirst->m_strPath);
    EXPECT_STREQ("C\\Data\\a.txt", pFirst->m_strEntryName);
    EXPECT_EQ(10u, pFirst->m_nSize);
}

TEST_F(MyFilesRestoreTest, AMissingDriveIsAskedForOnce)
{
    TickAll();
    // With 0 the files go back to their old places, so the drive of each must exist.
    GetGlobals().m_settings.m_nResLocationType = 0;
    {
        PromptScript script;
        // One answer serves both files of Q:. The folder given takes the place of the drive, so
        // Q:\Gone\c.txt becomes D:\Instead\Gone\c.txt, and the files on C: keep their paths.
        script.ExpectDialog("NewLocation", IDOK, "D:\\Instead");
        ASSERT_EQ(itemOk, m_restore.BuildRestoreList());
    }
    EXPECT_EQ((std::vector<std::string>{"C:\\Data\\a.txt", "C:\\Data\\Sub\\b.doc", "D:\\Instead\\Gone\\c.txt",
                                        "D:\\Instead\\Gone\\d.txt"}),
              Targets());
    // A new item has no answer remembered, so the same ticked tree makes it ask again. Cancelling
    // the question ends the whole step with itemCancel.
    CMyFilesItem other;
    other.SetTreeWnd(m_tree.GetHwnd());
    PromptScript script;
    script.ExpectCancel(promptDialog);
    EXPECT_EQ(itemCancel, other.BuildRestoreList());
}

TEST_F(MyFilesRestoreTest, TheRestorePageShowsTheBackupsDataFile)
{
    CString strDataFile;
    m_tree.AddFolder(Path("Other").c_str(), 2);
    CMyFilesItem backup;
    backup.SetTreeWnd(m_tree.GetHwnd());
    // SetUp filled this tree with the files to restore. It is emptied so that the backup sees only
    // the folder Other.
    m_tree.Tree().DeleteAllItems();
    m_tree.AddFolder(Path("Other").c_str(), 2);
    ASSERT_EQ(itemOk, backup.Backup(strDataFile));
    RestoreHost host;
    // The data file just written plays the part of the one extracted from a backup, so the page
    // reads a real list.
    host.m_strDataFile = static_cast<CAddInfo*>(GetBackupManager().m_backupList[0])->m_strPath;
    SetItemJobHost(&host);
    MyFilesTree restoreTree;
    HTREEITEM hRoot = restoreTree.Tree().InsertItem("My Files");
    CMyFilesItem page;
    int nResult = page.FillPage(restoreTree.GetHwnd(), hRoot);
    // The manager becomes the host again before the checks, since the local host ends with this
    // test.
    SetItemJobHost(&GetBackupManager());
    EXPECT_EQ(itemOk, nResult);
    EXPECT_EQ(std::vector<std::string>{"MyFiles.zdat"}, host.m_names);
    // Other was ticked without being expanded, so all three of its files were stored.
    EXPECT_EQ(3, page.GetCount());
    EXPECT_TRUE(restoreTree.Tree().GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_NE(nullptr, restoreTree.Tree().GetChildItem(hRoot));
}

}  // namespace
