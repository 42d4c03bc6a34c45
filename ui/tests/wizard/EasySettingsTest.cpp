// The easy settings page in the host: what it refuses (with the road's targets still working
// afterwards), the name following each key without a question, the folder browsed, the password
// turned into the backup's protection, and the job it makes: the easy backup's own, never refused
// for a folder an earlier easy backup left, never moving a job loaded before.
#include "ui/tests/wizard/WizardTestSupport.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_EasySettings.h"

using namespace WizardTest;

namespace {

// Each test types into the page and clicks its controls through the host, then reads the result
// from the job that GetCurrentJob returns. That job and the layout setting are shared state, so
// SetUp chooses the layout, Open resets the selection before it shows the page, and tests that
// need a known job reset it first. Message boxes and folder choices are answered by a script or
// counter object, which has to exist before the click that raises them.
class EasySettingsTest : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // Layout 1 puts this page on the road: Back from the data selection page leads here, while
        // layout 0 leads to the media type page.
        GetGlobals().m_settings.m_nLayout = 1;
    }
    void TearDown() override
    {
        // Both folders go after every test, whichever of them it made, so that no later test saves
        // or renames onto a leftover.
        RemoveProjectFolder(LoadText(IDS_JOBLIST_HIDDEN_ENTRY));
        RemoveProjectFolder("Nightly");
        WizardFixture::TearDown();
    }

    // The road's way in: the home page's reset of the selection, then the page.
    HWND Open()
    {
        GetCurrentJob().ResetSelection();
        m_host.ShowPage(IDD_PAGE_EASY_SETTINGS);
        // Tests keep using this handle after the host has left the page and come back to it.
        return m_host.PageWnd(IDD_PAGE_EASY_SETTINGS);
    }
};

}  // namespace

TEST_F(EasySettingsTest, WhatThePageRefusesKeepsItOnThePageAndItsTargetsWork)
{
    struct Case
    {
        const char* pszName;
        bool bProtect;
        const char* pszPassword;
        const char* pszConfirmation;
        UINT nMessage;
    };
    // Two blanks count as an empty name. A password without its confirmation is reported as
    // missing, not as a mismatch, and "secret" against "Secret" shows that case matters.
    const Case cases[] = {
        {"a|b", false, "", "", IDS_NAME_BAD_CHARACTERS},
        {"  ", false, "", "", IDS_NAME_EMPTY},
        {"Weekly", true, "", "", IDS_PASSWORD_MISSING},
        {"Weekly", true, "secret", "", IDS_PASSWORD_MISSING},
        {"Weekly", true, "secret", "Secret", IDS_PASSWORD_MISMATCH},
    };
    for (bool bNext : {true, false}) {
        for (const Case& c : cases) {
            HWND hPage = Open();
            TypeInto(hPage, IDC_EASY_NAME, c.pszName);
            // A click toggles the box, so it is made only when the box differs from what the row
            // wants.
            if (c.bProtect != (IsDlgButtonChecked(hPage, IDC_EASY_PROTECT) == BST_CHECKED)) {
                ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
            }
            if (c.bProtect) {
                TypeInto(hPage, IDC_EASY_PASSWORD, c.pszPassword);
                TypeInto(hPage, IDC_EASY_CONFIRMATION, c.pszConfirmation);
            }
            {
                // The script lives for the refused click alone; the second departure below runs
                // without one.
                PromptScript script;
                script.ExpectMessageBox(IDOK, LoadText(c.nMessage).Left(20));
                // True means that the click was made, not that the page changed: the next check
                // finds the host still here.
                ASSERT_TRUE(bNext ? m_host.ClickNext() : m_host.ClickBack());
            }
            EXPECT_EQ((UINT)IDD_PAGE_EASY_SETTINGS, m_host.Current()) << c.pszName << " " << bNext;
            // Put right, the page lets the road go either way.
            TypeInto(hPage, IDC_EASY_NAME, "Weekly");
            // With protection off, the password and confirmation still standing in the fields no
            // longer hold the page back.
            if (IsDlgButtonChecked(hPage, IDC_EASY_PROTECT) == BST_CHECKED) {
                ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
            }
            ASSERT_TRUE(bNext ? m_host.ClickNext() : m_host.ClickBack());
            EXPECT_EQ(bNext ? (UINT)IDD_PAGE_PROGRAMS : (UINT)IDD_PAGE_HOME, m_host.Current()) << c.pszName << " " << bNext;
        }
    }
}

