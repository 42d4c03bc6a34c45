// The backup run over the personal-data items, as an unattended job runs it, and their restore by
// the restore run over their source. The backup is left in personal-written\ for the host's check
// with unzip.
#include "items/tests/PersonalItemsFixture.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "resources/ResourceIds.h"

using namespace PersonalTest;

namespace {

class PersonalItemsBackupTest : public PersonalItemsFixture
{
};

TEST_F(PersonalItemsBackupTest, EveryItemGoesIntoOneBackup)
{
    JobRun run = LayOutAndBackUp();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(10u, run.nFinalStatus);
    // The two files of 4 GiB are left out, and counted.
    EXPECT_EQ(2, run.nFinalValue);

    std::map<std::string, std::string> entries = ReadZip(BackupFolder() + "\\Nightly.zbm");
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
    WriteWholeFile(BackupFolder() + "\\names.txt", names);
    TearDownFiles();
}

class PersonalItemsRestoreTest : public PersonalItemsFixture
{
protected:
    // Apart from the backup the host checks.
    std::string BackupFolder() const override { return TestProgramFolder() + "\\personal-restore"; }
};

// Over the source, with the PST folder set to the shared store's: every file comes back, the
// stores in the way are kept as .xbak, the other profile that used the shared store is pointed at
// its old data, the old address book is kept, an installed font is left as it is, and the
// settings come back into the registry.
TEST_F(PersonalItemsRestoreTest, EveryItemComesBackOverItsSource)
{
    ScopedRegValue typed(HKEY_CURRENT_USER, kTypedUrls, L"url1");
    typed.Set(REG_SZ, WideBytes(L"http://zelvo.example/"));
    JobRun run = LayOutAndBackUp();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(10u, run.nFinalStatus);
    CString strBackup = GetCurrentJob().GetBackupFilePath();
    m_manager.ClearData();
    GetCurrentJob().ResetToDefaults();

    // Since the backup: stores and the book changed, favourites, desktop files and history gone
    // or changed, the typed address gone; the font is there as installed.
    std::string local = OutlookTraces::LocalFolder();
    std::string favorites = Special(CSIDL_FAVORITES);
    ASSERT_TRUE(WriteWholeFile(m_shared, "B's data since"));
    ASSERT_TRUE(WriteWholeFile(local + "\\outlook.pst", "local since"));
    ASSERT_TRUE(WriteWholeFile(m_books.PathOf("b.wab"), "book since"));
    ::DeleteFileA((favorites + "\\Zelvo.url").c_str());
    ::DeleteFileA((favorites + "\\Links\\\x80 Euro.url").c_str());
    ::DeleteFileA((m_desktopFolder + "\\zelvo-sub\\deeper\\deep.txt").c_str());
    ASSERT_TRUE(WriteWholeFile(Special(CSIDL_HISTORY) + "\\History.IE5\\MSHist01\\index.dat", "changed"));
    std::string font = Special(CSIDL_FONTS) + "\\ZelvoSans.ttf";
    ASSERT_TRUE(WriteWholeFile(font, "installed"));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kTypedUrls, 0, KEY_SET_VALUE, &hKey));
    ::RegDeleteValueW(hKey, L"url1");
    ::RegCloseKey(hKey);

    CSettings& settings = GetGlobals().m_settings;
    int nWabSave = settings.m_nR_Wab_Save;
    settings.m_nR_Wab_Save = 1;
    CRegFileRestoreHandler* pOldHandler = m_manager.SetRegFileRestoreHandler(&GetRegFileRestore());
    COutlookItem::SetPstRestoreFolder(OutlookTraces::OutsideFolder().c_str());
    UnattendedPrompts prompts;
    ASSERT_TRUE(ReadBackupTrailer(strBackup));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(strBackup));
    FillPagesAndTick();
    UINT nFinal = HasFatalFailure() ? 0 : RunRestore();
    COutlookItem::SetPstRestoreFolder("");
    m_manager.SetRegFileRestoreHandler(pOldHandler);
    m_manager.SetRestoreTree(nullptr);
    settings.m_nR_Wab_Save = nWabSave;
    EXPECT_EQ(6u, nFinal);

    // Every file byte for byte at its place.
    const std::map<std::string, std::string> places = {
        {"OutlookData\\outlook.pst", local + "\\outlook.pst"},
        {"OutlookData\\shared.pst", m_shared},
        {"OutlookData\\held.pst", m_held},
        {"OutlookData\\FilePersonal\\a.x0", local + "\\a.x0"},
        {"OutlookData\\FileSettings\\outlook.pst", OutlookTraces::RoamingFolder() + "\\outlook.pst"},
        {"Wab\\b.wab", m_books.PathOf("b.wab")},
        {"Fav\\Zelvo.url", favorites + "\\Zelvo.url"},
        {"Fav\\Links\\News.url", favorites + "\\Links\\News.url"},
        {"Desktop\\zelvo notes.txt", m_desktopFolder + "\\zelvo notes.txt"},
        {"Desktop\\zelvo-sub\\deeper\\deep.txt", m_desktopFolder + "\\zelvo-sub\\deeper\\deep.txt"},
        {"IEHistory\\1_index.dat", Special(CSIDL_HISTORY) + "\\History.IE5\\MSHist01\\index.dat"},
        {"IECookies\\zelvo@example[1].txt", Special(CSIDL_COOKIES) + "\\zelvo@example[1].txt"},
    };
    for (const auto& place : places)
        EXPECT_TRUE(m_expected[place.first] == ReadWholeFile(place.second)) << place.second;
    EXPECT_EQ("[InternetShortcut]\r\nURL=http://euro.example/\r\n", ReadWholeFile(favorites + "\\Links\\\x80 Euro.url"));
    // What was in the way is kept.
    EXPECT_EQ("local since", ReadWholeFile(local + "\\outlook.pst.xbak"));
    EXPECT_EQ("book since", ReadWholeFile(m_books.PathOf("b(1).wab")));
    EXPECT_EQ("installed", ReadWholeFile(font));
    // A points at the restored shared store, B at its own data under the free name.
    std::string renamed = OutlookTraces::OutsideFolder() + "\\shared(1).pst";
    EXPECT_EQ(m_shared, OutlookTraces::StorePath("A", "02"));
    EXPECT_EQ(renamed, OutlookTraces::StorePath("B", "01"));
    EXPECT_EQ("B's data since", ReadWholeFile(renamed));
    // The settings file was imported.
    RegValues values = ReadValues(HKEY_CURRENT_USER, kTypedUrls);
    EXPECT_TRUE(values[L"url1"] == (RegValue{REG_SZ, WideBytes(L"http://zelvo.example/")}));

    for (const std::string& path : {renamed, local + "\\outlook.pst.xbak", m_held + ".xbak", m_books.PathOf("b(1).wab")})
        ::DeleteFileA(path.c_str());
    TearDownFiles();
}

