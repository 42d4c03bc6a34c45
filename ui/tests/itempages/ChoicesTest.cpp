// What the pages' choices do outside the pages: questions cancelled (or answered by an unattended
// run, where no window appears) change nothing; a folder typed reaches the item at each key; the
// shortcuts choice reaches the registry with the preferences; the options of the Windows settings
// and Internet Explorer pages are saved with the job and read back from its file.
#include "ui/tests/itempages/ItemPagesFixture.h"

#include "engine/JobFolders.h"
#include "foundation/Globals.h"
#include "items/tests/restore/MailLayout.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/RegistryExport.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/Page_DesktopBackup.h"
#include "ui/itempages/Page_DesktopRestore.h"
#include "ui/itempages/Page_EudoraBackup.h"
#include "ui/itempages/Page_MsnBackup.h"
#include "ui/itempages/Page_WinSettingsBackup.h"

#include <functional>

using namespace ItemPagesTest;

namespace {

// Keys typed one by one into the control with the focus.
void TypeKeys(const std::string& text)
{
    for (char ch : text) {
        // Zeroed, so the virtual key stays 0, as KEYEVENTF_UNICODE requires; the character travels
        // in the scan code. The first entry presses the key and the second releases it.
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; i++) {
            inputs[i].type = INPUT_KEYBOARD;
            // The step through unsigned char prevents sign extension: the byte 0xE4 becomes
            // 0x00E4, not 0xFFE4.
            inputs[i].ki.wScan = (WORD)(unsigned char)ch;
            inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        ::SendInput(2, inputs, sizeof(INPUT));
        // The key only reaches the input queue above; pumping after each one lets the control and
        // its page handle it before the next.
        PumpPending();
    }
}

class ChoicesTest : public ItemPagesFixture
{
};

TEST_F(ChoicesTest, QuestionsNotAnsweredChangeNothing)
{
    auto pMail = std::make_unique<MailTest::MailLayout>("source");
    ASSERT_TRUE(pMail->IsReady());
    CPage_DesktopRestore* pDesktop = ShowItemPage(new CPage_DesktopRestore);
    CPage_EudoraBackup* pEudora = ShowItemPage(new CPage_EudoraBackup);
    CPage_MsnBackup* pMsn = ShowItemPage(new CPage_MsnBackup);
    ASSERT_TRUE(pDesktop != nullptr && pEudora != nullptr && pMsn != nullptr);
    // The state before any question is taken once and compared after every round, so a change made
    // by one question would also show in the rounds that follow.
    const CString strEudoraFolder = m_eudora.GetFolderInUse();
    const CSelectionSummary::CRecord eudora = Summary(2), msn = Summary(10);
    const std::string account = ControlText(pMsn->m_hWnd, IDC_MSN_ACCOUNT);
    // Each question cancelled by the person, or answered by an unattended run, where no window
    // appears; the user dialog also left with OK and no user chosen.
    const struct
    {
        const char* what;
        CItemPage* pPage;
        UINT nTemplate;
        UINT nControl;
        // Used in the interactive pass only; an unattended run gives its own answer.
        std::function<void(PromptScript&)> answer;
    } questions[] = {
        {"another folder, none chosen", pDesktop, IDD_ITEM_DESKTOP_RESTORE, IDC_ITEM_LOCATION_OTHER,
         [](PromptScript& script) { script.ExpectCancel(promptFolder); }},
        {"the inbox", pEudora, IDD_ITEM_EUDORA_BACKUP, IDC_EUDORA_INBOX,
         [](PromptScript& script) { script.ExpectCancel(promptOpenFile); }},
        {"the MSN user", pMsn, IDD_ITEM_MSN_BACKUP, IDC_MSN_USER,
         [](PromptScript& script) { script.ExpectDialog("MsnUser", IDCANCEL); }},
        {"the MSN user, none chosen", pMsn, IDD_ITEM_MSN_BACKUP, IDC_MSN_USER,
         [](PromptScript& script) { script.ExpectDialog("MsnUser", IDOK); }},
    };
    // Two passes over the four questions make eight rounds, all on the same three pages, so each
    // round also relies on the one before having changed nothing.
    for (bool bUnattended : {false, true}) {
        for (const auto& q : questions) {
            // The click below needs a visible control, so the question's page is brought to the
            // front first.
            m_host.ShowPage(q.nTemplate);
            if (bUnattended) {
                UnattendedPrompts prompts;
                ASSERT_TRUE(ClickVisibleControl(q.pPage->m_hWnd, (int)q.nControl)) << q.what;
                // A count of one shows that the question was really asked and answered unattended,
                // not skipped.
                EXPECT_EQ(1u, prompts.Count()) << q.what;
            } else {
                PromptScript script;
                q.answer(script);
                ASSERT_TRUE(ClickVisibleControl(q.pPage->m_hWnd, (int)q.nControl)) << q.what;
                EXPECT_EQ(0u, script.Remaining()) << q.what;
            }
            // The click selects the other folder, so the page must have gone back to the original
            // location after the cancel.
            EXPECT_EQ(CPage_DesktopRestore::locationOriginal, pDesktop->m_nLocation) << q.what;
            EXPECT_FALSE(m_desktop.m_bUseAlternate) << q.what;
            EXPECT_STREQ(strEudoraFolder, m_eudora.GetFolderInUse()) << q.what;
            EXPECT_EQ(eudora.uSize, Summary(2).uSize) << q.what;
            EXPECT_EQ(msn.uSize, Summary(10).uSize) << q.what;
            EXPECT_EQ(account, ControlText(pMsn->m_hWnd, IDC_MSN_ACCOUNT)) << q.what;
        }
    }
    // A browse cancelled while another folder is chosen keeps the folder.
    TempFolder chosen;
    {
        PromptScript script;
        // The answers are used in this order: the location button asks first and gets a folder,
        // then the browse button asks and is cancelled.
        script.ExpectFolder(chosen.Path().c_str()).ExpectCancel(promptFolder);
        m_host.ShowPage(IDD_ITEM_DESKTOP_RESTORE);
        ASSERT_TRUE(ClickVisibleControl(pDesktop->m_hWnd, IDC_ITEM_LOCATION_OTHER));
        ASSERT_TRUE(ClickVisibleControl(pDesktop->m_hWnd, IDC_ITEM_BROWSE));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_TRUE(m_desktop.m_bUseAlternate);
    EXPECT_STREQ(chosen.Path().c_str(), m_desktop.m_strAlternateFolder);
    // The folder must be unchanged both in the item and in the text the page shows.
    EXPECT_EQ(chosen.Path(), ControlText(pDesktop->m_hWnd, IDC_ITEM_FOLDER));
}

TEST_F(ChoicesTest, AFolderTypedReachesTheItemAtEachKey)
{
    CPage_DesktopRestore* pPage = ShowItemPage(new CPage_DesktopRestore);
    ASSERT_NE(nullptr, pPage);
    TempFolder chosen;
    {
        PromptScript script;
        // A folder has to be chosen first, because a cancelled question would put the choice back
        // to the original location.
        script.ExpectFolder(chosen.Path().c_str());
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_ITEM_LOCATION_OTHER));
    }
    // The click gives the edit control the focus that the typed keys need; selecting its whole
    // text afterwards makes the first key replace the chosen path.
    ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_ITEM_FOLDER));
    ::SendDlgItemMessageA(pPage->m_hWnd, IDC_ITEM_FOLDER, EM_SETSEL, 0, -1);
    TypeKeys("C:\\Typ");
    // Checked halfway, with the focus still in the control: the item must follow the typing
    // itself, not wait until the field is left.
    EXPECT_STREQ("C:\\Typ", m_desktop.m_strAlternateFolder);
    TypeKeys("ed");
    EXPECT_TRUE(m_desktop.m_bUseAlternate);
    EXPECT_STREQ("C:\\Typed", m_desktop.m_strAlternateFolder);
}

