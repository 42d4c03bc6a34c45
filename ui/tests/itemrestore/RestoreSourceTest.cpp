// The backing-up half of the restore tests, run in the tests' Wine environment: settings and files
// of every Windows settings group and two keys of the registry item are set up here, backed up
// into the shared folder with what the restore must bring back, and put back as they were.
#include "engine/AddInfo.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/RegRootKeyName.h"
#include "foundation/AppPaths.h"
#include "items/RegistryItem.h"
#include "items/WinSettingsGroups.h"
#include "items/WinSettingsItem.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <shlobj.h>

using namespace ItemsTest;
using namespace RestoreTest;

namespace {

std::string Folder(int nCsidl)
{
    return (LPCSTR)GetSpecialFolder(nCsidl);
}

std::string SettingsFixture(const std::string& name)
{
    return ReadWholeFile(TestFixturePath("settings\\" + name));
}

// Everything the Windows settings groups collect, set up on this system for the life of the
// object: values each group's keys would not have otherwise (some naming files of the user's
// profile), the wallpaper picture, cursor and sound files and phone books.
class SourceSettings
{
public:
    // Files are laid out before the registry values, as several values name a file by the path it
    // was written to: the wallpaper in two keys and the user's phone book.
    SourceSettings()
    {
        std::string documents = Folder(CSIDL_PERSONAL);
        std::string appData = Folder(CSIDL_APPDATA);
        std::string windows = Folder(CSIDL_WINDOWS);
        m_picture = documents + "\\zelvo-wall.bmp";
        File(m_picture, SettingsFixture("zelvo-wall.bmp"));
        File(windows + "\\Cursors\\zelvo-arrow.cur", SettingsFixture("zelvo-arrow.cur"));
        File(windows + "\\Cursors\\zelvo-cross.cur", SettingsFixture("zelvo-cross.cur"));
        // Same bytes as the cross cursor but with the hidden attribute. The backup test expects
        // only the other two cursors, so this one shows that hidden files stay out.
        File(windows + "\\Cursors\\zelvo-hidden.cur", SettingsFixture("zelvo-cross.cur"), FILE_ATTRIBUTE_HIDDEN);
        File(windows + "\\Media\\zelvo-chimes.wav", SettingsFixture("zelvo-chimes.wav"));
        // Both phone book folders are asked of the item class itself, so the files lie exactly
        // where the item looks for them.
        std::string userPbk = (LPCSTR)CWinSettingsItem::GetPhoneBookFolder(wsCodeUserPhoneBook);
        File((LPCSTR)CWinSettingsItem::GetPhoneBookFolder(wsCodeCommonPhoneBook) + std::string("\\zelvo-common.pbk"),
             SettingsFixture("zelvo-common.pbk"));
        File(userPbk + "\\zelvo-user.pbk", SettingsFixture("zelvo-user.pbk"));

        HKEY cu = HKEY_CURRENT_USER;
        HKEY lm = HKEY_LOCAL_MACHINE;
        Text(cu, L"Control Panel\\Desktop", L"Wallpaper", Widen(m_picture));
        Text(cu, L"Control Panel\\Desktop", L"TileWallpaper", L"1");
        Text(cu, L"Control Panel\\Desktop", L"WallpaperStyle", L"2");
        Text(cu, L"Control Panel\\Desktop", L"CursorBlinkRate", L"530");
        Mark(cu, L"Software\\Microsoft\\Internet Explorer\\Desktop\\General");
        Text(cu, L"Software\\Microsoft\\Internet Explorer\\Desktop\\General", L"WallpaperSource", Widen(m_picture));
        // Each mark carries its own key's path, for example "marked Console" and "marked
        // Console\Zelvo", so a value that came back under the wrong key would differ from the
        // expected one.
        for (const wchar_t* pszKey : {L"Control Panel\\Colors", L"Control Panel\\Current", L"Control Panel\\Desktop\\WindowMetrics",
                                      L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager",
                                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\LastTheme",
                                      L"Control Panel\\International", L"Control Panel\\Keyboard", L"Control Panel\\Input Method",
                                      L"Control Panel\\Mouse", L"Control Panel\\Microsoft Input Devices\\Mouse", L"RemoteAccess",
                                      L"Control Panel\\PowerCfg", L"Console", L"Console\\Zelvo",
                                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced"})
            Mark(cu, pszKey);
        // The length 8 is given because the bytes hold zeros: a string built from the bare literal
        // would end after its first byte.
        Value(cu, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Streams\\Desktop", L"Settings", REG_BINARY,
              std::string("\x08\0\0\0\x05\0\0\0", 8));
        Value(cu, L"Control Panel\\PowerCfg\\GlobalPowerPolicy", L"Policies", REG_BINARY, std::string("\1\2\3\4", 4));
        Text(cu, L"RemoteAccess", L"PhoneBook", Widen(userPbk + "\\zelvo-user.pbk"));
        // Only the value is set; no file zelvo-event.wav is laid out, and none is in the expected
        // records. The empty name means the key's default value.
        Text(cu, L"AppEvents\\Schemes\\Apps\\.Default\\ZelvoEvent\\.Current", L"", Widen(documents + "\\zelvo-event.wav"));
        // The type REG_EXPAND_SZ keeps %SystemRoot% unexpanded in the registry, so the value does
        // not depend on where Windows lies.
        Value(lm, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes", L"Zelvo Scheme",
              REG_EXPAND_SZ, WideBytes(L"%SystemRoot%\\cursors\\zelvo-arrow.cur,%SystemRoot%\\cursors\\zelvo-cross.cur"));
        Mark(lm, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");
        Mark(lm, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BrowseNewProcess");
        // The two names are a contract with the restoring half, which looks up "documents" and
        // "appdata" with at() and would throw on a missing one.
        m_folders["documents"] = documents;
        m_folders["appdata"] = appData;
    }
    SourceSettings(const SourceSettings&) = delete;
    SourceSettings& operator=(const SourceSettings&) = delete;

    std::map<std::string, std::string> m_folders;
    std::string m_picture;

private:
    void File(const std::string& path, const std::string& bytes, DWORD dwAttributes = 0)
    {
        m_files.push_back(std::make_unique<ScopedFile>(path, bytes, dwAttributes));
    }
    void Value(HKEY hRoot, const std::wstring& strKey, const std::wstring& strName, DWORD dwType, const std::string& bytes)
    {
        // The key comes before the value, so that Set finds a key to write into even where the
        // system had none.
        m_keys.push_back(std::make_unique<ScopedKey>(hRoot, strKey));
        m_values.push_back(std::make_unique<ScopedRegValue>(hRoot, strKey, strName));
        m_values.back()->Set(dwType, bytes);
    }
    void Text(HKEY hRoot, const std::wstring& strKey, const std::wstring& strName, const std::wstring& strText)
    {
        Value(hRoot, strKey, strName, REG_SZ, WideBytes(strText));
    }
    // A value no fresh system has, so that its return shows.
    void Mark(HKEY hRoot, const std::wstring& strKey) { Text(hRoot, strKey, L"ZelvoMark", L"marked " + strKey); }

    // Destroyed in reverse: values first, then the keys made for them, then the files.
    std::vector<std::unique_ptr<ScopedFile>> m_files;
    std::vector<std::unique_ptr<ScopedKey>> m_keys;
    std::vector<std::unique_ptr<ScopedRegValue>> m_values;
};

// Turns the item's backup list into lines of "<entry name> <kind> <tree path>", in list order,
// such as "Registry\regfile1.reg 51 Registry file". With an empty tree path the line ends in the
// blank after the kind, which the expected texts must keep.
std::vector<std::string> Records(const CBackupItem& item)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < item.m_backupList.GetSize(); ++i) {
        // The cast is unchecked, so it relies on the list holding CAddInfo records and nothing
        // else.
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_backupList.GetAt(i));
        lines.push_back(std::string((LPCSTR)record.m_strEntryName) + " " + std::to_string(record.m_nEntryKind) + " " +
                        (LPCSTR)record.m_strTreePath);
    }
    return lines;
}

// What each row of the key table holds now: the key with its subkeys, or its (listed) values.
LabelledTrees SettingsValues()
{
    LabelledTrees trees;
    // Trees are labelled with the row number as text, "0", "1" and so on. The restoring half looks
    // them up by the same numbers, so both halves must run with the same key table, and a shared
    // folder written before a change of the table has to be made anew.
    for (int nRow = 0; nRow < kWinSettingsKeyCount; ++nRow) {
        const WinSettingsKeyRow& row = kWinSettingsKeys[nRow];
        HKEY hRoot = nullptr;
        CString strSubKey;
        RegRootKeyName(row.pszKey, &hRoot, &strSubKey);
        std::wstring strPath = Widen((LPCSTR)strSubKey);
        RegTree tree;
        // Three cases: a row with subkeys takes the whole tree, a row without them takes the key's
        // own values if the key exists, and a missing key leaves the tree empty.
        if (row.bSubKeys) {
            tree = ReadTree(hRoot, strPath);
        } else if (KeyExists(hRoot, strPath)) {
            RegValues values = ReadValues(hRoot, strPath);
            // Making the entry for the key itself, even if no value is kept below, keeps an
            // existing key apart from a missing one.
            RegValues& kept = tree[L""];
            for (const auto& value : values) {
                // A null first name means that the row lists no values, and then every value
                // counts. Otherwise a value must equal one of the names, letter case included;
                // null slots after the last name are passed over.
                bool bListed = row.apszValues[0] == nullptr;
                for (LPCSTR pszName : row.apszValues)
                    bListed = bListed || (pszName != nullptr && Widen(pszName) == value.first);
                if (bListed)
                    kept[value.first] = value.second;
            }
        }
        // Stored even when empty, so the map has one tree per table row and the restoring half can
        // check their number.
        trees[std::to_string(nRow)] = tree;
    }
    return trees;
}

class RestoreSource : public ::testing::Test
{
protected:
    // The current job is shared by the tests of the process. Resetting it on both sides keeps the
    // keys and options set by one test from reaching the next.
    void SetUp() override { GetCurrentJob().ResetToDefaults(); }
    void TearDown() override { GetCurrentJob().ResetToDefaults(); }

