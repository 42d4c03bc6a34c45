// The data selection page in the host: its first activation on a job whose folder holds the
// stored ticks (MainTree.xsel), the item-page factory keyed by the entries' type codes, the
// entries and buttons that lead to the folders and applications pages, the Eudora refusal and the
// page's one-shot targets in both layouts.
#include "ui/tests/wizard/WizardTestSupport.h"

#include "engine/CurrentJob.h"
#include "engine/SelectionCategories.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/ItemPageTable.h"
#include "ui/wizard/Page_Empty.h"
#include "ui/wizard/Page_Programs.h"

#include <vector>

using namespace WizardTest;

namespace {

class DataSelectionTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        PutInJobFolder("MainTree.xsel");
    }

    CPage_Programs& Open()
    {
        m_host.ShowPage(IDD_PAGE_PROGRAMS);
        CPage_Programs* pPage = m_host.Page<CPage_Programs>(IDD_PAGE_PROGRAMS);
        EXPECT_NE(nullptr, pPage);
        return *pPage;
    }

    // The templates of the nested pages after the placeholder, by index.
    static std::vector<UINT> NestedTemplates(CPage_Programs& page)
    {
        CGPropertiesPages& pages = page.GetItemPages();
        int nCurrent = pages.GetCurrentPage();
        std::vector<UINT> templates;
        for (int i = 1; i < pages.GetPageCount(); ++i) {
            pages.SetPage(i);
            templates.push_back(pages.GetCurrentPageDlg());
        }
        pages.SetPage(nCurrent);
        return templates;
    }
    static CWnd* ShownPage(CPage_Programs& page)
    {
        CGPropertiesPages& pages = page.GetItemPages();
        int nIndex = pages.GetCurrentPage();
        return CWnd::FromHandlePermanent(nIndex == 0 ? pages.GetPageDlgHandle(IDD_PAGE_EMPTY) : pages.GetPageHandleWnd(nIndex));
    }

    static UINT ShownTemplate(CPage_Programs& page) { return page.GetItemPages().GetCurrentPageDlg(); }

    static BOOL IsSelected(int nCategory)
    {
        return GetCurrentJob().GetSummary().GetRecord(nCategory, "").bSelected;
    }
};

}  // namespace

TEST_F(DataSelectionTest, TheFirstActivationMakesTheTickedEntriesPagesOnceInTreeOrder)
{
    CPage_Programs& page = Open();
    CItemsTreeWnd& tree = page.GetTree();
    // The stored ticks: the second identity, Registry, Favorites, Windows Settings and Desktop.
    EXPECT_TRUE(tree.IsItemChecked(FindEntry(tree, categoryOEIdentity, 1)));
    EXPECT_FALSE(tree.IsItemChecked(FindEntry(tree, categoryOEIdentity, 0)));
    EXPECT_EQ(5, page.GetCheckedCount());
    EXPECT_EQ((std::vector<UINT>{134, 336, 148, 348, 247}), NestedTemplates(page));
    page.GetItemPages().SetPage(0);
    for (int nCategory : {3, 4, 12})
        EXPECT_TRUE(IsSelected(nCategory)) << nCategory;
    for (int nCategory : {0, 2, 5, 9, 10, 11})
        EXPECT_FALSE(IsSelected(nCategory)) << nCategory;
    EXPECT_TRUE(GetCurrentJob().GetSelectionWord(CCurrentJob::wordDataLoaded));
    EXPECT_GT(m_host.GetRefreshCount(), 0);

    // Later activations keep the pages; a reset of the selection builds everything again.
    HTREEITEM hDesktop = FindEntry(tree, categoryDesktop);
    m_host.ShowPage(IDD_PAGE_MEDIA_TYPE);
    m_host.ShowPage(IDD_PAGE_PROGRAMS);
    EXPECT_EQ(hDesktop, FindEntry(tree, categoryDesktop));
    EXPECT_EQ(6, page.GetItemPages().GetPageCount());
    GetCurrentJob().ResetSelection();
    m_host.ShowPage(IDD_PAGE_MEDIA_TYPE);
    m_host.ShowPage(IDD_PAGE_PROGRAMS);
    EXPECT_EQ((std::vector<UINT>{134, 336, 148, 348, 247}), NestedTemplates(page));
    SaveScreenshot(m_host.m_hWnd, "wizard_data_selection");
}

