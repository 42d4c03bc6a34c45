/*
 * Drives a real popup page and its balloon with the actual mouse cursor, then reads the outcome
 * from the balloon's window rectangle, getters and pixels. Mouse messages pass through the page's
 * PreTranslateMessage, which hands them to the tip, and the tip's timers do the rest, so a test
 * must pump messages for a hover to bring up the balloon. Where the moment of a check matters, a
 * test sends the timer message itself. The page's position on the screen decides on which side of
 * the mouse the balloon opens.
 */
#include "controls/BalloonTip.h"
#include "controls/tests/Pixels.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const UINT kFirstId = 1600;
const UINT kSecondId = 1601;
// The disc of the panel icon, as at its pixel (4, 8).
const COLORREF kIconBlue = RGB(30, 90, 200);

// A balloon that counts the timers it gets, by id.
class CCountingTip : public CBalloonTip
{
public:
    std::map<UINT_PTR, int> m_timers;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted before the base class acts, so a timer message that hides the balloon is in the
        // count too, as is one a test sends by hand.
        if (message == WM_TIMER)
            m_timers[wParam]++;
        return CBalloonTip::WindowProc(message, wParam, lParam);
    }
};

// A page with two options, each with its hint; it hands the tip every mouse message it sees.
class CHintPage : public CWnd
{
public:
    BOOL CreatePage(int x, int y)
    {
        if (!CreateEx(0, nullptr, "Hints", WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, 360, 200, nullptr, nullptr))
            return FALSE;
        m_hFirst = ::CreateWindowExA(0, "BUTTON", "First option", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 140, 24,
                                     m_hWnd, (HMENU)(UINT_PTR)kFirstId, nullptr, nullptr);
        m_hSecond = ::CreateWindowExA(0, "BUTTON", "Second option", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 120, 140,
                                      24, m_hWnd, (HMENU)(UINT_PTR)kSecondId, nullptr, nullptr);
        // The tip comes last: it is created only once both buttons exist, and a failure of any of
        // the three makes the page fail.
        return m_hFirst != nullptr && m_hSecond != nullptr && m_tip.Create(this);
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // The buttons are plain windows without a CWnd, so their mouse messages are caught here,
        // on the way up the parent chain before dispatch.
        if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
            m_tip.RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }

    HWND m_hFirst = nullptr;
    HWND m_hSecond = nullptr;
    CCountingTip m_tip;
};

class BalloonTipTest : public ::testing::Test
{
protected:
    void SetUp() override { CreatePage(200, 200); }

    // Returns void because the ASSERT macros need a void function; a failed one leaves only this
    // helper.
    void CreatePage(int x, int y)
    {
        ASSERT_TRUE(m_page.CreatePage(x, y));
        ASSERT_TRUE(m_page.m_tip.AddToolWithIcon(m_page.m_hFirst, "The first option\nin two lines", IDI_PANEL_BUTTON));
        m_page.m_tip.AddTool(m_page.m_hSecond, "The second option");
    }

    void TearDown() override { m_page.DestroyWindow(); }

    BOOL IsShown() const { return ::IsWindowVisible(m_page.m_tip); }

    // Rests the mouse on the control until the balloon shows.
    BOOL HoverOn(HWND hControl, POINT ptClient = POINT{20, 12})
    {
        return MoveMouseTo(hControl, ptClient) && PumpUntil([&] { return IsShown(); });
    }

