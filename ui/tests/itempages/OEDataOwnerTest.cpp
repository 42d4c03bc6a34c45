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
#include "mfc/tests/TempFolder.h"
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

namespace {

TEST_F(ItemPagesFixture, IdentitiesAddedWhileTheProgramRunsAreSeenAfterTheDataIsLoadedAgain)
{
    const char kAdded[] = "{5A1D00AD-0000-4000-8000-0000000000AD}";
    const std::string key = std::string("Identities\\") + kAdded;
    CProgramServices services;
    services.Install(nullptr);
    // The identities as the program first read them.
    const int nBefore = m_manager.GetOEIdentityCount();
    ASSERT_LT(IdentityIndex(services, kAdded), 0);
    // An identity made (or restored) while the program runs, with its store; the data page loads
    // its tree again with the manager's reset.
    TempFolder store;
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, (key + "\\Software\\Microsoft\\Outlook Express\\5.0").c_str(),
                                               0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    ::RegSetValueExA(hKey, "Store Root", 0, REG_SZ, (const BYTE*)store.Path().c_str(), (DWORD)store.Path().size() + 1);
    ::RegCloseKey(hKey);
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &hKey));
    ::RegSetValueExA(hKey, "Username", 0, REG_SZ, (const BYTE*)"Added Later", 12);
    ::RegCloseKey(hKey);
    EXPECT_EQ(nBefore, m_manager.GetOEIdentityCount());
    m_manager.Reset();
    EXPECT_EQ(nBefore + 1, m_manager.GetOEIdentityCount());
    const int nAdded = IdentityIndex(services, kAdded);
    ASSERT_GE(nAdded, 0);
    EXPECT_STREQ("Added Later", m_manager.GetOEIdentityName(nAdded));
    EXPECT_NE(nullptr, m_manager.GetIdentityData(kAdded));
    // And an identity gone is gone from the engine too.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    m_manager.Reset();
    EXPECT_EQ(nBefore, m_manager.GetOEIdentityCount());
    EXPECT_EQ(nullptr, m_manager.GetIdentityData(kAdded));
    services.Uninstall();
}

}  // namespace
