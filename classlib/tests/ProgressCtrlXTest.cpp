/*
 * Drives progress bars through their calls and window messages, then checks both the reported
 * state and the painted pixels. The fixture supplies a parent window, and Make puts a bar of known
 * size and colours on it. Pixel, Count and RowColours repaint the bar before reading it, so a test
 * can change a member or style and look at the result at once. FilledSpan and BarText are also
 * checked directly, without painting.
 */
#include "classlib/ProgressCtrlX.h"
#include "classlib/ProgressCtrlXEX.h"

#include "mfc/ClientDC.h"
#include "mfc/HandleMap.h"
#include "mfc/testkit/Screenshot.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <set>

namespace {

// The gradient runs from black to red, so its green and blue parts stay 0. White, yellow and blue
// each have one of them set, so an exact match in Count cannot mistake a gradient pixel for
// background or text.
const COLORREF kBackground = RGB(255, 255, 255);
const COLORREF kOnBar = RGB(255, 255, 0);
const COLORREF kOnBackground = RGB(0, 0, 255);

class ProgressCtrlXTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Progress", WS_POPUP | WS_VISIBLE, 60, 60, 240, 80, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        AfxDeleteTempMaps();
    }

    // A 100 x 20 bar with the given extra styles, black-to-red gradient on white.
    void Make(CProgressCtrlX& bar, DWORD dwStyle = 0)
    {
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | dwStyle, CRect(10, 10, 110, 30), &m_parent, 1));
        bar.m_clrGradient = {RGB(0, 0, 0), RGB(255, 0, 0)};
        bar.m_clrBk = kBackground;
        bar.m_clrTextOnBar = kOnBar;
        bar.m_clrTextOnBk = kOnBackground;
    }
    // The bar's pixels as painted on the screen.
    static COLORREF Pixel(CProgressCtrlX& bar, int x, int y)
    {
        // RDW_UPDATENOW paints before the call returns. Assigning m_clrGradient or another colour
        // member directly invalidates nothing, so without this the read could see the previous
        // picture.
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CClientDC dc(&bar);
        return dc.GetPixel(x, y);
    }
    static int Count(CProgressCtrlX& bar, COLORREF clr)
    {
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CClientDC dc(&bar);
        int n = 0;
        // The bounds are the 100 x 20 size that Make gives the bar; a bar created with another
        // size needs other limits.
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 20; ++y)
                n += dc.GetPixel(x, y) == clr;
        return n;
    }
    static std::set<COLORREF> RowColours(CProgressCtrlX& bar, int y)
    {
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CClientDC dc(&bar);
        std::set<COLORREF> colours;
        for (int x = 0; x < 100; ++x)
            colours.insert(dc.GetPixel(x, y));
        return colours;
    }

    CWnd m_parent;
};

}  // namespace

TEST_F(ProgressCtrlXTest, GradientBandsCountedByPixel)
{
    CProgressCtrlX bar;
    Make(bar);
    ASSERT_TRUE(bar.SetRange(0, 100, 1));
    struct
    {
        int nPos;
        // The expected number of different colours in one row: each filled column has its own, so
        // position 50 of 100 on a bar 100 pixels wide gives 50.
        size_t nBands;
    } const cases[] = {{100, 100}, {50, 50}, {1, 1}};
    for (const auto& c : cases) {
        bar.SetPos(c.nPos);
        std::set<COLORREF> colours = RowColours(bar, 10);
        colours.erase(kBackground);
        EXPECT_EQ(colours.size(), c.nBands) << "position " << c.nPos;
    }
    bar.SetPos(100);
    EXPECT_EQ(Pixel(bar, 0, 10), RGB(0, 0, 0));
    // The last column is step 99 of 100, not the end colour itself: 255 * 99 / 100 = 252.45, cut
    // to 252.
    EXPECT_EQ(GetRValue(Pixel(bar, 99, 10)), 252);
    // A COLORREF holds red in its lowest byte, so this mask keeps green and blue, which must both
    // be 0.
    EXPECT_EQ(Pixel(bar, 99, 10) & 0xFFFF00, 0u);

    // One colour: solid.
    bar.m_clrGradient = {RGB(0, 128, 0)};
    EXPECT_EQ(Count(bar, RGB(0, 128, 0)), 100 * 20);
}

TEST_F(ProgressCtrlXTest, EmptyRangeDrawsAnEmptyBarAndNoPercent)
{
    CProgressCtrlX bar;
    Make(bar);
    bar.SetTextFormat("%d%%", PBS_X_PERCENT);
    // With equal bounds there is no span to divide by, so both the filled part and the percentage
    // must come out as 0.
    ASSERT_TRUE(bar.SetRange(0, 0, 1));
    bar.SetPos(0);
    EXPECT_TRUE(bar.FilledSpan(100).IsRectEmpty());
    EXPECT_STREQ(bar.BarText(), "0%");
    EXPECT_EQ(Pixel(bar, 1, 1), kBackground);
    EXPECT_GT(Count(bar, kOnBackground), 0) << "the text is drawn over the empty bar";
}