TEST_F(DataSelectionTest, EachTypeCodeShowsItsPageOnceAndItsTickSetsItsCategory)
{
    struct Row
    {
        DWORD nCode;
        int nIndex;      // of the entries of that code
        UINT nTemplate;
        int nCategory;   // -1: none
        bool bTickable;  // the entry's item has its data here
    };
    const Row rows[] = {
        {categoryRoot, 0, IDD_PAGE_EMPTY, -1, false},
        {categoryOutlook, 0, 133, 0, false},
        {categoryOEIdentity, 0, 134, -1, true},
        {categoryMsn, 0, 366, 10, false},
        {categoryEudora, 0, 245, 2, false},
        {categoryRegistry, 0, 336, -1, true},
        {categoryFavorites, 0, 148, 4, true},
        {categoryIESettings, 0, 347, 11, true},
        {categoryWinSettings, 0, 348, 12, true},
        {categoryDesktop, 0, 247, 3, true},
        {categoryWab, 0, 149, 9, true},
        {categoryFonts, 0, 182, 5, true},
    };
    CPage_Programs& page = Open();
    CItemsTreeWnd& tree = page.GetTree();
    for (const Row& row : rows) {
        const ItemPageEntry* pEntry = FindBackupItemPage(row.nCode);
        ASSERT_NE(nullptr, pEntry) << row.nCode;
        EXPECT_EQ(row.nCategory, pEntry->nKind == ItemPageEntry::kindIdentity ? -1 : pEntry->nCategory) << row.nCode;
        HTREEITEM hItem = FindEntry(tree, row.nCode, row.nIndex);
        ASSERT_NE(nullptr, hItem) << row.nCode;
        int nPages = page.GetItemPages().GetPageCount();
        bool bMadeBefore = row.nCode != categoryRoot && page.GetItemPages().GetPageDlgHandle(row.nTemplate) != nullptr &&
                           row.nCode != categoryOEIdentity;
        ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, hItem)) << row.nCode;
        EXPECT_EQ(row.nTemplate, ShownTemplate(page)) << row.nCode;
        // Until its item's page plugs in, the placeholder stands under the page's template.
        EXPECT_NE(nullptr, dynamic_cast<CPage_Empty*>(ShownPage(page))) << row.nCode;
        int nMade = row.nCode == categoryRoot || bMadeBefore ? 0 : 1;
        EXPECT_EQ(nPages + nMade, page.GetItemPages().GetPageCount()) << row.nCode;
        // A second selection only shows the page again (the entry between the two clicks keeps them
        // from making a double click, which folds the tree).
        ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, FindEntry(tree, row.nCode == categoryRegistry ? categoryRoot : categoryRegistry)));
        ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, hItem));
        EXPECT_EQ(row.nTemplate, ShownTemplate(page)) << row.nCode;
        EXPECT_EQ(nPages + nMade, page.GetItemPages().GetPageCount()) << row.nCode;

        if (!row.bTickable || row.nCode == categoryEudora)
            continue;
        bool bWasTicked = tree.IsItemChecked(hItem) != FALSE;
        ASSERT_TRUE(ClickEntryBox(tree, hItem)) << row.nCode;
        EXPECT_NE(bWasTicked, tree.IsItemChecked(hItem) != FALSE) << row.nCode;
        if (row.nCategory >= 0) {
            EXPECT_EQ(!bWasTicked, IsSelected(row.nCategory) != FALSE) << row.nCode;
        }
    }
    // Registry sets no category at all: none but the ones ticked by the rows above are selected
    // (My Files, 7, stands ticked: the folders page's size worker totals it once the page is made).
    for (int nCategory : {0, 2, 6, 8, 10})
        EXPECT_FALSE(IsSelected(nCategory)) << nCategory;
}

