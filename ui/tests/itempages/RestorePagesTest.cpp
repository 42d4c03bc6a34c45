// The restore road of the pages: a backup made from the personal and mail data the backup pages
// chose, opened for restore; each restore page lists what the backup holds, and its choice reaches
// the item's restore list: ticked rows only, MSN everything or the ticked parts, Eudora's tree
// hidden with its ticks kept, the desktop into another folder or back onto the desktop, every
// favourite counted.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/AddInfo.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/FileLists.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_DesktopBackup.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_EudoraBackup.h"
#include "ui/itempages/Page_EudoraRestore.h"
#include "ui/itempages/Page_FavoritesBackup.h"
#include "ui/itempages/Page_FavoritesRestore.h"
#include "ui/itempages/Page_Fonts.h"
#include "ui/itempages/Page_IESettingsBackup.h"
#include "ui/itempages/Page_IESettingsRestore.h"
#include "ui/itempages/Page_MsnBackup.h"
#include "ui/itempages/Page_MsnRestore.h"
#include "ui/itempages/Page_WinSettingsBackup.h"
#include "ui/itempages/Page_WinSettingsRestore.h"

#include <shlobj.h>

#include <set>

using namespace ItemPagesTest;

namespace {

std::vector<std::string> RestoreRowTexts(CCheckListCtrl& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back((LPCSTR)list.GetItemText(i, 0));
    return rows;
}

// The targets of the item's restore list, after the restore run's preparation.
std::set<std::string> Targets(CBackupItem& item)
{
    item.PrepareRestore();
    std::set<std::string> targets;
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i)
        targets.insert((LPCSTR) static_cast<CAddInfo*>(item.m_restoreList.GetAt(i))->m_strTargetPath);
    return targets;
}

// The restore list's entries of a kind.
size_t CountKind(CBackupItem& item, DWORD nKind)
{
    size_t nCount = 0;
    for (INT_PTR i = 0; i < item.m_restoreList.GetSize(); ++i)
        nCount += static_cast<CAddInfo*>(item.m_restoreList.GetAt(i))->m_nEntryKind == nKind ? 1 : 0;
    return nCount;
}

class RestorePagesTest : public ItemPagesFixture
{
protected:
    void TearDown() override
    {
        ItemPagesFixture::TearDown();
        m_pMail.reset();
        GetCurrentJob().CleanupBackupTempDir();
    }

    // The backup pages as a person leaves them, the items' lists gathered, the backup written.
    void BackUp()
    {
        m_pMail = std::make_unique<MailTest::MailLayout>("source");
        ASSERT_TRUE(m_pMail->IsReady());
        CCurrentJob& job = GetCurrentJob();
        job.m_strFolder = m_backupFolder.Path().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_strBackupFileName = "Pages.zbm";
        job.BuildBackupFileName();
        ChoosePersonalBackupPages();
        if (HasFatalFailure())
            return;

        UnattendedPrompts prompts;
        EngineTest::StartReport(m_manager);
        ASSERT_EQ(0, m_desktop.BackupChecked(nullptr));
        ASSERT_EQ(0, m_eudora.BackupChecked(nullptr));
        ASSERT_EQ(0, m_msn.Backup(m_msn.m_pList));
        ASSERT_EQ(0, m_favorites.Backup(nullptr));
        ASSERT_EQ(0, m_fonts.Backup(nullptr));
        ASSERT_EQ(0, m_ieSettings.Backup(nullptr));
        ASSERT_EQ(0, m_winSettings.Backup(nullptr));
        EngineTest::JobRun run = EngineTest::RunBackup(m_manager);
        ASSERT_EQ(10u, run.nFinalStatus);
        m_backup = std::string(m_backupFolder.Path()) + "\\" + (LPCSTR)job.m_strBackupFileName;
    }

    // The backup opened for restore, the items in restore state; a fresh host for the restore pages.
    void OpenForRestore()
    {
        m_host.DestroyWindow();
        m_manager.ClearData();
        // The restore pages opened by themselves: the mode the restore information page would set.
        SetItemsMode(1);
        ASSERT_TRUE(ReadBackupTrailer(m_backup.c_str())) << m_backup;
        ASSERT_EQ(0, m_manager.OpenBackupForRestore(m_backup.c_str()));
        for (CBackupItem* pItem : std::initializer_list<CBackupItem*>{&m_favorites, &m_fonts})
            pItem->Reset();
        ASSERT_TRUE(m_host.Create());
    }

