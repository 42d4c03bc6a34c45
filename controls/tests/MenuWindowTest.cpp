/*
 * Opens the owner-drawn menu on the real screen and drives it with mouse and keyboard input, once
 * for each look. Run clicks the bar and pumps messages; from then on each step is started by a
 * message that the one before brings about: the first idle message sends the arrow keys, selecting
 * the target starts a short timer, the timer takes the picture and presses Enter, and the command
 * ends the wait. A second timer ends the menu if this chain breaks. The test then checks the
 * command received and counts colours in the pop-up's part of the picture.
 */
#include "controls/MenuLook.h"
#include "controls/TQMenu.h"
#include "controls/tests/MenuTestIds.h"
#include "controls/tests/Pixels.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PngFile.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const UINT_PTR kShotTimer = 1;
const UINT_PTR kRescueTimer = 2;

// Each key goes down and up before the next, so two Escapes make four inputs. They are sent in a
// single call, which keeps other input from getting in between.
void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        for (DWORD dwFlags : {0ul, (DWORD)KEYEVENTF_KEYUP}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = dwFlags;
            inputs.push_back(input);
        }
    }
    ::SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
}

// A window showing the test menu as its menu bar. While the menu is open it steers it from inside
// the menu's own loop: arrow keys when the loop first waits, a picture once the target item is
// selected, then Enter.
class CMenuHost : public CWnd
{
public:
    BOOL CreateHost()
    {
        if (!CreateEx(0, nullptr, "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 420, 300, nullptr, nullptr) ||
            !m_menu.LoadMenu(IDR_TESTMENU) || !m_menu.AddToolbarImages(IDR_TESTMENU))
            return FALSE;
        // The bar is attached last, when the images have already settled the icon size that the
        // item measures build on.
        return SetMenu(&m_menu);
    }

    // Opens the bar's pop-up by a click, walks down nDowns items, takes the picture and chooses
    // the item with Enter.
    BOOL Run(int nBarItem, int nDowns, UINT nTarget, LPCSTR lpszShot)
    {
        // The handlers read these once the click opens the menu, so they are set first. m_commands
        // and m_bRescued are not reset, so a host serves for one run.
        m_nDowns = nDowns;
        m_nTarget = nTarget;
        m_strShot = lpszShot;
        m_bKeysSent = FALSE;
        CRect rc;
        ::GetMenuItemRect(m_hWnd, m_menu, (UINT)nBarItem, rc);
        POINT pt = rc.CenterPoint();
        // GetMenuItemRect gives screen coordinates; the bar lies above the client area, so y
        // becomes negative here.
        ScreenToClient(&pt);
        // Started before the click, because the menu's own loop still dispatches timers while
        // PumpUntil cannot look at its condition.
        SetTimer(kRescueTimer, kWindowWaitMs);
        BOOL bClicked = ClickAt(m_hWnd, pt);
        // A rescue ends the wait as well, so TRUE alone does not mean that a command came.
        return bClicked && PumpUntil([&] { return !m_commands.empty() || m_bRescued; });
    }

    TQMenu m_menu;
    std::vector<UINT> m_commands;
    CString m_strShotPath;
    std::vector<COLORREF> m_popupPixels;
    BOOL m_bRescued = FALSE;

protected:
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
    {
        if (lpMeasureItemStruct->CtlType == ODT_MENU)
            m_menu.MeasureItem(lpMeasureItemStruct);
        else
            CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
    }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        if (lpDrawItemStruct->CtlType == ODT_MENU)
            m_menu.DrawItem(lpDrawItemStruct);
        else
            CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
    afx_msg void OnMenuCommand(UINT nID)
    {
        KillTimer(kRescueTimer);
        m_commands.push_back(nID);
    }
    afx_msg LRESULT OnEnterIdle(WPARAM wParam, LPARAM)
    {
        // The idle message can come many times, so the flag lets only the first one send keys.
        // After the click no item is selected yet: three Downs go to positions 0, 1 and 2.
        if (wParam == MSGF_MENU && !m_bKeysSent) {
            m_bKeysSent = TRUE;
            for (int i = 0; i < m_nDowns; i++)
                PressKeys({VK_DOWN});
        }
        return 0;
    }
    // With MF_POPUP the low word is a position and not a command id, so such items are left out.
    afx_msg LRESULT OnMenuSelect(WPARAM wParam, LPARAM)
    {
        // Once the item is drawn selected, the picture is taken.
        if (LOWORD(wParam) == m_nTarget && (HIWORD(wParam) & MF_POPUP) == 0)
            SetTimer(kShotTimer, 20);
        return Default();
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        // A window timer repeats until it is killed, and each of the two may act only once.
        KillTimer(nIDEvent);
        if (nIDEvent == kRescueTimer) {
            m_bRescued = TRUE;
            // The first Escape closes the pop-up, the second leaves the bar.
            PressKeys({VK_ESCAPE, VK_ESCAPE});
            return;
        }
        // The picture comes first, as Enter closes the pop-up.
        TakeShot();
        PressKeys({VK_RETURN});
    }
    DECLARE_MESSAGE_MAP()

private:
    // The window and its open pop-up, as the screen shows them.
    void TakeShot()
    {
        // This is the class name of the system's own menu windows.
        HWND hPopup = ::FindWindowA("#32768", nullptr);
        CRect rc;
        GetWindowRect(rc);
        CRect rcPopup;
        if (hPopup != nullptr && ::GetWindowRect(hPopup, rcPopup))
            rc.UnionRect(rc, rcPopup);
        CPixels pixels(rc.Width(), rc.Height());
        HDC hdcScreen = ::GetDC(nullptr);
        ::BitBlt(pixels.GetDC()->m_hDC, 0, 0, rc.Width(), rc.Height(), hdcScreen, rc.left, rc.top, SRCCOPY);
        ::ReleaseDC(nullptr, hdcScreen);
        std::vector<BYTE> rgb;
        for (int y = 0; y < pixels.Height(); y++) {
            for (int x = 0; x < pixels.Width(); x++) {
                COLORREF clr = pixels.Pixel(x, y);
                rgb.insert(rgb.end(), {GetRValue(clr), GetGValue(clr), GetBValue(clr)});
            }
        }
        m_strShotPath = ScreenshotFolder() + "\\" + m_strShot + ".png";
        if (!WritePngFile(m_strShotPath, pixels.Width(), pixels.Height(), rgb))
            m_strShotPath.Empty();
        // Screen positions are shifted by the picture's corner: with rc.left at 60, a pop-up pixel
        // at x = 100 is at 40 in the picture.
        m_popupPixels.clear();
        for (int y = rcPopup.top; y < rcPopup.bottom; y++)
            for (int x = rcPopup.left; x < rcPopup.right; x++)
                m_popupPixels.push_back(pixels.Pixel(x - rc.left, y - rc.top));
    }

    int m_nDowns = 0;
    UINT m_nTarget = 0;
    CString m_strShot;
    BOOL m_bKeysSent = FALSE;
};

// The command range takes in the ids of all test commands, so a wrong choice also ends Run and is
// seen in m_commands.
BEGIN_MESSAGE_MAP(CMenuHost, CWnd)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ID_TEST_OPEN, ID_TEST_NOT_IN_MENU, OnMenuCommand)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
END_MESSAGE_MAP()

