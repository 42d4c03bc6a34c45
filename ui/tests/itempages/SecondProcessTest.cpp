// What a page leaves for later runs, read back by a second process of this program: the inbox
// located on the Eudora page (in the preferences, saved), the settings pages' options and the
// registry page's scope and keys (in the saved job; the registry item of the second process backs
// up just those keys). The second process runs the disabled test below, told what to do and where to write
// what it found by the environment.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/JobFolders.h"
#include "engine/TreeItemTag.h"
#include "foundation/Globals.h"
#include "engine/tests/BackupRunSupport.h"
#include "items/RegistryItem.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_EudoraBackup.h"
#include "ui/itempages/Page_RegistryBackup.h"

using namespace ItemPagesTest;

namespace {

const char kWhatVariable[] = "ZELVO_ITEMPAGES_CHILD";
const char kOutVariable[] = "ZELVO_ITEMPAGES_OUT";

// The job's item options, one digit each.
std::string DescribeOptions(const CProjectData& project)
{
    std::string text;
    for (int n = 0; n < CProjectData::itemOptionCount; ++n)
        text += project.GetItemOption((CProjectData::ItemOption)n) ? '1' : '0';
    return text;
}

// The Eudora page's folder in use and its mailboxes, one a line.
std::string DescribeEudora(CEudoraItem& eudora, CItemsTreeWnd& tree)
{
    std::string text = std::string((LPCSTR)eudora.GetFolderInUse()) + "\n";
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextItemEx(hItem)) {
        const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(tree.GetItemData(hItem));
        if (pTag != nullptr && pTag->nCode == CEudoraItem::mailboxCode)
            text += std::string((LPCSTR)tree.GetItemText(hItem)) + "\n";
    }
    return text;
}

// The job's registry scope and keys, one a line, then the number of files its registry item backs
// up.
std::string DescribeRegistry(CProjectData& project)
{
    std::string text = std::to_string(project.GetRegistryMode()) + "\n";
    const CStringList& keys = project.GetRegistryKeys();
    for (POSITION pos = keys.GetHeadPosition(); pos != nullptr;)
        text += std::string((LPCSTR)keys.GetNext(pos)) + "\n";
    // The item alone, outside any road, gathering as a backup's would.
    CRegistryItem registry;
    registry.SetMode(0);
    UnattendedPrompts prompts;
    EngineTest::StartReport(GetBackupManager());
    EXPECT_EQ(0, registry.Backup((CString*)nullptr));
    return text + std::to_string(registry.m_backupList.GetSize()) + "\n";
}

class SecondProcessTest : public ItemPagesFixture
{
protected:
    // The second process's findings about the thing named.
    std::string RunSecondProcess(const char* pszWhat)
    {
        std::string out = TestProgramFolder() + "\\itempages-child.txt";
        ::DeleteFileA(out.c_str());
        ::SetEnvironmentVariableA(kWhatVariable, pszWhat);
        ::SetEnvironmentVariableA(kOutVariable, out.c_str());
        {
            ProgramRun child(TestProgramPath(),
                             "--gtest_filter=ItemPagesSecondProcess.DISABLED_Reports --gtest_also_run_disabled_tests",
                             TestProgramFolder());
            EXPECT_TRUE(child.Started());
            EXPECT_TRUE(child.WaitForExit());
        }
        std::string found = ReadWholeFile(out);
        ::DeleteFileA(out.c_str());
        return found;
    }
};

TEST_F(SecondProcessTest, ALocatedInboxIsFoundByTheNextRun)
{
    MailTest::MailLayout mail("source");
    ASSERT_TRUE(mail.IsReady());
    CSettings& settings = GetGlobals().m_settings;
    ItemsTest::ScopedKey mainKey(HKEY_CURRENT_USER, ItemsTest::Widen((LPCSTR)settings.m_strMainKey));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, settings.m_strMainKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                               &hKey, nullptr));
    ::RegCloseKey(hKey);
    const std::string other = mail.Path("Elsewhere");
    ItemsTest::ScopedFile inbox(other + "\\in.mbx", std::string(100, 'i'));
    ItemsTest::ScopedFile kept(other + "\\Kept.mbx", std::string(200, 'k'));
    CPage_EudoraBackup* pPage = ShowItemPage(new CPage_EudoraBackup);
    ASSERT_TRUE(pPage != nullptr && pPage->IsFilled());
    {
        PromptScript script;
        script.ExpectOpenFile({CString((other + "\\in.mbx").c_str())});
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_EUDORA_INBOX));
    }
    // The program saves its preferences when it ends.
    settings.Save();
    EXPECT_EQ(DescribeEudora(m_eudora, pPage->GetTree()), RunSecondProcess("eudora"));
    EXPECT_EQ(other + "\nin\nKept\n", DescribeEudora(m_eudora, pPage->GetTree()));
    settings.m_strEudoraStorePath.Empty();
    settings.Save();
}