    static POINT Cursor()
    {
        POINT pt;
        ::GetCursorPos(&pt);
        return pt;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CHintPage m_page;
};

TEST_F(BalloonTipTest, RestingOnAControlShowsItsTextAndIcon)
{
    // Taken before the mouse moves, so the measured time can only be longer than the delay itself.
    DWORD dwStart = ::GetTickCount();
    ASSERT_TRUE(HoverOn(m_page.m_hFirst));
    // Not before the half second (timers may come a little early, never much).
    EXPECT_GE(::GetTickCount() - dwStart, 450u);
    EXPECT_EQ(m_page.m_tip.GetText(), "The first option\nin two lines");
    EXPECT_NE(m_page.m_tip.GetIcon(), nullptr);
    EXPECT_EQ(m_page.m_tip.GetCurrentTool(), m_page.m_hFirst);
    // Exactly one: the hover timer does not go on firing up to the moment the balloon is seen.
    EXPECT_EQ(m_page.m_tip.m_timers[CBalloonTip::TIMER_HOVER_SHOW], 1);
    // The tail's tip is at the mouse: the balloon lies above and to the left of it.
    POINT ptCursor = Cursor();
    CRect rc;
    m_page.m_tip.GetWindowRect(rc);
    EXPECT_FALSE(m_page.m_tip.IsTailOnTop());
    // The window reaches 10 pixels below and 12 right of the mouse. With the cursor at (231, 223)
    // its bottom is 233 and its right edge 243.
    EXPECT_EQ(rc.bottom, ptCursor.y + 10);
    EXPECT_EQ(rc.right, ptCursor.x + 12);
    CPixels pixels(m_page.m_tip);
    // The icon's corner is at (12, 10) in the balloon, so its pixel (4, 8) is found at (16, 18).
    EXPECT_EQ(pixels.Pixel(12 + 4, 10 + 8), kIconBlue);
    // The text starts after the margin, the icon and a gap: 12 + 16 + 5 = 33. The lowest 25 pixels
    // are left out because the tail takes them.
    EXPECT_GT(pixels.Count(::GetSysColor(COLOR_WINDOWTEXT), CRect(12 + 16 + 5, 10, rc.Width(), rc.Height() - 25)), 20);
}

TEST_F(BalloonTipTest, AOnePixelMoveBeforeTheDelayShowsNothing)
{
    ASSERT_TRUE(MoveMouseTo(m_page.m_hFirst, POINT{20, 12}));
    POINT pt = Cursor();
    // No message is pumped after this move, so the relay cannot arm the tip anew; the timer
    // message sent next must itself find that the mouse has left its place.
    ASSERT_TRUE(::SetCursorPos(pt.x + 1, pt.y));
    // The delay ends with the mouse one pixel away from where it was armed.
    m_page.m_tip.SendMessage(WM_TIMER, CBalloonTip::TIMER_HOVER_SHOW);
    EXPECT_FALSE(IsShown());
}

TEST_F(BalloonTipTest, AnotherControlReArmsTheTipAndAButtonPressHidesIt)
{
    ASSERT_TRUE(HoverOn(m_page.m_hFirst));
    ASSERT_TRUE(MoveMouseTo(m_page.m_hSecond, POINT{30, 12}));
    // The tool changes with the mouse message, before the new delay has run out.
    EXPECT_EQ(m_page.m_tip.GetCurrentTool(), m_page.m_hSecond);
    // Being visible does not tell the second balloon from the first; the text and icon checks
    // below do.
    ASSERT_TRUE(PumpUntil([&] { return IsShown(); }));
    EXPECT_EQ(m_page.m_tip.GetText(), "The second option");
    EXPECT_EQ(m_page.m_tip.GetIcon(), nullptr);
    CPixels pixels(m_page.m_tip);
    EXPECT_NE(pixels.Pixel(12 + 4, 10 + 8), kIconBlue);

    ASSERT_TRUE(ClickAt(m_page.m_hSecond, POINT{30, 12}));
    EXPECT_FALSE(IsShown());
    EXPECT_EQ(m_page.m_tip.GetCurrentTool(), nullptr);
}

TEST_F(BalloonTipTest, AShownBalloonGoesAtTheFirstCheckAfterAMove)
{
    // This point lies on the bare page, clear of both buttons (x 10 to 150, y 10 to 34 and 120 to
    // 144), so no hint of theirs interferes.
    ASSERT_TRUE(MoveMouseTo(m_page, POINT{250, 80}));
    POINT pt = Cursor();
    m_page.m_tip.Show("Look here", &pt);
    ASSERT_TRUE(PumpUntil([&] { return IsShown(); }));
    // A check while the mouse rests keeps it; a move is not looked at until the next check.
    m_page.m_tip.SendMessage(WM_TIMER, CBalloonTip::TIMER_SHOW_WATCH);
    EXPECT_TRUE(IsShown());
    ASSERT_TRUE(MoveMouseTo(m_page, POINT{260, 90}));
    EXPECT_TRUE(IsShown());
    // Read after the move while the balloon still shows, so the one further check expected below
    // is the one that hides it.
    int nChecks = m_page.m_tip.m_timers[CBalloonTip::TIMER_SHOW_WATCH];
    ASSERT_TRUE(PumpUntil([&] { return !IsShown(); }));
    EXPECT_EQ(m_page.m_tip.m_timers[CBalloonTip::TIMER_SHOW_WATCH], nChecks + 1);
}

TEST_F(BalloonTipTest, AnIconIsMeasuredByItsHotSpotAndABrokenOneHasNoSize)
{
    // Loaded without LR_SHARED, so the test owns the icon and has to destroy it.
    HICON hIcon = (HICON)::LoadImageA(m_resources.GetHandle(), MAKEINTRESOURCEA(IDI_PANEL_BUTTON), IMAGE_ICON, 0, 0, 0);
    ASSERT_NE(hIcon, nullptr);
    m_page.m_tip.SetIcon(hIcon);
    EXPECT_EQ(m_page.m_tip.GetIconSize(), CSize(16, 16));
    ::DestroyIcon(hIcon);
    // A handle that is no icon any more.
    m_page.m_tip.SetIcon(hIcon);
    // A stale handle must give an empty size, not the 16 x 16 measured before.
    EXPECT_EQ(m_page.m_tip.GetIconSize(), CSize(0, 0));
    m_page.m_tip.SetIcon(nullptr);
    EXPECT_EQ(m_page.m_tip.GetIconSize(), CSize(0, 0));
}

class BalloonPlacementTest : public BalloonTipTest
{
protected:
    // Creates nothing, so that each test can choose the page's position; the inherited TearDown
    // still destroys the page.
    void SetUp() override {}
};

TEST_F(BalloonPlacementTest, NearTheLeftEdgeTheBalloonLiesRightOfThePoint)
{
    CreatePage(0, 300);
    ASSERT_TRUE(HoverOn(m_page.m_hFirst, POINT{6, 12}));
    POINT pt = Cursor();
    CRect rc;
    m_page.m_tip.GetWindowRect(rc);
    // The mouse is at about x = 17, too near the edge for a balloon to its left, so the window
    // starts 12 pixels right of it, at 29.
    EXPECT_EQ(rc.left, pt.x + 12);
    EXPECT_FALSE(m_page.m_tip.IsTailOnTop());
    ASSERT_FALSE(SaveScreenshot(::GetDesktopWindow(), "balloon_left_edge").IsEmpty());
}

TEST_F(BalloonPlacementTest, NearTheTopTheBalloonHangsBelowWithTheTailOnTop)
{
    CreatePage(300, 0);
    ASSERT_TRUE(HoverOn(m_page.m_hFirst, POINT{60, 8}));
    POINT pt = Cursor();
    CRect rc;
    m_page.m_tip.GetWindowRect(rc);
    EXPECT_TRUE(m_page.m_tip.IsTailOnTop());
    // The mouse is at about y = 19, with no room above, so the window starts 10 pixels higher, at
    // 9, and extends downwards.
    EXPECT_EQ(rc.top, pt.y - 10);
    EXPECT_GT(rc.bottom, pt.y + 25);
    // The icon and the text are 25 pixels further down.
    CPixels pixels(m_page.m_tip);
    // The tail's 25 pixels now lie above the contents: 10 + 25 = 35 is the icon's top.
    EXPECT_EQ(pixels.Pixel(12 + 4, 35 + 8), kIconBlue);
    EXPECT_NE(pixels.Pixel(12 + 4, 10 + 8), kIconBlue);
    ASSERT_FALSE(SaveScreenshot(::GetDesktopWindow(), "balloon_top").IsEmpty());
}

}  // namespace
