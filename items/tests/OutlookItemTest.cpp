// The Outlook item on the traces a mail client leaves: which Office and profiles it finds, the
// selection tree in a real window, the stored names of its backup list, and the repair of the
// profiles' store entries after a restore.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/PathChecks.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "items/OutlookItem.h"
#include "items/RegFileRestore.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/OutlookTraces.h"
#include "items/IESettingsItem.h"
#include "mfc/testkit/FileHolder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace ItemsTest;

namespace {

// Every row of the tree as "parent\row", in tree order.
std::vector<std::string> TreeRows(CItemsTreeWnd& tree)
{
    std::vector<std::string> rows;
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        HTREEITEM hParent = tree.GetParentItem(hItem);
        std::string text = (LPCSTR)tree.GetItemText(hItem);
        // A top row has no parent and stands under its bare text, so a caller can tell "Outlook
        // Settings" from "Outlook Settings\Outlook Options".
        rows.push_back(hParent != nullptr ? std::string((LPCSTR)tree.GetItemText(hParent)) + "\\" + text : text);
    }
    return rows;
}

// Gives the entry names in list order and keeps duplicates, so that a caller can count how often a
// name was stored.
std::vector<std::string> StoredNames(const CBackupItem& item)
{
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i)
        names.push_back((LPCSTR) static_cast<const CAddInfo*>(item.m_backupList.GetAt(i))->m_strEntryName);
    return names;
}

// The profile list of the Outlook page: a drop-down list of its own.
struct ProfileCombo
{
    // The window is a popup without WS_VISIBLE, so it stays off the screen but still answers combo
    // box messages. The struct owns the handle, and copying is barred because two copies would
    // destroy the same window.
    ProfileCombo()
    {
        m_hWnd = ::CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 150, 120, nullptr, nullptr, nullptr,
                                   nullptr);
        EXPECT_NE(nullptr, m_hWnd);
    }
    ~ProfileCombo() { ::DestroyWindow(m_hWnd); }
    ProfileCombo(const ProfileCombo&) = delete;
    ProfileCombo& operator=(const ProfileCombo&) = delete;
    HWND m_hWnd;
};

// Puts the current job back to its defaults around each test, since the job and the backup manager
// are shared by the whole process.
class OutlookItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentJob().ResetToDefaults();
        ASSERT_TRUE(GetGlobals().m_bNT);
    }
    void TearDown() override
    {
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        // One test sets the cancel event to stop a collection; left set, it would still be there
        // for the tests that run after it.
        GetBackupManager().m_evCancel.Reset();
    }

    // As a member it is constructed before the test body runs, so the resource module is in place
    // when a test creates a MyFilesTree, which needs its state images.
    CTestResourceModule m_pentra{"Pentra.dll"};
};

// One row of the detection table: the traces to lay down, then what Reset and LoadItemData must
// make of them. An nResult of 0 means Outlook was found; with 1 the loop stops after IsFound, and
// the version and store count of that row are not compared.
struct DetectCase
{
    std::vector<std::string> versions;
    bool bLocalFolder;
    bool bProfile;
    int nResult;
    int nVersion;
    size_t nStores;
    bool bWide;   // the store entry as Outlook 2003 keeps it
};

TEST_F(OutlookItemTest, DetectionByOfficeVersionFoldersAndProfiles)
{
    // In the first row several Office keys exist and the highest version, 11, has to win, with
    // "Common" not taken for a version. The 12.0 row has a store entry like the first one, yet no
    // store is expected in the list.
    const DetectCase cases[] = {
        {{"8.0", "9.0", "11.0", "Common"}, true, true, 0, 11, 1, true},
        {{"12.0"}, true, true, 0, 12, 0, true},
        {{"10.0"}, true, true, 0, 10, 1, false},
        {{"10.0"}, true, true, 0, 10, 0, true},    // 2002 reads no 2003 entry
        {{"11.0"}, false, true, 1, 11, 0, true},   // the roaming folder alone
        {{"11.0"}, true, false, 1, 11, 0, true},   // no profile
    };
    for (const DetectCase& c : cases) {
        // The trace names the row by its first version and by what it lacks, so a failure in the
        // loop can be matched to its case.
        SCOPED_TRACE(c.versions.front() + (c.bLocalFolder ? "" : " without the local folder") + (c.bProfile ? "" : " without a profile"));
        OutlookTraces traces(c.versions, false);
        traces.AddFile(OutlookTraces::RoamingFolder() + "\\outcmd.dat", "roaming");
        if (c.bLocalFolder)
            traces.AddFile(OutlookTraces::LocalFolder() + "\\outlook.pst", "store");
        if (c.bProfile)
            traces.AddStore("Outlook", "0a", OutlookTraces::LocalFolder() + "\\outlook.pst", c.bWide);
        COutlookItem item;
        item.SetMode(0);
        EXPECT_EQ(c.nResult, item.Reset());
        EXPECT_EQ(c.nResult == 0, item.IsFound() != FALSE);
        if (c.nResult != 0)
            continue;
        EXPECT_EQ(c.nVersion, item.m_nOfficeVersion);
        // Up to version 11 the options key must be filled in; for version 12 the condition holds
        // either way, so that row makes no demand on it.
        EXPECT_FALSE(item.m_strOptionsKey.IsEmpty() && c.nVersion <= 11);
        EXPECT_FALSE(item.m_strOmiKey.IsEmpty());
        ASSERT_EQ(0, item.LoadItemData());
        // LoadItemData has to come first, because it fills the store list for the chosen profile.
        EXPECT_EQ((INT_PTR)c.nStores, item.m_arrStores.GetSize());
    }
}

