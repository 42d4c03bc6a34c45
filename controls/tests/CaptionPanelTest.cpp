/*
 * Checks gradient painting and the two caption panels by drawing into memory pictures and
 * comparing single pixels with colours worked out by the same integer arithmetic. The gradient
 * tests call the painter alone; the panel tests use a page window that draws both panels in its
 * paint handler and owns the button which one panel places in its bar. Unpainted picture areas are
 * white, so white marks whatever the drawing left alone.
 */
#include "controls/CaptionPanel.h"
#include "controls/CaptionPanel2.h"
#include "controls/tests/Pixels.h"
#include "mfc/PaintDC.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kFirst = RGB(255, 40, 0);
const COLORREF kSecond = RGB(0, 220, 250);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kFrame = RGB(90, 90, 90);
const COLORREF kText = RGB(255, 255, 0);
const UINT kButtonId = 1500;

// The colour the gradient gives a band that ends p pixels from the far edge of an extent.
COLORREF BandColor(int p, int nExtent)
{
    // Integer division drops the fraction towards zero. For p = 2 of 300 the channels are 0 + 510
    // / 300 = 1, 220 - 360 / 300 = 219 and 250 - 500 / 300 = 249. At p = nExtent the result is
    // exactly kFirst.
    auto channel = [&](int c1, int c2) { return c2 + (c1 - c2) * p / nExtent; };
    return RGB(channel(GetRValue(kFirst), GetRValue(kSecond)), channel(GetGValue(kFirst), GetGValue(kSecond)),
               channel(GetBValue(kFirst), GetBValue(kSecond)));
}

// One extent and the bands expected in it: 301 columns hold 150 bands of 2, which leaves 1 column
// unpainted.
struct BandCase
{
    int nExtent;
    int nBands;
    int nBandWidth;
    int nUnpainted;  // columns left unpainted at the left edge
};

class GradientWidthTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(GradientWidthTest, PaintsItsBandsInTheirColours)
{
    const BandCase& c = GetParam();
    // A margin on both sides, so that painting outside the rectangle would show.
    const int kLeft = 5;
    CPixels pixels(c.nExtent + 2 * kLeft, 6);
    CGradientPainter::GradientFillRect(pixels.GetDC(), CRect(kLeft, 1, kLeft + c.nExtent, 5), kFirst, kSecond, TRUE,
                                       TRUE);
    // Runs of one colour, from the right edge leftwards.
    std::vector<std::pair<COLORREF, int>> runs;
    for (int x = kLeft + c.nExtent - 1; x >= kLeft; x--) {
        COLORREF clr = pixels.Pixel(x, 2);
        ASSERT_EQ(pixels.Pixel(x, 1), clr);
        ASSERT_EQ(pixels.Pixel(x, 4), clr);
        // A run ends where the colour changes, which works because neighbouring bands differ: at
        // 300 columns red changes by 510 / 300 = 1.7 per band, so its whole number changes each
        // time.
        if (runs.empty() || runs.back().first != clr)
            runs.emplace_back(clr, 0);
        runs.back().second++;
    }
    // The unpainted columns form a white run of their own, the last one found, which is no band.
    // For 301 columns there are 151 runs and 150 bands.
    int nPainted = (int)runs.size() - (c.nUnpainted > 0 ? 1 : 0);
    ASSERT_EQ(nPainted, c.nBands);
    for (int i = 0; i < c.nBands; i++) {
        EXPECT_EQ(runs[i].second, c.nBandWidth) << "band " << i;
        // A band has the colour of its left end, counted from the right edge: band 0 of width 2
        // uses p = 2, band 1 uses p = 4.
        EXPECT_EQ(runs[i].first, BandColor((i + 1) * c.nBandWidth, c.nExtent)) << "band " << i;
    }
    if (c.nUnpainted > 0) {
        EXPECT_EQ(runs.back().first, kWhite);
        EXPECT_EQ(runs.back().second, c.nUnpainted);
    }
    // Nothing outside the rectangle.
    EXPECT_EQ(pixels.Pixel(kLeft - 1, 2), kWhite);
    EXPECT_EQ(pixels.Pixel(kLeft + c.nExtent, 2), kWhite);
    EXPECT_EQ(pixels.Pixel(kLeft + 3, 0), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Widths, GradientWidthTest,
                         ::testing::Values(BandCase{100, 100, 1, 0}, BandCase{300, 150, 2, 0}, BandCase{301, 150, 2, 1}),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return std::to_string(info.param.nExtent); });

