// The restoring half of the restore tests, run in a fresh Wine environment of another user: the
// backups of the other half come back through each item's restore page (a real check list on the
// screen, ticked with the mouse), its restore list and the restore of registry files.
#include "controls/CheckListCtrl.h"
#include "ui/itempages/CheckListCtrlRows.h"
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/ItemErrors.h"
#include "engine/RegRootKeyName.h"
#include "foundation/AppPaths.h"
#include "items/RegFileRestore.h"
#include "items/RegistryItem.h"
#include "items/WinSettingsGroups.h"
#include "items/WinSettingsItem.h"
#include "items/tests/restore/RestoreShare.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <shlobj.h>

using namespace ItemsTest;
using namespace RestoreTest;

namespace {

const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;

std::string TargetFolder(int nCsidl)
{
    return (LPCSTR)GetSpecialFolder(nCsidl);
}

// Replaces character by character, so the length stays the same and a position found in the result
// is also right in the original text; InThisSystem relies on that.
std::wstring Upper(std::wstring strText)
{
    for (wchar_t& ch : strText)
        ch = (wchar_t)towupper(ch);
    return strText;
}

// A restore page in small: a window holding the item's check list.
class RestorePage
{
public:
    // Uses EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot
    // be used in a constructor.
    RestorePage()
    {
        EXPECT_TRUE(m_window.CreateEx(0, nullptr, "Restore", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 330, nullptr, nullptr));
        EXPECT_TRUE(m_list.Create(&m_window, CRect(8, 8, 396, 280), kListStyle, 1001));
        m_list.InsertColumn("What to restore", 360);
        EXPECT_TRUE(m_list.SetStateImages(1));
    }
    ~RestorePage()
    {
        m_list.DestroyWindow();
        m_window.DestroyWindow();
    }
    RestorePage(const RestorePage&) = delete;
    RestorePage& operator=(const RestorePage&) = delete;

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            captions.push_back((LPCSTR)m_list.GetItemText(i, 0));
        return captions;
    }
    // A click on the row's check box, where the list itself finds its state image.
    void ClickBox(int nRow)
    {
        CRect rcIcon;
        ASSERT_TRUE(m_list.GetItemRect(nRow, rcIcon, LVIR_ICON));
        // Starts at the icon's left edge and walks left one pixel at a time until the list reports
        // the state image of this very row. The box is thus found without fixed coordinates,
        // whatever the image size.
        for (POINT pt = {rcIcon.left, (rcIcon.top + rcIcon.bottom) / 2}; pt.x >= 0; pt.x--) {
            LVHITTESTINFO hit = {};
            hit.pt = pt;
            if (m_list.HitTest(&hit) == nRow && (hit.flags & LVHT_ONITEMSTATEICON) != 0) {
                // The first hit is the right edge of the state image, so the click goes 5 pixels
                // further in: a hit at x 20 is clicked at 15. A failure here leaves only this
                // method, which is why the tests check the row's state afterwards.
                ASSERT_TRUE(ClickAt(m_list.GetSafeHwnd(), POINT{pt.x - 5, pt.y}));
                return;
            }
        }
        FAIL() << "no check box on row " << nRow;
    }

    CWnd m_window;
    CCheckListCtrl m_list;
    // Built on m_list, so it must stay declared after it.
    CCheckListCtrlRows m_rows{m_list};
};

// The restore worker's part: each file of the restore list taken out of the backup to its place,
// then handed with its code to the restore of registry files.
void RunRestore(TestHost& host, CBackupItem& item)
{
    // Comes once before the first file is handed over, and the files must be extracted before the
    // loop, because RestoreRegFile gets the path of the extracted file.
    GetBackupManager().BeginRegFileRestore();
    ASSERT_TRUE(host.ExtractRestoreList(item));
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(item.m_restoreList.GetAt(i));
        // Every record is passed on with its kind, plain files such as cursors and phone books as
        // well as registry files.
        GetBackupManager().RestoreRegFile(record.m_strTargetPath, (int)record.m_nEntryKind, "", "");
    }
}

