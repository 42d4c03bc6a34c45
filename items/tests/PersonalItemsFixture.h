// The personal-data items of one user laid out for a test (Outlook with profiles A and B, both
// Outlook folders, a store outside them that both profiles use, one held open by another program,
// a 5 GB store; the address book; favourites; desktop files, a 5 GB one among them; a font of its
// own name; Internet Explorer's settings, history and cookies), the items filled as their pages
// leave them, and the restore pages and run as a person drives them.
#pragma once

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CategoryRecord.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/JobControl.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/DesktopItem.h"
#include "items/FavoritesItem.h"
#include "items/FontsItem.h"
#include "items/IESettingsItem.h"
#include "items/OutlookItem.h"
#include "items/RegFileRestore.h"
#include "items/WabItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/OutlookTraces.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <list>
#include <map>
#include <memory>
#include <set>

namespace PersonalTest
{

using namespace EngineTest;
using namespace ItemsTest;

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// The addresses typed into the browser, which the settings item keeps.
const wchar_t kTypedUrls[] = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";

inline std::string Special(int nFolder)
{
    return (LPCSTR)GetSpecialFolder(nFolder);
}

class PersonalItemsFixture : public ::testing::Test
{
protected:
    // First: the trees made below load their images from it.
    CTestResourceModule m_pentra{"Pentra.dll"};