TEST(GradientTest, AVerticalGradientEndsAtItsEdges)
{
    CPixels pixels(4, 310);
    CGradientPainter::GradientFillRect(pixels.GetDC(), CRect(0, 5, 4, 306), kFirst, kSecond, FALSE, TRUE);
    EXPECT_EQ(pixels.Pixel(1, 4), kWhite);
    // The top row has the pure first colour, although 301 is odd; in the horizontal case of that
    // extent the leftover column stays white.
    EXPECT_EQ(pixels.Pixel(1, 5), kFirst);
    EXPECT_EQ(pixels.Pixel(1, 305), BandColor(2, 301));
    EXPECT_EQ(pixels.Pixel(1, 306), kWhite);
}

// A page with both kinds of panel, the first with its button.
class CPanelPage : public CWnd
{
public:
    BOOL CreatePage()
    {
        // WS_CLIPCHILDREN keeps the page's own painting off the button that lies in the caption
        // bar.
        if (!CreateEx(0, nullptr, "Panels", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 360, 300,
                      nullptr, nullptr))
            return FALSE;
        // A control of the page's own, as a dialog template makes it.
        return ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20, m_hWnd,
                                 (HMENU)(UINT_PTR)kButtonId, nullptr, nullptr) != nullptr;
    }
    CCaptionPanel m_panel;
    CCaptionPanel2 m_panel2;
    int m_nClicks = 0;

protected:
    afx_msg void OnPaint()
    {
        // Its constructor begins the paint and so validates the window; without that, WM_PAINT
        // would keep coming.
        CPaintDC dc(this);
        m_panel.Draw(&dc);
        m_panel2.Draw(&dc);
    }
    afx_msg void OnButton() { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanelPage, CWnd)
    ON_WM_PAINT()
    ON_BN_CLICKED(kButtonId, OnButton)
END_MESSAGE_MAP()

class CaptionPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_page.CreatePage());
        // Both panels are set through their common base class, since this call is the same for
        // each.
        for (CCaptionPanelBase* pPanel : {(CCaptionPanelBase*)&m_page.m_panel, (CCaptionPanelBase*)&m_page.m_panel2})
            pPanel->SetColors(kText, kFrame, kWhite);
        m_page.m_panel.SetGradientColors(kFirst, kSecond);
        m_page.m_panel2.SetGradientColors(kFirst, kSecond);
        m_page.m_panel.SetText("Backup settings");
        m_page.m_panel2.SetText("Mail accounts");
        m_page.m_panel.SetRect(10, 10, 310, 110);
        m_page.m_panel2.SetRect(10, 130, 310, 230);
    }

    void TearDown() override { m_page.DestroyWindow(); }

    // The last column of the caption bar painted in a gradient colour, in a memory picture of the
    // panel alone.
    int LastBarColumn(CCaptionPanelBase& panel)
    {
        // Large enough for the first panel, which ends at (310, 110) in the fixture, but not for
        // the second, which starts at y = 130.
        CPixels pixels(330, 120);
        panel.Draw(pixels.GetDC());
        int y = panel.GetCaptionRect().top + 1;
        // Scanning from the right skips the background and the frame, so the first other colour is
        // the gradient's end; the caption text further left does not matter.
        for (int x = pixels.Width() - 1; x >= 0; x--) {
            COLORREF clr = pixels.Pixel(x, y);
            if (clr != kWhite && clr != kFrame)
                return x;
        }
        return -1;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CPanelPage m_page;
};

