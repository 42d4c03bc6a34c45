// The backup run over the personal-data items, as an unattended job runs it: Outlook (profiles A
// and B, both Outlook folders, a store outside them that both profiles use, one store held open
// by another program, a 5 GB store), the address book, favourites, desktop files (a 5 GB one
// among them), a font of its own name and Internet Explorer's settings, history and cookies. The
// backup is read back here; it is left in personal-written\ for the host's check with unzip.
#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "items/DesktopItem.h"
#include "items/FavoritesItem.h"
#include "items/FontsItem.h"
#include "items/IESettingsItem.h"
#include "items/OutlookItem.h"
#include "items/WabItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/OutlookTraces.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <map>
#include <memory>
#include <set>

using namespace EngineTest;
using namespace ItemsTest;

namespace {

std::string Special(int nFolder)
{
    return (LPCSTR)GetSpecialFolder(nFolder);
}

std::string WrittenFolder()
{
    return TestProgramFolder() + "\\personal-written";
}

class PersonalItemsBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeleteTree(WrittenFolder().c_str(), TRUE, TRUE);
        ::CreateDirectoryA(WrittenFolder().c_str(), nullptr);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Personal";
        job.m_strFolder = WrittenFolder().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_strBackupFileName = "Nightly.zbm";
        job.BuildBackupFileName();
        job.SetItemOption(CProjectData::ieSettings, TRUE);
        job.SetItemOption(CProjectData::ieHistory, TRUE);
        job.SetItemOption(CProjectData::ieCookies, TRUE);
        m_manager.ClearData();
        StartReport(m_manager);
        const std::pair<CBackupManger::ItemSlot, CBackupItem*> slots[] = {
            {CBackupManger::slotOutlook, &m_outlook}, {CBackupManger::slotWab, &m_wab},
            {CBackupManger::slotFavorites, &m_favorites}, {CBackupManger::slotDesktop, &m_desktop},
            {CBackupManger::slotFonts, &m_fonts}, {CBackupManger::slotIESettings, &m_ie}};
        for (const auto& slot : slots) {
            m_manager.SetItem(slot.first, slot.second);
            slot.second->SetMode(0);
        }
    }
    void TearDown() override
    {
        for (CBackupManger::ItemSlot nSlot : {CBackupManger::slotOutlook, CBackupManger::slotWab, CBackupManger::slotFavorites,
                                              CBackupManger::slotDesktop, CBackupManger::slotFonts, CBackupManger::slotIESettings})
            m_manager.SetItem(nSlot, nullptr);
        m_manager.ClearData();
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
    }
    // A file of the test, with the name it is expected under in the backup.
    void Add(const std::string& path, const std::string& bytes, const std::string& stored, DWORD dwAttributes = 0)
    {
        m_files.emplace_back(new ScopedFile(path, bytes, dwAttributes));
        if (!stored.empty())
            m_expected[stored] = bytes;
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    COutlookItem m_outlook;
    CWabItem m_wab;
    CFavoritesItem m_favorites;
    CDesktopItem m_desktop;
    CFontsItem m_fonts;
    CIESettingsItem m_ie;
    std::vector<std::unique_ptr<ScopedFile>> m_files;
    std::map<std::string, std::string> m_expected;   // stored name -> bytes
};

