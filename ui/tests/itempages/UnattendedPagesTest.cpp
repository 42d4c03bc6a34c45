// Every item page of both roads, made as the hosts make them and shown twice with the programs'
// data laid out, under an unattended run's prompt layer: showing a page never asks anything (a
// scheduled job fills the pages of its items without anyone there).
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/SelectionCategories.h"
#include "items/OEIdentitiesItem.h"
#include "items/OutlookItem.h"
#include "items/RegistryItem.h"
#include "items/WabItem.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/ItemPageTable.h"

using namespace ItemPagesTest;

namespace {

class UnattendedPagesTest : public ItemPagesFixture
{
protected:
    void SetUp() override
    {
        ItemPagesFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pOldIdentities = m_manager.GetOEIdentities();
        m_manager.SetOEIdentities(&m_identities);
        m_manager.SetItem(CBackupManger::slotOutlook, &m_outlook);
        m_manager.SetItem(CBackupManger::slotWab, &m_wab);
        m_manager.SetItem(CBackupManger::slotRegistry, &m_registry);
    }
    void TearDown() override
    {
        ItemPagesFixture::TearDown();
        m_manager.SetOEIdentities(m_pOldIdentities);
    }

    COutlookItem m_outlook;
    CWabItem m_wab;
    CRegistryItem m_registry;
    COEIdentitiesItem m_identities;

private:
    COEIdentityList* m_pOldIdentities = nullptr;
};

TEST_F(UnattendedPagesTest, NoPageOfEitherRoadAsksAnything)
{
    MailTest::MailLayout mail("source");
    ASSERT_TRUE(mail.IsReady());
    const struct
    {
        int nMode;
        const ItemPageEntry* pTable;
        int nCount;
    } roads[] = {{0, kBackupItemPages, kBackupItemPageCount}, {1, kRestoreItemPages, kRestoreItemPageCount}};
    for (const auto& road : roads) {
        // Each road's pages opened by themselves, in the mode its first page would set.
        SetItemsMode(road.nMode);
        for (CBackupItem* pItem : std::initializer_list<CBackupItem*>{&m_outlook, &m_wab, &m_registry}) {
            pItem->SetMode(road.nMode);
            pItem->Reset();
        }
        m_identities.Reset();
        for (int i = 0; i < road.nCount; ++i) {
            const ItemPageEntry& entry = road.pTable[i];
            if (entry.pfnMake == nullptr)
                continue;
            SCOPED_TRACE(testing::Message() << "mode " << road.nMode << ", code " << entry.nCode);
            UnattendedPrompts prompts;
            CGPageDlg* pPage = MakeItemPage(entry);
            CIdentityItemPage* pIdentity = dynamic_cast<CIdentityItemPage*>(pPage);
            if (pIdentity != nullptr)
                pIdentity->SetIdentity(MailTest::kMain, "Main Identity");
            ASSERT_GE(m_host.Pages().InsertPage(entry.nTemplate, pPage, GPAGE_HIDEBAR), 0);
            m_host.ShowPage(entry.nTemplate);
            if (pIdentity != nullptr)
                pIdentity->LoadIdentityFolders();
            Reactivate(entry.nTemplate);
            EXPECT_EQ(0u, prompts.Count());
            for (const CPromptQuestion& question : prompts.Logged())
                ADD_FAILURE() << (LPCSTR)question.strText;
        }
        m_host.DestroyWindow();
        ASSERT_TRUE(m_host.Create());
    }
}

}  // namespace
