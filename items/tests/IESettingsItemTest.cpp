// The Internet Explorer settings item: the parts the job's options choose, the names History
// files are stored under, the restore page's rows and where each stored file goes back to.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "foundation/AppPaths.h"
#include "items/IESettingsItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace ItemsTest;

namespace {

// Holds the per-user folder locations; the fixture redirects its History and Cookies values.
const wchar_t kIEUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Asks for the folder on each call, so after SetUp it follows the redirected registry value
// instead of a path kept from before.
std::string History()
{
    return (LPCSTR)GetSpecialFolder(CSIDL_HISTORY);
}

std::string Cookies()
{
    return (LPCSTR)GetSpecialFolder(CSIDL_COOKIES);
}

// Each test runs against folders of its own: SetUp points the two shell folder values there and
// fills them, and the members put everything back afterwards.
class IESettingsItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current job is shared by the whole process, so options left by another test would
        // otherwise decide what is listed here.
        GetCurrentJob().ResetToDefaults();
        // Folders of the test's own: the browser cache of the system keeps index files there too.
        m_history.Set(REG_EXPAND_SZ, WideBytes(Widen(m_folders.PathOf("History"))));
        m_cookies.Set(REG_EXPAND_SZ, WideBytes(Widen(m_folders.PathOf("Cookies"))));
        // Stops SetUp if the redirection has not taken effect, before files are written into the
        // user's real History folder.
        ASSERT_EQ(m_folders.PathOf("History"), History());
        // The first ScopedFile makes History.IE5 and so owns its removal; the next one owns only
        // MSHist01.
        m_files.emplace_back(new ScopedFile(History() + "\\History.IE5\\index.dat", "history index"));
        m_files.emplace_back(new ScopedFile(History() + "\\History.IE5\\MSHist01\\index.dat", "daily index"));
        m_files.emplace_back(new ScopedFile(History() + "\\History.IE5\\notes.txt", "not a .dat file"));
        m_files.emplace_back(new ScopedFile(Cookies() + "\\zelvo@example[1].txt", "cookie"));
        // No expected list below names this file: a hidden cookie is to be left out, as is
        // notes.txt among the history files.
        m_files.emplace_back(new ScopedFile(Cookies() + "\\hidden.txt", "hidden", FILE_ATTRIBUTE_HIDDEN));
    }
    void TearDown() override
    {
        // Removes the files in reverse order of creation. History.IE5 belongs to the first entry
        // and can be removed only when empty, so MSHist01 has to go before it.
        while (!m_files.empty())
            m_files.pop_back();
        GetCurrentJob().ResetToDefaults();
        // The event outlives the test that sets it, and would cancel the backups of later tests.
        GetBackupManager().m_evCancel.Reset();
    }
    // Must run before Backup, which takes its parts from the current job.
    static void Select(bool bSettings, bool bHistory, bool bCookies)
    {
        GetCurrentJob().SetItemOption(CProjectData::ieSettings, bSettings);
        GetCurrentJob().SetItemOption(CProjectData::ieHistory, bHistory);
        GetCurrentJob().SetItemOption(CProjectData::ieCookies, bCookies);
    }
    // Gives one line per record: stored name, kind and tree path. An empty tree path leaves a
    // trailing space, which the expected texts carry too.
    static std::vector<std::string> Records(const CBackupItem& item)
    {
        std::vector<std::string> lines;
        for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
            lines.push_back(std::string((LPCSTR)record.m_strEntryName) + " " + std::to_string(record.m_nEntryKind) + " " +
                            (LPCSTR)record.m_strTreePath);
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the registry values are put back before m_folders
    // goes, and the host gives up its place last but one.
    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
    TempFolder m_folders;
    ScopedRegValue m_history{HKEY_CURRENT_USER, kIEUserShellFolders, L"History"};
    ScopedRegValue m_cookies{HKEY_CURRENT_USER, kIEUserShellFolders, L"Cookies"};
    std::vector<std::unique_ptr<ScopedFile>> m_files;
};