TEST_F(PersonalItemsBackupTest, EveryItemGoesIntoOneBackup)
{
    // Outlook: the traces, profile A chosen.
    OutlookTraces traces({"8.0", "9.0", "11.0", "Common"});
    std::string local = OutlookTraces::LocalFolder();
    std::string shared = OutlookTraces::OutsideFolder() + "\\shared.pst";
    std::string huge = OutlookTraces::OutsideFolder() + "\\huge.pst";
    std::string held = OutlookTraces::OutsideFolder() + "\\held.pst";
    Add(shared, MakeBytes(70000, 1, false), "OutlookData\\shared.pst");
    Add(held, MakeBytes(30000, 2, false), "OutlookData\\held.pst");
    traces.AddSparseFile(huge, 5ull << 30);
    traces.AddStore("A", "01", local + "\\outlook.pst");
    traces.AddStore("A", "02", shared);
    traces.AddStore("A", "03", held);
    traces.AddStore("A", "04", huge);
    traces.AddStore("B", "01", shared);
    m_expected["OutlookData\\outlook.pst"] = ReadWholeFile(local + "\\outlook.pst");
    m_expected["OutlookData\\FilePersonal\\a.x0"] = ReadWholeFile(local + "\\a.x0");
    m_expected["OutlookData\\FileSettings\\outlook.pst"] = ReadWholeFile(OutlookTraces::RoamingFolder() + "\\outlook.pst");
    m_expected["OutlookData\\FileSettings\\a.x0"] = ReadWholeFile(OutlookTraces::RoamingFolder() + "\\a.x0");
    // Address book, favourites, desktop, fonts, Internet Explorer.
    TempFolder books;
    Add(books.PathOf("b.wab"), MakeBytes(5000, 3, false), "Wab\\b.wab");
    ScopedKey wabKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB");
    ScopedRegValue wab5(HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB\\WAB5\\Wab File Name", L"");
    wab5.Set(REG_SZ, WideBytes(Widen(books.PathOf("b.wab"))));
    std::string favorites = Special(CSIDL_FAVORITES);
    Add(favorites + "\\Zelvo.url", "[InternetShortcut]\r\nURL=http://zelvo.example/\r\n", "Fav\\Zelvo.url");
    Add(favorites + "\\Links\\News.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n", "Fav\\Links\\News.url");
    Add(favorites + "\\Links\\\x80 Euro.url", "[InternetShortcut]\r\nURL=http://euro.example/\r\n", "");
    Add(favorites + "\\desktop.ini", "[.ShellClassInfo]\r\n", "", FILE_ATTRIBUTE_HIDDEN);
    std::string desktop = Special(CSIDL_DESKTOPDIRECTORY);
    Add(desktop + "\\zelvo notes.txt", "desktop notes\r\n", "Desktop\\zelvo notes.txt");
    Add(desktop + "\\zelvo-sub\\inner.txt", "inner\r\n", "Desktop\\zelvo-sub\\inner.txt");
    Add(desktop + "\\zelvo-sub\\deeper\\deep.txt", "deep\r\n", "Desktop\\zelvo-sub\\deeper\\deep.txt");
    Add(desktop + "\\zelvo huge.bin", "", "");
    traces.AddSparseFile(desktop + "\\zelvo huge.bin", 5ull << 30);
    std::string font = ReadWholeFile(TestFixturePath("personal\\fonts\\ZelvoSans.ttf"));
    Add(Special(CSIDL_FONTS) + "\\ZelvoSans.ttf", font, "Fonts\\ZelvoSans.ttf");
    std::string history = Special(CSIDL_HISTORY);
    CStringArray oldHistory;
    ListFilesRecursive(history.c_str(), oldHistory, ".dat", TRUE);
    ASSERT_EQ(0, oldHistory.GetSize());
    Add(history + "\\History.IE5\\index.dat", "history index", "IEHistory\\0_index.dat");
    Add(history + "\\History.IE5\\MSHist01\\index.dat", "daily index", "IEHistory\\1_index.dat");
    Add(Special(CSIDL_COOKIES) + "\\zelvo@example[1].txt", "cookie", "IECookies\\zelvo@example[1].txt");

    // The items as their pages leave them.
    ASSERT_EQ(0, m_outlook.Reset());
    HWND hCombo = ::CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 150, 120, nullptr, nullptr, nullptr,
                                    nullptr);
    m_outlook.FillProfileCombo(hCombo);
    ::SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    ASSERT_EQ(0, m_outlook.LoadItemData());
    EXPECT_STREQ("A", m_outlook.m_strProfile);
    MyFilesTree outlookTree;
    ASSERT_EQ(0, m_outlook.FillTree(outlookTree.GetHwnd()));
    m_wab.Reset();
    m_favorites.Reset();
    m_favorites.Load();
    m_desktop.Reset();
    MyFilesTree desktopTree;
    ASSERT_EQ(0, m_desktop.FillTree(desktopTree.GetHwnd(), FALSE));
    // Only the test's own desktop files.
    for (HTREEITEM hItem = desktopTree.Tree().GetChildItem(desktopTree.Tree().GetRootItem()); hItem != nullptr;
         hItem = desktopTree.Tree().GetNextSiblingItem(hItem)) {
        if (desktopTree.Tree().GetItemText(hItem).Left(5) != "zelvo") {
            desktopTree.Tree().CheckItem(hItem, CItemsTreeWnd::UNCHECK);
            desktopTree.Tree().CheckItemChildern(hItem);
        }
    }
    m_fonts.Reset();
    RecordedRows fontRows;
    ASSERT_EQ(itemOk, m_fonts.FillPage(&fontRows));
    fontRows.SetAllChecks(1);
    for (size_t i = 0; i < fontRows.m_rows.size(); ++i) {
        if (fontRows.m_rows[i].strText == "ZelvoSans.ttf")
            fontRows.SetCheck((int)i, 0);
    }

    // One store is held open for writing, as a running mail client holds it, letting others read.
    HANDLE hHeld = ::CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    UnattendedPrompts prompts;
    ASSERT_EQ(itemOk, m_outlook.Backup(nullptr));
    ::CloseHandle(hHeld);
    ASSERT_EQ(itemOk, m_wab.Backup(nullptr));
    ASSERT_EQ(itemOk, m_favorites.Backup(nullptr));
    ASSERT_EQ(itemOk, m_desktop.BackupChecked(nullptr));
    ASSERT_EQ(itemOk, m_fonts.Backup(nullptr));
    ASSERT_EQ(itemOk, m_ie.Backup(nullptr));
    ::DestroyWindow(hCombo);
    // The held store went in from its copy.
    bool bCopy = false;
    for (INT_PTR i = 0; i < m_outlook.m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(m_outlook.m_backupList.GetAt(i));
        if (record.m_strEntryName == "OutlookData\\held.pst")
            bCopy = std::string((LPCSTR)record.m_strPath) != held;
    }
    EXPECT_TRUE(bCopy);
    // The two 5 GB files are refused, each with its report line.
    for (const std::string& path : {huge, desktop + "\\zelvo huge.bin"})
        EXPECT_NE(-1, m_manager.m_report.GetText().Find(("File too large for the backup (4 GB or more) : " + path).c_str())) << path;

    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    EXPECT_EQ(0, run.nFinalValue);

    std::map<std::string, std::string> entries = ReadZip(WrittenFolder() + "\\Nightly.zbm");
    for (const auto& expected : m_expected) {
        auto it = entries.find(expected.first);
        ASSERT_NE(entries.end(), it) << expected.first;
        EXPECT_EQ(expected.second.size(), it->second.size()) << expected.first;
        EXPECT_TRUE(expected.second == it->second) << expected.first;
    }
    for (const char* pszName : {"OutlookData\\OLReg\\OLAccountsP.reg", "OutlookData\\OLReg\\OLAccounts.reg",
                                "OutlookData\\OLReg\\OLOptions.reg", "OutlookData\\OLReg\\OLCate.reg",
                                "IESettings\\iesettings.reg", "Outlook.zdat", "wab.zdat", "favorites.zdat", "Desktop.zdat",
                                "Fonts.zdat", "iesettings.zdat"})
        EXPECT_EQ(1u, entries.count(pszName)) << pszName;
    // The shared store once; the euro favourite under a GUID name; nothing of 5 GB.
    size_t nGuids = 0;
    for (const auto& entry : entries) {
        EXPECT_EQ(std::string::npos, entry.first.find("huge")) << entry.first;
        EXPECT_EQ(std::string::npos, entry.first.find("shared(")) << entry.first;
        nGuids += entry.first.find("Fav\\{") == 0 ? 1 : 0;
    }
    EXPECT_EQ(1u, nGuids);
    // For the host's check: the names the backup must list.
    std::string names;
    for (const auto& entry : entries)
        names += entry.first + "\n";
    WriteWholeFile(WrittenFolder() + "\\names.txt", names);
    for (const char* pszFolder : {"\\zelvo-sub\\deeper", "\\zelvo-sub"})
        ::RemoveDirectoryA((desktop + pszFolder).c_str());
}

}  // namespace