// The settings file of Internet Explorer whose import does not go in (the registry editor does not
// start): that file failed, counted and named, and the run does not say it restored everything.
TEST_F(PersonalItemsRestoreTest, ASettingsFileThatWasNotImportedIsAFailedFile)
{
    JobRun run = LayOutAndBackUp();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(10u, run.nFinalStatus);
    CString strBackup = GetCurrentJob().GetBackupFilePath();
    m_manager.ClearData();
    GetCurrentJob().ResetToDefaults();

    CRegFileRestoreHandler* pOldHandler = m_manager.SetRegFileRestoreHandler(&GetRegFileRestore());
    UnattendedPrompts prompts;
    ASSERT_TRUE(ReadBackupTrailer(strBackup));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(strBackup));
    m_ie.SetMode(1);
    ASSERT_EQ(itemOk, m_ie.FillRestoreList(&m_ieRows));
    m_records.push_back(CategoryRecord{0, 52u});
    m_contents.Tree().InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, "item", 0, 0, INDEXTOSTATEIMAGEMASK(2),
                                 TVIS_STATEIMAGEMASK, (LPARAM)&m_records.back(), TVI_ROOT, TVI_LAST);
    m_manager.SetRestoreTree(&m_contents.Tree());
    m_manager.WriteRestoreReport("C:\\", (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
    UINT nFinal = 0;
    {
        SystemActionsRecorder actions;
        actions.m_bSucceed = FALSE;
        nFinal = RunRestore();
    }
    m_manager.SetRegFileRestoreHandler(pOldHandler);
    m_manager.SetRestoreTree(nullptr);
    EXPECT_EQ(6u, nFinal);
    EXPECT_EQ(1, m_manager.GetRestoreFailures());
    const std::string report = (LPCSTR)m_manager.m_report.GetText();
    EXPECT_NE(std::string::npos, report.find("The registry file was not imported")) << report;
    EXPECT_NE(std::string::npos, report.find("iesettings.reg")) << report;
    EXPECT_EQ(std::string::npos, report.find((LPCSTR)LoadText(IDS_RESTORE_DONE))) << report;
    TearDownFiles();
}

}  // namespace