int CountOf(const std::vector<COLORREF>& pixels, COLORREF clr)
{
    return (int)std::count(pixels.begin(), pixels.end(), clr);
}

struct LookCase
{
    // Names both the test case and its picture file, so it must suit both.
    const char* name;
    BOOL bXPLook;
};

class MenuWindowTest : public ::testing::TestWithParam<LookCase>
{
};

TEST_P(MenuWindowTest, AClickOnTheBarAndArrowKeysOpenThePopupAndEnterDeliversTheCommand)
{
    const LookCase& c = GetParam();
    // Set before the host adds its images, whose number depends on the look.
    CMenuLook::SetXPLookElsewhere(c.bXPLook);
    CMenuHost host;
    ASSERT_TRUE(host.CreateHost());
    ::CheckMenuRadioItem(host.m_menu, ID_TEST_LARGE, ID_TEST_SMALL, ID_TEST_LARGE, MF_BYCOMMAND);
    // View: Toolbar (checked), Large icons (radio), Small icons: the third down is selected;
    // Refresh below is disabled.
    ASSERT_TRUE(host.Run(1, 3, ID_TEST_SMALL, c.name));
    CMenuLook::SetXPLookElsewhere(FALSE);
    EXPECT_FALSE(host.m_bRescued);
    EXPECT_EQ(host.m_commands, (std::vector<UINT>{ID_TEST_SMALL}));
    EXPECT_FALSE(host.m_strShotPath.IsEmpty());
    if (c.bXPLook) {
        EXPECT_GT(CountOf(host.m_popupPixels, RGB(0x3B, 0x5E, 0x7C)), 100);
        EXPECT_GT(CountOf(host.m_popupPixels, CMenuLook::Lighten(RGB(0x3B, 0x5E, 0x7C), 0.85)), 100);
    } else {
        EXPECT_GT(CountOf(host.m_popupPixels, ::GetSysColor(COLOR_HIGHLIGHT)), 100);
    }
    // Destroying a window destroys the menu attached to it, and this one belongs to host.m_menu,
    // so it is detached first.
    host.SetMenu(nullptr);
    host.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Looks, MenuWindowTest,
                         ::testing::Values(LookCase{"menu_classic_look", FALSE}, LookCase{"menu_xp_look", TRUE}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