// The page may fill its list more than once. Two profiles must still give two rows after the
// second fill, with index 1, the last one, selected.
TEST_F(OutlookItemTest, ASecondProfileFillKeepsTheNamesAndSelectsTheLast)
{
    OutlookTraces traces({"11.0"});
    traces.AddStore("A", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
    traces.AddStore("B", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
    COutlookItem item;
    item.SetMode(0);
    ASSERT_EQ(0, item.Reset());
    ProfileCombo combo;
    HWND hCombo = combo.m_hWnd;
    ASSERT_NE(nullptr, hCombo);
    for (int nFill = 0; nFill < 2; ++nFill) {
        EXPECT_EQ(0, item.FillProfileCombo(hCombo));
        ASSERT_EQ(2, ::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(1, ::SendMessageA(hCombo, CB_GETCURSEL, 0, 0));
    }
    char szText[32] = "";
    ::SendMessageA(hCombo, CB_GETLBTEXT, 0, (LPARAM)szText);
    EXPECT_STREQ("A", szText);
    ::SendMessageA(hCombo, CB_GETLBTEXT, 1, (LPARAM)szText);
    EXPECT_STREQ("B", szText);
    // The profile chosen is the one whose stores are listed and whose accounts are exported.
    ASSERT_EQ(0, item.LoadItemData());
    EXPECT_STREQ("B", item.m_strProfile);
    // Find returns -1 when the text is absent. The backslashes on both sides make B a whole key
    // name in the path, not just a letter somewhere in it.
    EXPECT_NE(-1, item.m_strAccountsKey.Find("\\B\\"));
}

TEST_F(OutlookItemTest, TheTreeShowsEachStoreOnceUnderItsGroupAndNoLeftovers)
{
    OutlookTraces traces({"8.0", "9.0", "11.0", "Common"});
    // This file lies outside Outlook's own folders and gets three entries, two in profile A and
    // one in B, yet the tree for A must show it in one row.
    std::string shared = OutlookTraces::OutsideFolder() + "\\shared.pst";
    traces.AddFile(shared, "shared store");
    traces.AddStore("A", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
    traces.AddStore("A", "02", shared);
    traces.AddStore("A", "03", shared);   // a second entry of the same file
    traces.AddStore("B", "01", shared);
    COutlookItem item;
    item.SetMode(0);
    ASSERT_EQ(0, item.Reset());
    // A profile set by hand does not last: the load below, made without a combo box, still ends
    // with no stores although A has three entries.
    item.m_strProfile = "A";
    MyFilesTree tree;
    ASSERT_EQ(0, item.LoadItemData());   // no combo box: the profile "Outlook", which has no store
    EXPECT_EQ(0, item.m_arrStores.GetSize());
    ProfileCombo combo;
    HWND hCombo = combo.m_hWnd;
    // The fill leaves the last profile, B, selected, so the selection is moved to index 0, which
    // is A. CB_SETCURSEL sends no change notification, so the following load has to ask the combo
    // box itself.
    item.FillProfileCombo(hCombo);
    ::SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    ASSERT_EQ(0, item.LoadItemData());
    ASSERT_EQ(0, item.FillTree(tree.GetHwnd()));
    std::vector<std::string> rows = TreeRows(tree.Tree());
    // A multiset keeps repeated rows, so a count of 1 proves both that the row is there and that
    // it is not doubled.
    std::multiset<std::string> counted(rows.begin(), rows.end());
    EXPECT_EQ(1u, counted.count("Personal Folders (PST Files)\\outlook.pst"));
    EXPECT_EQ(1u, counted.count("Personal Folders (PST Files)\\shared.pst"));
    // The local folder's store is shown as a store only; the roaming folder's file is a plain one.
    EXPECT_EQ(0u, counted.count("Personal Files and Data Folder\\outlook.pst"));
    EXPECT_EQ(1u, counted.count("Personal Files and Data Folder\\a.x0"));
    // The roaming folder holds a file of the same name as the local store; it belongs under the
    // settings group and is not mistaken for a store.
    EXPECT_EQ(1u, counted.count("Setting and control information\\outlook.pst"));
    // These are files the traces leave in the folders that must not be offered for backup,
    // whichever group they might have landed in.
    for (const std::string& row : rows) {
        EXPECT_EQ(std::string::npos, row.find(".xbak")) << row;
        EXPECT_EQ(std::string::npos, row.find("mail.001")) << row;
        EXPECT_EQ(std::string::npos, row.find("a.0x")) << row;
    }
    for (const char* pszRow : {"Outlook Settings\\Mail Accounts and Profile", "Outlook Settings\\Outlook Options",
                               "Outlook Settings\\Outlook Categories"})
        EXPECT_EQ(1u, counted.count(pszRow)) << pszRow;
    // A freshly filled tree has every row ticked, so a backup without further choices takes
    // everything shown.
    for (HTREEITEM hItem = tree.Tree().GetRootItem(); hItem != nullptr; hItem = tree.Tree().GetNextItemEx(hItem))
        EXPECT_TRUE(tree.Tree().IsItemChecked(hItem));
    // The loop visits the top rows alone, as ExpandBranch opens what lies beneath each of them.
    for (HTREEITEM hTop = tree.Tree().GetRootItem(); hTop != nullptr; hTop = tree.Tree().GetNextSiblingItem(hTop))
        tree.Tree().ExpandBranch(hTop);
    // The tree is a child of a hidden popup, so both windows have to be sized and shown before a
    // picture of them can be taken. SW_SHOWNOACTIVATE leaves the focus where it was.
    HWND hFrame = ::GetParent(tree.GetHwnd());
    ::SetWindowPos(hFrame, nullptr, 0, 0, 360, 420, SWP_NOZORDER | SWP_NOMOVE);
    ::MoveWindow(tree.GetHwnd(), 0, 0, 360, 420, TRUE);
    ::ShowWindow(tree.GetHwnd(), SW_SHOW);
    ::ShowWindow(hFrame, SW_SHOWNOACTIVATE);
    EXPECT_FALSE(SaveScreenshot(hFrame, "outlook_backup_tree").IsEmpty());
}

TEST_F(OutlookItemTest, TwoStoresOfOneNameKeepTwoStoredNames)
{
    OutlookTraces traces({"11.0"});
    // Same file name as the local store but another folder, so the two collide once both are
    // stored under OutlookData.
    std::string other = OutlookTraces::OutsideFolder() + "\\outlook.pst";
    traces.AddFile(other, "the other store of that name");
    traces.AddStore("Outlook", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
    traces.AddStore("Outlook", "02", other);
    COutlookItem item;
    item.SetMode(0);
    ASSERT_EQ(0, item.Reset());
    ASSERT_EQ(0, item.LoadItemData());
    MyFilesTree tree;
    ASSERT_EQ(0, item.FillTree(tree.GetHwnd()));
    // Backup collects what is ticked in the tree; without a ticked row the name checks below would
    // have nothing to work on. A failure prints the row count, which tells an empty tree from an
    // unticked one.
    ASSERT_NE(nullptr, tree.Tree().GetFirstCheckedItem()) << TreeRows(tree.Tree()).size();
    UnattendedPrompts prompts;
    CString strDataFile;
    ASSERT_EQ(itemOk, item.Backup(&strDataFile));
    EXPECT_STREQ("Outlook.zdat", strDataFile);
    std::vector<std::string> names = StoredNames(item);
    std::multiset<std::string> counted(names.begin(), names.end());
    // The first store keeps its name and the second gets "(1)" before the extension. The roaming
    // outlook.pst needs no number because it is stored under FileSettings, where no other file has
    // that name.
    EXPECT_EQ(1u, counted.count("OutlookData\\outlook.pst"));
    EXPECT_EQ(1u, counted.count("OutlookData\\outlook(1).pst"));
    EXPECT_EQ(1u, counted.count("OutlookData\\FileSettings\\outlook.pst"));
    EXPECT_EQ(1u, counted.count("OutlookData\\OLReg\\OLAccountsP.reg"));
    EXPECT_EQ(1u, counted.count("OutlookData\\OLReg\\OLAccounts.reg"));
    EXPECT_EQ(1u, counted.count("OutlookData\\OLReg\\OLOptions.reg"));
    EXPECT_EQ(1u, counted.count("OutlookData\\OLReg\\OLCate.reg"));
    EXPECT_EQ(names.size(), counted.size());
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        auto pRecord = static_cast<const CAddInfo*>(item.m_backupList.GetAt(i));
        // Neither name contains the other, as the P stands before the dot, so a record can match
        // one of the two branches at most. The accounts of the profile and the general accounts
        // have to carry different kinds.
        if (pRecord->m_strEntryName.Find("OLAccountsP.reg") >= 0) {
            EXPECT_EQ(77, pRecord->m_nEntryKind);
        } else if (pRecord->m_strEntryName.Find("OLAccounts.reg") >= 0) {
            EXPECT_EQ(26, pRecord->m_nEntryKind);
        }
    }
    // An ordinary backup has to run through without asking the user anything.
    EXPECT_TRUE(prompts.Logged().empty());
}

// A file another program holds without sharing: the file dialog's Retry checks again, Skip leaves
// the file out (8), Cancel stops the collection (7); the same for the items' own AddFile.
TEST_F(OutlookItemTest, TheFileDialogsAnswersRetrySkipAndCancel)
{
    TempFolder folder;
    std::string path = folder.PathOf("held.pst");
    ASSERT_TRUE(WriteWholeFile(path, "held"));
    // The holder lives until the end of the test, so a retry meets the same locked file and the
    // dialog comes up again.
    FileHolder holder(path, "UnattendedBackupHelper.HoldFileOpen");
    ASSERT_TRUE(holder.IsHolding());
    COutlookItem outlook;
    CIESettingsItem ie;
    // Both AddFile methods are wrapped as calls without arguments, so that one dialog script can
    // be run against each of them.
    const std::function<int()> adders[] = {
        [&] { return outlook.AddFile(path.c_str(), COutlookItem::codeStore, nullptr); },
        [&] { return ie.AddFile(path.c_str(), "", CIESettingsItem::kindCookie); },
    };
    for (const auto& add : adders) {
        {
            PromptScript script;
            // The first answer, 1021, makes the code try again and the dialog returns; the second,
            // 1016, ends the call with itemSkipFile. Remaining must then be 0, which shows that
            // both dialogs really appeared.
            script.ExpectDialog("FileError", 1021).ExpectDialog("FileError", 1016);
            EXPECT_EQ(itemSkipFile, add());
            EXPECT_EQ(0u, script.Remaining());
        }
        {
            // A new script in its own scope starts only after the skip script is gone, so the
            // answers of the two cases do not mix.
            PromptScript script;
            script.ExpectDialog("FileError", IDCANCEL);
            EXPECT_EQ(itemCancel, add());
        }
    }
    // Neither a skipped file nor a cancelled one may leave a record behind, or the backup would
    // list a file it could not read.
    EXPECT_EQ(0, outlook.m_backupList.GetSize());
    EXPECT_EQ(0, ie.m_backupList.GetSize());
}

TEST_F(OutlookItemTest, ACancelWhileCollectingGivesTwelveAndSavesNothing)
{
    OutlookTraces traces({"11.0"});
    traces.AddStore("Outlook", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
    COutlookItem item;
    item.SetMode(0);
    ASSERT_EQ(0, item.Reset());
    ASSERT_EQ(0, item.LoadItemData());
    MyFilesTree tree;
    ASSERT_EQ(0, item.FillTree(tree.GetHwnd()));
    CBackupItem& managerList = *GetItemJobHost().GetManagerItem();
    // The manager's list is shared and need not be empty here, so the count is taken beforehand
    // and compared afterwards.
    INT_PTR nBefore = managerList.GetCount();
    // The event is set before Backup starts, so the collection finds it at its first check and
    // gives up. The data file name must then stay empty and the manager's list unchanged.
    GetBackupManager().m_evCancel.Set();
    CString strDataFile;
    EXPECT_EQ(itemAbortScan, item.Backup(&strDataFile));
    EXPECT_TRUE(strDataFile.IsEmpty());
    EXPECT_EQ(nBefore, managerList.GetCount());
}

// Store repair after a restore: the entry of the restored file is pointed at it, whichever of
// the profile's entries it is; another profile that used the replaced file gets its old data.
TEST_F(OutlookItemTest, TheRestoredStoreIsRepairedInItsOwnEntry)
{
    struct Case
    {
        const char* pszName;
        bool bWide;
        const char* pszVersion;
    };
    // Both forms of the store entry go through the same steps, each under an Office version that
    // reads that form.
    const Case cases[] = {{"2003 form", true, "11.0"}, {"2002 form", false, "10.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        OutlookTraces traces({c.pszVersion}, true);
        std::string folder = OutlookTraces::OutsideFolder();
        std::string shared = folder + "\\shared.pst";
        std::string first = folder + "\\first.pst";
        traces.AddFile(first, "first");
        traces.AddFile(shared, "restored data");
        // This stands for the file that lay at the shared path before the restore replaced it; it
        // still holds the data profile B was using.
        traces.AddFile(shared + ".xbak", "B's old data");
        traces.AddStore("A", "01", first, c.bWide);
        // The entry names the old drive, so the full path cannot match the restored file. The
        // shared file name is what ties it to entry 02, while 01 with first.pst must be left
        // alone.
        traces.AddStore("A", "02", "D:\\Mail\\shared.pst", c.bWide);
        traces.AddStore("B", "01", shared, c.bWide);
        COutlookItem item;
        item.SetMode(1);
        ASSERT_EQ(0, item.Reset());
        item.FixStorePath("A", shared.c_str());
        EXPECT_EQ(first, OutlookTraces::StorePath("A", "01"));
        EXPECT_EQ(shared, OutlookTraces::StorePath("A", "02"));
        // The repaired section must no longer have a value of this name, whichever of the two
        // forms the entry was written in.
        EXPECT_EQ(0u, ReadValues(HKEY_CURRENT_USER, OutlookTraces::ProfilesKey() + L"\\A\\9375CFF0413111d3B88A00104B2A6676\\02")
                          .count(L"01020fff"));
        // Profile B cannot keep the shared path, which now holds A's restored data. Its old file
        // moves from "shared.pst.xbak" to the free name "shared(1).pst", its entry follows, and no
        // ".xbak" remains.
        std::string renamed = folder + "\\shared(1).pst";
        EXPECT_EQ(renamed, OutlookTraces::StorePath("B", "01"));
        EXPECT_EQ("B's old data", ReadWholeFile(renamed));
        EXPECT_FALSE(IsExistingFile(CString((shared + ".xbak").c_str())));
        ::DeleteFileA(renamed.c_str());
    }
}

TEST_F(OutlookItemTest, TheRepairFindsTheStoresInTheProfilesOwnSections)
{
    // Where Outlook names its stores: sections of the profile key itself, in this profile and in
    // another one that used the file the restore replaced.
    const char kSection[] = "13dbb0c8aa05101a9bb000aa002fc45a";
    OutlookTraces traces({"11.0"}, true);
    std::string folder = OutlookTraces::OutsideFolder();
    std::string restored = folder + "\\mail.pst";
    traces.AddFile(restored, "restored data");
    traces.AddFile(restored + ".xbak", "B's old data");
    // A's section names the file under its old drive and B's names the restored path, the same
    // situation as with numbered entries but stored directly under the profile key.
    traces.AddSectionStore("A", kSection, "D:\\Mail\\mail.pst", true);
    traces.AddSectionStore("B", kSection, restored, true);
    COutlookItem item;
    item.SetMode(1);
    ASSERT_EQ(0, item.Reset());
    // One call must do both jobs: point A's section at the restored file, and give B its former
    // data back under "mail(1).pst".
    item.FixStorePath("A", restored.c_str());
    EXPECT_EQ(restored, OutlookTraces::SectionStorePath("A", kSection));
    EXPECT_EQ(0u, ReadValues(HKEY_CURRENT_USER, OutlookTraces::ProfilesKey() + L"\\A\\" + Widen(kSection)).count(L"01020fff"));
    std::string renamed = folder + "\\mail(1).pst";
    EXPECT_EQ(renamed, OutlookTraces::SectionStorePath("B", kSection));
    EXPECT_EQ("B's old data", ReadWholeFile(renamed));
    ::DeleteFileA(renamed.c_str());
}

TEST_F(OutlookItemTest, AStoreWithoutItsEntryLeavesTheProfileAsItWas)
{
    OutlookTraces traces({"11.0"});
    traces.AddStore("A", "01", "D:\\Mail\\one.pst");
    traces.AddStore("A", "02", "D:\\Mail\\two.pst");
    COutlookItem item;
    item.SetMode(1);
    ASSERT_EQ(0, item.Reset());
    // The capture starts before the repair so that it sees the message about the store that found
    // no entry.
    RunLogCapture log;
    // Neither one.pst nor two.pst matches three.pst by name, and with two candidates there is no
    // telling which was meant, so both stay and the log names the file.
    item.FixStorePath("A", "C:\\restored\\three.pst");
    EXPECT_EQ("D:\\Mail\\one.pst", OutlookTraces::StorePath("A", "01"));
    EXPECT_EQ("D:\\Mail\\two.pst", OutlookTraces::StorePath("A", "02"));
    EXPECT_TRUE(log.Contains("three.pst"));
    // With one entry only, that entry is the store's.
    traces.AddStore("C", "01", "D:\\Mail\\old name.pst");
    // Here "old name.pst" does not match either, but as the sole entry of profile C it is taken
    // and pointed at three.pst.
    item.FixStorePath("C", "C:\\restored\\three.pst");
    EXPECT_EQ("C:\\restored\\three.pst", OutlookTraces::StorePath("C", "01"));
}

TEST_F(OutlookItemTest, OfficeTwelveChangesNoStoreEntry)
{
    OutlookTraces traces({"12.0"});
    traces.AddStore("A", "01", "D:\\Mail\\one.pst");
    COutlookItem item;
    item.SetMode(1);
    ASSERT_EQ(0, item.Reset());
    // Profile A has a single entry and its file name matches too, so an older version would repair
    // it; under version 12 it has to stay as it was.
    item.FixStorePath("A", "C:\\restored\\one.pst");
    EXPECT_EQ("D:\\Mail\\one.pst", OutlookTraces::StorePath("A", "01"));
}

}  // namespace

namespace {

// Adds a host that can store a backup, extract it again and collect the report. It is constructed
// before SetUp runs and destroyed after TearDown.
class OutlookRestoreListTest : public OutlookItemTest
{
protected:
    TestHost m_host;
};

// Every stored file goes back to the matching folder of this user; stores from elsewhere to the
// folder the restore page chose, two stores of one name under their two stored names.
TEST_F(OutlookRestoreListTest, EachStoredFileGoesToItsFolder)
{
    OutlookTraces traces({"11.0"});
    std::string other = OutlookTraces::OutsideFolder() + "\\outlook.pst";
    std::string shared = OutlookTraces::OutsideFolder() + "\\shared.pst";
    traces.AddFile(other, "the other store of that name");
    traces.AddFile(shared, "shared store");
    traces.AddStore("Outlook", "01", OutlookTraces::LocalFolder() + "\\outlook.pst");
    traces.AddStore("Outlook", "02", other);
    traces.AddStore("Outlook", "03", shared);
    COutlookItem source;
    source.SetMode(0);
    ASSERT_EQ(0, source.Reset());
    ASSERT_EQ(0, source.LoadItemData());
    MyFilesTree sourceTree;
    ASSERT_EQ(0, source.FillTree(sourceTree.GetHwnd()));
    UnattendedPrompts prompts;
    // The data file name is not needed here, so null is passed in its place.
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));

    // A second item in mode 1 plays the restoring side. It shares nothing with the source object
    // and has to learn the stored files from the backup in the host.
    COutlookItem item;
    item.SetMode(1);
    ASSERT_EQ(0, item.Reset());
    ASSERT_EQ(0, item.LoadItemData());
    MyFilesTree tree;
    ASSERT_EQ(0, item.FillTree(tree.GetHwnd()));
    TempFolder chosen;
    std::string pstFolder = chosen.PathOf("PST folder");
    // The folder is set on the class, not on the item, so it would reach later tests too; it is
    // therefore replaced as soon as the list is built.
    COutlookItem::SetPstRestoreFolder(pstFolder.c_str());
    ASSERT_EQ(0, item.BuildRestoreList());
    COutlookItem::SetPstRestoreFolder("");
    // Stored name mapped to target path; comparing whole maps shows a missing record and an
    // unexpected one as well as a wrong target.
    std::map<std::string, std::string> targets;
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(i));
        targets[(LPCSTR)record.m_strEntryName] = (LPCSTR)record.m_strTargetPath;
    }
    std::string local = OutlookTraces::LocalFolder();
    std::string roaming = OutlookTraces::RoamingFolder();
    std::string temp = (LPCSTR)m_host.m_strTempDir;
    // The local store returns to the local folder even though another folder was chosen, which
    // applies to the two outside stores. These keep their stored names, so "outlook(1).pst" does
    // not become "outlook.pst" again. The registry files go to the temporary folder, from where
    // they can be imported.
    const std::map<std::string, std::string> expected = {
        {"OutlookData\\outlook.pst", local + "\\outlook.pst"},
        {"OutlookData\\outlook(1).pst", pstFolder + "\\outlook(1).pst"},
        {"OutlookData\\shared.pst", pstFolder + "\\shared.pst"},
        {"OutlookData\\FilePersonal\\a.x0", local + "\\a.x0"},
        {"OutlookData\\FileSettings\\outlook.pst", roaming + "\\outlook.pst"},
        {"OutlookData\\FileSettings\\a.x0", roaming + "\\a.x0"},
        {"OutlookData\\OLReg\\OLAccountsP.reg", temp + "\\OLAccountsP.reg"},
        {"OutlookData\\OLReg\\OLAccounts.reg", temp + "\\OLAccounts.reg"},
        {"OutlookData\\OLReg\\OLOptions.reg", temp + "\\OLOptions.reg"},
        {"OutlookData\\OLReg\\OLCate.reg", temp + "\\OLCate.reg"},
    };
    EXPECT_EQ(expected, targets);
    // Building the list must also leave the chosen folder on disk, as the files are extracted into
    // it next.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(pstFolder.c_str()));
    // Both stores of one name come back byte for byte.
    ASSERT_TRUE(m_host.ExtractRestoreList(item));
    // The content shows that the number stayed with the right store: "(1)" is the one from
    // outside, the plain name the local one.
    EXPECT_EQ("the other store of that name", ReadWholeFile(pstFolder + "\\outlook(1).pst"));
    EXPECT_EQ("local outlook.pst", ReadWholeFile(local + "\\outlook.pst"));

    // Names altered to leave the folder: the file name alone is used, or the record is refused.
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        // The names are changed in the item's own backup list, from which the next
        // BuildRestoreList works.
        CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
        if (record.m_strEntryName == "OutlookData\\shared.pst")
            record.m_strEntryName = "OutlookData\\..\\..\\escaped.pst";
        else if (record.m_strEntryName == "OutlookData\\outlook(1).pst")
            record.m_strEntryName = "OutlookData\\C:escaped.pst";
    }
    COutlookItem::SetPstRestoreFolder(pstFolder.c_str());
    ASSERT_EQ(0, item.BuildRestoreList());
    COutlookItem::SetPstRestoreFolder("");
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(i));
        std::string target = (LPCSTR)record.m_strTargetPath;
        EXPECT_EQ(std::string::npos, target.find("..")) << target;
        EXPECT_EQ(std::string::npos, target.find("C:escaped")) << target;
    }
    // Of the ten records nine remain. The one with ".." is kept under its bare file name, the one
    // with "C:" is dropped, and the report has to name it. The count also shows that the second
    // build replaced the first list instead of adding to it.
    EXPECT_EQ((INT_PTR)expected.size() - 1, item.m_restoreList.GetSize());
    EXPECT_NE(-1, m_host.m_report.GetText().Find("OutlookData\\C:escaped.pst"));
}

}  // namespace

