// The Windows settings item: which groups it collects into which files, their plain files, and its
// restore page's rows and restore list.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "items/WinSettingsItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace ItemsTest;

namespace {

// Takes CWinSettingsItem from chosen groups to restore targets. Select sets the groups in the
// current job, Backup writes a .reg file per group and records it with any plain files in
// m_backupList, and StoreBackup puts them in a folder. A second item in mode 1 fills its rows from
// that folder, and BuildRestoreList turns the checked rows into pairs of stored name and target
// path. The job, the version flags, the cancel event and the registry are shared by the whole
// process, so guards and TearDown put back what a test changes.
const CProjectData::ItemOption kAllGroups[] = {
    CProjectData::wsAdvanced, CProjectData::wsAppearance, CProjectData::wsConsole, CProjectData::wsDialup,
    CProjectData::wsInternational, CProjectData::wsKeyboard, CProjectData::wsMouseCursors,
    CProjectData::wsMousePrefs, CProjectData::wsMultimedia, CProjectData::wsPower, CProjectData::wsWallpaper};

std::string Windows()
{
    return (LPCSTR)GetSpecialFolder(CSIDL_WINDOWS);
}

std::string SettingsFixture(const std::string& name)
{
    return ReadWholeFile(TestFixturePath("settings\\" + name));
}

// The system's version flags as a test sets them, put back at the end.
class ScopedPlatform
{
public:
    // The initializers save the current flags before the body overwrites them, so guards that
    // follow or enclose one another unwind to the right values.
    ScopedPlatform(BOOL bWin9x, BOOL bNT5) : m_bWin9x(GetGlobals().m_bWin9x), m_bNT5(GetGlobals().m_bNT5)
    {
        GetGlobals().m_bWin9x = bWin9x;
        GetGlobals().m_bNT5 = bNT5;
    }
    ~ScopedPlatform()
    {
        GetGlobals().m_bWin9x = m_bWin9x;
        GetGlobals().m_bNT5 = m_bNT5;
    }
    // A copy would write the saved flags back a second time, possibly after another guard had set
    // new ones.
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    BOOL m_bWin9x;
    BOOL m_bNT5;
};

class WinSettingsItemTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCurrentJob().ResetToDefaults(); }
    void TearDown() override
    {
        GetCurrentJob().ResetToDefaults();
        // The cursor test sets this event to cancel a backup; left set, it would make later
        // backups in the same process stop as well.
        GetBackupManager().m_evCancel.Reset();
    }
    void Select(std::initializer_list<CProjectData::ItemOption> groups)
    {
        // Clearing comes first because the job's defaults may have groups switched on. A group
        // missing from kAllGroups would keep its default and could add records no test expects.
        // Select({}) stops after this loop, with all eleven groups off.
        for (CProjectData::ItemOption option : kAllGroups)
            GetCurrentJob().SetItemOption(option, FALSE);
        for (CProjectData::ItemOption option : groups)
            GetCurrentJob().SetItemOption(option, TRUE);
    }
    // Stored name, code and text of each record, one line each.
    static std::vector<std::string> Records(const CBackupItem& item)
    {
        std::vector<std::string> lines;
        for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
            // The space before the last field is written even when that field is empty, so a .reg
            // record ends in a blank, as in "WinSettings\kb.reg 59 ". Expected strings must keep
            // it.
            lines.push_back(std::string((LPCSTR)record.m_strEntryName) + " " + std::to_string(record.m_nEntryKind) + " " +
                            (LPCSTR)record.m_strTreePath);
        }
        return lines;
    }
    static std::string FileOf(const CBackupItem& item, int n)
    {
        // Reads the file the record points to on disk, not the stored copy, so it must run while
        // the backup's working files exist. The index n is not checked here; callers compare the
        // record list first.
        return ReadWholeFile((LPCSTR) static_cast<CAddInfo*>(item.m_backupList.GetAt(n))->m_strPath);
    }
    static std::vector<std::string> RestoreTargets(const CBackupItem& item)
    {
        std::vector<std::string> targets;
        for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(i));
            targets.push_back(std::string((LPCSTR)record.m_strEntryName) + " > " + (LPCSTR)record.m_strTargetPath);
        }
        return targets;
    }
    // Backs up the groups, stores the backup and fills a restore item's page from it.
    void BackUpAndFillPage(CWinSettingsItem& item, RecordedRows& rows)
    {
        // This item ends with the function, so what the restore item knows has to come from the
        // stored folder.
        CWinSettingsItem source;
        ASSERT_EQ(itemOk, source.Backup(nullptr));
        ASSERT_TRUE(m_host.StoreBackup(source, m_host.m_folder.PathOf("backup")));
        item.SetMode(1);
        ASSERT_EQ(itemOk, item.FillPage(&rows));
    }

    // Declared before m_host, so the module is loaded before the host is built and released after
    // it is gone.
    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
};

