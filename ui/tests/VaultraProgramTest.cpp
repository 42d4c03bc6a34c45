// Vaultra.exe itself, run as its own process the way a user starts it; the test answers its
// windows with messages, as a user's clicks would.
#include "classlib/tests/RegistryTestSupport.h"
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
// The main dialog is found by its summary strip.
const int kMainWindowId = CGPage_SummaryWnd::kWindowId;
const char kMissingResourceDll[] = "Error missing Reource file Pentra.dll\nPlease re-install the Application";

class VaultraProgramTest : public ::testing::Test
{
protected:
    std::string Program() const { return TestProgramFolder() + "\\Vaultra.exe"; }

    // A copy of the program alone in the temporary folder, without its resource library.
    std::string ProgramWithoutResources() const
    {
        std::string program = m_folder.PathOf("Vaultra.exe");
        EXPECT_TRUE(::CopyFileA(Program().c_str(), program.c_str(), FALSE));
        return program;
    }

    TempFolder m_folder;

    FreshPreferences m_preferences;
};

// What the preferences store writes as its defaults when it loads from nothing, read back from a
// key of the test's own.
std::map<std::string, std::string> DefaultMainValues()
{
    TestRegistryKey key("VaultraDefaults");
    CSettings settings(key.SubKey().c_str());
    settings.Load();
    return ReadValues(key.SubKey() + "\\Main");
}

TEST_F(VaultraProgramTest, FirstRunWritesTheDefaultsAsksForTheLayoutOnceAndCountsTheRuns)
{
    {
        ProgramRun run(Program(), "", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        HWND hLayout = run.WaitForWindow(IDC_LAYOUT_NORMAL);
        ASSERT_NE(nullptr, hLayout) << "no first-run dialog";

        // Every Main value is there with its default before the user answers anything.
        std::map<std::string, std::string> values = ReadValues(kVaultraMainKey);
        std::map<std::string, std::string> defaults = DefaultMainValues();
        ASSERT_EQ(defaults.size(), values.size());
        // Set at the moment of the reset, or naming the program file rather than the test's.
        const char* differing[] = {"LTDay", "LTMonth", "LTYear", "LTLong", "LastUpdateTime", "Module EXE Path"};
        for (const char* name : differing)
            defaults.erase(name);
        for (const auto& value : defaults)
            EXPECT_EQ(value.second, values[value.first]) << value.first;
        EXPECT_EQ(0, ReadMainNumber("RunT"));
        EXPECT_EQ(1u, values.count("Module EXE Path"));

        EXPECT_TRUE(IsChecked(hLayout, IDC_LAYOUT_NORMAL));
        ClickButton(hLayout, IDC_LAYOUT_EASY);
        SaveScreenshot(hLayout, "vaultra_first_run_layout");
        ClickButton(hLayout, IDOK);

        HWND hMain = run.WaitForWindow(kMainWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain) << "no main dialog";
        SaveScreenshot(hMain, "vaultra_main_dialog");
        ASSERT_TRUE(CloseMainWindow(hMain));
        ASSERT_TRUE(run.WaitForExit());
    }
    EXPECT_EQ(1, ReadMainNumber("RunT"));
    EXPECT_EQ(1, ReadMainNumber("Layout"));

    {
        ProgramRun run(Program(), "", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        // The main dialog comes first now: the first-run dialog would have been shown before it.
        HWND hMain = run.WaitForWindow(kMainWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain) << "no main dialog";
        ASSERT_TRUE(CloseMainWindow(hMain));
        ASSERT_TRUE(run.WaitForExit());
    }
    EXPECT_EQ(2, ReadMainNumber("RunT"));
    EXPECT_EQ(1, ReadMainNumber("Layout"));
}

TEST_F(VaultraProgramTest, WithoutItsResourceLibraryTheProgramSaysSoAndEnds)
{
    ProgramRun run(ProgramWithoutResources(), "", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hBox = run.WaitForWindow(kMessageBoxTextId);
    ASSERT_NE(nullptr, hBox) << "no message";
    EXPECT_EQ(kMissingResourceDll, std::string(GetControlText(hBox, kMessageBoxTextId)));
    SaveScreenshot(hBox, "vaultra_missing_resource_library");
    ClickButton(hBox, IDOK);
    ASSERT_TRUE(run.WaitForExit());

    // The preferences read before are still saved, with the run counted.
    EXPECT_EQ(1, ReadMainNumber("RunT"));
}

TEST_F(VaultraProgramTest, AnUnattendedJobWithoutTheResourceLibraryEndsWithoutWaiting)
{
    ProgramRun run(ProgramWithoutResources(), "-e -job \"Nightly\"", m_folder.Path());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
    EXPECT_EQ(1, ReadMainNumber("RunT"));
}

TEST_F(VaultraProgramTest, AnUnattendedJobEndsByItselfUnlessToldToStayOpen)
{
    {
        ProgramRun run(Program(), "-e -job \"Nightly\"", m_folder.Path());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
    }
    EXPECT_EQ(1, ReadMainNumber("RunT"));

    ProgramRun run(Program(), "-e -job \"Nightly\" -noexit", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(kMainWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain) << "-noexit keeps the main window open";
    ASSERT_TRUE(CloseMainWindow(hMain));
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(2, ReadMainNumber("RunT"));
}

}  // namespace