TEST_F(ProgressCtrlXTest, TextKindsAndColours)
{
    CProgressCtrlX bar;
    Make(bar);
    bar.SetRange(0, 200, 1);
    bar.SetPos(74);
    EXPECT_STREQ(bar.BarText(), "");
    bar.SetTextFormat("%d%%", PBS_X_PERCENT);
    // The percentage is the position's share of the range, 74 of 200, while PBS_X_POSITION puts
    // the position itself into the format.
    EXPECT_STREQ(bar.BarText(), "37%");
    bar.SetTextFormat("", PBS_X_POSITION);
    EXPECT_STREQ(bar.BarText(), "") << "an empty format removes the text";
    // The style bits for the kind of text go together with the format, even though the call passed
    // PBS_X_POSITION.
    EXPECT_EQ(bar.GetStyle() & PBS_X_TEXTMASK, 0u);
    bar.SetTextFormat("%d of 200", PBS_X_POSITION);
    EXPECT_STREQ(bar.BarText(), "74 of 200");
    bar.SetTextFormat(nullptr, PBS_X_PERCENT);
    bar.SetTextFormat("%d%%", PBS_X_PERCENT);

    // Half filled: the text straddles both parts, in the colour of each.
    bar.SetPos(100);
    EXPECT_GT(Count(bar, kOnBar), 0);
    EXPECT_GT(Count(bar, kOnBackground), 0);
    EXPECT_FALSE(SaveScreenshot(m_parent.m_hWnd, "ProgressBarHalfway").IsEmpty());
    // Only on the bar: nothing in the other colour.
    bar.ModifyStyle(0, PBS_X_TEXTONBAR);
    EXPECT_GT(Count(bar, kOnBar), 0);
    EXPECT_EQ(Count(bar, kOnBackground), 0);
    // Too short a filled part for the text: no text at all.
    bar.SetPos(4);
    // Position 4 of 200 fills just 2 of the 100 columns.
    EXPECT_EQ(Count(bar, kOnBar), 0);
}

TEST_F(ProgressCtrlXTest, ReversedBarFillsFromTheRight)
{
    CProgressCtrlX bar;
    Make(bar, PBS_X_REVERSE);
    bar.SetRange(0, 100, 1);
    bar.SetPos(30);
    EXPECT_EQ(Pixel(bar, 5, 10), kBackground);
    // Position 30 fills the 30 columns from x 70 to 99, so 69 is the last empty column and 70 the
    // first filled one.
    EXPECT_EQ(Pixel(bar, 69, 10), kBackground);
    EXPECT_NE(Pixel(bar, 70, 10), kBackground);
    EXPECT_EQ(Pixel(bar, 99, 10), RGB(0, 0, 0)) << "the gradient starts where the bar starts";
}

TEST_F(ProgressCtrlXTest, VerticalBarFillsFromTheBottomOrTheTop)
{
    struct
    {
        DWORD dwStyle;
        // Position 30 of 100 fills 21 of the 70 rows: 49 to 69 from the bottom, or 0 to 20 with
        // PBS_X_REVERSE. Rows 5 and 65 therefore swap roles between the two cases.
        int yFilled;
        int yEmpty;
    } const cases[] = {{0, 65, 5}, {PBS_X_REVERSE, 5, 65}};
    for (const auto& c : cases) {
        CProgressCtrlX bar;
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_VERTICAL | c.dwStyle, CRect(120, 0, 140, 70), &m_parent, 3));
        bar.m_clrGradient = {RGB(0, 128, 0)};
        bar.m_clrBk = kBackground;
        bar.SetRange(0, 100, 1);
        bar.SetPos(30);
        EXPECT_EQ(Pixel(bar, 10, c.yFilled), RGB(0, 128, 0)) << c.dwStyle;
        EXPECT_EQ(Pixel(bar, 10, c.yEmpty), kBackground) << c.dwStyle;
        bar.DestroyWindow();
    }
}

