// The application object's start-up and shutdown run in this process with the program's own steps,
// the windows answered by the modal driver; only the command line is the test's.
#include "engine/BackupManger.h"
#include "foundation/AppCommandLine.h"
#include "foundation/Globals.h"
#include "foundation/StartArgument.h"
#include "foundation/VaultraApp.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/VaultraDlg.h"
#include "ui/VaultraStartup.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/MainWindowClose.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The program's steps, with the switches read from the test's command line instead of the
// process's, and each dialog answered as it comes: the first-run dialog with the easy layout, the
// main dialog closed at once.
class CTestStartup : public CVaultraStartup
{
public:
    explicit CTestStartup(const std::string& arguments) : m_commandLine("Vaultra.exe " + arguments) {}

    void ParseCommandLine() override
    {
        ++m_nParsed;
        CAppCommandLine commandLine(m_commandLine.c_str());
        GetBackupManager().ParseCommandLine(commandLine, GetRunOptions());
    }

    void RunFirstRunDialog() override
    {
        ++m_nFirstRunAsked;
        if (CPromptLayer::GetMode() != CPromptLayer::modeInteractive) {
            CVaultraStartup::RunFirstRunDialog();
            return;
        }
        CModalDriver driver([](HWND hDlg) {
            ClickButton(hDlg, IDC_LAYOUT_EASY);
            ClickButton(hDlg, IDOK);
        });
        CVaultraStartup::RunFirstRunDialog();
        m_bFirstRunShown = driver.Finish() != FALSE;
    }

    void RunMainDialog(CWinApp& app) override
    {
        bool bMainShown = false;
        CModalDriver driver([this, &bMainShown](HWND hDlg) {
            bMainShown = ::GetDlgItem(hDlg, IDC_LAYOUT_NORMAL) == nullptr;
            CVaultraDlg* pMain = static_cast<CVaultraDlg*>(AfxGetMainWnd());
            if (bMainShown && pMain != nullptr)
                m_backupToOpen = pMain->GetBackupToOpen();
            CloseMainWindow(hDlg);
        });
        CVaultraStartup::RunMainDialog(app);
        EXPECT_TRUE(driver.Finish());
        EXPECT_TRUE(bMainShown);
        EXPECT_EQ(nullptr, AfxGetMainWnd());
    }

    int m_nParsed = 0;
    int m_nFirstRunAsked = 0;
    bool m_bFirstRunShown = false;
    std::string m_backupToOpen;

private:
    std::string m_commandLine;
};

class VaultraAppTest : public ::testing::Test
{
protected:
    VaultraAppTest() : m_oldMode(CPromptLayer::GetMode())
    {
        GetRunOptions() = RunOptions();
        m_folder.WriteBytes("Monday.zbm", "backup");
    }
    ~VaultraAppTest() override { CPromptLayer::SetMode(m_oldMode); }

    // Preferences of a program that has run before: no first-run dialog.
    static void RunBefore(int nRuns)
    {
        CSettings& settings = GetGlobals().m_settings;
        settings.Load();
        settings.m_nRunT = nRuns;
        settings.Save();
    }

    // Runs the start-up with these arguments, then the shutdown, as the program's entry does.
    static void Run(CTestStartup& startup, const std::string& arguments)
    {
        CVaultraApp app(startup);
        app.m_lpCmdLine = const_cast<LPSTR>(arguments.c_str());
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
    }

    FreshPreferences m_preferences;
    TempFolder m_folder;
    CPromptLayer::Mode m_oldMode;
};

TEST_F(VaultraAppTest, AnExistingBackupGoesToTheMainDialogAndAnythingElseIsReadAsSwitches)
{
    const std::string backup = m_folder.PathOf("Monday.zbm");
    const struct
    {
        std::string arguments;
        int nParsed;               // the switch parser's calls
        std::string backupToOpen;
        const char* jobName;
    } cases[] = {
        {"", 0, "", ""},
        {"\"" + backup + "\"", 0, backup, ""},
        {"\"" + m_folder.Path() + "\"", 0, m_folder.Path(), ""},
        {"\"" + m_folder.PathOf("Sunday.zbm") + "\"", 1, "", ""},
        {"-e -job \"Nightly\" -quick -noexit", 1, "", "Nightly"},
        {"/E /JOB Weekly /NOEXIT", 1, "", "Weekly"},
    };
    int nRuns = 1;
    RunBefore(nRuns);
    for (const auto& c : cases) {
        GetRunOptions() = RunOptions();
        CTestStartup startup(c.arguments);
        Run(startup, c.arguments);
        CPromptLayer::SetMode(m_oldMode);

        EXPECT_EQ(0, startup.m_nFirstRunAsked) << c.arguments;
        EXPECT_EQ(c.backupToOpen, startup.m_backupToOpen) << c.arguments;
        EXPECT_EQ(c.nParsed, startup.m_nParsed) << c.arguments;
        EXPECT_EQ(c.jobName, std::string(GetRunOptions().strJobName)) << c.arguments;
        EXPECT_EQ(++nRuns, ReadMainNumber("RunT")) << c.arguments;
    }
}

TEST_F(VaultraAppTest, SwitchesOfAnUnattendedJobAreReadBeforeTheFirstRunDialogWhichIsNotShown)
{
    UnattendedPrompts prompts;
    // -noexit keeps the main window open for the test to close.
    CTestStartup startup("-e -job \"Nightly\" -noexit");
    Run(startup, "-e -job \"Nightly\" -noexit");

    EXPECT_EQ(1, startup.m_nParsed);
    EXPECT_EQ(1, startup.m_nFirstRunAsked);
    EXPECT_FALSE(startup.m_bFirstRunShown);
    EXPECT_TRUE(GetRunOptions().bUnattended);
    std::vector<CPromptQuestion> logged = prompts.Logged();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("Layout", std::string(logged[0].strId));
    EXPECT_EQ(IDCANCEL, logged[0].nAnswer);
    EXPECT_EQ(1, ReadMainNumber("RunT"));
    EXPECT_EQ(0, ReadMainNumber("Layout"));
}

TEST_F(VaultraAppTest, AFirstInteractiveRunAsksForTheLayoutOnce)
{
    CTestStartup first("");
    Run(first, "");
    EXPECT_TRUE(first.m_bFirstRunShown);
    EXPECT_EQ(0, first.m_nParsed);
    EXPECT_EQ(1, ReadMainNumber("Layout"));

    CTestStartup second("");
    Run(second, "");
    EXPECT_EQ(0, second.m_nFirstRunAsked);
    EXPECT_EQ(2, ReadMainNumber("RunT"));
}

}  // namespace