// The source's values with the source's special folders in texts replaced by this system's.
RegValues InThisSystem(const RegValues& values, const std::map<std::string, std::string>& sourceFolders)
{
    // The names must match the ones SourceSettings saved; at() below throws if one is missing.
    const std::pair<const char*, int> kFolders[] = {{"documents", CSIDL_PERSONAL}, {"appdata", CSIDL_APPDATA}};
    RegValues mapped;
    for (const auto& value : values) {
        RegValue copy = value.second;
        if (copy.dwType == REG_SZ || copy.dwType == REG_EXPAND_SZ) {
            // The bytes hold two for each character. A closing zero, if stored, stays part of the
            // text and is written back with it.
            std::wstring strText(reinterpret_cast<const wchar_t*>(copy.bytes.data()), copy.bytes.size() / 2);
            for (const auto& folder : kFolders) {
                std::wstring strSource = Widen(sourceFolders.at(folder.first));
                // Only a folder at the very start of the text is replaced, whatever its letter
                // case. With source C:\Docs and target D:\Mine, C:\Docs\x.wav becomes
                // D:\MINE\x.wav; the capitals do no harm, since MissingFrom compares in capitals
                // anyway.
                if (Upper(strText).find(Upper(strSource)) == 0)
                    strText = Upper(Widen(TargetFolder(folder.second))) + strText.substr(strSource.size());
            }
            copy.bytes = std::string(reinterpret_cast<const char*>(strText.data()), strText.size() * 2);
        }
        mapped[value.first] = copy;
    }
    return mapped;
}

// Texts in capitals: a folder put back from its path macro comes in the macro table's capitals.
RegTree CaseFolded(RegTree tree)
{
    // Only the data of plain and expandable texts is changed. Key paths, value names and other
    // types, multi-strings among them, keep their bytes.
    for (auto& key : tree) {
        for (auto& value : key.second) {
            if (value.second.dwType != REG_SZ && value.second.dwType != REG_EXPAND_SZ)
                continue;
            std::wstring strText(reinterpret_cast<const wchar_t*>(value.second.bytes.data()), value.second.bytes.size() / 2);
            strText = Upper(strText);
            value.second.bytes = std::string(reinterpret_cast<const char*>(strText.data()), strText.size() * 2);
        }
    }
    return tree;
}

// Every value of the expected tree is in the actual one, equal; the actual keys may hold more.
std::string MissingFrom(const RegTree& expectedAsIs, const RegTree& actualAsIs)
{
    RegTree expected = CaseFolded(expectedAsIs);
    RegTree actual = CaseFolded(actualAsIs);
    // Collects from the actual tree just the values that are expected by name, so extra ones
    // cannot count as differences. Expecting a=1 and b=2 and finding a=1 and c=3 gives a tree with
    // a=1, and only b is reported.
    RegTree present;
    for (const auto& key : expected) {
        auto found = actual.find(key.first);
        // The entry is made before the key is looked up, so a missing key appears as one without
        // values and each value expected in it is reported.
        RegValues& values = present[key.first];
        if (found == actual.end())
            continue;
        for (const auto& value : key.second) {
            auto other = found->second.find(value.first);
            if (other != found->second.end())
                values[value.first] = other->second;
        }
    }
    return TreeDifferences(expected, present);
}

class RestoreTarget : public ::testing::Test
{
protected:
    // The backup manager is shared by the tests of the process, so the former handler is kept and
    // put back in TearDown.
    void SetUp() override { m_pOldHandler = GetBackupManager().SetRegFileRestoreHandler(&GetRegFileRestore()); }
    void TearDown() override { GetBackupManager().SetRegFileRestoreHandler(m_pOldHandler); }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TestHost m_host;
    RunLogCapture m_log;
    CRegFileRestoreHandler* m_pOldHandler = nullptr;
};

