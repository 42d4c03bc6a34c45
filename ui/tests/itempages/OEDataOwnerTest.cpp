// The Outlook Express identity's data on the backup road belongs to the program: the identity's
// backup page works on the data object the program keeps for it, so its ticks are what the run
// gathers, and closing the page leaves the program's object in place for an identity ticked in
// the main tree alone (or a scheduled job) instead of leaving the identity without any data.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/SelectionCategories.h"
#include "engine/tests/BackupRunSupport.h"
#include "items/OEData.h"
#include "items/tests/MyFilesTree.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "ui/itempages/Page_OEBackup.h"
#include "ui/wizard/ProgramServices.h"

using namespace ItemPagesTest;

namespace {

TEST_F(ItemPagesFixture, TheIdentityPageWorksOnTheProgramsDataWhichOutlivesIt)
{
    MailTest::MailLayout mail("source");
    ASSERT_TRUE(mail.IsReady());
    CProgramServices services;
    services.Install(nullptr);
    ASSERT_GE(m_manager.GetOEIdentityCount(), 1);
    const int nMain = IdentityIndex(services, MailTest::kMain);
    ASSERT_GE(nMain, 0);
    CBackupItem* pKept = m_manager.GetIdentityData(MailTest::kMain);
    ASSERT_NE(nullptr, pKept);

    CPage_OEBackup* pNew = new CPage_OEBackup;
    pNew->SetIdentity(MailTest::kMain, m_manager.GetOEIdentityName(nMain));
    CPage_OEBackup* pPage = ShowItemPage(pNew);
    ASSERT_NE(nullptr, pPage);
    pPage->LoadIdentityFolders();
    EXPECT_EQ(pKept, static_cast<CBackupItem*>(pPage->GetData()));
    EXPECT_EQ(pKept, m_manager.GetIdentityData(MailTest::kMain));
    EXPECT_NE(nullptr, pPage->GetTree().GetRootItem());

    // The page gone (a new job starts the pages anew), the identity ticked in the main tree alone is
    // still gathered.
    m_host.DestroyWindow();
    EXPECT_EQ(pKept, m_manager.GetIdentityData(MailTest::kMain));
    {
        MyFilesTree tree;
        m_manager.SetItemsTree(&tree.Tree());
        m_manager.LoadTreeSelection();
        CItemsTreeWnd& main = tree.Tree();
        HTREEITEM hIdentity = FindCategory(main, categoryOEIdentity, nMain);
        ASSERT_NE(nullptr, hIdentity);
        main.CheckItem(hIdentity, CItemsTreeWnd::CHECK);
        UnattendedPrompts prompts;
        EngineTest::StartReport(m_manager);
        EXPECT_EQ(0, m_manager.PrepareJob());
        m_manager.SetItemsTree(nullptr);
    }
    ASSERT_EQ(1, m_manager.m_selectedIdentities.GetSize());
    EXPECT_STREQ(MailTest::kMain, m_manager.m_selectedIdentities[0]);
    m_manager.m_selectedIdentities.RemoveAll();
    services.Uninstall();
    EXPECT_EQ(nullptr, m_manager.GetIdentityData(MailTest::kMain));
}

}  // namespace
