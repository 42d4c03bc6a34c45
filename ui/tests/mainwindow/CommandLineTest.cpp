// Vaultra.exe started the way a schedule or a shortcut starts it: a job named with -e that cannot
// run ends the program by itself with a failing exit code and makes no job of that name; the
// countdown's Cancel ends it too; -noexit keeps the window; a backup named on the command line is
// answered with a message and the home page.
#include "engine/JobFolders.h"
#include "foundation/Settings.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/MainWindowClose.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

namespace {

const char kMainCaption[] = "Zelvo Backup";
const char kMissingJob[] = "Command Line Missing Job";

class CommandLineTest : public ::testing::Test
{
protected:
    CommandLineTest()
    {
        // A program that has run before: no first-run dialog.
        CSettings settings;
        settings.Load();
        settings.m_nRunT = 1;
        settings.m_nUpgrade = 0;
        settings.Save();
        RemoveProjectFolder(kMissingJob);
    }
    ~CommandLineTest() override { RemoveProjectFolder(kMissingJob); }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }

    FreshPreferences m_preferences;
    TempFolder m_folder;
};

}  // namespace

TEST_F(CommandLineTest, AJobThatIsNotThereEndsTheRunByItselfWithAFailure)
{
    const std::string arguments = std::string("-e -job \"") + kMissingJob + "\" -quick";
    {
        ProgramRun run(Program(), arguments, m_folder.Path());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
        EXPECT_NE(0u, run.ExitCode());
    }
    EXPECT_FALSE(JobFolderExists(kMissingJob)) << "a job of the missing name was made";

    // -noexit keeps the window open after the failure; closing it asks nothing.
    ProgramRun run(Program(), arguments + " -noexit", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_NE(0u, run.ExitCode());
    EXPECT_FALSE(JobFolderExists(kMissingJob));
}

TEST_F(CommandLineTest, CancelInTheCountdownEndsTheRun)
{
    ProgramRun run(Program(), std::string("-e -job \"") + kMissingJob + "\"", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hCountdown = run.WaitForWindow(IDC_COUNTDOWN_PROGRESS);
    ASSERT_NE(nullptr, hCountdown) << "no countdown";
    SaveScreenshot(hCountdown, "main_countdown");
    ClickButton(hCountdown, IDCANCEL);
    ASSERT_TRUE(run.WaitForExit()) << "Cancel did not end the run";
    EXPECT_NE(0u, run.ExitCode());
}

TEST_F(CommandLineTest, ABackupNamedOnTheCommandLineIsAnsweredAndTheHomePageShows)
{
    ASSERT_TRUE(m_folder.WriteBytes("Monday.zbm", "backup"));
    const std::string backup = m_folder.PathOf("Monday.zbm");
    ProgramRun run(Program(), "\"" + backup + "\"", m_folder.Path());
    ASSERT_TRUE(run.Started());
    // Found by its OK button: the main window holds a control of the message text's id too.
    HWND hBox = run.WaitForWindow(IDOK);
    ASSERT_NE(nullptr, hBox) << "no message";
    const std::string text = (LPCSTR)GetControlText(hBox, kMessageBoxTextId);
    EXPECT_NE(std::string::npos, text.find("Monday.zbm")) << text;
    EXPECT_NE(std::string::npos, text.find("cannot restore")) << text;
    SaveScreenshot(hBox, "main_backup_on_command_line");
    ClickButton(hBox, IDOK);
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    ASSERT_TRUE(CloseMainWindow(hMain));
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(0u, run.ExitCode());
}