namespace {

// The restore's handling of restored files: stores restored before the profile's accounts wait
// for its name, then each is pointed at in its own entry.
TEST_F(OutlookRestoreListTest, StoresRestoredBeforeTheProfileAreEachRepaired)
{
    OutlookTraces traces({"11.0"});
    // Both entries still point at the old drive, and their file names are all that links them to
    // the restored files.
    traces.AddStore("A", "01", "D:\\Mail\\one.pst");
    traces.AddStore("A", "02", "D:\\Mail\\two.pst");
    COutlookItem outlook;
    outlook.SetMode(1);
    ASSERT_EQ(0, outlook.Reset());
    CBackupManger& manager = GetBackupManager();
    // The restore reaches the Outlook item through this slot of the manager, so the item must be
    // registered before the first file is handled.
    manager.SetItem(CBackupManger::slotOutlook, &outlook);
    std::string one = m_host.m_folder.PathOf("one.pst");
    std::string two = m_host.m_folder.PathOf("two.pst");
    std::string accounts = m_host.m_folder.PathOf("OLAccountsP.reg");
    ASSERT_TRUE(WriteWholeFile(one, "one"));
    ASSERT_TRUE(WriteWholeFile(two, "two"));
    // The key path in this file ends in Profiles\A and a section below it, and from there the
    // restore gets the name A checked further down. The key carries a single harmless value, so
    // importing it leaves the entries 01 and 02 as they are.
    ASSERT_TRUE(WriteWholeFile(accounts, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\"
                                         "Windows Messaging Subsystem\\Profiles\\A\\9375CFF0413111d3B88A00104B2A6676]\r\n"
                                         "\"Mark\"=\"restored accounts\"\r\n\r\n"));
    CRegFileRestore& restore = GetRegFileRestore();
    restore.BeginRestore();
    restore.RestoreRegFile(one.c_str(), COutlookItem::codeStore, "", "");
    restore.RestoreRegFile(two.c_str(), COutlookItem::codeStore, "", "");
    // No profile name is known yet, so the two stores have been noted but no entry has changed.
    EXPECT_EQ("D:\\Mail\\one.pst", OutlookTraces::StorePath("A", "01"));
    // Importing the accounts supplies the name, and the same call then repairs both waiting
    // stores, not just the last one.
    restore.RestoreRegFile(accounts.c_str(), COutlookItem::codeProfileAccounts, "", "");
    EXPECT_STREQ("A", manager.m_strRestoredProfileName);
    EXPECT_EQ(one, OutlookTraces::StorePath("A", "01"));
    EXPECT_EQ(two, OutlookTraces::StorePath("A", "02"));
    // A store restored once the profile is known is repaired at once.
    std::string again = m_host.m_folder.PathOf("sub\\one.pst");
    ::CreateDirectoryA(m_host.m_folder.PathOf("sub").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(again, "one again"));
    // Entry 01 already points at the first one.pst and is found again by its file name; it moves
    // to the copy in "sub", while 02 keeps its path.
    restore.RestoreRegFile(again.c_str(), COutlookItem::codeStore, "", "");
    EXPECT_EQ(again, OutlookTraces::StorePath("A", "01"));
    EXPECT_EQ(two, OutlookTraces::StorePath("A", "02"));
    restore.BeginRestore();
    // The item is a local of this test, so the manager's slot is emptied before it goes out of
    // scope.
    manager.SetItem(CBackupManger::slotOutlook, nullptr);
}

}  // namespace

