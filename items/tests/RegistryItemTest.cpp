// The registry item: its backup of listed keys or of the whole registry, its data file, and its
// restore page's rows and restore list.
#include "classlib/tests/RegistryTestSupport.h"
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "items/RegistryItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

using namespace ItemsTest;

namespace {

// Runs the registry item's backup on a small key under the current user and checks what it leaves
// behind: the exported files, the records that describe them and the data file that lists those
// records. The key list and the mode come from the global current job, so each test sets them
// before calling Backup. The restore test stores one item's backup and lets a second item fill its
// page and build its restore list from it. Job and cancel event outlive a test, which is why the
// fixture puts both back.
std::string FolderOf(const CString& strPath)
{
    std::string path = (LPCSTR)strPath;
    return path.substr(0, path.find_last_of('\\'));
}

class RegistryItemTest : public ::testing::Test
{
protected:
    // The fixture's members are built before this runs, so the test key's name is known here.
    // "Second" gets no value of its own, only a subkey that has one; that lets a test tell whether
    // an export goes below the listed key.
    void SetUp() override
    {
        SetValue(HKEY_CURRENT_USER, Widen(m_key.SubKey() + "\\First"), L"one", REG_SZ, WideBytes(L"first key"));
        // The length 4 is given because a string built from the literal alone would stop at the
        // first zero. The bytes are little-endian, so 02 00 00 00 is the number 2 and is exported
        // as dword:00000002.
        SetValue(HKEY_CURRENT_USER, Widen(m_key.SubKey() + "\\Second\\Below"), L"two", REG_DWORD, std::string("\2\0\0\0", 4));
        GetCurrentJob().ResetToDefaults();
    }
    void TearDown() override
    {
        GetCurrentJob().ResetToDefaults();
        // A cancel event left set would make the next test's backup end with itemAbortScan.
        GetBackupManager().m_evCancel.Reset();
    }
    // Switches the job to listed keys and replaces the list. The order given here matters: the
    // position in the list, counted from 1, becomes the number in the exported file's name. A name
    // may stand for a key that doesn't exist.
    void ListKeys(const std::vector<std::string>& subKeys)
    {
        CCurrentJob& job = GetCurrentJob();
        job.SetRegistryMode(1);
        job.GetRegistryKeys().RemoveAll();
        for (const std::string& sub : subKeys)
            job.GetRegistryKeys().AddTail((m_key.FullName() + "\\" + sub).c_str());
    }
    const CAddInfo& Record(const CBackupItem& item, int n) const { return *static_cast<CAddInfo*>(item.m_backupList.GetAt(n)); }
    // The data file the backup put first into the manager's list.
    CString DataFilePath() const
    {
        // Without this check a run that saved nothing would index an empty list; the empty string
        // lets the cancelled run be tested for exactly that.
        if (m_host.m_manager.m_backupList.GetSize() == 0)
            return CString();
        return static_cast<CAddInfo*>(m_host.m_manager.m_backupList.GetAt(0))->m_strPath;
    }

