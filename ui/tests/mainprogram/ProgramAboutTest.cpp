// The real program's About: the system menu's item opens the About dialog.
#include "foundation/Settings.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/MainWindowClose.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

namespace {

// The system menu's About item, as the main dialog appends it.
const UINT kSysCommandAbout = 16;

}  // namespace

// The settings are saved and not just changed in memory because the program runs in its own
// process. The preferences object is declared before the run, so it is destroyed after it.
TEST(ProgramAboutTest, TheSystemMenusAboutOpensTheAboutDialog)
{
    FreshPreferences preferences;
    CSettings settings;
    MakeQuietSettings(settings);
    settings.Save();
    ProgramRun run(TestProgramFolder() + "\\Vaultra.exe", "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
    ASSERT_NE(nullptr, hMain);
    ::PostMessageA(hMain, WM_SYSCOMMAND, kSysCommandAbout, 0);
    // The menu command was posted, not sent, so this thread is free to look for the dialog while
    // the program shows it. The dialog is recognised by its version control, and its caption is
    // checked separately.
    HWND hAbout = run.WaitForWindow(IDC_ABOUT_VERSION);
    ASSERT_NE(nullptr, hAbout) << "no About dialog";
    char caption[64] = "";
    ::GetWindowTextA(hAbout, caption, sizeof(caption));
    EXPECT_STREQ("About Vaultra", caption);
    SaveScreenshot(hAbout, "program_about");
    ClickButton(hAbout, IDOK);
    // The dialog must be gone before the main window is asked to close.
    ASSERT_TRUE(ProgramRun::WaitUntil([hAbout] { return !::IsWindow(hAbout); }));
    ASSERT_TRUE(CloseMainWindow(hMain));
    ASSERT_TRUE(run.WaitForExit());
}