TEST_F(ProgressCtrlXTest, MovingSegmentWrapsAndTurns)
{
    CProgressCtrlX bar;
    Make(bar, PBS_X_SNAKE);
    bar.SetRange(0, 100, 10);
    // The positions below are all worked out from this length, so the test stops here if it
    // differs.
    ASSERT_EQ(bar.m_nSnakeLength, 40);

    bar.SetPos(60);
    // The argument is the length to map onto, and the result is one unit high. The head is at 60
    // and the tail 40 behind it, at 20.
    EXPECT_EQ(bar.FilledSpan(100), CRect(20, 0, 60, 1));
    // Past the end the head stays at upper while the tail goes on.
    bar.SetPos(140);
    // The head is really at 140 and the tail at 100, so nothing of the segment is left to show.
    // The turn comes only with a position beyond this one.
    EXPECT_EQ(bar.GetPos(), 100);
    EXPECT_TRUE(bar.FilledSpan(100).IsRectEmpty());
    EXPECT_EQ(bar.GetStyle() & PBS_X_REVERSE, 0u);
    // 150 wraps to 150 + 0 - 40 - 100 = 10 and turns the direction.
    bar.SetPos(150);
    EXPECT_EQ(bar.GetPos(), 10);
    EXPECT_EQ(bar.GetStyle() & PBS_X_REVERSE, (DWORD)PBS_X_REVERSE);
    // The tail would be at 10 - 40 = -30 and is cut off at 0. The span still counts from 0
    // although PBS_X_REVERSE is now set.
    EXPECT_EQ(bar.FilledSpan(100), CRect(0, 0, 10, 1));

    // Relative steps take up from the segment's real head beyond upper.
    bar.SetPos(120);
    // StepIt returns the old position as GetPos shows it, 100, but moves on from the real head:
    // 120 + 10 = 130, which puts the tail at 90.
    EXPECT_EQ(bar.StepIt(), 100);
    EXPECT_EQ(bar.FilledSpan(100), CRect(90, 0, 100, 1));
    bar.OffsetPos(-5);
    // The -5 moves the head forward from 130 to 135, so the tail is at 95.
    EXPECT_EQ(bar.FilledSpan(100), CRect(95, 0, 100, 1)) << "a delta counts by its size";

    // Without the style the control's own handling applies.
    CProgressCtrlX plain;
    ASSERT_TRUE(plain.Create(WS_CHILD, CRect(0, 0, 100, 20), &m_parent, 2));
    plain.SetRange(0, 100, 10);
    int nOld = 0;
    // FALSE tells that the position was not handled as a moving segment; StepIt then advances by
    // the plain step, from 0 to 10.
    EXPECT_FALSE(plain.SetSnakePos(nOld, 50, FALSE));
    plain.StepIt();
    EXPECT_EQ(plain.GetPos(), 10);
}

TEST_F(ProgressCtrlXTest, ColourMessagesSetTheGradientAndBackground)
{
    CProgressCtrlX bar;
    Make(bar);
    // The reply is CLR_DEFAULT although Make has already filled m_clrGradient: colours assigned to
    // the member are not reported as the previous bar colour.
    EXPECT_EQ((COLORREF)bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(1, 2, 3)), CLR_DEFAULT);
    // lParam is the start colour and wParam the end colour. With wParam 0 the start colour serves
    // for both ends, which gives a solid bar.
    EXPECT_EQ(bar.m_clrGradient, (std::vector<COLORREF>{RGB(1, 2, 3), RGB(1, 2, 3)}));
    bar.SendMessage(PBM_SETBARCOLOR, RGB(4, 5, 6), RGB(1, 2, 3));
    EXPECT_EQ(bar.m_clrGradient, (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
    EXPECT_EQ((COLORREF)bar.SendMessage(PBM_SETBKCOLOR, 0, RGB(7, 8, 9)), CLR_DEFAULT);
    EXPECT_EQ(bar.m_clrBk, RGB(7, 8, 9));
    bar.SetRange(0, 100, 1);
    bar.SetPos(0);
    EXPECT_EQ(Pixel(bar, 50, 10), RGB(7, 8, 9));
    CProgressCtrlX unmade;
    // No window has been created for this bar, so the range cannot be set.
    EXPECT_FALSE(unmade.SetRange(0, 10, 1));
}

TEST_F(ProgressCtrlXTest, LongRangesAreScaledPastTheLargestUnscaledUpperBound)
{
    CProgressCtrlXEX bar;
    Make(bar);
    struct
    {
        unsigned __int64 nUpper;
        unsigned __int64 nPos;
        bool bScaled;
        // The position the control itself reports. Scaled ranges are mapped onto 0 to INT_MAX, so
        // half of 10737418240 shows as INT_MAX / 2. Scaling begins at an upper bound of INT_MAX;
        // one less still passes through unchanged.
        int nShown;
    } const cases[] = {
        {2147483646ull, 1000, false, 1000},
        {2147483647ull, 2147483647ull, true, INT_MAX},
        {10737418240ull, 5368709120ull, true, INT_MAX / 2},
        {10737418240ull, 0, true, 0},
        {100, 150, false, 100},  // beyond upper: the control clamps it
    };
    for (const auto& c : cases) {
        // Drops the scaling and totals of the previous case, so that each row starts afresh.
        bar.ClearLongProgress();
        bar.SetRange(0, c.nUpper);
        bar.SetPos(c.nPos);
        EXPECT_EQ(bar.IsScaled(), c.bScaled) << c.nUpper;
        EXPECT_EQ((int)bar.SendMessage(PBM_GETPOS), c.nShown) << c.nUpper << " " << c.nPos;
        // The total keeps the position as it was given, neither scaled nor clamped: 150 of 100
        // stays 150 here while the control shows 100.
        EXPECT_EQ(bar.GetPos_Total(), c.nPos);
    }
    PBRANGE range = {};
    bar.SetRange(0, 10737418240ull);
    bar.SendMessage(PBM_GETRANGE, TRUE, (LPARAM)&range);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, INT_MAX);

    // Sections: later positions continue after the bytes already done.
    bar.SetLastSection(1000);
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos_Total(), 1500u);
    bar.ClearLongProgress();
    EXPECT_EQ(bar.GetPos_Total(), 0u);
    EXPECT_FALSE(bar.IsScaled());
}
