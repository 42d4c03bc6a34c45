/*
 * Builds the surroundings in which an item page can run by itself, and offers the clicks and
 * lookups the tests drive it with. Setup saves the global settings, clears the current job, lays
 * the personal data, registers the fixture's items with the manager and then walks the host
 * through the project settings page, which starts a named job. The settings, the job and the
 * manager are global, so teardown has to hand them back. The helpers click at real positions found
 * by hit test, so a control must be on the shown page to be reached.
 */
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/CategoryRecord.h"
#include "engine/JobFolders.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/Rect.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/RegKeySelectDlg.h"
#include "ui/itempages/Page_DesktopBackup.h"
#include "ui/itempages/Page_EudoraBackup.h"
#include "ui/itempages/Page_FavoritesBackup.h"
#include "ui/itempages/Page_Fonts.h"
#include "ui/itempages/Page_IESettingsBackup.h"
#include "ui/itempages/Page_MsnBackup.h"
#include "ui/itempages/Page_WinSettingsBackup.h"
#include "ui/wizard/Page_Empty.h"

namespace ItemPagesTest
{

const char kJobName[] = "Item Pages Test";

void ItemPagesFixture::SetUp()
{
    CSettings& settings = GetGlobals().m_settings;
    // The old values are saved before the first assertion, because TearDown runs even when SetUp
    // fails and writes them all back.
    m_strOldModulePath = settings.m_strModulePath;
    m_nOldShowTip = settings.m_nShowTip1;
    m_nOldExShortCuts = settings.m_nExShortCuts;
    // The project settings page's first tip would lie over the item pages.
    settings.m_nShowTip1 = 0;
    m_strOldEudoraPath = settings.m_strEudoraStorePath;
    // The help panes are read from Helvar.dll beside the test program.
    settings.m_strModulePath = TestProgramFolder().c_str();
    settings.m_strEudoraStorePath.Empty();

    CCurrentJob& job = GetCurrentJob();
    job.CreateImageList();
    job.ResetToDefaults();
    job.ResetSelection();
    job.GetSummary().Clear();
    // A folder left by an interrupted run would stand in the way, as the job's name must be free
    // when the settings page is left.
    RemoveProjectFolder(kJobName);

    m_pData = std::make_unique<ItemDataLayout>();
    ASSERT_TRUE(m_pData->IsReady());
    // The manager is given pointers to members of this fixture, so they must be taken out again
    // before the fixture goes.
    const std::pair<CBackupManger::ItemSlot, CBackupItem*> slots[] = {
        {CBackupManger::slotDesktop, &m_desktop}, {CBackupManger::slotEudora, &m_eudora},
        {CBackupManger::slotMsn, &m_msn},         {CBackupManger::slotFavorites, &m_favorites},
        {CBackupManger::slotFonts, &m_fonts},     {CBackupManger::slotIESettings, &m_ieSettings},
        {CBackupManger::slotWinSettings, &m_winSettings}};
    for (const auto& slot : slots)
        m_manager.SetItem(slot.first, slot.second);
    // As the manager leaves them for a new job.
    for (const auto& slot : slots)
        slot.second->Reset();
    ASSERT_TRUE(m_host.Create());
    EnterBackupRoad();
    // An assertion that fails inside EnterBackupRoad returns only from that function; checking the
    // name here stops the setup as well.
    ASSERT_EQ(CString(kJobName), job.m_strName);
    // Made only after the road was walked, since the name had to be unused until then.
    CreateFolderPath(GetAppDataProductFolder(kJobName));
}

void ItemPagesFixture::EnterBackupRoad()
{
    m_host.ShowPage(IDD_PAGE_PROJECT_SETTINGS);
    ::SetDlgItemTextA(m_host.PageWnd(IDD_PAGE_PROJECT_SETTINGS), IDC_PSET_JOB_NAME, kJobName);
    // Leaving the settings page is what hands the typed name to the job.
    ShowEmptyPage();
}

// The page is inserted on the first call and only shown on later ones, so the function may be
// called as often as needed.
void ItemPagesFixture::ShowEmptyPage()
{
    if (m_host.Pages().GetPageDlgHandle(IDD_PAGE_EMPTY) == nullptr) {
        ASSERT_GE(m_host.Pages().InsertPage(IDD_PAGE_EMPTY, new CPage_Empty, GPAGE_HIDEBAR), 0);
    }
    m_host.ShowPage(IDD_PAGE_EMPTY);
}

void ItemPagesFixture::TearDown()
{
    // The host goes first: a page may store its choice as it is destroyed, as the desktop page
    // does with the shortcuts, and that must happen before the old settings are put back.
    m_host.DestroyWindow();
    // The manager outlives the fixture, so no slot may keep a pointer to an item that is about to
    // be destroyed.
    for (int nSlot = 0; nSlot < CBackupManger::slotCount; ++nSlot)
        m_manager.SetItem((CBackupManger::ItemSlot)nSlot, nullptr);
    m_manager.ClearData();
    m_pData.reset();
    RemoveProjectFolder(kJobName);
    GetCurrentJob().ResetToDefaults();
    GetCurrentJob().ResetSelection();
    GetCurrentJob().GetSummary().Clear();
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strModulePath = m_strOldModulePath;
    settings.m_nShowTip1 = m_nOldShowTip;
    settings.m_nExShortCuts = m_nOldExShortCuts;
    settings.m_strEudoraStorePath = m_strOldEudoraPath;
}

void ItemPagesFixture::SetItemsMode(int nMode)
{
    for (CBackupItem* pItem : std::initializer_list<CBackupItem*>{&m_desktop, &m_eudora, &m_msn, &m_favorites, &m_fonts,
                                                                   &m_ieSettings, &m_winSettings})
        pItem->SetMode(nMode);
}

// The options are set in the job before the pages are made, and each click then toggles one of
// them. The clicks rely on this known start: an option already on would be turned off.
void ItemPagesFixture::ChooseSettingsOptions()
{
    CCurrentJob& job = GetCurrentJob();
    for (int n = 0; n < CProjectData::itemOptionCount; ++n)
        job.SetItemOption((CProjectData::ItemOption)n, FALSE);
    job.SetItemOption(CProjectData::ieHistory, TRUE);
    CPage_WinSettingsBackup* pWin = ShowItemPage(new CPage_WinSettingsBackup);
    CPage_IESettingsBackup* pIE = ShowItemPage(new CPage_IESettingsBackup);
    ASSERT_TRUE(pWin != nullptr && pIE != nullptr);
    ASSERT_TRUE(ClickVisibleControl(pIE->m_hWnd, IDC_IE_COOKIES));
    // The Internet Explorer page was shown last and covers this one; ClickVisibleControl refuses a
    // control that is not visible.
    m_host.ShowPage(IDD_ITEM_WIN_SETTINGS_BACKUP);
    for (UINT nID : {IDC_WS_KEYBOARD, IDC_WS_POWER, IDC_WS_CONSOLE})
        ASSERT_TRUE(ClickVisibleControl(pWin->m_hWnd, (int)nID));
}

void ItemPagesFixture::ChoosePersonalBackupPages()
{
    CCurrentJob& job = GetCurrentJob();
    job.SetItemOption(CProjectData::ieHistory, FALSE);
    // All groups are turned off first, so that the single clicks at the end turn on just the three
    // wanted.
    for (const auto& group : CPage_WinSettingsBackup::kGroups)
        job.SetItemOption(group.nOption, FALSE);

    ASSERT_NE(nullptr, ShowItemPage(new CPage_DesktopBackup));
    CPage_EudoraBackup* pEudora = ShowItemPage(new CPage_EudoraBackup);
    ASSERT_TRUE(pEudora != nullptr && pEudora->IsFilled());
    CPage_MsnBackup* pMsn = ShowItemPage(new CPage_MsnBackup);
    ASSERT_TRUE(pMsn != nullptr && pMsn->GetList().Exists());
    ASSERT_NE(nullptr, ShowItemPage(new CPage_FavoritesBackup));
    CPage_Fonts* pFonts = ShowItemPage(new CPage_Fonts);
    ASSERT_TRUE(pFonts != nullptr && pFonts->GetList().Exists());
    // Only the tests' own fonts.
    CCheckListCtrl& fonts = *pFonts->GetList().List();
    // Everything is cleared first, so the fonts installed on the machine do not enter the backup;
    // the loop then picks rows by the first five letters of their name.
    ASSERT_TRUE(ClickVisibleControl(pFonts->m_hWnd, IDC_ITEM_UNCHECK_ALL));
    for (int i = 0; i < fonts.GetItemCount(); ++i) {
        if (fonts.GetItemText(i, 0).Left(5) == "Zelvo")
            fonts.SetCheck(i, 0);
    }
    CPage_IESettingsBackup* pIE = ShowItemPage(new CPage_IESettingsBackup);
    ASSERT_NE(nullptr, pIE);
    for (const auto& option : {std::make_pair(CProjectData::ieSettings, IDC_IE_SETTINGS),
                               std::make_pair(CProjectData::ieCookies, IDC_IE_COOKIES)}) {
        // The click toggles, so it is made only where the option is still off.
        if (!job.GetItemOption(option.first)) {
            ASSERT_TRUE(ClickVisibleControl(pIE->m_hWnd, option.second));
        }
    }
    CPage_WinSettingsBackup* pWin = ShowItemPage(new CPage_WinSettingsBackup);
    ASSERT_NE(nullptr, pWin);
    for (UINT nID : {IDC_WS_WALLPAPER, IDC_WS_MOUSE_CURSORS, IDC_WS_KEYBOARD})
        ASSERT_TRUE(ClickVisibleControl(pWin->m_hWnd, (int)nID));
}

void ItemPagesFixture::Reactivate(UINT nTemplate)
{
    // Away through a page that does nothing when shown: the home page would start the selection
    // anew.
    ShowEmptyPage();
    m_host.ShowPage(nTemplate);
}

namespace {

// Searches depth first: an item, then all below it, then its next sibling. A null first item ends
// the recursion, so leaves need no test. Items without a record are passed over, but their
// children are still searched, and a negative index accepts any index.
HTREEITEM FindCategoryFrom(CItemsTreeWnd& tree, HTREEITEM hFirst, DWORD nCode, int nIndex)
{
    for (HTREEITEM hItem = hFirst; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        auto pRecord = reinterpret_cast<const CategoryRecord*>(tree.GetItemData(hItem));
        if (pRecord != nullptr && pRecord->code == nCode && (nIndex < 0 || (int)pRecord->index == nIndex))
            return hItem;
        if (HTREEITEM hFound = FindCategoryFrom(tree, tree.GetChildItem(hItem), nCode, nIndex))
            return hFound;
    }
    return nullptr;
}

}  // namespace

int IdentityIndex(const COEIdentityList& identities, LPCSTR pszGuid)
{
    for (int i = 0; i < identities.GetIdentityCount(); ++i) {
        if (identities.GetIdentityGuid(i) == pszGuid)
            return i;
    }
    return -1;
}

HTREEITEM FindCategory(CItemsTreeWnd& tree, DWORD nCode, int nIndex)
{
    return FindCategoryFrom(tree, tree.GetRootItem(), nCode, nIndex);
}

// Starts just left of the item's text and steps left over the icon until the hit test reports the
// state image of this same item. An item that is not visible, such as one below a collapsed
// parent, has no rectangle and gives false.
bool ClickTreeBox(CItemsTreeWnd& tree, HTREEITEM hItem)
{
    CRect rect;
    if (!tree.GetItemRect(hItem, rect, TRUE))
        return false;
    for (int x = rect.left - 1; x >= 0; --x) {
        TVHITTESTINFO info = {};
        info.pt = {x, rect.CenterPoint().y};
        // The first hit is the right edge of the state image, so the click goes 6 pixels further
        // in. With the text at 60 and the first hit at 40, it lands at 34.
        if ((HTREEITEM)tree.SendMessage(TVM_HITTEST, 0, (LPARAM)&info) == hItem && (info.flags & TVHT_ONITEMSTATEICON))
            return ClickAt(tree.m_hWnd, POINT{x - 6, info.pt.y});
    }
    return false;
}

// Works like ClickTreeBox, but starts at the left edge of the row's icon and clicks 5 pixels
// inside the first hit: a hit at 18 gives a click at 13. A row without a check box ends the walk
// at 0 and gives false.
bool ClickListBox(CCheckListCtrl& list, int nRow)
{
    CRect rcIcon;
    if (!list.GetItemRect(nRow, rcIcon, LVIR_ICON))
        return false;
    for (POINT pt = {rcIcon.left, (rcIcon.top + rcIcon.bottom) / 2}; pt.x >= 0; pt.x--) {
        LVHITTESTINFO hit = {};
        hit.pt = pt;
        if (list.HitTest(&hit) == nRow && (hit.flags & LVHT_ONITEMSTATEICON) != 0)
            return ClickAt(list.GetSafeHwnd(), POINT{pt.x - 5, pt.y});
    }
    return false;
}

bool ClickVisibleControl(HWND hParent, int nID)
{
    HWND hControl = ::GetDlgItem(hParent, nID);
    if (hControl == nullptr || !::IsWindowVisible(hControl))
        return false;
    CRect rect;
    ::GetClientRect(hControl, rect);
    // Two clicks in a row on one spot would make a double click: they alternate between the
    // control's thirds.
    static bool s_bLeft = false;
    // The flag is shared by all controls, so it is successive calls that alternate. In a control
    // 90 wide the clicks fall at 30 and 60.
    s_bLeft = !s_bLeft;
    return ClickAt(hControl, POINT{s_bLeft ? rect.Width() / 3 : rect.Width() * 2 / 3, rect.Height() / 2});
}

// Only direct children are compared, not deeper levels, and the label must match exactly, case
// included.
HTREEITEM FindChild(CItemsTreeWnd& tree, HTREEITEM hParent, const std::string& label)
{
    HTREEITEM hItem = hParent != nullptr ? tree.GetChildItem(hParent) : tree.GetRootItem();
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        if (label == (LPCSTR)tree.GetItemText(hItem))
            return hItem;
    }
    return nullptr;
}