namespace {

// A file of the Outlook item already in the restore's way: a store becomes the ".xbak" the
// profile repair looks for, an older one of those and the user's shortcut file each keep their
// data under a free name, and the stored file is written.
TEST_F(OutlookRestoreListTest, FilesInTheWayAreKeptUnderFreeNames)
{
    TempFolder folder;
    std::string store = folder.PathOf("outlook.pst");
    std::string shortcut = folder.PathOf("outlook.fav");
    ASSERT_TRUE(WriteWholeFile(store, "current store"));
    ASSERT_TRUE(WriteWholeFile(store + ".xbak", "kept by the first restore"));
    ASSERT_TRUE(WriteWholeFile(shortcut, "the user's shortcuts"));
    CBackupManger& manager = GetBackupManager();
    // The call has to leave the path free for the stored file, which it does by renaming and not
    // by deleting.
    EXPECT_TRUE(manager.PrepareRestoreTarget(store.c_str(), 0, -1, COutlookItem::codeStore));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(store.c_str()));
    EXPECT_EQ("current store", ReadWholeFile(store + ".xbak"));
    // The number goes before the last extension: "outlook.pst.xbak" splits into "outlook.pst" and
    // ".xbak", which gives "outlook.pst(1).xbak". This older file has to move first, or the
    // current store could not take its name.
    EXPECT_EQ("kept by the first restore", ReadWholeFile(folder.PathOf("outlook.pst(1).xbak")));
    EXPECT_TRUE(manager.PrepareRestoreTarget(shortcut.c_str(), 0, -1, COutlookItem::codeRoamingFile));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(shortcut.c_str()));
    EXPECT_EQ("the user's shortcuts", ReadWholeFile(folder.PathOf("outlook(1).fav")));
    // A second restore keeps the first one's store too.
    ASSERT_TRUE(WriteWholeFile(store, "restored the first time"));
    // Now "(1)" is taken, so the ".xbak" of the first round moves on to "(2)". Three generations
    // exist afterwards: the newest as ".xbak", "current store" under (2) and the oldest still
    // under (1).
    EXPECT_TRUE(manager.PrepareRestoreTarget(store.c_str(), 0, -1, COutlookItem::codeStore));
    EXPECT_EQ("restored the first time", ReadWholeFile(store + ".xbak"));
    EXPECT_EQ("current store", ReadWholeFile(folder.PathOf("outlook.pst(2).xbak")));
    // Any other file of the item is written over.
    std::string other = folder.PathOf("outcmd.dat");
    ASSERT_TRUE(WriteWholeFile(other, "settings"));
    // The code is the same as for the shortcut file, so the file itself makes the difference. The
    // call succeeds and leaves it in place with its contents, since the writing over comes later.
    EXPECT_TRUE(manager.PrepareRestoreTarget(other.c_str(), 0, -1, COutlookItem::codeRoamingFile));
    EXPECT_EQ("settings", ReadWholeFile(other));
}

}  // namespace