TEST_F(EasySettingsTest, TheNameFollowsEachKeyWithoutAQuestionAndIsCheckedOnLeaving)
{
    HWND hPage = Open();
    CCurrentJob& job = GetCurrentJob();
    PromptScript script;   // expects nothing while typing
    int nRefreshes = m_host.GetRefreshCount();
    // Typing nothing leaves the text to the WM_CLEAR that follows, which deletes the field's
    // selection without any key.
    TypeInto(hPage, IDC_EASY_NAME, "");
    ::SendDlgItemMessageA(hPage, IDC_EASY_NAME, WM_CLEAR, 0, 0);
    PumpPending();
    TypeInto(hPage, IDC_EASY_NAME, "Tax");
    EXPECT_EQ(CString("Tax"), job.GetBackupNameNoExtension());
    // At least one refresh for each of the three letters of "Tax"; clearing the field may add
    // more.
    EXPECT_GE(m_host.GetRefreshCount(), nRefreshes + 3);
    EXPECT_NE(-1, job.GetBackupFilePath().Find("Tax"));
    // The job's name stops at "2024": neither the bar nor the x after it gets there, and the
    // complaint waits until the page is left.
    TypeInto(hPage, IDC_EASY_NAME, "2024|x");
    EXPECT_EQ(CString("2024"), job.GetBackupNameNoExtension());
    EXPECT_EQ(0u, script.Asked().size());
}

TEST_F(EasySettingsTest, ProtectionTheFolderAndTheHelpReachTheJob)
{
    HWND hPage = Open();
    CCurrentJob& job = GetCurrentJob();
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, IDC_EASY_PASSWORD)));
    TempFolder destination;
    {
        PromptScript script;
        script.ExpectFolder(destination.Path().c_str());
        ASSERT_TRUE(ClickControl(hPage, IDC_EASY_BROWSE));
    }
    EXPECT_EQ(CString(destination.Path().c_str()), job.GetDestinationFolder());
    char szShown[MAX_PATH] = "";
    ::GetDlgItemTextA(hPage, IDC_EASY_FOLDER, szShown, MAX_PATH);
    // A long path may be shortened with dots in the label, so the full path is compared on the job
    // and not here.
    EXPECT_TRUE(destination.Path() == szShown || strstr(szShown, "...") != nullptr) << szShown;
    // Cancelled, the browse changes nothing.
    {
        PromptScript script;
        script.ExpectCancel(promptFolder);
        ASSERT_TRUE(ClickControl(hPage, IDC_EASY_BROWSE));
    }
    EXPECT_EQ(CString(destination.Path().c_str()), job.GetDestinationFolder());

    ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hPage, IDC_EASY_PASSWORD)));
    TypeInto(hPage, IDC_EASY_PASSWORD, "Open Sesame");
    TypeInto(hPage, IDC_EASY_CONFIRMATION, "Open Sesame");
    SaveScreenshot(m_host.m_hWnd, "wizard_easy_settings");
    ASSERT_TRUE(m_host.ClickNext());
    EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_host.Current());
    EXPECT_EQ(1, job.m_nProtection);
    EXPECT_EQ(CString("Open Sesame"), job.GetPassword());
    EXPECT_TRUE(job.GetPasswordRequest());

    // Back on the page, unticked: the backup goes unprotected.
    m_host.ShowPage(IDD_PAGE_EASY_SETTINGS);
    EXPECT_EQ(CString(destination.Path().c_str()), job.GetDestinationFolder());
    // The page came back with its box still ticked, so this click takes the protection off.
    ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
    ASSERT_TRUE(m_host.ClickNext());
    EXPECT_EQ(0, job.m_nProtection);
    EXPECT_FALSE(job.GetPasswordRequest());

    SystemActionsRecorder actions;
    m_host.ShowPage(IDD_PAGE_EASY_SETTINGS);
    ASSERT_TRUE(ClickControl(hPage, IDC_EASY_NAME_HELP));
    ASSERT_TRUE(ClickControl(hPage, IDC_EASY_SECURITY_HELP));
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(2u, calls.size());
    // Both help buttons open the same topic.
    for (const SystemActionsRecorder::Call& call : calls) {
        EXPECT_EQ(CString("HtmlHelp"), call.strAction);
        EXPECT_EQ(GetAppFilePath("help.chm::/easysettings.html"), call.strTarget);
    }
}

