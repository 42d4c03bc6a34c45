// The countdown ends by itself with IDOK, whatever its seconds, and asks nothing: an unattended
// run passes it. Its start button ends it at once; Escape cancels.
#include "ui/dialogs/CountdownDlg.h"

#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the countdown dialog with given seconds while a script acts on its window, and hands back
// how it ended.
class CountdownDlgTest : public ::testing::Test
{
protected:
    INT_PTR Run(int nSeconds, std::function<void(HWND)> script)
    {
        CCountdownDlg dlg;
        dlg.SetSeconds(nSeconds);
        dlg.m_nMessageID = IDS_COUNTDOWN_JOB;
        dlg.m_strCaption = "Nightly";
        INT_PTR nResult = DoModalDriven(dlg, script);
        // Holds for a countdown that ran out and for the start button, but not for Cancel with
        // time left.
        EXPECT_LE(dlg.GetRemainingSeconds(), 0);
        return nResult;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
};

TEST_F(CountdownDlgTest, EndsByItselfWithOk)
{
    // Unattended: nothing is asked, the countdown runs out on its own.
    UnattendedPrompts unattended;
    // Covers a real countdown, one with no time and a negative one, which must end just the same.
    for (int nSeconds : {3, 0, -5}) {
        SCOPED_TRACE(nSeconds);
        EXPECT_EQ(IDOK, Run(nSeconds, [nSeconds](HWND hDlg) {
                      char caption[64] = "";
                      ::GetWindowTextA(hDlg, caption, sizeof(caption));
                      EXPECT_STREQ("Nightly", caption);
                      CString strExpected;
                      // Negative seconds are shown as zero: -5 reads "in 0 seconds".
                      strExpected.Format("The backup job starts in %d seconds.", nSeconds > 0 ? nSeconds : 0);
                      EXPECT_EQ(strExpected, GetControlText(hDlg, IDC_COUNTDOWN_TEXT));
                      if (nSeconds == 3) {
                          EXPECT_EQ(25, (int)::SendMessageA(TestControl(hDlg, IDC_COUNTDOWN_PROGRESS), PBM_GETPOS, 0, 0));
                          SaveScreenshot(hDlg, "countdown");
                      }
                  }));
    }
    // Any question asked in the three runs would have been logged here.
    EXPECT_TRUE(unattended.Logged().empty());
}

TEST_F(CountdownDlgTest, StartNowAndCancel)
{
    EXPECT_EQ(IDOK, Run(0, [](HWND hDlg) { ClickButton(hDlg, IDC_COUNTDOWN_START); }));
    // Does not use Run, which expects no seconds to be left; Escape is pressed with most of the 30
    // still to go.
    CCountdownDlg dlg;
    dlg.SetSeconds(30);
    EXPECT_EQ(IDCANCEL, DoModalDriven(dlg, [](HWND hDlg) { PressKey(hDlg, VK_ESCAPE); }));
}

}  // namespace