    void SetUp() override
    {
        DeleteTree(BackupFolder().c_str(), TRUE, TRUE);
        ::CreateDirectoryA(BackupFolder().c_str(), nullptr);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Personal";
        job.m_strFolder = BackupFolder().c_str();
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

    // Lays out every item's data, fills the items as their pages leave them and collects their
    // backup lists.
    void LayOutAndCollect()
    {
        // Outlook: the traces, profile A chosen.
        m_traces.reset(new OutlookTraces({"8.0", "9.0", "11.0", "Common"}));
        OutlookTraces& traces = *m_traces;
        std::string local = OutlookTraces::LocalFolder();
        m_shared = OutlookTraces::OutsideFolder() + "\\shared.pst";
        m_huge = OutlookTraces::OutsideFolder() + "\\huge.pst";
        m_held = OutlookTraces::OutsideFolder() + "\\held.pst";
        Add(m_shared, MakeBytes(70000, 1, false), "OutlookData\\shared.pst");
        Add(m_held, MakeBytes(30000, 2, false), "OutlookData\\held.pst");
        traces.AddSparseFile(m_huge, 5ull << 30);
        traces.AddStore("A", "01", local + "\\outlook.pst");
        traces.AddStore("A", "02", m_shared);
        traces.AddStore("A", "03", m_held);
        traces.AddStore("A", "04", m_huge);
        traces.AddStore("B", "01", m_shared);
        m_expected["OutlookData\\outlook.pst"] = ReadWholeFile(local + "\\outlook.pst");
        m_expected["OutlookData\\FilePersonal\\a.x0"] = ReadWholeFile(local + "\\a.x0");
        m_expected["OutlookData\\FileSettings\\outlook.pst"] = ReadWholeFile(OutlookTraces::RoamingFolder() + "\\outlook.pst");
        m_expected["OutlookData\\FileSettings\\a.x0"] = ReadWholeFile(OutlookTraces::RoamingFolder() + "\\a.x0");
        // Address book, favourites, desktop, fonts, Internet Explorer.
        Add(m_books.PathOf("b.wab"), MakeBytes(5000, 3, false), "Wab\\b.wab");
        m_wab5.Set(REG_SZ, WideBytes(Widen(m_books.PathOf("b.wab"))));
        std::string favorites = Special(CSIDL_FAVORITES);
        Add(favorites + "\\Zelvo.url", "[InternetShortcut]\r\nURL=http://zelvo.example/\r\n", "Fav\\Zelvo.url");
        Add(favorites + "\\Links\\News.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n", "Fav\\Links\\News.url");
        Add(favorites + "\\Links\\\x80 Euro.url", "[InternetShortcut]\r\nURL=http://euro.example/\r\n", "");
        Add(favorites + "\\desktop.ini", "[.ShellClassInfo]\r\n", "", FILE_ATTRIBUTE_HIDDEN);
        m_desktopFolder = Special(CSIDL_DESKTOPDIRECTORY);
        Add(m_desktopFolder + "\\zelvo notes.txt", "desktop notes\r\n", "Desktop\\zelvo notes.txt");
        Add(m_desktopFolder + "\\zelvo-sub\\inner.txt", "inner\r\n", "Desktop\\zelvo-sub\\inner.txt");
        Add(m_desktopFolder + "\\zelvo-sub\\deeper\\deep.txt", "deep\r\n", "Desktop\\zelvo-sub\\deeper\\deep.txt");
        Add(m_desktopFolder + "\\zelvo huge.bin", "", "");
        traces.AddSparseFile(m_desktopFolder + "\\zelvo huge.bin", 5ull << 30);
        std::string font = ReadWholeFile(TestFixturePath("personal\\fonts\\ZelvoSans.ttf"));
        Add(Special(CSIDL_FONTS) + "\\ZelvoSans.ttf", font, "Fonts\\ZelvoSans.ttf");
        // History and cookies in folders of the test's own: the system's browser cache keeps its
        // index files in the usual ones.
        m_historyFolder.Set(REG_EXPAND_SZ, WideBytes(Widen(m_ieFolders.PathOf("History"))));
        m_cookiesFolder.Set(REG_EXPAND_SZ, WideBytes(Widen(m_ieFolders.PathOf("Cookies"))));
        std::string history = Special(CSIDL_HISTORY);
        ASSERT_EQ(m_ieFolders.PathOf("History"), history);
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
        ASSERT_EQ(0, m_outlook.FillTree(m_outlookTree.GetHwnd()));
        m_wab.Reset();
        m_favorites.Reset();
        m_favorites.Load();
        m_desktop.Reset();
        ASSERT_EQ(0, m_desktop.FillTree(m_desktopTree.GetHwnd(), FALSE));
        // Only the test's own desktop files.
        for (HTREEITEM hItem = m_desktopTree.Tree().GetChildItem(m_desktopTree.Tree().GetRootItem()); hItem != nullptr;
             hItem = m_desktopTree.Tree().GetNextSiblingItem(hItem)) {
            if (m_desktopTree.Tree().GetItemText(hItem).Left(5) != "zelvo") {
                m_desktopTree.Tree().CheckItem(hItem, CItemsTreeWnd::UNCHECK);
                m_desktopTree.Tree().CheckItemChildern(hItem);
            }
        }
        m_fonts.Reset();
        ASSERT_EQ(itemOk, m_fonts.FillPage(&m_fontRows));
        m_fontRows.SetAllChecks(1);
        for (size_t i = 0; i < m_fontRows.m_rows.size(); ++i) {
            if (m_fontRows.m_rows[i].strText == "ZelvoSans.ttf")
                m_fontRows.SetCheck((int)i, 0);
        }

        // One store is held open for writing, as a running mail client holds it, letting others read.
        HANDLE hHeld = ::CreateFileA(m_held.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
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
                bCopy = std::string((LPCSTR)record.m_strPath) != m_held;
        }
        EXPECT_TRUE(bCopy);
        // The two 5 GB files are refused, each with its report line.
        for (const std::string& path : {m_huge, m_desktopFolder + "\\zelvo huge.bin"})
            EXPECT_NE(-1, m_manager.m_report.GetText().Find(("File too large for the backup (4 GB or more) : " + path).c_str())) << path;
    }
    // Every item laid out and collected, then backed up by the engine; no run after a fatal
    // failure of the layout.
    JobRun LayOutAndBackUp()
    {
        LayOutAndCollect();
        if (HasFatalFailure())
            return JobRun();
        return RunBackup(m_manager);
    }
    void TearDownFiles()
    {
        for (const char* pszFolder : {"\\zelvo-sub\\deeper", "\\zelvo-sub"})
            ::RemoveDirectoryA((m_desktopFolder + pszFolder).c_str());
    }

    // Where the backup is written.
    virtual std::string BackupFolder() const { return TestProgramFolder() + "\\personal-written"; }
    // The restore pages as a person leaves them: each item's page filled from the backup opened
    // for restore, everything ticked, and the contents tree naming the items.
    void FillPagesAndTick()
    {
        for (CBackupItem* pItem : std::initializer_list<CBackupItem*>{&m_outlook, &m_wab, &m_favorites, &m_desktop, &m_fonts, &m_ie})
            pItem->SetMode(1);
        ASSERT_EQ(0, m_outlook.Reset());
        ASSERT_EQ(0, m_outlook.LoadItemData());
        ASSERT_EQ(0, m_outlook.FillTree(m_outlookRestoreTree.GetHwnd()));
        m_wab.Reset();
        ASSERT_EQ(itemOk, m_wab.FillRestorePage());
        m_favorites.Reset();
        ASSERT_EQ(itemOk, m_favorites.LoadRestoreData());
        ASSERT_EQ(itemOk, m_desktop.LoadRestoreData());
        ASSERT_EQ(0, m_desktop.FillTree(m_desktopRestoreTree.GetHwnd(), FALSE));
        m_fonts.Reset();
        ASSERT_EQ(itemOk, m_fonts.FillPage(&m_fontRestoreRows));
        ASSERT_EQ(itemOk, m_ie.FillRestoreList(&m_ieRows));
        EXPECT_EQ(3, m_ieRows.GetItemCount());
        CItemsTreeWnd& contents = m_contents.Tree();
        for (DWORD nCode : {0u, 15u, 13u, 30u, 24u, 52u}) {
            m_records.push_back(CategoryRecord{(DWORD)m_records.size(), nCode});
            contents.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, "item", 0, 0, INDEXTOSTATEIMAGEMASK(2),
                                TVIS_STATEIMAGEMASK, (LPARAM)&m_records.back(), TVI_ROOT, TVI_LAST);
        }
        m_manager.SetRestoreTree(&contents);
    }
    // The restore run, handled as the progress page handles it: its final status.
    UINT RunRestore() { return EngineTest::RunRestoreToEnd(m_manager); }