TEST_F(RestoreTarget, RegistryItemBringsBackTheTickedKeyOnly)
{
    LabelledTrees expected = LoadTrees(SharePath("registry-keys.txt"));
    ASSERT_EQ(2u, expected.size());
    // Were the key already there, finding it at the end would prove nothing.
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kRegistryKeyA));
    // The folder into which the backing-up half stored this item; the host needs it before the
    // restore list is extracted.
    m_host.m_backupFolder = SharePath("registry");

    RestorePage page;
    CRegistryItem item;
    item.SetMode(1);
    ASSERT_EQ(itemOk, item.FillPage(&page.m_rows));
    EXPECT_EQ((std::vector<std::string>{"Registry file", "Registry file"}), page.Captions());
    // State 2 is a ticked box and 1 an unticked one: both rows start ticked, and the click below
    // takes the second to 1.
    EXPECT_EQ(2, page.m_list.GetCheckState(0));
    EXPECT_EQ(2, page.m_list.GetCheckState(1));
    page.ClickBox(1);
    EXPECT_EQ(1, page.m_list.GetCheckState(1));
    EXPECT_FALSE(SaveScreenshot(page.m_window.GetSafeHwnd(), "registry_restore_page").IsEmpty());

    {
        UnattendedPrompts unattended;
        WindowCreationCounter windows;
        ASSERT_EQ(itemOk, item.BuildRestoreList());
        // One record of the two is left, as the unticked row must not reach the restore list.
        ASSERT_EQ(1, item.m_restoreList.GetSize());
        RunRestore(m_host, item);
        EXPECT_EQ(0, windows.Count());
    }
    // Compared as they stand, without folding case or mapping folders: these values hold no path
    // of the user's profile.
    EXPECT_EQ("", TreeDifferences(expected["A"], ReadTree(HKEY_CURRENT_USER, kRegistryKeyA)));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRegistryKeyB));
}