TEST_F(DataSelectionTest, MyFilesTheProgramsAndTheirButtonsLeadToTheirPages)
{
    CPage_Programs& page = Open();
    CItemsTreeWnd& tree = page.GetTree();
    struct Way
    {
        DWORD nCode;     // the entry, or 0 for the button
        int nButton;
        UINT nTarget;
    };
    for (const Way& way : {Way{categoryMyFiles, 0, IDD_PAGE_BACKUP_FOLDERS}, Way{categoryPrograms, 0, IDD_PAGE_BACKUP_APPS},
                           Way{0, IDC_PROGRAMS_TO_FOLDERS, IDD_PAGE_BACKUP_FOLDERS},
                           Way{0, IDC_PROGRAMS_TO_APPS, IDD_PAGE_BACKUP_APPS}}) {
        m_host.ShowPage(IDD_PAGE_PROGRAMS);
        ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, FindEntry(tree, categoryRoot)));
        int nPages = page.GetItemPages().GetPageCount();
        if (way.nCode != 0) {
            ASSERT_TRUE(ClickTreeItem(tree.m_hWnd, FindEntry(tree, way.nCode)));
        } else {
            ASSERT_TRUE(ClickControl(page.m_hWnd, way.nButton));
        }
        PumpPending();
        EXPECT_EQ(way.nTarget, m_host.Current()) << way.nCode << " " << way.nButton;
        EXPECT_EQ(nPages, page.GetItemPages().GetPageCount());
    }

    // A switch the factory asks for while the road moves on (the unattended road selects the next
    // pages at once) is dropped: it would pull the road back.
    m_host.ShowPage(IDD_PAGE_PROGRAMS);
    page.ShowItemPage(FindEntry(tree, categoryMyFiles), FALSE);
    m_host.Pages().SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, IDD_PAGE_BACKUP_SETTINGS);
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, m_host.Current());
}

TEST_F(DataSelectionTest, EudoraWithoutItsDataSaysSoAndStaysUnticked)
{
    CPage_Programs& page = Open();
    CItemsTreeWnd& tree = page.GetTree();
    HTREEITEM hEudora = FindEntry(tree, categoryEudora);
    ASSERT_FALSE(m_manager.IsEudoraSelected());
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, "Eudora was not found");
        ASSERT_TRUE(ClickEntryBox(tree, hEudora));
    }
    EXPECT_FALSE(tree.IsItemChecked(hEudora));
    EXPECT_FALSE(IsSelected(2));
    EXPECT_EQ(245u, ShownTemplate(page));
}

TEST_F(DataSelectionTest, NextAndBackFollowTheLayout)
{
    struct Case
    {
        int nLayout;
        UINT nNext;
        UINT nBack;
    };
    for (const Case& c : {Case{0, IDD_PAGE_BACKUP_SETTINGS, IDD_PAGE_MEDIA_TYPE},
                          Case{1, IDD_PAGE_BACKUP_PROGRESS, IDD_PAGE_EASY_SETTINGS}}) {
        GetGlobals().m_settings.m_nLayout = c.nLayout;
        Open();
        if (c.nNext == IDD_PAGE_BACKUP_PROGRESS) {
            EXPECT_TRUE(m_host.EnterProgressPage()) << c.nLayout;
        } else {
            ASSERT_TRUE(m_host.ClickNext());
            EXPECT_EQ(c.nNext, m_host.Current()) << c.nLayout;
        }
        Open();
        ASSERT_TRUE(m_host.ClickBack());
        EXPECT_EQ(c.nBack, m_host.Current()) << c.nLayout;
    }
}