TEST_F(WinSettingsItemTest, KeyboardGroup)
{
    ScopedKey inputMethod(HKEY_CURRENT_USER, L"Control Panel\\Input Method");
    SetValue(HKEY_CURRENT_USER, L"Control Panel\\Input Method", L"Show Status", REG_SZ, WideBytes(L"1"));
    // The system's own rate, which a fresh system does not write down.
    ScopedRegValue blinkRate(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"CursorBlinkRate");
    blinkRate.Set(REG_SZ, WideBytes(L"530"));
    Select({CProjectData::wsKeyboard});
    CWinSettingsItem item;
    CString strDataFile;
    ASSERT_EQ(itemOk, item.Backup(&strDataFile));
    EXPECT_EQ("winsettings.zdat", std::string((LPCSTR)strDataFile));
    EXPECT_EQ(std::vector<std::string>{"WinSettings\\kb.reg 59 "}, Records(item));

    // The desktop with only its two caret values, then the keyboard keys with their subkeys.
    std::string text = FileOf(item, 0);
    // The header "REGEDIT4" with two line ends is 8 + 4 = 12 characters, so the search starts
    // behind its blank line and finds the one that closes the desktop section. Adding 2 keeps that
    // section's last line end. With no such blank line, npos + 2 wraps to 1, the text becomes "R"
    // and the comparison fails.
    std::string desktop = text.substr(0, text.find("\r\n\r\n", 12) + 2);
    // The single desktop values have spaces around the equals sign, while the keys exported whole
    // have none, as in "Show Status"="1" below. The comparison is exact, so the spacing counts.
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"CaretWidth\" = dword:00000001\r\n"
              "\"CursorBlinkRate\" = \"530\"\r\n",
              desktop);
    size_t nKeyboard = text.find("[HKEY_CURRENT_USER\\Control Panel\\Keyboard]\r\n");
    size_t nInputMethod = text.find("[HKEY_CURRENT_USER\\Control Panel\\Input Method]\r\n\"Show Status\"=\"1\"");
    // Both positions are checked before their order, because npos is the largest size_t and a
    // missing Input Method section would otherwise pass the "less than" test.
    EXPECT_NE(std::string::npos, nKeyboard);
    EXPECT_NE(std::string::npos, nInputMethod);
    EXPECT_LT(nKeyboard, nInputMethod);
}