TEST_F(SecondProcessTest, TheSettingsPagesOptionsAreReadBackFromTheSavedJob)
{
    ChooseSettingsOptions();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SaveCurrentJob());
    std::string expected(CProjectData::itemOptionCount, '0');
    for (CProjectData::ItemOption n : {CProjectData::wsKeyboard, CProjectData::wsPower, CProjectData::wsConsole,
                                       CProjectData::ieCookies, CProjectData::ieHistory})
        expected[n] = '1';
    EXPECT_EQ(expected, DescribeOptions(GetCurrentJob()));
    EXPECT_EQ(expected, RunSecondProcess("job"));
}

TEST_F(SecondProcessTest, TheRegistryScopeAndKeysChosenAreReadBackFromTheSavedJob)
{
    CCurrentJob& job = GetCurrentJob();
    job.SetRegistryMode(0);
    job.GetRegistryKeys().RemoveAll();
    CPage_RegistryBackup* pPage = ShowItemPage(new CPage_RegistryBackup);
    ASSERT_NE(nullptr, pPage);
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_SCOPE_KEYS));
    {
        CModalDriver driver([&](HWND hDialog) {
            AddKeysByChoosing(hDialog, {{"HKEY_CURRENT_USER", "Environment"}, {"HKEY_CURRENT_USER", "Control Panel"}});
            ClickButton(hDialog, IDOK);
        });
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_REG_ADD));
        EXPECT_TRUE(driver.Finish());
    }
    ASSERT_TRUE(SaveCurrentJob());
    const std::string expected = "1\nHKEY_CURRENT_USER\\Environment\nHKEY_CURRENT_USER\\Control Panel\n2\n";
    EXPECT_EQ(expected, RunSecondProcess("registry"));
}

}  // namespace

// Runs only as the second process of the tests above.
TEST(ItemPagesSecondProcess, DISABLED_Reports)
{
    char szWhat[64] = "", szOut[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetEnvironmentVariableA(kWhatVariable, szWhat, sizeof(szWhat)));
    ASSERT_NE(0u, ::GetEnvironmentVariableA(kOutVariable, szOut, MAX_PATH));
    if (std::string(szWhat) == "registry") {
        CCurrentJob& job = GetCurrentJob();
        ASSERT_TRUE(job.Load(GetAppDataProductFolder(kJobName)));
        ASSERT_TRUE(WriteWholeFile(szOut, DescribeRegistry(job)));
        return;
    }
    if (std::string(szWhat) == "job") {
        CProjectData project;
        ASSERT_TRUE(project.Load(GetAppDataProductFolder(kJobName)));
        ASSERT_TRUE(WriteWholeFile(szOut, DescribeOptions(project)));
        return;
    }
    // A new run: the preferences as the program reads them, the Eudora page shown afresh.
    CTestResourceModule pentra("Pentra.dll");
    GetGlobals().m_settings.Load();
    GetCurrentJob().CreateImageList();
    CEudoraItem eudora;
    GetBackupManager().SetItem(CBackupManger::slotEudora, &eudora);
    {
        CWizardTestHost host;
        ASSERT_TRUE(host.Create());
        // A backup starts on the project settings page, which puts the items into backup mode.
        host.ShowPage(IDD_PAGE_PROJECT_SETTINGS);
        CPage_EudoraBackup* pPage = new CPage_EudoraBackup;
        ASSERT_GE(host.Pages().InsertPage(IDD_ITEM_EUDORA_BACKUP, pPage, GPAGE_HIDEBAR), 0);
        host.ShowPage(IDD_ITEM_EUDORA_BACKUP);
        ASSERT_TRUE(pPage->IsFilled());
        ASSERT_TRUE(WriteWholeFile(szOut, DescribeEudora(eudora, pPage->GetTree())));
    }
    GetBackupManager().SetItem(CBackupManger::slotEudora, nullptr);
}