    TempFolder m_backupFolder;
    std::string m_backup;
    std::unique_ptr<MailTest::MailLayout> m_pMail;
};

TEST_F(RestorePagesTest, EachPageListsTheBackupAndItsChoiceReachesTheRestoreList)
{
    BackUp();
    if (HasFatalFailure())
        return;
    const std::map<std::string, std::string> stored = EngineTest::ReadZip(m_backup);
    OpenForRestore();
    if (HasFatalFailure())
        return;

    // Desktop: another folder chosen in the folder chooser; cancelled, the choice goes back.
    CPage_DesktopRestore* pDesktop = ShowItemPage(new CPage_DesktopRestore);
    ASSERT_NE(nullptr, pDesktop);
    CItemsTreeWnd& desktopTree = pDesktop->GetTree();
    ASSERT_NE(nullptr, desktopTree.GetRootItem());
    TempFolder other;
    {
        PromptScript script;
        script.ExpectCancel(promptFolder);
        ASSERT_TRUE(ClickVisibleControl(pDesktop->m_hWnd, IDC_ITEM_LOCATION_OTHER));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(CPage_DesktopRestore::locationOriginal, pDesktop->m_nLocation);
    EXPECT_TRUE(IsDlgButtonChecked(pDesktop->m_hWnd, IDC_ITEM_LOCATION_ORIGINAL));
    EXPECT_FALSE(m_desktop.m_bUseAlternate);
    {
        PromptScript script;
        script.ExpectFolder(other.Path().c_str());
        ASSERT_TRUE(ClickVisibleControl(pDesktop->m_hWnd, IDC_ITEM_LOCATION_OTHER));
    }
    EXPECT_TRUE(m_desktop.m_bUseAlternate);
    EXPECT_STREQ(other.Path().c_str(), m_desktop.m_strAlternateFolder);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pDesktop->m_hWnd, IDC_ITEM_FOLDER)));
    std::set<std::string> targets = Targets(m_desktop);
    EXPECT_EQ(1u, targets.count(other.Path() + "\\zelvo-folder\\deeper\\deep.txt"));
    for (const std::string& target : targets)
        EXPECT_EQ(0u, target.find(other.Path())) << target;
    SaveScreenshot(m_host.m_hWnd, "desktop_restore_other");
    // Back to the desktop.
    ASSERT_TRUE(ClickVisibleControl(pDesktop->m_hWnd, IDC_ITEM_LOCATION_ORIGINAL));
    EXPECT_FALSE(m_desktop.m_bUseAlternate);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pDesktop->m_hWnd, IDC_ITEM_FOLDER)));
    EXPECT_EQ(1u, Targets(m_desktop).count(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\zelvo notes.txt"));

    // MSN: everything at first, list hidden; the ticked parts once chosen so.
    CPage_MsnRestore* pMsn = ShowItemPage(new CPage_MsnRestore);
    ASSERT_NE(nullptr, pMsn);
    CCheckListCtrl& msnList = *pMsn->GetList().List();
    EXPECT_EQ(2, msnList.GetItemCount());
    EXPECT_FALSE(msnList.IsWindowVisible());
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_MSN_RESTORE_ALL)), ControlText(pMsn->m_hWnd, IDC_ITEM_MESSAGE));
    EXPECT_TRUE(m_msn.IsSelected());
    msnList.SetAllChecks(1);
    Targets(m_msn);
    const size_t nAllMsn = (size_t)m_msn.m_restoreList.GetSize();
    EXPECT_EQ(2u, CountKind(m_msn, CMsnItem::codeStore));
    EXPECT_GT(nAllMsn, 2u);
    ASSERT_TRUE(ClickVisibleControl(pMsn->m_hWnd, IDC_MSN_RESTORE_TICKED));
    EXPECT_TRUE(msnList.IsWindowVisible());
    EXPECT_FALSE(m_msn.IsSelected());
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_MSN_RESTORE_TICKED)), ControlText(pMsn->m_hWnd, IDC_ITEM_MESSAGE));
    msnList.SetAllChecks(0);
    ASSERT_TRUE(ClickListBox(msnList, 0));
    Targets(m_msn);
    EXPECT_EQ(0u, CountKind(m_msn, CMsnItem::codeStore));
    EXPECT_EQ(nAllMsn - 2, (size_t)m_msn.m_restoreList.GetSize());
    SaveScreenshot(m_host.m_hWnd, "msn_restore");

    // Eudora: the tree hidden by the second choice keeps its ticks, which are restored.
    CPage_EudoraRestore* pEudora = ShowItemPage(new CPage_EudoraRestore);
    ASSERT_NE(nullptr, pEudora);
    CItemsTreeWnd& eudoraTree = pEudora->GetTree();
    ASSERT_NE(nullptr, eudoraTree.GetRootItem());
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_EUDORA_RESTORE_TICKED)), ControlText(pEudora->m_hWnd, IDC_ITEM_MESSAGE));
    size_t nAllEudora = Targets(m_eudora).size();
    HTREEITEM hFirst = eudoraTree.GetRootItem();
    eudoraTree.EnsureVisible(hFirst);
    SaveScreenshot(m_host.m_hWnd, "eudora_restore");
    ASSERT_TRUE(ClickTreeBox(eudoraTree, hFirst));
    ASSERT_TRUE(ClickVisibleControl(pEudora->m_hWnd, IDC_ITEM_LOCATION_OTHER));
    EXPECT_FALSE(eudoraTree.IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pEudora->m_hWnd, IDC_ITEM_CHECK_ALL)));
    EXPECT_EQ(std::string((LPCSTR)LoadText(IDS_EUDORA_RESTORE_HIDDEN)), ControlText(pEudora->m_hWnd, IDC_ITEM_MESSAGE));
    EXPECT_FALSE(eudoraTree.IsItemChecked(hFirst));
    size_t nTicked = Targets(m_eudora).size();
    EXPECT_LT(nTicked, nAllEudora);
    EXPECT_GT(nTicked, 0u);
    SaveScreenshot(m_host.m_hWnd, "eudora_restore_hidden");

    // Favorites: every favourite the backup holds, counted.
    size_t nFavorites = 0;
    for (const auto& entry : stored)
        nFavorites += entry.first.compare(0, 4, "Fav\\") == 0 ? 1 : 0;
    CPage_FavoritesRestore* pFavorites = ShowItemPage(new CPage_FavoritesRestore);
    ASSERT_NE(nullptr, pFavorites);
    EXPECT_EQ(std::to_string(nFavorites) + " File(s)", ControlText(pFavorites->m_hWnd, IDC_FAVORITES_COUNT));
    EXPECT_EQ(nFavorites, Targets(m_favorites).size());
    SaveScreenshot(m_host.m_hWnd, "favorites_restore");

    // Fonts, Internet Explorer, Windows settings: a row per part held, the ticked ones restored.
    CPage_Fonts* pFonts = ShowItemPage(new CPage_Fonts);
    ASSERT_NE(nullptr, pFonts);
    CCheckListCtrl& fonts = *pFonts->GetList().List();
    EXPECT_EQ((std::vector<std::string>{"ZelvoMono.fon", "ZelvoSerif.ttf"}), RestoreRowTexts(fonts));
    SaveScreenshot(m_host.m_hWnd, "fonts_restore");
    CPage_IESettingsRestore* pIE = ShowItemPage(new CPage_IESettingsRestore);
    ASSERT_NE(nullptr, pIE);
    CCheckListCtrl& ieList = *pIE->GetList().List();
    EXPECT_EQ(2, ieList.GetItemCount());
    ASSERT_TRUE(ClickListBox(ieList, 1));
    std::set<std::string> ieTargets = Targets(m_ieSettings);
    EXPECT_EQ(0u, CountKind(m_ieSettings, CIESettingsItem::kindCookie));
    EXPECT_FALSE(ieTargets.empty());
    SaveScreenshot(m_host.m_hWnd, "ie_settings_restore");
    CPage_WinSettingsRestore* pWin = ShowItemPage(new CPage_WinSettingsRestore);
    ASSERT_NE(nullptr, pWin);
    CCheckListCtrl& winList = *pWin->GetList().List();
    EXPECT_EQ(3, winList.GetItemCount());
    const size_t nAllSettings = Targets(m_winSettings).size();
    ASSERT_TRUE(ClickVisibleControl(pWin->m_hWnd, IDC_ITEM_UNCHECK_ALL));
    EXPECT_TRUE(Targets(m_winSettings).empty());
    ASSERT_TRUE(ClickVisibleControl(pWin->m_hWnd, IDC_ITEM_CHECK_ALL));
    EXPECT_EQ(nAllSettings, Targets(m_winSettings).size());
    SaveScreenshot(m_host.m_hWnd, "win_settings_restore");
}

}  // namespace
