// The Eudora and MSN backup pages in the host, on the mail programs' data laid into the test
// prefix: their notices while the data is missing (the summary untouched), their trees and lists,
// the summary after every change of the ticks (a mailbox past 4 GiB at its true size), the inbox
// located elsewhere, the MSN user chosen in the users dialog, and the 60 % estimate.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/TreeItemTag.h"
#include "foundation/Formatting.h"
#include "foundation/Globals.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_EudoraBackup.h"
#include "ui/itempages/Page_MsnBackup.h"

using namespace ItemPagesTest;

namespace {

// The ull suffix makes the shift run in 64 bits. The value is 5368709243; cut to 32 bits it would
// be 1073741947, so a total that loses its high half cannot match.
const unsigned long long kHugeMailbox = (5ull << 30) + 123;

// Gives 0 for a path whose attributes cannot be read, so an expected total built from such a path
// simply lacks that file.
unsigned long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. A size of 5 GiB + 123 arrives as high 1 and low 1073741947.
    return ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// The first row of the tree with the item code (and, for mailboxes, the label).
HTREEITEM FindByCode(CItemsTreeWnd& tree, int nCode, const char* pszLabel = nullptr)
{
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(tree.GetItemData(hItem));
        // Rows without a tag are passed over. All mailboxes share one code, so only the label
        // tells them apart; it is compared by content and case, and a null label accepts the first
        // row with the code.
        if (pTag != nullptr && pTag->nCode == nCode && (pszLabel == nullptr || tree.GetItemText(hItem) == pszLabel))
            return hItem;
    }
    return nullptr;
}

// The mail data is laid out by each test at the moment it needs it, not in a common set-up, so a
// page can be shown first without data and then reactivated with it.
class MailPagesTest : public ItemPagesFixture
{
protected:
    void LayOutMail()
    {
        m_pMail = std::make_unique<MailTest::MailLayout>("source");
        ASSERT_TRUE(m_pMail->IsReady());
    }
    void TearDown() override
    {
        // The base goes first, so the mail files are still in place while the fixture tears down.
        // The reset does nothing if the test never laid them out.
        ItemPagesFixture::TearDown();
        m_pMail.reset();
    }
    // Dereferences m_pMail, so LayOutMail must have run before.
    std::string Eudora(const std::string& name) const { return m_pMail->Path("EudoraData\\" + name); }

    std::unique_ptr<MailTest::MailLayout> m_pMail;
};

TEST_F(MailPagesTest, EudoraNoticeUntilFoundThenTheSummaryFollowsEveryChangeOfTheTicks)
{
    // Without Eudora only the notice shows, and the category keeps what it had.
    GetCurrentJob().GetSummary().SetCategoryTotals(777, 2, "");
    CPage_EudoraBackup* pPage = ShowItemPage(new CPage_EudoraBackup);
    ASSERT_NE(nullptr, pPage);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_EUDORA_NOT_FOUND)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_EUDORA_INBOX)));
    EXPECT_EQ(nullptr, pPage->GetTree().m_hWnd);
    // The 777 set before the page opened must survive; a page that wrote its own empty total over
    // it would show 0 here.
    EXPECT_EQ(777u, Summary(2).uSize);
    SaveScreenshot(m_host.m_hWnd, "eudora_not_found");

    // Found at the next activation, with a mailbox past 4 GiB.
    LayOutMail();
    // Added before the reactivation, since that is when the page fills its tree and takes the
    // sizes.
    ASSERT_TRUE(m_pData->AddSparseFile(Eudora("huge.mbx"), kHugeMailbox));
    Reactivate(IDD_ITEM_EUDORA_BACKUP);
    ASSERT_TRUE(pPage->IsFilled());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_EUDORA_NOT_FOUND)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_EUDORA_INBOX)));
    CItemsTreeWnd& tree = pPage->GetTree();
    // Taken while every row is still ticked as filled; the last step compares "check all" with
    // this record.
    const CSelectionSummary::CRecord all = Summary(2);
    EXPECT_GT(all.uSize, kHugeMailbox);
    SaveScreenshot(m_host.m_hWnd, "eudora_backup");

    // The signatures row stands for these three files under one box, which is why its step raises
    // the count from 2 to 5.
    const unsigned long long signatures =
        FileSize(Eudora("signatur.pce")) + FileSize(Eudora("Sigs\\Standard.txt")) + FileSize(Eudora("Sigs\\Alternate.txt"));
    // The steps build on each other, so their order matters: each expected total assumes the ticks
    // left by the step before. The counts run 0, 1, 2, 2 + 3 = 5, then 4 once the inbox is off.
    const struct
    {
        const char* what;
        UINT nButton;         // a button clicked, or 0
        int nCode;            // else the row of this code (and label) whose box is clicked
        const char* label;
        unsigned long long uSize;
        DWORD nCount;
    } steps[] = {
        {"uncheck all", IDC_ITEM_UNCHECK_ALL, 0, nullptr, 0, 0},
        {"the inbox", 0, CEudoraItem::mailboxCode, "in", FileSize(Eudora("in.mbx")), 1},
        {"the huge mailbox", 0, CEudoraItem::mailboxCode, "huge", FileSize(Eudora("in.mbx")) + kHugeMailbox, 2},
        {"the signatures", 0, 33, nullptr, FileSize(Eudora("in.mbx")) + kHugeMailbox + signatures, 5},
        {"the inbox off", 0, CEudoraItem::mailboxCode, "in", kHugeMailbox + signatures, 4},
        {"check all", IDC_ITEM_CHECK_ALL, 0, nullptr, all.uSize, all.nCount},
    };
    for (const auto& step : steps) {
        // Read anew before each click, so the check below proves that this very step refreshed the
        // host, not an earlier one.
        int nRefreshes = m_host.GetRefreshCount();
        if (step.nButton != 0) {
            ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, (int)step.nButton)) << step.what;
        } else {
            HTREEITEM hRow = FindByCode(tree, step.nCode, step.label);
            ASSERT_NE(nullptr, hRow) << step.what;
            // The box is clicked on screen, so its row must be scrolled into view first.
            tree.EnsureVisible(hRow);
            ASSERT_TRUE(ClickTreeBox(tree, hRow)) << step.what;
        }
        EXPECT_EQ(step.uSize, Summary(2).uSize) << step.what;
        EXPECT_EQ(step.nCount, Summary(2).nCount) << step.what;
        EXPECT_GT(m_host.GetRefreshCount(), nRefreshes) << step.what;
    }
    EXPECT_EQ(HelpPaneAddress("data_eudora"), HelpTipShown(pPage->m_hWnd, IDC_EUDORA_HELP));
}