TEST_F(EasySettingsTest, TheEasyJobTakesItsNameWithoutRefusingOrMovingAnyJob)
{
    // A saved job was loaded before the easy road began.
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = "Nightly";
    ASSERT_TRUE(SaveCurrentJob());
    // And an earlier easy backup left its folder.
    CString strEasy = LoadText(IDS_JOBLIST_HIDDEN_ENTRY);
    // The folder already stands under the name the easy job takes, so a check for duplicate names
    // would have to speak up here.
    CreateFolderPath(GetAppDataProductFolder(strEasy));

    // Made before Open, so that a prompt raised while the page is being shown is counted too.
    UnattendedPrompts prompts;
    HWND hPage = Open();
    // The job's own name and the backup's name are separate: typing "Holiday" below changes the
    // second and leaves the first.
    EXPECT_EQ(strEasy, job.m_strName);
    EXPECT_TRUE(job.IsNewJob());
    // The saved file is still in its old folder, so taking the easy name did not rename the loaded
    // job.
    EXPECT_TRUE(IsExistingFile(GetAppDataProductFolder("Nightly") + "\\ProjectData.xdat"));
    TypeInto(hPage, IDC_EASY_NAME, "Holiday");
    ASSERT_TRUE(m_host.ClickNext());
    EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_host.Current());
    // Coming back keeps what was typed; the selection starts afresh.
    EXPECT_TRUE(job.GetSelectionWord(CCurrentJob::wordDataLoaded));
    // Shown directly and not through Open, whose reset would clear the loaded flag by itself and
    // prove nothing about the page.
    m_host.ShowPage(IDD_PAGE_EASY_SETTINGS);
    EXPECT_FALSE(job.GetSelectionWord(CCurrentJob::wordDataLoaded));
    EXPECT_EQ(CString("Holiday"), job.GetBackupNameNoExtension());
    EXPECT_EQ(strEasy, job.m_strName);
    EXPECT_EQ(0u, prompts.Count());
}

TEST_F(EasySettingsTest, TheEasyRoadNeverProposesTheBackupNameARenamedJobWrites)
{
    // A new job saved under the name proposed now, then renamed: it keeps writing its backup name.
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    const CString strTaken = job.GetBackupNameNoExtension();
    // A new job starts with its own name and its backup name equal; the rename below parts them,
    // changing only the first.
    ASSERT_EQ(job.m_strName, strTaken);
    ASSERT_TRUE(SaveCurrentJob());
    ASSERT_TRUE(job.Rename("Nightly"));
    ASSERT_EQ(strTaken + ".zbm", job.GetBackupFileName());

    UnattendedPrompts prompts;
    HWND hPage = Open();
    CString strProposed = GetControlText(hPage, IDC_EASY_NAME);
    // Compared without case, because Windows file names that differ only in case mean the same
    // file.
    EXPECT_NE(0, strProposed.CompareNoCase(strTaken)) << (LPCSTR)strProposed;
    // Find returning 0 means that the proposal still begins with the default name, so only what
    // follows it may differ.
    EXPECT_EQ(0, strProposed.Find(LoadText(IDS_PROJECT_DEFAULT_NAME))) << (LPCSTR)strProposed;
    EXPECT_EQ(strProposed + ".zbm", job.GetBackupFileName());
    EXPECT_EQ(0u, prompts.Count());
}
