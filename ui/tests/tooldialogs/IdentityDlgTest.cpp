// The Outlook Express identity dialogs: the wizard of HTML pages ended by clicks on its links, and
// the choice of the identity (a taken one refused, the help page on new identities opened).
#include "ui/dialogs/IdentityDlg.h"
#include "ui/dialogs/OEWizardDlg.h"

#include "classlib/HtmlCtrl.h"
#include "engine/CurrentJob.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/tooldialogs/WizardLink.h"
#include "ui/tests/tooldialogs/ListRows.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Points the program folder at the build's resources for one test and puts the old path back
// afterwards. The setting is process-wide, so tests that run later would otherwise look for their
// files in the wrong place.
class IdentityDialogsTest : public ::testing::Test
{
protected:
    IdentityDialogsTest() : m_resources("Pentra.dll")
    {
        // The program folder is the build's resource folder, where Pagrel.dll is.
        m_strOldModulePath = GetGlobals().m_settings.m_strModulePath;
        GetGlobals().m_settings.m_strModulePath = (TestProgramFolder() + "\\..\\resources").c_str();
        GetCurrentJob().CreateImageList();
    }
    ~IdentityDialogsTest() override { GetGlobals().m_settings.m_strModulePath = m_strOldModulePath; }

    CTestResourceModule m_resources;
    CString m_strOldModulePath;
};

TEST_F(IdentityDialogsTest, TheWizardEndsByItsLinks)
{
    // The links are clicked in this order, and the last one decides DoModal's result. Cancel gives
    // 2 from the first page as well as from the second.
    const struct
    {
        std::vector<const char*> links;
        INT_PTR nResult;
    } cases[] = {
        {{"GEVENT:GE_IDEMPTY"}, 1},
        {{"GEVENT:GE_IDNOTEMPTY", "GEVENT:GE_SYNC_GETIT"}, 1098},
        {{"GEVENT:GE_CANCEL"}, 2},
        {{"GEVENT:GE_IDNOTEMPTY", "GEVENT:GE_CANCEL"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links.back());
        COEWizardDlg dlg;
        // Made before DoModal, which blocks this thread until the script has closed the wizard.
        CModalDriver driver([&c, &dlg](HWND hDlg) {
            for (const char* pszLink : c.links) {
                RECT rc;
                // A page loads in its own time, and a link has no rectangle to click until it is
                // there.
                PollUntil([&] { return dlg.GetPage().GetLinkRect(pszLink, rc) != FALSE; });
                if (c.nResult == 1098 && std::string(pszLink) == "GEVENT:GE_SYNC_GETIT")
                    SaveScreenshot(hDlg, "oe_wizard_page2");
                if (c.nResult == 1)
                    SaveScreenshot(hDlg, "oe_wizard_page1");
                ClickWizardLink(dlg, pszLink);
                // Waits for the second page before going on. The first page has a cancel link too,
                // so the last case could otherwise click the one on the page being left.
                if (std::string(pszLink) == "GEVENT:GE_IDNOTEMPTY") {
                    EXPECT_TRUE(PollUntil([&dlg] { return dlg.GetPage().GetLocationURL().Find("oewiz2.html") >= 0; }));
                }
            }
        });
        EXPECT_EQ(c.nResult, dlg.DoModal());
        EXPECT_TRUE(driver.Finish());
    }
    // The close box cancels.
    COEWizardDlg closed;
    CModalDriver closing([&closed](HWND hDlg) {
        EXPECT_EQ(closed.m_hWnd, hDlg);
        ::SendMessageA(closed.m_hWnd, WM_CLOSE, 0, 0);
    });
    // IDCANCEL is 2, so the close box ends the wizard just as its cancel link does.
    EXPECT_EQ(IDCANCEL, closed.DoModal());
    EXPECT_TRUE(closing.Finish());
}

TEST_F(IdentityDialogsTest, ATakenIdentityIsRefused)
{
    SystemActionsRecorder actions;
    PromptScript script;
    script.ExpectMessageBox(IDOK, LoadText(IDS_IDENTITY_TAKEN));
    CIdentityDlg dlg;
    dlg.m_names.Add("Main Identity");
    dlg.m_names.Add("Work");
    dlg.m_names.Add("Home");
    // Marks go with names by position. The 1 belongs to "Work" and makes it the taken identity.
    dlg.m_marks.Add(0);
    dlg.m_marks.Add(1);
    dlg.m_marks.Add(0);
    CModalDriver driver([](HWND hDlg) {
        HWND hList = TestControl(hDlg, IDC_IDENTITY_LIST);
        EXPECT_EQ(3, (int)::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
        // Nothing chosen: OK does nothing.
        ClickButton(hDlg, IDOK);
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        ClickButton(hDlg, IDC_IDENTITY_HOWTO);
        // Row 1 is taken: OK brings up the scripted box and the dialog stays, so row 2 can be
        // tried, and that OK closes it.
        for (int nRow : {1, 2}) {
            SelectListRows(hList, {nRow});
            if (nRow == 1)
                SaveScreenshot(hDlg, "oe_identity");
            ClickButton(hDlg, IDOK);
        }
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(2, dlg.m_nChosen);
    // The refusal was shown, as the one expected box has been used up.
    EXPECT_EQ(0u, script.Remaining());
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].strTarget.Find("htmlpages\\createid.html")) << (LPCSTR)calls[0].strTarget;
}

}  // namespace

// The page on making an identity that the shell cannot open: the person is told which page and
// why, by a box of the dialog, which stays open.
TEST_F(IdentityDialogsTest, APageTheShellCannotOpenIsToldWithItsPathAndTheReason)
{
    SystemActionsRecorder actions;
    actions.m_bSucceed = FALSE;   // the shell answers "file not found"
    PromptScript script;
    // A part of the text is enough to match here; the full path and the reason are looked for
    // after the dialog has closed.
    script.ExpectMessageBox(IDOK, "createid.html");
    CIdentityDlg dlg;
    dlg.m_names.Add("Main Identity");
    dlg.m_marks.Add(0);
    CModalDriver driver([&script](HWND hDlg) {
        ClickButton(hDlg, IDC_IDENTITY_HOWTO);
        // The box has been shown and answered by the time the click returns, so what follows sees
        // the dialog after the failure.
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
    std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(1u, asked.size());
    const std::string text = (LPCSTR)asked[0].strText;
    const std::string path = (LPCSTR)GetAppFilePath("htmlpages\\createid.html");
    EXPECT_NE(std::string::npos, text.find(path)) << text;
    const std::string reason = SystemActionsRecorder::FailureReason();
    // An empty reason would be found in any text, and the check after it would then prove nothing.
    ASSERT_FALSE(reason.empty());
    EXPECT_NE(std::string::npos, text.find(reason)) << text;
    // The box must have an owner window, so that it does not come up detached from the program.
    EXPECT_NE(nullptr, asked[0].hOwner);
}