TEST_F(IESettingsItemTest, OnlyTheChosenPartsAreListed)
{
    // Has to come before SetValue, because it notes which keys are missing at the moment it is
    // constructed.
    ScopedKey typed(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs");
    SetValue(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\TypedURLs", L"url1", REG_SZ,
             WideBytes(L"http://zelvo.example/"));
    struct Case
    {
        bool bSettings, bHistory, bCookies;
        std::vector<std::string> records;
    };
    // Each case turns on one part. Both history files are called index.dat, so the stored names
    // carry a running number, 0_ and 1_, while the tree path keeps the place below the History
    // folder.
    const Case cases[] = {
        {false, false, true, {"IECookies\\zelvo@example[1].txt 53 "}},
        {false, true, false,
         {"IEHistory\\0_index.dat 54 History.IE5\\index.dat", "IEHistory\\1_index.dat 54 History.IE5\\MSHist01\\index.dat"}},
        {true, false, false, {"IESettings\\iesettings.reg 52 "}},
    };
    for (const Case& c : cases) {
        Select(c.bSettings, c.bHistory, c.bCookies);
        CIESettingsItem item;
        CString strDataFile;
        ASSERT_EQ(itemOk, item.Backup(&strDataFile));
        EXPECT_STREQ("iesettings.zdat", strDataFile);
        EXPECT_EQ(c.records, Records(item));
        // Only the settings part produces the registry text examined below.
        if (!c.bSettings)
            continue;
        // The settings file is ANSI text holding the typed address, and the Main key once per row.
        std::string text = ReadWholeFile((LPCSTR) static_cast<CAddInfo*>(item.m_backupList.GetAt(0))->m_strPath);
        // Position 0 means the text starts with this header, not merely that it contains it.
        EXPECT_EQ(0u, text.find("REGEDIT4"));
        EXPECT_NE(std::string::npos, text.find("\"url1\"=\"http://zelvo.example/\""));
        size_t nMain = 0;
        // Searching on from n + 1 finds each further occurrence and ends at npos.
        for (size_t n = text.find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]"); n != std::string::npos;
             n = text.find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]", n + 1))
            ++nMain;
        EXPECT_EQ(2u, nMain);
    }
}

TEST_F(IESettingsItemTest, ACancelGivesTwelveAndSavesNothing)
{
    // All parts are on, so an empty result can come only from the cancel.
    Select(true, true, true);
    CIESettingsItem item;
    // The manager's list may gain the data file during a backup; comparing counts shows that
    // nothing was added.
    INT_PTR nBefore = m_host.m_manager.GetCount();
    GetBackupManager().m_evCancel.Set();
    CString strDataFile;
    EXPECT_EQ(itemAbortScan, item.Backup(&strDataFile));
    EXPECT_TRUE(strDataFile.IsEmpty());
    EXPECT_EQ(nBefore, m_host.m_manager.GetCount());
}

