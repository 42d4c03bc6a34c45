// The ticks the restore items page refuses: an Outlook Express identity whose page has no target
// identity chosen (176), the Desktop whose page sends it into a folder that is not there (291).
// Each is undone at once, its box held by the wizard's window; with the folder there, or the
// Desktop back on the desktop, the tick stays, and identities ticked through their parent before
// their pages were shown are taken. The rows stand in the contents tree of an opened backup as the
// engine makes them, with their item data.
#include "classlib/ItemsTreeWnd.h"
#include "engine/CategoryRecord.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_OERestore.h"
#include "ui/tests/restoreroad/RestoreRoadFixture.h"
#include "ui/wizard/Page_RestoreItems.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

class ItemChecksTest : public RestoreRoadFixture
{
protected:
    CPage_RestoreItems* Items() const { return PageOf<CPage_RestoreItems>(IDD_PAGE_RESTORE_ITEMS); }
    // A backup of the job opened on the information page, and Next to its contents.
    void OpenContents(const char* pszJob)
    {
        WriteSource("source\\note.txt", MakeBytes(1000, 1, true));
        const std::string backup = MakeBackup({pszJob}, "source");
        CreateHost(IDD_PAGE_RESTORE_INFO);
        OpenOnInfoPage(backup);
        ASSERT_TRUE(m_pHost->ClickNext());
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
    }
    HTREEITEM AddRow(LPCSTR pszText, CategoryRecord& record, HTREEITEM hParent)
    {
        CItemsTreeWnd& tree = Items()->GetTree();
        HTREEITEM hItem = tree.InsertItem(pszText, hParent);
        tree.SetItemState(hItem, INDEXTOSTATEIMAGEMASK(CItemsTreeWnd::STATE_UNCHECKED), TVIS_STATEIMAGEMASK);
        tree.SetItemData(hItem, (DWORD_PTR)&record);
        return hItem;
    }
    // The person selects the row (its page shows) and presses the space bar on it.
    void Tick(HTREEITEM hItem)
    {
        CItemsTreeWnd& tree = Items()->GetTree();
        tree.SelectItem(hItem);
        PumpPending();
        PressKey(tree.m_hWnd, VK_SPACE);
        PumpPending();
    }
    // The refusal is a box of the wizard's window, which it holds until answered: one unowned
    // left the window working beneath it, and the program could not end while it stood.
    void ExpectOwnedByWizard(const PromptScript& script) const
    {
        std::vector<CPromptQuestion> asked = script.Asked();
        ASSERT_EQ(1u, asked.size());
        ASSERT_NE(nullptr, asked[0].hOwner);
        EXPECT_EQ(m_pHost->m_hWnd, ::GetAncestor(asked[0].hOwner, GA_ROOT));
    }
    template <class T>
    T* ShownItemPage() const
    {
        CGPropertiesPages* pPages = Items()->GetItemPages();
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(pPages->GetPageHandleWnd(pPages->GetCurrentPage())));
    }
};