TEST_F(MailPagesTest, ALocatedInboxIsStoredAndItsMailboxesCountedAtOnce)
{
    LayOutMail();
    CPage_EudoraBackup* pPage = ShowItemPage(new CPage_EudoraBackup);
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(pPage->IsFilled());
    const std::string other = m_pMail->Path("Elsewhere");
    // Both files must exist before the inbox is picked, because the page counts the new folder as
    // soon as the choice is made.
    ItemsTest::ScopedFile inbox(other + "\\in.mbx", std::string(4321, 'i'));
    ItemsTest::ScopedFile kept(other + "\\Kept.mbx", std::string(1234, 'k'));

    // Cancelled: nothing changes.
    const CSelectionSummary::CRecord before = Summary(2);
    {
        // The block ends this script before the next one is set up for the same button.
        PromptScript script;
        script.ExpectCancel(promptOpenFile);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_EUDORA_INBOX));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_EQ(before.uSize, Summary(2).uSize);
    EXPECT_STRNE(other.c_str(), GetGlobals().m_settings.m_strEudoraStorePath);

    PromptScript script;
    script.ExpectOpenFile({CString((other + "\\in.mbx").c_str())});
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_EUDORA_INBOX));
    EXPECT_EQ(0u, script.Remaining());
    // The setting holds the folder of the chosen file, not the path of in.mbx itself.
    EXPECT_STREQ(other.c_str(), GetGlobals().m_settings.m_strEudoraStorePath);
    CItemsTreeWnd& tree = pPage->GetTree();
    EXPECT_NE(nullptr, FindByCode(tree, CEudoraItem::mailboxCode, "Kept"));
    // The new folder has no out.mbx, so a row with this label could only be left over from the
    // former store.
    EXPECT_EQ(nullptr, FindByCode(tree, CEudoraItem::mailboxCode, "out"));
    // Nothing but the two mailboxes is there: their sizes and number, counted at once.
    EXPECT_EQ(4321u + 1234u, Summary(2).uSize);
    EXPECT_EQ(2u, Summary(2).nCount);
}