TEST_F(ChoicesTest, TheShortcutsChoiceReachesTheRegistryWithThePreferences)
{
    CSettings& settings = GetGlobals().m_settings;
    // The preferences are written where the program keeps them, once it has made its key.
    ItemsTest::ScopedKey mainKey(HKEY_CURRENT_USER, ItemsTest::Widen((LPCSTR)settings.m_strMainKey));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, settings.m_strMainKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                               &hKey, nullptr));
    ::RegCloseKey(hKey);
    // Both starting values are tried, since the click turns the choice over: 1 must be stored as
    // 0, and 0 as 1.
    for (int nExcluded : {1, 0}) {
        settings.m_nExShortCuts = nExcluded;
        CPage_DesktopBackup* pPage = ShowItemPage(new CPage_DesktopBackup);
        ASSERT_NE(nullptr, pPage);
        ASSERT_TRUE(ClickVisibleControl(pPage->m_hWnd, IDC_DESKTOP_NO_SHORTCUTS));
        // The page is closed before the preferences are saved, so the choice must have reached the
        // settings by then.
        m_host.DestroyWindow();
        settings.Save();
        const std::string regFile = TestProgramFolder() + "\\itempages-main.reg";
        ASSERT_TRUE(ExportRegistryKey("HKEY_CURRENT_USER\\" + std::string((LPCSTR)settings.m_strMainKey), regFile));
        // Seven zeros and the last digit make the eight of a dword in a .reg file: starting from
        // 1, the text sought ends in dword:00000000.
        std::string expected = std::string("\"ExShortCuts\"=dword:0000000") + (nExcluded ? "0" : "1");
        EXPECT_NE(std::string::npos, RegFileText(ReadWholeFile(regFile)).find(expected)) << nExcluded;
        ::DeleteFileA(regFile.c_str());
        // The host was destroyed above, so the next round needs a new one for its page.
        ASSERT_TRUE(m_host.Create());
    }
}

TEST_F(ChoicesTest, SettingsOptionsAreSavedWithTheJob)
{
    // A fatal failure inside this helper returns only from the helper, so it is checked for before
    // going on.
    ChooseSettingsOptions();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SaveCurrentJob());

    // A separate object loads the job from its folder, so the checks see what was written to the
    // file and not what is still in memory.
    CProjectData stored;
    ASSERT_TRUE(stored.Load(GetAppDataProductFolder(kJobName)));
    for (const auto& group : CPage_WinSettingsBackup::kGroups) {
        // These three groups must be stored as ticked and every other group of the page as not
        // ticked, so an option saved under a wrong number shows up too.
        bool bTicked = group.nID == IDC_WS_KEYBOARD || group.nID == IDC_WS_POWER || group.nID == IDC_WS_CONSOLE;
        EXPECT_EQ(bTicked, stored.GetItemOption(group.nOption) != 0) << group.nID;
    }
    // One option off and two on, so neither storing nothing nor storing everything would pass.
    EXPECT_FALSE(stored.GetItemOption(CProjectData::ieSettings));
    EXPECT_TRUE(stored.GetItemOption(CProjectData::ieCookies));
    EXPECT_TRUE(stored.GetItemOption(CProjectData::ieHistory));
}

}  // namespace