    // Members are built from top to bottom and destroyed in reverse, so the resource module is
    // there before the host and the log capture and goes after them.
    CTestResourceModule m_pentra{"Pentra.dll"};
    TestRegistryKey m_key{"RegistryItem"};
    TestHost m_host;
    RunLogCapture m_log;
};

TEST_F(RegistryItemTest, OneFilePerListedKey)
{
    ListKeys({"First", "Second"});
    CRegistryItem item;
    CString strDataFile;
    ASSERT_EQ(itemOk, item.Backup(&strDataFile));
    EXPECT_EQ("regsitry.zdat", std::string((LPCSTR)strDataFile));
    // One heading and one line for each exported file: 1 + 2 = 3. That is why the loop below looks
    // for file i at line i + 1.
    ASSERT_EQ(3u, m_host.m_logLines.size());
    EXPECT_EQ("0:Exporting the registry...", m_host.m_logLines[0]);

    ASSERT_EQ(2, item.GetCount());
    const char* names[] = {"Registry\\regfile1.reg", "Registry\\regfile2.reg"};
    for (int i = 0; i < 2; ++i) {
        const CAddInfo& record = Record(item, i);
        EXPECT_EQ(names[i], std::string((LPCSTR)record.m_strEntryName));
        EXPECT_EQ(51u, record.m_nEntryKind);
        EXPECT_EQ("Registry file", std::string((LPCSTR)record.m_strTreePath));
        EXPECT_EQ(0u, record.m_bDirectory);
        EXPECT_EQ(ReadWholeFile((LPCSTR)record.m_strPath).size(), record.m_nSize);
        // Each export in a folder of its own inside the job's temporary folder.
        EXPECT_EQ(std::string((LPCSTR)m_host.m_strTempDir), FolderOf(FolderOf(record.m_strPath).c_str()));
        EXPECT_EQ("1:" + std::string((LPCSTR)record.m_strPath), m_host.m_logLines[i + 1]);
    }
    // Separate folders are checked on top of separate names, since both records passed the same
    // test for their parent folder.
    EXPECT_NE(FolderOf(Record(item, 0).m_strPath), FolderOf(Record(item, 1).m_strPath));
    std::string second = ExportedText(ReadWholeFile((LPCSTR)Record(item, 1).m_strPath));
    EXPECT_NE(std::string::npos, second.find("[" + m_key.FullName() + "\\Second\\Below]\r\n\"two\"=dword:00000002"));

    // The data file, written into the job's temporary folder, loads back the same records.
    EXPECT_EQ(m_host.m_strTempDir + "\\regsitry.zdat", DataFilePath());
    // A fresh item, so whatever it holds after LoadList can only have come from the data file.
    CBackupItem loaded;
    ASSERT_TRUE(loaded.LoadList(DataFilePath()));
    ASSERT_EQ(2, loaded.GetCount());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::string((LPCSTR)Record(item, i).m_strPath), (LPCSTR)Record(loaded, i).m_strPath);
        EXPECT_EQ(std::string((LPCSTR)Record(item, i).m_strEntryName), (LPCSTR)Record(loaded, i).m_strEntryName);
        EXPECT_EQ(std::string((LPCSTR)Record(item, i).m_strTreePath), (LPCSTR)Record(loaded, i).m_strTreePath);
        EXPECT_EQ(Record(item, i).m_nSize, Record(loaded, i).m_nSize);
        EXPECT_EQ(51u, Record(loaded, i).m_nEntryKind);
    }
}

TEST_F(RegistryItemTest, WholeRegistry)
{
    // Mode 0 exports everything into one file with a fixed name instead of numbered ones.
    GetCurrentJob().SetRegistryMode(0);
    CRegistryItem item;
    CString strDataFile;
    ASSERT_EQ(itemOk, item.Backup(&strDataFile));
    ASSERT_EQ(1, item.GetCount());
    EXPECT_EQ("Registry\\allreg.reg", std::string((LPCSTR)Record(item, 0).m_strEntryName));
    std::string text = ExportedText(ReadWholeFile((LPCSTR)Record(item, 0).m_strPath));
    EXPECT_NE(std::string::npos, text.find("\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"));
    // The user's keys stand under HKEY_USERS in a whole export.
    EXPECT_NE(std::string::npos, text.find("\\" + m_key.SubKey() + "\\First]\r\n\"one\"=\"first key\""));
}