TEST_F(MailPagesTest, MsnListSizesAndEstimateFollowTheTicksAndTheUser)
{
    GetCurrentJob().GetSummary().SetCategoryTotals(555, 10, "");
    CPage_MsnBackup* pPage = ShowItemPage(new CPage_MsnBackup);
    ASSERT_NE(nullptr, pPage);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_MSN_NOT_FOUND)));
    EXPECT_FALSE(pPage->GetList().Exists());
    EXPECT_EQ(555u, Summary(10).uSize);

    LayOutMail();
    Reactivate(IDD_ITEM_MSN_BACKUP);
    ASSERT_TRUE(pPage->GetList().Exists());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_MSN_NOT_FOUND)));
    EXPECT_EQ(MailTest::kAlice, ControlText(pPage->m_hWnd, IDC_MSN_ACCOUNT));
    CCheckListCtrl& list = *pPage->GetList().List();
    ASSERT_EQ(2, list.GetItemCount());
    // The steps below address rows by index, so the order is pinned here: 0 is the store, 1 the
    // settings.
    ASSERT_EQ((DWORD_PTR)CMsnItem::codeStore, list.GetItemData(0));
    ASSERT_EQ((DWORD_PTR)CMsnItem::codeSettings, list.GetItemData(1));
    const std::string store = MailTest::MsnStore();
    // Alice's store is two files whose names differ in case, and both must count. With the
    // settings that makes the 3 of the full list.
    const unsigned long long alice = FileSize(store + "\\alice-example-org.sdf") + FileSize(store + "\\ALICE-example-org-2.sdf");
    SaveScreenshot(m_host.m_hWnd, "msn_backup");

    // Cumulative like the Eudora steps. An entry with no button and row -1 clicks nothing and
    // checks the state as it stands.
    const struct
    {
        const char* what;
        UINT nButton;
        int nRow;
        unsigned long long uSize;
        DWORD nCount;
        const char* estimate;   // the 60 % text, when the test knows it
    } steps[] = {
        {"as filled", 0, -1, alice + 1298, 3, nullptr},
        {"uncheck all", IDC_ITEM_UNCHECK_ALL, -1, 0, 0, nullptr},
        {"the settings", 0, 1, 1298, 1, "778"},
        {"the store", 0, 0, alice + 1298, 3, nullptr},
        {"the settings off", 0, 1, alice, 2, nullptr},
        {"check all", IDC_ITEM_CHECK_ALL, -1, alice + 1298, 3, nullptr},
    };
    for (const auto& step : steps) {
        if (step.nButton != 0) {
            ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, (int)step.nButton));
        } else if (step.nRow >= 0) {
            ASSERT_TRUE(ClickListBox(list, step.nRow)) << step.what;
        }
        EXPECT_EQ(step.uSize, Summary(10).uSize) << step.what;
        EXPECT_EQ(step.nCount, Summary(10).nCount) << step.what;
        EXPECT_EQ(std::string(FormatFileSize(step.uSize)), ControlText(pPage->m_hWnd, IDC_MSN_SIZE)) << step.what;
        // The product is a float and the cast drops its fraction, so the expected text is built
        // with that same rounding.
        EXPECT_EQ(std::string(FormatFileSize((unsigned long long)(step.uSize * 0.6f))),
                  ControlText(pPage->m_hWnd, IDC_MSN_ESTIMATE))
            << step.what;
        // A check against a fixed number, independent of the formula above: 1298 * 0.6 = 778.8,
        // cut to 778.
        if (step.estimate != nullptr) {
            EXPECT_EQ(std::string(FormatFileSize(778)), ControlText(pPage->m_hWnd, IDC_MSN_ESTIMATE)) << step.what;
        }
    }

    // The users dialog: nothing chosen, or cancelled, changes nothing; the second user is taken.
    auto chooseUser = [&](int nLine, int nButton) {
        // The driver is set up before the click, because a modal dialog keeps the click from
        // returning until it closes. LB_SETCURSEL sends no selection notice, and the button
        // command is posted, so the callback can return before the dialog handles it.
        CModalDriver driver([&](HWND hDialog) {
            if (nLine >= 0)
                ::SendDlgItemMessageA(hDialog, IDC_MSN_USERS, LB_SETCURSEL, nLine, 0);
            ::PostMessageA(hDialog, WM_COMMAND, nButton, 0);
        });
        EXPECT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_MSN_USER));
        EXPECT_TRUE(driver.Finish());
    };
    // Line -1 leaves the list's selection alone, so this is OK without a choice; the next call
    // makes a choice but cancels it.
    chooseUser(-1, IDOK);
    chooseUser(1, IDCANCEL);
    EXPECT_EQ(MailTest::kAlice, ControlText(pPage->m_hWnd, IDC_MSN_ACCOUNT));
    EXPECT_EQ(alice + 1298, Summary(10).uSize);
    chooseUser(1, IDOK);
    EXPECT_EQ(MailTest::kBob, ControlText(pPage->m_hWnd, IDC_MSN_ACCOUNT));
    // Bob has a single store file, so the total is that file plus the 1298 bytes of settings, 2
    // items. Both rows count as ticked after the change of user.
    EXPECT_EQ(FileSize(store + "\\bob-smith-example-net.sdf") + 1298, Summary(10).uSize);
    EXPECT_EQ(2u, Summary(10).nCount);
    EXPECT_EQ(HelpPaneAddress("data_msn8"), HelpTipShown(pPage->m_hWnd, IDC_ITEM_HELP));
}

}  // namespace