TEST_F(CaptionPanelTest, TheButtonTakesTwentyOnePixelsOfTheBarAndItsClickReachesThePage)
{
    int nPlainEnd = LastBarColumn(m_page.m_panel);
    EXPECT_EQ(nPlainEnd, 310 - 3);
    ASSERT_TRUE(m_page.m_panel.SetupButton(kButtonId, &m_page, TRUE));
    // The caption rectangle's right edge goes from 309 to 288 and the last gradient column from
    // 307 to 286.
    EXPECT_EQ(LastBarColumn(m_page.m_panel), nPlainEnd - 21);

    // The button: 20 x 20 at the right end of the bar, at its top.
    CRect rcButton;
    m_page.m_panel.GetButton().GetWindowRect(rcButton);
    // GetWindowRect gives screen coordinates, while the panel's rectangles are in the page's
    // client area.
    m_page.ScreenToClient(rcButton);
    const CRect& rcCaption = m_page.m_panel.GetCaptionRect();
    EXPECT_EQ(rcButton, CRect(rcCaption.right, rcCaption.top, rcCaption.right + 20, rcCaption.top + 20));
    EXPECT_EQ(rcButton.right, 310 - 2);

    ASSERT_FALSE(SaveScreenshot(m_page, "caption_panels").IsEmpty());
    ASSERT_TRUE(ClickAt(m_page.m_panel.GetButton(), POINT{10, 10}));
    ASSERT_TRUE(PumpUntil([&] { return m_page.m_nClicks == 1; }));
}

TEST_F(CaptionPanelTest, AFixedTextRectangleSurvivesSetRect)
{
    m_page.m_panel.SetTextRect(40, 12, 200, 28);
    m_page.m_panel.SetRect(0, 0, 250, 90);
    // The text rectangle stays as given, while the caption below follows the new panel size.
    EXPECT_EQ(m_page.m_panel.GetTextRect(), CRect(40, 12, 200, 28));
    EXPECT_EQ(m_page.m_panel.GetCaptionRect(), CRect(1, 1, 249, 20));
    m_page.m_panel2.SetRect(0, 0, 250, 90);
    // This panel had no text rectangle set, so it is worked out anew from the panel: 3 pixels in
    // from each side, 250 - 3 = 247 on the right.
    EXPECT_EQ(m_page.m_panel2.GetTextRect(), CRect(3, 4, 247, 20));
}

TEST_F(CaptionPanelTest, TheSecondPanelShowsABlackShadowRightAndBelowItsText)
{
    m_page.m_panel2.SetRect(0, 0, 300, 60);
    CPixels pixels(300, 60);
    m_page.m_panel2.Draw(pixels.GetDC());
    CRect rcText = m_page.m_panel2.GetTextRect();
    // Grows the right and bottom sides only, to take in a shadow that sticks out of the text's
    // rectangle.
    rcText.InflateRect(0, 0, 2, 2);
    // The text's box and its shadow's box, by the pixels of exactly their colours.
    CRect rcInk(1000, 1000, -1, -1);
    // Both boxes start inside out, so the first matching pixel sets all four sides; a box without
    // a pixel stays inside out and fails the ASSERT_LT checks.
    CRect rcShadow = rcInk;
    for (int y = rcText.top; y < rcText.bottom; y++) {
        for (int x = rcText.left; x < rcText.right; x++) {
            COLORREF clr = pixels.Pixel(x, y);
            CRect& rc = clr == kText ? rcInk : rcShadow;
            if (clr != kText && clr != RGB(0, 0, 0))
                continue;
            // Right and bottom are exclusive, hence the + 1 on those two sides.
            rc.left = std::min<LONG>(rc.left, x);
            rc.top = std::min<LONG>(rc.top, y);
            rc.right = std::max<LONG>(rc.right, x + 1);
            rc.bottom = std::max<LONG>(rc.bottom, y + 1);
        }
    }
    ASSERT_LT(rcInk.left, rcInk.right);
    ASSERT_LT(rcShadow.left, rcShadow.right);
    // Only the far sides are compared, because on the near sides the text can cover the shadow.
    EXPECT_EQ(rcShadow.right, rcInk.right + 1);
    EXPECT_EQ(rcShadow.bottom, rcInk.bottom + 1);
    // The whole panel is the gradient, and its bottom line is the frame colour.
    EXPECT_EQ(pixels.Pixel(299, 30), BandColor(2, 300));
    EXPECT_EQ(pixels.Pixel(150, 59), kFrame);
}

}  // namespace