    // Declared before the host, so it is constructed first and destroyed last.
    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
};

// Gives two keys the same set of value types, backs them up as registry files and saves what they
// held. The restoring half brings back only one of them, so it needs both trees under separate
// labels.
TEST_F(RestoreSource, RegistryItemKeys)
{
    for (const wchar_t* pszKey : {kRegistryKeyA, kRegistryKeyB}) {
        std::wstring strKey = pszKey;
        // The default value holds the key's own path, the one text that differs between the two
        // keys; it shows if their files were swapped.
        SetValue(HKEY_CURRENT_USER, strKey, L"", REG_SZ, WideBytes(L"default of " + strKey));
        SetValue(HKEY_CURRENT_USER, strKey, L"Path", REG_SZ, WideBytes(L"C:\\Program Files\\Zelvo\\"));
        SetValue(HKEY_CURRENT_USER, strKey, L"Lines", REG_SZ, WideBytes(L"one\r\ntwo"));
        // A DWORD is stored with its lowest byte first, so these four bytes are 42. The length is
        // needed because of the zeros.
        SetValue(HKEY_CURRENT_USER, strKey, L"Count", REG_DWORD, std::string("\x2a\0\0\0", 4));
        SetValue(HKEY_CURRENT_USER, strKey + L"\\Sub", L"Expand", REG_EXPAND_SZ, WideBytes(L"%WINDIR%\\Media"));
        // Six characters: a, two zeros, b, a zero and the literal's own closing zero. Without the
        // count the string would end after the a, and the empty entry between a and b would never
        // be tested.
        SetValue(HKEY_CURRENT_USER, strKey + L"\\Sub", L"List", REG_MULTI_SZ, WideBytes(std::wstring(L"a\0\0b\0", 6)));
    }
    // Read while the keys still exist, as they are deleted right after the backup.
    LabelledTrees trees{{"A", ReadTree(HKEY_CURRENT_USER, kRegistryKeyA)}, {"B", ReadTree(HKEY_CURRENT_USER, kRegistryKeyB)}};
    CCurrentJob& job = GetCurrentJob();
    job.SetRegistryMode(1);
    job.GetRegistryKeys().AddTail(("HKEY_CURRENT_USER\\" + Narrow(kRegistryKeyA)).c_str());
    job.GetRegistryKeys().AddTail(("HKEY_CURRENT_USER\\" + Narrow(kRegistryKeyB)).c_str());

    CRegistryItem item;
    {
        // Both objects live only for this block, so just the backup itself is watched: it must
        // succeed without opening a window.
        UnattendedPrompts unattended;
        WindowCreationCounter windows;
        ASSERT_EQ(itemOk, item.Backup(nullptr));
        EXPECT_EQ(0, windows.Count());
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRegistryKeyA);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRegistryKeyB);
    // One file per key, numbered from 1 in the order the keys were added: A is the first record
    // and B the second. The restoring half counts on this order when it unticks the second row.
    EXPECT_EQ((std::vector<std::string>{"Registry\\regfile1.reg 51 Registry file", "Registry\\regfile2.reg 51 Registry file"}),
              Records(item));
    ASSERT_TRUE(m_host.StoreBackup(item, SharePath("registry")));
    ASSERT_TRUE(SaveTrees(SharePath("registry-keys.txt"), trees));
}

TEST_F(RestoreSource, WindowsSettingsOfEveryGroup)
{
    // Has to live past the reading of the values and the backup, since its destructor takes the
    // files, keys and values away again.
    SourceSettings settings;
    for (const WinSettingsGroup& group : kWinSettingsGroups)
        GetCurrentJob().SetItemOption(group.nOption, TRUE);
    // Taken before the backup runs, so the saved trees show the settings just as they were laid
    // out.
    LabelledTrees values = SettingsValues();

    CWinSettingsItem item;
    {
        UnattendedPrompts unattended;
        WindowCreationCounter windows;
        ASSERT_EQ(itemOk, item.Backup(nullptr));
        EXPECT_EQ(0, windows.Count());
    }
    std::vector<std::string> records = Records(item);
    // Files of a folder come in the folder's order.
    std::sort(records.begin() + 6, records.begin() + 8);
    // Each group's registry file comes first and its plain files follow. The sorted pair, indexes
    // 6 and 7, is the two cursors, the only folder here that gives more than one file.
    EXPECT_EQ((std::vector<std::string>{
                  "WinSettings\\WallPapers.reg 67 ",
                  "WinSettings\\DSFiles\\zelvo-wall.bmp 56 DSFiles",
                  "WinSettings\\Appearance.reg 57 ",
                  "WinSettings\\International.reg 58 ",
                  "WinSettings\\kb.reg 59 ",
                  "WinSettings\\MouseCur.reg 60 ",
                  "WinSettings\\Cursors\\zelvo-arrow.cur 68 Cursors",
                  "WinSettings\\Cursors\\zelvo-cross.cur 68 Cursors",
                  "WinSettings\\MousePref.reg 61 ",
                  "WinSettings\\dialup.reg 62 ",
                  "WinSettings\\dialup\\common\\zelvo-common.pbk 70 dialup\\common",
                  "WinSettings\\dialup\\app\\zelvo-user.pbk 71 dialup\\app",
                  "WinSettings\\power.reg 63 ",
                  "WinSettings\\console.reg 64 ",
                  "WinSettings\\multimedia.reg 65 ",
                  "WinSettings\\Media\\zelvo-chimes.wav 69 Media",
                  "WinSettings\\advanced.reg 66 ",
              }),
              records);
    // Paths of the user's folders travel as path macros, with the doubled backslashes of .reg text.
    std::string wallpapers = ReadWholeFile((LPCSTR) static_cast<CAddInfo*>(item.m_backupList.GetAt(0))->m_strPath);
    // This file has blanks around the equals sign and the dial-up file below has none; each search
    // text must match its file's own spacing.
    EXPECT_NE(std::string::npos, wallpapers.find("\"Wallpaper\" = \"$$P_PERSONAL$$\\\\zelvo-wall.bmp\""));
    // Index 9 is dialup.reg in the list above. An extra file in an earlier group would shift it,
    // as it would the sorted range.
    std::string dialup = ReadWholeFile((LPCSTR) static_cast<CAddInfo*>(item.m_backupList.GetAt(9))->m_strPath);
    EXPECT_NE(std::string::npos, dialup.find("\"PhoneBook\"=\"$$P_APPDATA$$\\\\Microsoft\\\\Network\\\\Connections\\\\Pbk\\\\zelvo-user.pbk\""));

    ASSERT_TRUE(m_host.StoreBackup(item, SharePath("winsettings")));
    ASSERT_TRUE(SaveTrees(SharePath("settings-values.txt"), values));
    // The saved trees keep the full paths of this user, not macros. The restoring half needs these
    // folders to recognise such paths and turn them into its own.
    ASSERT_TRUE(SaveTexts(SharePath("source-folders.txt"), settings.m_folders));
}

}  // namespace