// Takes a backup through the whole round: store, fill the rows, build the restore list, extract.
TEST_F(IESettingsItemTest, RowsPerPartAndFilesBackIntoTheirFolders)
{
    Select(true, true, true);
    CIESettingsItem source;
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));
    // A second item that never ran the backup, so its rows have to come from what the host serves.
    CIESettingsItem item;
    item.SetMode(1);
    RecordedRows rows;
    ASSERT_EQ(itemOk, item.FillRestoreList(&rows));
    ASSERT_EQ(3, rows.GetItemCount());
    EXPECT_EQ("Internet Explorer Settings", rows.m_rows[0].strText);
    EXPECT_EQ("Internet Explorer Cookies", rows.m_rows[1].strText);
    EXPECT_EQ("Internet Explorer History", rows.m_rows[2].strText);
    // The row data equals the kind of the records behind the row: 52 settings, 53 cookies, 54
    // history.
    EXPECT_EQ(52u, rows.GetItemData(0));
    EXPECT_EQ(53u, rows.GetItemData(1));
    EXPECT_EQ(54u, rows.GetItemData(2));
    for (const RecordedRows::Row& row : rows.m_rows)
        EXPECT_EQ(2, row.nCheck);

    ASSERT_EQ(itemOk, item.BuildRestoreList(&rows));
    std::vector<std::string> targets;
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(i));
        targets.push_back(std::string((LPCSTR)record.m_strEntryName) + " > " + (LPCSTR)record.m_strTargetPath);
    }
    // One settings file, one cookie and two history files; the assertion also guards the indexes
    // used below.
    ASSERT_EQ(4u, targets.size());
    // The settings file goes to the job's temporary folder, unlike the others, which return to
    // their own places.
    EXPECT_EQ(0u, targets[0].find("IESettings\\iesettings.reg > " + std::string((LPCSTR)m_host.m_strTempDir)));
    EXPECT_EQ("IECookies\\zelvo@example[1].txt > " + Cookies() + "\\zelvo@example[1].txt", targets[1]);
    EXPECT_EQ("IEHistory\\0_index.dat > " + History() + "\\History.IE5\\index.dat", targets[2]);
    EXPECT_EQ("IEHistory\\1_index.dat > " + History() + "\\History.IE5\\MSHist01\\index.dat", targets[3]);
    // Put back over changed files, each comes back byte for byte.
    WriteWholeFile(History() + "\\History.IE5\\MSHist01\\index.dat", "changed");
    ASSERT_TRUE(m_host.ExtractRestoreList(item));
    EXPECT_EQ("daily index", ReadWholeFile(History() + "\\History.IE5\\MSHist01\\index.dat"));
    EXPECT_EQ("history index", ReadWholeFile(History() + "\\History.IE5\\index.dat"));

    // Only history in the backup: its row alone.
    TestHost other;
    // The second host has taken over as job host, so this backup and the fill below work with its
    // folders. It is destroyed at the end of the test, before the fixture's host.
    Select(false, true, false);
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    ASSERT_TRUE(other.StoreBackup(source, other.m_folder.PathOf("backup")));
    ASSERT_EQ(itemOk, item.FillRestoreList(&rows));
    // A count of 1 also shows that the three rows of the earlier fill are gone.
    ASSERT_EQ(1, rows.GetItemCount());
    EXPECT_EQ(54u, rows.GetItemData(0));
}

// Covers two forms of bad tree path: one climbing out with "..", one absolute.
TEST_F(IESettingsItemTest, HistoryPathsLeavingTheFolderAreRefused)
{
    Select(false, true, false);
    CIESettingsItem source;
    ASSERT_EQ(itemOk, source.Backup(nullptr));
    // A data file altered to send its files elsewhere.
    static_cast<CAddInfo*>(source.m_backupList.GetAt(0))->m_strTreePath = "..\\..\\escaped.dat";
    static_cast<CAddInfo*>(source.m_backupList.GetAt(1))->m_strTreePath = "C:\\escaped.dat";
    // StoreBackup copies files from disk, so the altered records must first be written to the data
    // file.
    ASSERT_TRUE(source.SaveList(source.m_strDataFile, TRUE));
    ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));
    CIESettingsItem item;
    item.SetMode(1);
    RecordedRows rows;
    ASSERT_EQ(itemOk, item.FillRestoreList(&rows));
    // Started after the rows are filled, so it catches only what building the list writes.
    RunLogCapture log;
    ASSERT_EQ(itemOk, item.BuildRestoreList(&rows));
    // Building still reports itemOk; the refused records are simply absent from the list.
    EXPECT_EQ(0, item.m_restoreList.GetSize());
    // One refused name is looked for in the run log and the other in the report.
    EXPECT_TRUE(log.Contains("IEHistory\\0_index.dat"));
    EXPECT_NE(-1, m_host.m_report.GetText().Find("IEHistory\\1_index.dat"));
}

}  // namespace