TEST_F(WinSettingsItemTest, MousePreferencesHoldBothMouseKeys)
{
    ScopedKey devices(HKEY_CURRENT_USER, L"Control Panel\\Microsoft Input Devices\\Mouse");
    // The data is the number 1 as four little-endian bytes. The length 4 is given because the
    // literal contains zero bytes, at which a plain conversion to std::string would stop after one
    // character.
    SetValue(HKEY_CURRENT_USER, L"Control Panel\\Microsoft Input Devices\\Mouse", L"Zelvo", REG_DWORD,
             std::string("\1\0\0\0", 4));
    Select({CProjectData::wsMousePrefs});
    CWinSettingsItem item;
    ASSERT_EQ(itemOk, item.Backup(nullptr));
    EXPECT_EQ(std::vector<std::string>{"WinSettings\\MousePref.reg 61 "}, Records(item));
    std::string text = FileOf(item, 0);
    std::string start = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Mouse]\r\n";
    EXPECT_EQ(start, text.substr(0, start.size()));
    // The leading line end makes sure the second key starts on a line of its own after the first
    // key's values.
    EXPECT_NE(std::string::npos,
              text.find("\r\n[HKEY_CURRENT_USER\\Control Panel\\Microsoft Input Devices\\Mouse]\r\n\"Zelvo\"=dword:00000001"));
}

TEST_F(WinSettingsItemTest, AppearanceWithoutItsFirstKey)
{
    // A fresh system has no Appearance key: the keys after it still make the file.
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Control Panel\\Appearance"));
    Select({CProjectData::wsAppearance});
    CWinSettingsItem item;
    ASSERT_EQ(itemOk, item.Backup(nullptr));
    EXPECT_EQ(std::vector<std::string>{"WinSettings\\Appearance.reg 57 "}, Records(item));
    std::string text = FileOf(item, 0);
    EXPECT_EQ("REGEDIT4\r\n", text.substr(0, 10));
    std::vector<size_t> at;
    // The closing bracket is part of each search text, so "Desktop]" cannot match the header of
    // Desktop\WindowMetrics. The list is in the order in which the keys must appear in the file.
    for (const char* key : {"Colors]", "Desktop]", "Desktop\\WindowMetrics]", "CurrentVersion\\ThemeManager]"})
        at.push_back(text.find(key));
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_NE(std::string::npos, at[i]) << i;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]);
        }
    }
    // A key that does not exist leaves no header behind, not even an empty section.
    EXPECT_EQ(std::string::npos, text.find("Appearance]"));
}

