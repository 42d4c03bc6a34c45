// The Desktop pages in the host: the backup tree of the desktop with and without its shortcuts and
// the summary of what it lists, filled once; the choice stored when the page goes; the layout when
// the window grows; and the help tip of each page of the pattern (the restore pages here, the
// backup pages with their own tests).
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "foundation/Globals.h"
#include "mfc/Rect.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_DesktopBackup.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_EudoraRestore.h"
#include "ui/itempages/Page_FavoritesRestore.h"
#include "ui/itempages/Page_IESettingsRestore.h"
#include "ui/itempages/Page_MsnRestore.h"
#include "ui/itempages/Page_WinSettingsRestore.h"

#include <shlobj.h>

using namespace ItemPagesTest;

namespace {

// The length test keeps the pointer inside the string, and so a name that is just ".lnk" does not
// count as a shortcut. For "Zelvo Notes.lnk", 15 characters, the comparison starts at offset 11,
// and the case of the letters does not matter.
bool IsShortcut(const std::string& name)
{
    return name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".lnk") == 0;
}

// SumFolder takes a plain function pointer as its filter, so the negation needs a function of its
// own. Only the end of the name is looked at, so a path relative to the desktop works as well as a
// bare name.
bool NotShortcut(const std::string& name)
{
    return !IsShortcut(name);
}

// The rows the desktop tree should hold: its root, each folder and each file taken.
unsigned CountRows(const std::string& folder, bool bShortcuts)
{
    // The count leaves out the folder itself: the caller adds one for the root, and the recursion
    // adds one for each subfolder. A folder with two files and a subfolder holding one file gives
    // 2 + 1 + 1 = 4.
    unsigned nRows = 0;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A directory that is a reparse point is neither counted nor entered, so a junction
            // cannot lead the recursion out of the desktop or round in a circle.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                nRows += 1 + CountRows(folder + "\\" + name, bShortcuts);
        } else if (bShortcuts || !IsShortcut(name)) {
            nRows++;
        }
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return nRows;
}

class DesktopPagesTest : public ItemPagesFixture
{
};

// The page is compared with the disk, not with fixed numbers, so files that were on the desktop
// before the test do not upset it. Bytes come from SumFolder and rows from CountRows, because the
// summary's count includes folders and the root while its size comes from files alone.
TEST_F(DesktopPagesTest, BackupTreeAndSummaryFollowTheShortcutsChoice)
{
    // Set before the page is made, since the first case expects the page to start from the stored
    // choice without a click.
    GetGlobals().m_settings.m_nExShortCuts = 1;
    CPage_DesktopBackup* pPage = ShowItemPage(new CPage_DesktopBackup);
    ASSERT_NE(nullptr, pPage);
    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    // The click toggles, so the rows depend on their order: excluded at the start, included after
    // one click, excluded again after the next.
    const struct
    {
        bool bClick;
        int nExcluded;
        const char* shot;
    } cases[] = {{false, 1, "desktop_backup"}, {true, 0, "desktop_backup_shortcuts"}, {true, 1, nullptr}};
    for (const auto& c : cases) {
        // Taken before the click, so that the check below sees only the refreshes this round
        // caused.
        int nRefreshes = m_host.GetRefreshCount();
        if (c.bClick) {
            ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_DESKTOP_NO_SHORTCUTS));
        }
        EXPECT_EQ(c.nExcluded, pPage->m_bExShortCuts);
        FolderTotals totals = SumFolder(desktop, c.nExcluded ? NotShortcut : nullptr);
        CSelectionSummary::CRecord record = Summary(3);
        EXPECT_EQ(totals.uSize, record.uSize) << c.nExcluded;
        EXPECT_EQ(1 + CountRows(desktop, c.nExcluded == 0), record.nCount) << c.nExcluded;
        // The summary must agree with the tree on screen as well as with the disk.
        EXPECT_EQ(record.nCount, pPage->GetTree().GetCount());
        HTREEITEM hRoot = pPage->GetTree().GetRootItem();
        EXPECT_EQ(c.nExcluded == 0, FindChild(pPage->GetTree(), hRoot, "Zelvo Notes.lnk") != nullptr);
        EXPECT_NE(nullptr, FindChild(pPage->GetTree(), FindChild(pPage->GetTree(), hRoot, "zelvo-folder"), "deeper"));
        EXPECT_TRUE(!c.bClick || m_host.GetRefreshCount() > nRefreshes);
        if (c.shot != nullptr)
            SaveScreenshot(m_host.m_hWnd, c.shot);
    }

    // Selected again, the page keeps its tree as the user left it.
    CItemsTreeWnd& tree = pPage->GetTree();
    HTREEITEM hFolder = FindChild(tree, tree.GetRootItem(), "zelvo-folder");
    ASSERT_TRUE(ClickTreeBox(tree, hFolder));
    EXPECT_FALSE(tree.IsItemChecked(hFolder));
    // The folder's state went down to its children.
    EXPECT_FALSE(tree.IsItemChecked(FindChild(tree, hFolder, "report.txt")));
    // Rows alone would not tell a kept tree from one filled again with the same files; the
    // folder's cleared box, checked after the return, does.
    UINT nRows = tree.GetCount();
    Reactivate(IDD_ITEM_DESKTOP_BACKUP);
    EXPECT_EQ(nRows, tree.GetCount());
    // The folder is looked up again by its label, because the old handle would mean nothing if the
    // tree had been refilled.
    EXPECT_FALSE(tree.IsItemChecked(FindChild(tree, tree.GetRootItem(), "zelvo-folder")));

    // The choice is stored when the page goes.
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_DESKTOP_NO_SHORTCUTS));
    // Destroyed here and not left to TearDown, which puts the old setting back. The choice went
    // from 1 to 0 with the last click, so a 0 read below must have been written by the page.
    m_host.DestroyWindow();
    EXPECT_EQ(0, GetGlobals().m_settings.m_nExShortCuts);
}