TEST_F(ItemChecksTest, AnIdentityWithoutTargetAndADesktopFolderThatIsNotThereAreNotTicked)
{
    ASSERT_NO_FATAL_FAILURE(OpenContents("Checks"));
    CItemsTreeWnd& tree = Items()->GetTree();
    HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    CategoryRecord identities = {0, CPage_RestoreItems::codeIdentities};
    CategoryRecord mainIdentity = {0, CPage_RestoreItems::codeIdentity};
    CategoryRecord otherIdentity = {1, CPage_RestoreItems::codeIdentity};
    CategoryRecord desktop = {0, CPage_RestoreItems::codeDesktop};
    HTREEITEM hIdentities = AddRow("Outlook Express", identities, hRoot);
    HTREEITEM hMain = AddRow("Main Identity", mainIdentity, hIdentities);
    HTREEITEM hOther = AddRow("Second Identity", otherIdentity, hIdentities);
    HTREEITEM hDesktop = AddRow("Desktop", desktop, hRoot);

    // Ticked through their parent, identities whose pages were never shown are taken as they are.
    {
        PromptScript script;
        Tick(hIdentities);
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(tree.IsItemChecked(hMain));
    EXPECT_TRUE(tree.IsItemChecked(hOther));
    Tick(hIdentities);
    ASSERT_FALSE(tree.IsItemChecked(hMain));

    // The identity's page is shown by the selection: without a target, no tick.
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_IDENTITY_NO_TARGET));
        Tick(hMain);
        EXPECT_EQ(0u, script.Remaining());
        ExpectOwnedByWizard(script);
    }
    ASSERT_NE(nullptr, ShownItemPage<CPage_OERestore>());
    EXPECT_EQ(-1, ShownItemPage<CPage_OERestore>()->GetTargetIndex());
    EXPECT_FALSE(tree.IsItemChecked(hMain));

    // The Desktop back on the desktop: nothing to miss.
    {
        PromptScript script;
        Tick(hDesktop);
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(tree.IsItemChecked(hDesktop));
    Tick(hDesktop);
    ASSERT_FALSE(tree.IsItemChecked(hDesktop));
    // Into a folder chosen, and gone since.
    CPage_DesktopRestore* pDesktop = ShownItemPage<CPage_DesktopRestore>();
    ASSERT_NE(nullptr, pDesktop);
    const std::string folder = m_scratch.PathOf("desktop copy");
    {
        PromptScript script;
        script.ExpectFolder(folder.c_str());
        ClickButton(pDesktop->m_hWnd, IDC_ITEM_LOCATION_OTHER);
        EXPECT_EQ(0u, script.Remaining());
    }
    ASSERT_EQ(CPage_DesktopRestore::locationOther, pDesktop->m_nLocation);
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_DESKTOP_FOLDER_MISSING));
        Tick(hDesktop);
        EXPECT_EQ(0u, script.Remaining());
        ExpectOwnedByWizard(script);
    }
    EXPECT_FALSE(tree.IsItemChecked(hDesktop));
    // The folder made, the tick stays.
    ASSERT_TRUE(m_scratch.MakeFolder("desktop copy"));
    {
        PromptScript script;
        Tick(hDesktop);
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(tree.IsItemChecked(hDesktop));
    SaveScreenshot(m_pHost->m_hWnd, "restore-items-desktop-elsewhere");
}

// A row of a kind this program has no page for (a later program's item) leaves the item page
// shown in place; the group entry shows the placeholder.
TEST_F(ItemChecksTest, ARowOfAnUnknownKindLeavesTheShownPageInPlace)
{
    ASSERT_NO_FATAL_FAILURE(OpenContents("Kinds"));
    CItemsTreeWnd& tree = Items()->GetTree();
    HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    CategoryRecord desktop = {0, CPage_RestoreItems::codeDesktop};
    CategoryRecord unknown = {0, 99};
    CategoryRecord group = {0, CPage_RestoreItems::codeIdentities};
    HTREEITEM hDesktop = AddRow("Desktop", desktop, hRoot);
    HTREEITEM hUnknown = AddRow("Something newer", unknown, hRoot);
    HTREEITEM hGroup = AddRow("Outlook Express", group, hRoot);

    tree.SelectItem(hDesktop);
    PumpPending();
    ASSERT_NE(nullptr, ShownItemPage<CPage_DesktopRestore>());
    tree.SelectItem(hUnknown);
    PumpPending();
    EXPECT_EQ(hUnknown, tree.GetSelectedItem());
    EXPECT_NE(nullptr, ShownItemPage<CPage_DesktopRestore>()) << "the Desktop page went away";
    tree.SelectItem(hGroup);
    PumpPending();
    EXPECT_EQ(0, Items()->GetItemPages()->GetCurrentPage());
}

}  // namespace