TEST_F(WinSettingsItemTest, WallpaperPicture)
{
    Select({CProjectData::wsWallpaper});
    ScopedRegValue wallpaper(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper");
    // An empty value means no picture is set, so the group yields its .reg file alone.
    wallpaper.Set(REG_SZ, WideBytes(L""));
    {
        CWinSettingsItem item;
        ASSERT_EQ(itemOk, item.Backup(nullptr));
        EXPECT_EQ(std::vector<std::string>{"WinSettings\\WallPapers.reg 67 "}, Records(item));
    }
    ScopedFile picture(m_host.m_folder.PathOf("My Pictures\\zelvo-wall.bmp"), SettingsFixture("zelvo-wall.bmp"));
    wallpaper.Set(REG_SZ, WideBytes(Widen(picture.Path())));
    CWinSettingsItem item;
    ASSERT_EQ(itemOk, item.Backup(nullptr));
    // The picture is stored under its bare file name in DSFiles; the folder it came from, My
    // Pictures, is not part of the stored name.
    EXPECT_EQ((std::vector<std::string>{"WinSettings\\WallPapers.reg 67 ", "WinSettings\\DSFiles\\zelvo-wall.bmp 56 DSFiles"}),
              Records(item));
    EXPECT_EQ(SettingsFixture("zelvo-wall.bmp").size(), static_cast<CAddInfo*>(item.m_backupList.GetAt(1))->m_nSize);
}

TEST_F(WinSettingsItemTest, CursorFilesWithoutHiddenOnes)
{
    ScopedFile arrow(Windows() + "\\Cursors\\zelvo-arrow.cur", SettingsFixture("zelvo-arrow.cur"));
    ScopedFile cross(Windows() + "\\Cursors\\zelvo-cross.cur", SettingsFixture("zelvo-cross.cur"));
    // The content is the same as that of zelvo-cross.cur, so the hidden attribute and the name are
    // all that set this file apart.
    ScopedFile hidden(Windows() + "\\Cursors\\zelvo-hidden.cur", SettingsFixture("zelvo-cross.cur"), FILE_ATTRIBUTE_HIDDEN);
    Select({CProjectData::wsMouseCursors});
    CWinSettingsItem item;
    ASSERT_EQ(itemOk, item.Backup(nullptr));
    std::vector<std::string> records = Records(item);
    // One .reg file and two visible cursors. The exact count relies on the Cursors folder holding
    // no other files that the item would collect.
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ("WinSettings\\MouseCur.reg 60 ", records[0]);
    // The .reg record has to come first and stays out of the sort; the order in which a folder
    // lists its files is not something to rely on.
    std::sort(records.begin() + 1, records.end());
    EXPECT_EQ("WinSettings\\Cursors\\zelvo-arrow.cur 68 Cursors", records[1]);
    EXPECT_EQ("WinSettings\\Cursors\\zelvo-cross.cur 68 Cursors", records[2]);

    // Cancelled: nothing more is collected and the data file is not written.
    GetBackupManager().m_evCancel.Set();
    // The first backup left its data file in the manager's list. Emptying the list lets the count
    // of 0 below show that the cancelled run added nothing.
    m_host.m_manager.m_backupList.RemoveAll();
    EXPECT_EQ(itemAbortScan, item.Backup(nullptr));
    EXPECT_EQ(0, m_host.m_manager.GetCount());
}

TEST_F(WinSettingsItemTest, NoGroupStillWritesTheDataFile)
{
    Select({});
    CWinSettingsItem item;
    ASSERT_EQ(itemOk, item.Backup(nullptr));
    // The item's own list stays empty, while the manager's list receives one entry, the data file
    // itself.
    EXPECT_EQ(0, item.GetCount());
    ASSERT_EQ(1, m_host.m_manager.GetCount());
    EXPECT_EQ(m_host.m_strTempDir + "\\winsettings.zdat",
              static_cast<CAddInfo*>(m_host.m_manager.m_backupList.GetAt(0))->m_strPath);
}

TEST_F(WinSettingsItemTest, PhoneBookFoldersBySystem)
{
    std::string common = (LPCSTR)GetSpecialFolder(CSIDL_COMMON_APPDATA);
    std::string user = (LPCSTR)GetSpecialFolder(CSIDL_APPDATA);
    // Each case gives the two flags and the folders expected for codes 70 (common) and 71 (user).
    // Only with bNT5 set do the two differ; in the other two cases both codes lead to the same
    // folder.
    struct Case
    {
        BOOL bWin9x, bNT5;
        std::string common, user;
    } cases[] = {
        {FALSE, TRUE, common + "\\Microsoft\\Network\\Connections\\Pbk", user + "\\Microsoft\\Network\\Connections\\Pbk"},
        {TRUE, FALSE, Windows(), Windows()},
        {FALSE, FALSE, (LPCSTR)(GetSpecialFolder(CSIDL_SYSTEM) + "\\ras"), (LPCSTR)(GetSpecialFolder(CSIDL_SYSTEM) + "\\ras")},
    };
    for (const Case& test : cases) {
        // The folder is worked out from the flags at the time of the call, so the guard must live
        // through both checks. It ends with each pass, before the next case sets its own flags.
        ScopedPlatform platform(test.bWin9x, test.bNT5);
        EXPECT_EQ(test.common, (LPCSTR)CWinSettingsItem::GetPhoneBookFolder(70)) << test.bWin9x << test.bNT5;
        EXPECT_EQ(test.user, (LPCSTR)CWinSettingsItem::GetPhoneBookFolder(71)) << test.bWin9x << test.bNT5;
    }
}

TEST_F(WinSettingsItemTest, RowsInOrderOfCollectionAllChecked)
{
    ScopedFile chimes(Windows() + "\\Media\\zelvo-chimes.wav", SettingsFixture("zelvo-chimes.wav"));
    // Multimedia is named first on purpose of the check below: the rows still start with Keyboard,
    // so their order comes from the item and not from the order of selection.
    Select({CProjectData::wsMultimedia, CProjectData::wsKeyboard});
    CWinSettingsItem item;
    RecordedRows rows;
    BackUpAndFillPage(item, rows);
    ASSERT_EQ(2, rows.GetItemCount());
    EXPECT_EQ("Keyboard", rows.m_rows[0].strText);
    EXPECT_EQ("Sound events", rows.m_rows[1].strText);
    EXPECT_EQ(59u, rows.GetItemData(0));
    EXPECT_EQ(65u, rows.GetItemData(1));
    for (const RecordedRows::Row& row : rows.m_rows) {
        EXPECT_EQ(44, row.nImage);
        EXPECT_EQ(2, row.nCheck);
    }

    ASSERT_EQ(itemOk, item.BuildRestoreList());
    std::vector<std::string> targets = RestoreTargets(item);
    ASSERT_EQ(3u, targets.size());
    // A find result of 0 means "starts with". Only the beginning can be compared, because the rest
    // of the temporary folder's name after ZBM is not known in advance.
    EXPECT_EQ(0u, targets[0].find("WinSettings\\kb.reg > " + std::string((LPCSTR)m_host.m_strTempDir) + "\\ZBM"));
    EXPECT_EQ(0u, targets[1].find("WinSettings\\multimedia.reg > " + std::string((LPCSTR)m_host.m_strTempDir) + "\\ZBM"));
    EXPECT_EQ("WinSettings\\Media\\zelvo-chimes.wav > " + Windows() + "\\Media\\zelvo-chimes.wav", targets[2]);
    // Each .reg file into a temporary folder of its own.
    EXPECT_NE(targets[0].substr(targets[0].find('>'), targets[0].rfind('\\') - targets[0].find('>')),
              targets[1].substr(targets[1].find('>'), targets[1].rfind('\\') - targets[1].find('>')));

    // An unchecked group leaves out its .reg file and its plain files.
    rows.m_rows[1].nCheck = 1;
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    targets = RestoreTargets(item);
    ASSERT_EQ(1u, targets.size());
    EXPECT_EQ(0u, targets[0].find("WinSettings\\kb.reg > "));
}

TEST_F(WinSettingsItemTest, GroupWithoutItsRegFileStillHasARow)
{
    ScopedFile arrow(Windows() + "\\Cursors\\zelvo-arrow.cur", SettingsFixture("zelvo-arrow.cur"));
    Select({CProjectData::wsMouseCursors});
    CWinSettingsItem item;
    RecordedRows rows;
    {
        // The cursor group's only key goes through the registry editor, which cannot start.
        SystemActionsRecorder recorder;
        // The failure has to be set before the backup runs, and the recorder's scope closes before
        // the restore list is built.
        recorder.m_bSucceed = FALSE;
        BackUpAndFillPage(item, rows);
    }
    EXPECT_EQ(std::vector<std::string>{"WinSettings\\Cursors\\zelvo-arrow.cur 68 Cursors"}, Records(item));
    // The row comes from the plain cursor file alone, since its group has no .reg record.
    ASSERT_EQ(1, rows.GetItemCount());
    EXPECT_EQ("Mouse cursors", rows.m_rows[0].strText);
    ASSERT_EQ(itemOk, item.BuildRestoreList());
    EXPECT_EQ(std::vector<std::string>{"WinSettings\\Cursors\\zelvo-arrow.cur > " + Windows() + "\\Cursors\\zelvo-arrow.cur"},
              RestoreTargets(item));
}

TEST_F(WinSettingsItemTest, PlainFilesFindTheirFoldersOnThisSystem)
{
    std::string pbk = (LPCSTR)CWinSettingsItem::GetPhoneBookFolder(70);
    std::string userPbk = (LPCSTR)CWinSettingsItem::GetPhoneBookFolder(71);
    ScopedFile common(pbk + "\\zelvo-common.pbk", SettingsFixture("zelvo-common.pbk"));
    ScopedFile user(userPbk + "\\zelvo-user.pbk", SettingsFixture("zelvo-user.pbk"));
    // This file lies beside the user's phone book but has another extension; the exact record list
    // below shows that it is not collected.
    ScopedFile notes(userPbk + "\\notes.txt", "not a phone book");
    ScopedFile picture(m_host.m_folder.PathOf("zelvo-wall.bmp"), SettingsFixture("zelvo-wall.bmp"));
    ScopedRegValue wallpaper(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper");
    wallpaper.Set(REG_SZ, WideBytes(Widen(picture.Path())));
    ScopedKey remoteAccess(HKEY_CURRENT_USER, L"RemoteAccess");
    SetValue(HKEY_CURRENT_USER, L"RemoteAccess", L"Zelvo", REG_SZ, WideBytes(L"dial-up"));
    Select({CProjectData::wsDialup, CProjectData::wsWallpaper});
    CWinSettingsItem item;
    RecordedRows rows;
    BackUpAndFillPage(item, rows);
    // Wallpaper comes before dial-up although Select named them the other way round. The two phone
    // books go into separate subfolders, common and app, so files of the same name could not
    // collide in the backup.
    EXPECT_EQ((std::vector<std::string>{"WinSettings\\WallPapers.reg 67 ", "WinSettings\\DSFiles\\zelvo-wall.bmp 56 DSFiles",
                                        "WinSettings\\dialup.reg 62 ",
                                        "WinSettings\\dialup\\common\\zelvo-common.pbk 70 dialup\\common",
                                        "WinSettings\\dialup\\app\\zelvo-user.pbk 71 dialup\\app"}),
              Records(item));
    // Five records make only two rows: plain files share the row of their group.
    ASSERT_EQ(2, rows.GetItemCount());

    // A picture of the same name in the Windows folder stays; the restored one takes a free name.
    ScopedFile present(Windows() + "\\zelvo-wall.bmp", "another picture");
    // The first case reuses the folders found under the system's own flags, so it holds only where
    // those flags lead to the same folders as FALSE, TRUE.
    struct Case
    {
        BOOL bWin9x, bNT5;
        std::string common, user;
    } cases[] = {
        {FALSE, TRUE, pbk, userPbk},
        {TRUE, FALSE, Windows(), Windows()},
        {FALSE, FALSE, (LPCSTR)(GetSpecialFolder(CSIDL_SYSTEM) + "\\ras"), (LPCSTR)(GetSpecialFolder(CSIDL_SYSTEM) + "\\ras")},
    };
    for (const Case& test : cases) {
        ScopedPlatform platform(test.bWin9x, test.bNT5);
        // One backup is planned for three systems in turn, which shows that phone book targets
        // depend on the flags at restore time, not on where the files were collected.
        ASSERT_EQ(itemOk, item.BuildRestoreList());
        std::vector<std::string> targets = RestoreTargets(item);
        // The targets keep the order of the five records, so index 1 is the picture and 3 and 4
        // are the phone books; 0 and 2 are the .reg files.
        ASSERT_EQ(5u, targets.size());
        // Building the list extracts nothing, so "(1)" is still free on each pass and the name
        // does not climb to "(2)".
        EXPECT_EQ("WinSettings\\DSFiles\\zelvo-wall.bmp > " + Windows() + "\\zelvo-wall(1).bmp", targets[1]);
        EXPECT_EQ("WinSettings\\dialup\\common\\zelvo-common.pbk > " + test.common + "\\zelvo-common.pbk", targets[3]);
        EXPECT_EQ("WinSettings\\dialup\\app\\zelvo-user.pbk > " + test.user + "\\zelvo-user.pbk", targets[4]);
    }
    // The restore list made the folder of the last system's phone books.
    ::RemoveDirectoryA(GetSpecialFolder(CSIDL_SYSTEM) + "\\ras");
}

}  // namespace
