// The main container built from the page table in the test host: every template at its index
// with its bar, the placeholders standing for pages not built yet, the placeholder's picture, and
// a help tip opened from a page's button, shown and dismissed as a person does.
#include "ui/tests/wizardhost/WizardTestHost.h"

#include "engine/CurrentJob.h"
#include "foundation/Globals.h"
#include "mfc/Button.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_Empty.h"
#include "ui/wizard/WizardPageTable.h"
#include "ui/wizard/WizardPages.h"

#include <gtest/gtest.h>

namespace {

class WizardHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strModulePath = GetGlobals().m_settings.m_strModulePath;
        GetGlobals().m_settings.m_strModulePath = TestProgramFolder().c_str();
        // A new job's values: the pages that check theirs on leaving (the media page) accept them.
        GetCurrentJob().ResetToDefaults();
        ASSERT_TRUE(m_host.Create());
    }
    void TearDown() override { GetGlobals().m_settings.m_strModulePath = m_strModulePath; }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CString m_strModulePath;
    CWizardTestHost m_host;
};

}  // namespace

TEST_F(WizardHostTest, EveryPageOfTheTableStandsAtItsIndexWithItsBar)
{
    CGPropertiesPages& pages = m_host.Pages();
    ASSERT_EQ(14, pages.GetPageCount());
    const UINT templates[] = {194, 154, 156, 132, 135, 136, 142, 151, 152, 153, 175, 248, 251, 277};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(templates[i], kWizardPages[i].nTemplate) << i;
        HWND hPage = m_host.PageWnd(templates[i]);
        ASSERT_NE(nullptr, hPage) << templates[i];
        if (i > 0) {
            EXPECT_EQ(hPage, pages.GetPageHandleWnd(i)) << templates[i];
        }
    }
    EXPECT_EQ(194u, m_host.Current());
    EXPECT_FALSE(pages.IsControlVisible());

    // Every page can be selected by its template, the bar as its flag says; Next and Back go to
    // the neighbouring indexes when no page armed a target. The pages built already are left to
    // their own tests: selecting them starts their work (a backup, a check of what was typed).
    for (int i = 0; i < 14; ++i) {
        const UINT nTemplate = templates[i];
        if (kWizardPages[i].pfnMake != nullptr && nTemplate != 194)
            continue;
        m_host.ShowPage(nTemplate);
        EXPECT_EQ(nTemplate, m_host.Current());
        bool bBar = nTemplate != 194 && nTemplate != 136 && nTemplate != 175;
        EXPECT_EQ(bBar, pages.IsControlVisible() != FALSE) << nTemplate;
    }
    m_host.ShowPage(151);
    ASSERT_TRUE(m_host.ClickNext());
    EXPECT_EQ(152u, m_host.Current());
    ASSERT_TRUE(m_host.ClickBack());
    ASSERT_TRUE(m_host.ClickBack());
    EXPECT_EQ(142u, m_host.Current());
    SaveScreenshot(m_host.m_hWnd, "wizard_host_placeholder");
}

TEST_F(WizardHostTest, ThePlaceholderCentresItsPictureSixtySevenPixelsDown)
{
    m_host.ShowPage(175);
    HWND hPage = m_host.PageWnd(175);
    CPage_Empty* pPage = m_host.Page<CPage_Empty>(175);
    ASSERT_NE(nullptr, pPage);
    for (int nWidth : {500, 331}) {
        ::SetWindowPos(hPage, nullptr, 0, 0, nWidth, 300, SWP_NOMOVE | SWP_NOZORDER);
        ::InvalidateRect(hPage, nullptr, TRUE);
        PumpPending();
        int nLeft = (nWidth - 217) / 2;
        // The picture's ring and door sit at its centre column; its corners are white.
        EXPECT_EQ(RGB(255, 255, 255), ScreenshotPixel(hPage, nLeft - 1, 67 + 48)) << nWidth;
        EXPECT_NE(RGB(255, 255, 255), ScreenshotPixel(hPage, nLeft + 108, 67 + 48 - 32)) << nWidth;
        EXPECT_EQ(RGB(255, 255, 255), ScreenshotPixel(hPage, nLeft + 108, 67 - 2)) << nWidth;
    }
}

TEST_F(WizardHostTest, AHelpTipShowsThePaneAtTheButtonUntilDismissed)
{
    m_host.ShowPage(175);
    CWnd* pPage = CWnd::FromHandle(m_host.PageWnd(175));
    CButton button;
    ASSERT_TRUE(button.Create("?", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(40, 30, 60, 50), pPage, 1040));
    CRect rcButton;
    button.GetWindowRect(rcButton);
    CString strExpected = CString("res://") + (TestProgramFolder() + "\\Helvar.dll/settings_btype").c_str();

    // Escape ends the tip; so does a click beside it, which goes nowhere else.
    for (int nWay = 0; nWay < 2; ++nWay) {
        CString strShown;
        CRect rcTip;
        CModalDriver driver([&](HWND hTip) {
            char szText[MAX_PATH * 2] = "";
            ::SendMessageA(hTip, WM_GETTEXT, sizeof(szText), (LPARAM)szText);
            strShown = szText;
            ::GetWindowRect(hTip, rcTip);
            if (nWay == 0)
                ::PostMessageA(hTip, WM_KEYDOWN, VK_ESCAPE, 0);
            else
                ::PostMessageA(hTip, WM_NULL, 0, 0);
        });
        if (nWay == 0) {
            ShowHelpTip(pPage, 1040, "settings_btype");
        } else {
            // The click comes from the test's thread once the tip is up.
            ::SetTimer(m_host.m_hWnd, 7, 200, [](HWND hWnd, UINT, UINT_PTR nTimer, DWORD) {
                ::KillTimer(hWnd, nTimer);
                ClickAt(hWnd, POINT{600, 400});
            });
            ShowHelpTip(pPage, 1040, "settings_btype");
        }
        EXPECT_TRUE(driver.Finish()) << nWay;
        EXPECT_EQ(strExpected, strShown) << nWay;
        EXPECT_EQ(CRect(rcButton.left, rcButton.top, rcButton.left + 300, rcButton.top + 200), rcTip) << nWay;
        EXPECT_EQ(175u, m_host.Current());
    }
    button.DestroyWindow();
}