    MyFilesTree m_outlookRestoreTree;
    MyFilesTree m_desktopRestoreTree;
    MyFilesTree m_contents;
    RecordedRows m_fontRestoreRows;
    RecordedRows m_ieRows;
    std::list<CategoryRecord> m_records;

    CBackupManger& m_manager = GetBackupManager();
    COutlookItem m_outlook;
    CWabItem m_wab;
    CFavoritesItem m_favorites;
    CDesktopItem m_desktop;
    CFontsItem m_fonts;
    CIESettingsItem m_ie;
    std::vector<std::unique_ptr<ScopedFile>> m_files;
    std::map<std::string, std::string> m_expected;   // stored name -> bytes
    std::unique_ptr<OutlookTraces> m_traces;
    std::string m_shared, m_huge, m_held, m_desktopFolder;
    TempFolder m_books;
    ScopedKey m_wabKey{HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB"};
    ScopedRegValue m_wab5{HKEY_CURRENT_USER, L"Software\\Microsoft\\WAB\\WAB5\\Wab File Name", L""};
    TempFolder m_ieFolders;
    ScopedRegValue m_historyFolder{HKEY_CURRENT_USER, kUserShellFolders, L"History"};
    ScopedRegValue m_cookiesFolder{HKEY_CURRENT_USER, kUserShellFolders, L"Cookies"};
    MyFilesTree m_outlookTree;
    MyFilesTree m_desktopTree;
    RecordedRows m_fontRows;
};

}  // namespace PersonalTest