std::string HelpTipShown(HWND hPage, int nButton, const char* pszShot)
{
    std::string shown;
    // The tip is modal, so the driver must be in place before the click: its function runs while
    // the tip is open, reads the text and closes it. The text is handed out through the captured
    // string.
    CModalDriver driver([&](HWND hTip) {
        char szText[MAX_PATH * 2] = "";
        ::SendMessageA(hTip, WM_GETTEXT, sizeof(szText), (LPARAM)szText);
        shown = szText;
        // The picture has to be taken before Escape, which is posted and not sent, so the tip
        // handles it only after this function has returned.
        if (pszShot != nullptr)
            SaveScreenshot(hTip, pszShot);
        ::PostMessageA(hTip, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // The page drawn and its input handled first: a click must meet the button where it shows.
    ::RedrawWindow(::GetAncestor(hPage, GA_ROOT), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    HWND hButton = ::GetDlgItem(hPage, nButton);
    RECT rect = {};
    ::GetClientRect(hButton, &rect);
    // The marker text can never equal a pane address, so a missing button shows up as a failed
    // comparison in the test.
    if (hButton == nullptr || !ClickAt(hButton, POINT{rect.right / 2, rect.bottom / 2}))
        return "(no button)";
    EXPECT_TRUE(driver.Finish());
    return shown;
}

std::string HelpPaneAddress(const char* pszPane)
{
    return "res://" + TestProgramFolder() + "\\Helvar.dll/" + pszPane;
}

// A missing control gives an empty string, and text longer than 511 characters is cut.
std::string ControlText(HWND hParent, int nID)
{
    char szText[512] = "";
    ::GetDlgItemTextA(hParent, nID, szText, sizeof(szText));
    return szText;
}

}  // namespace ItemPagesTest