TEST_F(DesktopPagesTest, ButtonsStayAtTheCornersAndTheTreeGrows)
{
    CPage_DesktopBackup* pPage = ShowItemPage(new CPage_DesktopBackup);
    ASSERT_NE(nullptr, pPage);
    // Places are taken in the page's client coordinates, so they change only when the page lays
    // its controls out anew, not when the page itself moves on the screen.
    auto placeOf = [&](int nID) {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(pPage->m_hWnd, nID), rect);
        pPage->ScreenToClient(rect);
        return rect;
    };
    CRect client;
    pPage->GetClientRect(client);
    CRect check = placeOf(IDC_ITEM_CHECK_ALL), option = placeOf(IDC_DESKTOP_NO_SHORTCUTS), tree = placeOf(IDC_ITEM_TREE);
    CRect window;
    m_host.GetWindowRect(window);
    m_host.MoveWindow(window.left, window.top, window.Width() + 120, window.Height() + 80);
    // Lets the messages left by the resize be handled before anything is measured.
    PumpPending();
    auto moved = [](CRect rect, int x, int y) {
        rect.OffsetRect(x, y);
        return rect;
    };
    CRect grown;
    pPage->GetClientRect(grown);
    // The expected shifts come from the page's own growth, since the host decides how much of its
    // 120 by 80 reaches the page.
    int dx = grown.Width() - client.Width(), dy = grown.Height() - client.Height();
    // Without growth in width the comparisons across would hold for a page that does no layout at
    // all.
    ASSERT_GT(dx, 0);
    // If the page grew by 120 by 80, the check button moves by (120, 80), the option by (0, 80),
    // and the tree keeps its top left corner and gains 120 by 80.
    EXPECT_EQ(moved(check, dx, dy), placeOf(IDC_ITEM_CHECK_ALL));
    EXPECT_EQ(moved(option, 0, dy), placeOf(IDC_DESKTOP_NO_SHORTCUTS));
    CRect treeNow = placeOf(IDC_ITEM_TREE);
    EXPECT_EQ(tree.left, treeNow.left);
    EXPECT_EQ(tree.top, treeNow.top);
    EXPECT_EQ(tree.Width() + dx, treeNow.Width());
    EXPECT_EQ(tree.Height() + dy, treeNow.Height());
    SaveScreenshot(m_host.m_hWnd, "desktop_backup_grown");
}

TEST_F(DesktopPagesTest, EveryPageOfThePatternShowsItsHelpPane)
{
    // The pages are made here but handed over one by one in the loop, where the host becomes their
    // owner.
    const struct
    {
        CItemPage* pPage;
        const char* pane;
        const char* shot;
    } cases[] = {{new CPage_EudoraRestore, "re_data_eudora", nullptr},
                 {new CPage_DesktopRestore, "re_data_desktop", nullptr},
                 {new CPage_DesktopBackup, "data_desktop", "desktop_help_tip"},
                 {new CPage_MsnRestore, "data_msn8_r", nullptr},
                 {new CPage_FavoritesRestore, "re_data_fav", nullptr},
                 {new CPage_IESettingsRestore, "data_iesettings_r", nullptr},
                 {new CPage_WinSettingsRestore, "data_winsettings_r", nullptr}};
    for (const auto& c : cases) {
        // The pointer is of the base type, so one loop serves the whole table; the template to
        // show is asked of the page itself.
        CItemPage* pPage = ShowItemPage(c.pPage);
        ASSERT_NE(nullptr, pPage);
        EXPECT_EQ(HelpPaneAddress(c.pane), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP, c.shot));
    }
}

}  // namespace