TEST_F(RegistryItemTest, WhatCannotBeExportedIsLeftOut)
{
    // The missing key stands in the middle on purpose: it still uses up its number, so "Second"
    // becomes regfile3.reg and not regfile2.reg, while the records close up to two.
    ListKeys({"First", "Missing", "Second"});
    {
        CRegistryItem item;
        ASSERT_EQ(itemOk, item.Backup(nullptr));
        ASSERT_EQ(2, item.GetCount());
        EXPECT_EQ("Registry\\regfile1.reg", std::string((LPCSTR)Record(item, 0).m_strEntryName));
        EXPECT_EQ("Registry\\regfile3.reg", std::string((LPCSTR)Record(item, 1).m_strEntryName));
        EXPECT_TRUE(m_log.Contains("The registry editor wrote nothing for the key : " + m_key.FullName() + "\\Missing"));
    }
    // Without a registry editor nothing is exported, and the data file is still written.
    SystemActionsRecorder recorder;
    recorder.m_bSucceed = FALSE;
    // Empties what the first run left, so that the entry DataFilePath reads at index 0 is the
    // second run's.
    m_host.m_manager.m_backupList.RemoveAll();
    CRegistryItem item;
    ASSERT_EQ(itemOk, item.Backup(nullptr));
    EXPECT_EQ(0, item.GetCount());
    EXPECT_EQ(m_host.m_strTempDir + "\\regsitry.zdat", DataFilePath());
    EXPECT_TRUE(m_log.Contains("Cant Start Regedit Porcess"));
}

TEST_F(RegistryItemTest, CancelledRunSavesNothing)
{
    ListKeys({"First"});
    // Set before the backup starts, so the run has to notice it without any help from timing.
    GetBackupManager().m_evCancel.Set();
    CRegistryItem item;
    EXPECT_EQ(itemAbortScan, item.Backup(nullptr));
    EXPECT_EQ(0, item.GetCount());
    EXPECT_EQ("", std::string((LPCSTR)DataFilePath()));
}

TEST_F(RegistryItemTest, RestorePageAndRestoreList)
{
    ListKeys({"First", "Second"});
    CRegistryItem source;
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));

    CRegistryItem item;
    RecordedRows rows;
    // Outside a restore the page stays empty.
    rows.InsertItem("left from before", 1, 2);
    // The row inserted above makes this a real check: with mode 0, FillPage must still clear what
    // the page showed before.
    item.SetMode(0);
    EXPECT_EQ(itemOk, item.FillPage(&rows));
    EXPECT_EQ(0, rows.GetItemCount());

    item.SetMode(1);
    ASSERT_EQ(itemOk, item.FillPage(&rows));
    ASSERT_EQ(2, rows.GetItemCount());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ("Registry file", rows.m_rows[i].strText);
        EXPECT_EQ(42, rows.m_rows[i].nImage);
        // State 2 is ticked and 1 is not, so rows start out chosen for restore.
        EXPECT_EQ(2, rows.GetCheckState(i));
        EXPECT_EQ(std::string((LPCSTR)Record(source, i).m_strEntryName),
                  (LPCSTR)reinterpret_cast<CAddInfo*>(rows.GetItemData(i))->m_strEntryName);
    }

    // Unticks the first row; only regfile2.reg may then reach the restore list.
    rows.m_rows[0].nCheck = 1;
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    ASSERT_EQ(1, item.m_restoreList.GetSize());
    const CAddInfo& restore = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(0));
    EXPECT_EQ("Registry\\regfile2.reg", std::string((LPCSTR)restore.m_strEntryName));
    EXPECT_EQ(51u, restore.m_nEntryKind);
    EXPECT_EQ(-1, restore.m_nIndex);
    EXPECT_EQ(Record(source, 1).m_nSize, restore.m_nSize);
    EXPECT_EQ(std::string((LPCSTR)m_host.m_strTempDir), FolderOf(restore.m_strPath));
    // The record's path is a folder directly inside the temporary folder, and the target is the
    // file in it. The entry name's "Registry\" prefix is dropped on the way: Registry\regfile2.reg
    // becomes regfile2.reg.
    EXPECT_EQ(std::string((LPCSTR)restore.m_strPath) + "\\regfile2.reg", (LPCSTR)restore.m_strTargetPath);

    // A backup without the item's data file: the extraction's error, and no rows.
    m_host.m_backupFolder = m_host.m_folder.PathOf("nothing here");
    EXPECT_EQ(itemExtractError, item.FillPage(&rows));
    EXPECT_EQ(0, rows.GetItemCount());
    // The list held one record from the earlier call, so a size of 0 shows that building starts
    // afresh even after a failed fill.
    EXPECT_EQ(itemOk, item.BuildRestoreList());
    EXPECT_EQ(0, item.m_restoreList.GetSize());
}

}  // namespace