TEST_F(RestoreTarget, WindowsSettingsComeBackToThisUser)
{
    LabelledTrees expected = LoadTrees(SharePath("settings-values.txt"));
    std::map<std::string, std::string> sourceFolders = LoadTexts(SharePath("source-folders.txt"));
    // One tree for each row of the key table, rows whose key was missing on the source included,
    // and the two named folders.
    ASSERT_EQ(25u, expected.size());
    ASSERT_EQ(2u, sourceFolders.size());
    // Another user on a fresh system: other folders, no Appearance key, none of the source's marks.
    ASSERT_NE(Upper(Widen(sourceFolders["documents"])), Upper(Widen(TargetFolder(CSIDL_PERSONAL))));
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Control Panel\\Appearance"));
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Console"));
    m_host.m_backupFolder = SharePath("winsettings");

    RestorePage page;
    CWinSettingsItem item;
    item.SetMode(1);
    ASSERT_EQ(itemOk, item.FillPage(&page.m_rows));
    EXPECT_EQ((std::vector<std::string>{"Wallpaper and desktop", "Appearance", "Regional settings", "Keyboard",
                                        "Mouse cursors", "Mouse preferences", "Dial-up networking", "Power options",
                                        "Console", "Sound events", "Explorer advanced settings"}),
              page.Captions());
    // Rows stand in the order of the group table and carry the group's code as item data, so a row
    // index is also a group index.
    for (int i = 0; i < kWinSettingsGroupCount; ++i) {
        EXPECT_EQ((DWORD_PTR)kWinSettingsGroups[i].nCode, page.m_list.GetItemData(i));
        EXPECT_EQ(2, page.m_list.GetCheckState(i));
    }
    // Counted from zero, "Sound events" is the tenth caption. It must stay the row of
    // wsCodeMultimedia, the group left out of the comparison below.
    const int kSoundRow = 9;
    page.ClickBox(kSoundRow);
    EXPECT_EQ(1, page.m_list.GetCheckState(kSoundRow));
    EXPECT_FALSE(SaveScreenshot(page.m_window.GetSafeHwnd(), "winsettings_restore_page").IsEmpty());

    {
        UnattendedPrompts unattended;
        WindowCreationCounter windows;
        ASSERT_EQ(itemOk, item.BuildRestoreList());
        RunRestore(m_host, item);
        EXPECT_EQ(0, windows.Count());
    }

    // Every group but the unticked one is back, paths of the profile now this user's.
    for (const WinSettingsGroup& group : kWinSettingsGroups) {
        // Both ends of a group's row range belong to it.
        for (int nRow = group.nFirstRow; nRow <= group.nLastRow; ++nRow) {
            const WinSettingsKeyRow& row = kWinSettingsKeys[nRow];
            HKEY hRoot = nullptr;
            CString strSubKey;
            ASSERT_TRUE(RegRootKeyName(row.pszKey, &hRoot, &strSubKey));
            RegTree source = expected[std::to_string(nRow)];
            // A row without subkeys is read with all its values here, though the source kept only
            // the listed ones; MissingFrom passes over the surplus.
            RegTree now = row.bSubKeys ? ReadTree(hRoot, Widen((LPCSTR)strSubKey))
                                       : RegTree{{L"", ReadValues(hRoot, Widen((LPCSTR)strSubKey))}};
            for (auto& key : source)
                key.second = InThisSystem(key.second, sourceFolders);
            // After mapping, row 0 would expect the picture in this user's documents folder, but
            // the restore names the copy in the Windows folder.
            if (group.nCode == wsCodeWallpaper && nRow == 0)
                source[L""].erase(L"Wallpaper");   // the restored picture's own path, below
            // The unticked group is not compared here; that it stayed away is shown by the missing
            // event key and sound file after the loop.
            if (group.nCode != wsCodeMultimedia) {
                EXPECT_EQ("", MissingFrom(source, now)) << row.pszKey;
            }
        }
    }
    // The source set up no value under this key, and restoring the group must not create it.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Control Panel\\Appearance"));
    std::string windows = TargetFolder(CSIDL_WINDOWS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"AppEvents\\Schemes\\Apps\\.Default\\ZelvoEvent"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((windows + "\\Media\\zelvo-chimes.wav").c_str()));

    // The plain files in their folders, the cursor mark set.
    EXPECT_EQ(ReadWholeFile(TestFixturePath("settings\\zelvo-arrow.cur")), ReadWholeFile(windows + "\\Cursors\\zelvo-arrow.cur"));
    EXPECT_EQ(ReadWholeFile(TestFixturePath("settings\\zelvo-cross.cur")), ReadWholeFile(windows + "\\Cursors\\zelvo-cross.cur"));
    // The hidden cursor never entered the backup, so it cannot arrive here.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((windows + "\\Cursors\\zelvo-hidden.cur").c_str()));
    EXPECT_TRUE(GetBackupManager().m_bCursorRestored);
    // The phone book folders are asked for again on this system, as they may differ from the
    // source's.
    EXPECT_EQ(ReadWholeFile(TestFixturePath("settings\\zelvo-common.pbk")),
              ReadWholeFile((LPCSTR)CWinSettingsItem::GetPhoneBookFolder(wsCodeCommonPhoneBook) + std::string("\\zelvo-common.pbk")));
    EXPECT_EQ(ReadWholeFile(TestFixturePath("settings\\zelvo-user.pbk")),
              ReadWholeFile((LPCSTR)CWinSettingsItem::GetPhoneBookFolder(wsCodeUserPhoneBook) + std::string("\\zelvo-user.pbk")));

    // The wallpaper: the restored picture in the Windows folder, named with single backslashes.
    std::string picture = windows + "\\zelvo-wall.bmp";
    EXPECT_EQ(ReadWholeFile(TestFixturePath("settings\\zelvo-wall.bmp")), ReadWholeFile(picture));
    RegValues desktop = ReadValues(HKEY_CURRENT_USER, L"Control Panel\\Desktop");
    // Type and bytes must match exactly, letter case included, unlike the folded comparison above.
    // The text after it is only for the failure message.
    EXPECT_TRUE(desktop[L"Wallpaper"] == (RegValue{REG_SZ, WideBytes(Widen(picture))})) << Narrow(
        std::wstring(reinterpret_cast<const wchar_t*>(desktop[L"Wallpaper"].bytes.data()), desktop[L"Wallpaper"].bytes.size() / 2));
    char szWallpaper[MAX_PATH] = "";
    // Asks Windows itself for the current wallpaper, since the registry value alone would not show
    // that the picture was put to use.
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, szWallpaper, 0));
    EXPECT_EQ(picture, szWallpaper);
}

}  // namespace
