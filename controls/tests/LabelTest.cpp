/*
 * Checks, on a real dialog, how the label classes give a static window its font and how they paint
 * text colours, backgrounds, pictures and blinking. The fixture makes a new dialog for each test.
 * A test sets up a label object, attaches it to the dialog's label or creates a window of its own,
 * then reads the outcome back from the window by WM_GETFONT or from a picture of its pixels. Fonts
 * and the blink timer are applied at the moment of attaching, so the order of settings and
 * subclassing matters throughout.
 */
#include "controls/BlinkStatic.h"
#include "controls/ColorLabel.h"
#include "controls/FontStatic.h"
#include "controls/tests/Pixels.h"
#include "mfc/Dialog.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// WM_GETFONT answers null for a window that was never given a font. That is reported with EXPECT,
// since the ASSERT macros cannot be used in a function that returns a value; the caller then gets
// the zeroed LOGFONTA.
LOGFONTA WindowFont(HWND hWnd)
{
    LOGFONTA lf = {};
    HGDIOBJ hFont = (HGDIOBJ)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    EXPECT_NE(hFont, nullptr);
    ::GetObjectA(hFont, sizeof lf, &lf);
    return lf;
}

// The test dialog, shown, with its label ready to be taken by a label object.
class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes the framework skip the test body, so the tests can rely on a
        // dialog and a label window. TearDown still runs.
        ASSERT_TRUE(m_dlg.Create(IDD_WNDTEST));
        m_dlg.ShowWindow(SW_SHOW);
        m_hLabel = ::GetDlgItem(m_dlg, IDC_WNDTEST_LABEL);
        ASSERT_NE(m_hLabel, nullptr);
        m_hDialogFont = (HFONT)m_dlg.SendMessage(WM_GETFONT);
        // Read before a label object touches the window, so it stays the reference for "unchanged"
        // in the font cases.
        m_baseFont = WindowFont(m_hLabel);
    }

    // The blinking test has already destroyed the dialog when this runs, so the call has to cope
    // with a dialog that has no window.
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Declared before the dialog, so it is constructed first and destroyed last.
    CTestResourceModule m_resources{"Pentra.dll"};
    CDialog m_dlg;
    HWND m_hLabel = nullptr;
    HFONT m_hDialogFont = nullptr;
    LOGFONTA m_baseFont = {};
};

// One set of constructor arguments and the font expected from it. The weight uses -1 for "as the
// dialog font" because 0 is itself a valid weight, FW_DONTCARE.
struct FontCase
{
    const char* name;
    UINT nSet;
    UINT nClear;
    int nHeight;
    LONG lWeight;  // -1: the dialog font's
    BYTE bItalic;
    BYTE bUnderline;
    BYTE bStrikeOut;
    LONG lHeight;  // 0: the dialog font's
};

// The last case sets bold and italic and clears bold: the clear wins, so the weight is FW_NORMAL
// while italic stays 1. The names become test names, so they must be unique and hold no spaces.
const FontCase kFontCases[] = {
    {"NothingKeepsTheWindowFont", 0, 0, 0, -1, 0, 0, 0, 0},
    {"Bold", CLabel::FONT_BOLD, 0, 0, FW_BOLD, 0, 0, 0, 0},
    {"ItalicUnderlined", CLabel::FONT_ITALIC | CLabel::FONT_UNDERLINE, 0, 0, -1, 1, 1, 0, 0},
    {"StruckOutAndTaller", CLabel::FONT_STRIKEOUT, 0, -24, -1, 0, 0, 1, -24},
    {"HeightAlone", 0, 0, -9, -1, 0, 0, 0, -9},
    {"ClearFlagsComeAfterSetFlags", CLabel::FONT_BOLD | CLabel::FONT_ITALIC, CLabel::FONT_BOLD, 0, FW_NORMAL, 1, 0, 0, 0},
};

class LabelFontTest : public LabelTest, public ::testing::WithParamInterface<FontCase>
{
};

TEST_P(LabelFontTest, TheWindowGetsTheFontOfTheFlags)
{
    const FontCase& c = GetParam();
    CLabel label(c.nSet, c.nClear, c.nHeight);
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    LOGFONTA lf = WindowFont(m_hLabel);
    EXPECT_EQ(lf.lfWeight, c.lWeight != -1 ? c.lWeight : m_baseFont.lfWeight);
    EXPECT_EQ(lf.lfItalic, c.bItalic);
    EXPECT_EQ(lf.lfUnderline, c.bUnderline);
    EXPECT_EQ(lf.lfStrikeOut, c.bStrikeOut);
    EXPECT_EQ(lf.lfHeight, c.lHeight != 0 ? c.lHeight : m_baseFont.lfHeight);
    EXPECT_STREQ(lf.lfFaceName, m_baseFont.lfFaceName);
    // With nothing asked for, the label makes no font at all: the window still holds the very same
    // handle, not an equal copy.
    if (c.nSet == 0 && c.nClear == 0 && c.nHeight == 0) {
        EXPECT_EQ((HFONT)::SendMessageA(m_hLabel, WM_GETFONT, 0, 0), m_hDialogFont);
        EXPECT_EQ(label.GetLabelFont(), nullptr);
    }
    // The label object ends with the test but the window lives until TearDown, so the window is
    // released from it first.
    label.UnsubclassWindow();
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelFontTest, ::testing::ValuesIn(kFontCases),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

// Watches, under every window procedure of the label, whether a font is still alive whenever
// the label's window is given a font.
HGDIOBJ g_hWatchedFont = nullptr;
// -1 means no font was set while watching, 0 that the watched font was already deleted, 1 that it
// was alive.
int g_nWatchedAliveAtSetFont = -1;
WNDPROC g_pfnStatic = nullptr;

LRESULT CALLBACK FontWatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // GetObjectType returns 0 for a deleted handle. The look is taken before the message is passed
    // on, while the static control has not yet switched to the new font.
    if (message == WM_SETFONT && g_hWatchedFont != nullptr)
        g_nWatchedAliveAtSetFont = ::GetObjectType(g_hWatchedFont) != 0;
    return ::CallWindowProcA(g_pfnStatic, hWnd, message, wParam, lParam);
}

TEST_F(LabelTest, ANewFontStartsFromTheLabelsOwnAndTheOldGoesAfterTheWindowHoldsTheNew)
{
    // Installed before the label subclasses the window, so it lies beneath the label's own
    // procedure and sees the WM_SETFONT that reaches the control.
    g_pfnStatic = (WNDPROC)::SetWindowLongPtrA(m_hLabel, GWLP_WNDPROC, (LONG_PTR)FontWatchProc);
    CLabel label(CLabel::FONT_BOLD);
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    HGDIOBJ hFirst = label.GetLabelFont()->m_hObject;
    label.UnsubclassWindow();

    // Only underline is asked for this time, yet bold is expected below as well: the second font
    // builds on the first.
    label.SetFontFlags(CLabel::FONT_UNDERLINE, 0);
    g_hWatchedFont = hFirst;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    // Watching ends here so that the later WM_SETFONT messages cannot overwrite the result.
    g_hWatchedFont = nullptr;
    EXPECT_EQ(g_nWatchedAliveAtSetFont, 1);
    EXPECT_EQ(::GetObjectType(hFirst), 0u);
    LOGFONTA lf = WindowFont(m_hLabel);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    HGDIOBJ hSecond = label.GetLabelFont()->m_hObject;
    label.UnsubclassWindow();

    // Without flags the label's font is given back as it is.
    ::SendMessageA(m_hLabel, WM_SETFONT, (WPARAM)m_hDialogFont, FALSE);
    // Unlike the table's case without flags, this label already owns a font, so the window
    // receives that one instead of keeping the dialog font just restored.
    label.SetFontFlags(0, 0);
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    EXPECT_EQ((HGDIOBJ)::SendMessageA(m_hLabel, WM_GETFONT, 0, 0), hSecond);
    label.UnsubclassWindow();
    ::SendMessageA(m_hLabel, WM_SETFONT, (WPARAM)m_hDialogFont, FALSE);
    ::SetWindowLongPtrA(m_hLabel, GWLP_WNDPROC, (LONG_PTR)g_pfnStatic);
}

// A window made by Create is sent no font, so WM_GETFONT gives 0. Bold and the height of -30 then
// have no font to start from and stay without effect.
TEST_F(LabelTest, ALabelWithoutAnyFontKeepsTheSystemFont)
{
    CLabel label(CLabel::FONT_BOLD, 0, -30);
    ASSERT_TRUE(label.Create("No font", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &m_dlg, 500));
    EXPECT_EQ(label.SendMessage(WM_GETFONT), 0);
    EXPECT_EQ(label.GetLabelFont(), nullptr);
}

TEST_F(LabelTest, FontStaticIsBold)
{
    CFontStatic label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    EXPECT_EQ(WindowFont(m_hLabel).lfWeight, FW_BOLD);
    label.UnsubclassWindow();
}

// The label's pixels, its client area only.
struct LabelPixels
{
    // The picture is taken on construction, so colours must be set and the label attached before
    // this is built.
    explicit LabelPixels(HWND hWnd) : pixels(hWnd) {}
    CPixels pixels;
    int Count(COLORREF clr) const { return pixels.Count(clr, CRect(0, 0, pixels.Width(), pixels.Height())); }
};

struct ColorCase
{
    const char* name;
    COLORREF clrText;  // label encoding
    COLORREF clrBack;
    COLORREF rgbText;  // as drawn
    COLORREF rgbBack;
};

// GetSysColor runs when the table is initialised at program start, so the expected values are the
// system's colours at that time.
const ColorCase kColorCases[] = {
    {"Rgb", RGB(200, 0, 0), RGB(0, 0, 160), RGB(200, 0, 0), RGB(0, 0, 160)},
    {"SystemColours", LabelSysColor(COLOR_HIGHLIGHTTEXT), LabelSysColor(COLOR_HIGHLIGHT),
     ::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_HIGHLIGHT)},
    {"DefaultTextOnColour", LABEL_DEFAULT_COLOR, RGB(255, 255, 0), ::GetSysColor(COLOR_WINDOWTEXT), RGB(255, 255, 0)},
    {"ColourOnDefaultBackground", RGB(0, 128, 0), LABEL_DEFAULT_COLOR, RGB(0, 128, 0), ::GetSysColor(COLOR_BTNFACE)},
};

class ColorLabelTest : public LabelTest, public ::testing::WithParamInterface<ColorCase>
{
};

TEST_P(ColorLabelTest, DrawsTheColoursOfEachEncoding)
{
    const ColorCase& c = GetParam();
    CColorLabel label;
    label.SetTextColor(c.clrText);
    label.SetBkColor(c.clrBack);
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    LabelPixels shot(m_hLabel);
    // The text's strokes stand in the text colour; the rest of the label is the background.
    EXPECT_GT(shot.Count(c.rgbText), 10);
    EXPECT_EQ(shot.pixels.Pixel(shot.pixels.Width() - 1, shot.pixels.Height() - 1), c.rgbBack);
    // Over half the area must be background: a label of 100 by 20 pixels would need more than
    // 1000. The text check above asks for just a few exact matches, as smoothed edges give blended
    // colours.
    EXPECT_GT(shot.Count(c.rgbBack), shot.pixels.Width() * shot.pixels.Height() / 2);
    if (std::string(c.name) == "Rgb")
        SaveScreenshot(m_dlg, "color_label");
    label.UnsubclassWindow();
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorLabelTest, ::testing::ValuesIn(kColorCases),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, AnAllDefaultColorLabelPaintsLikeAPlainStatic)
{
    // Taken before subclassing, as the reference for the pixel by pixel comparison; the ASSERT in
    // the loop stops at the first difference.
    LabelPixels plain(m_hLabel);
    CColorLabel label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    LabelPixels coloured(m_hLabel);
    ASSERT_EQ(coloured.pixels.Width(), plain.pixels.Width());
    for (int y = 0; y < plain.pixels.Height(); y++)
        for (int x = 0; x < plain.pixels.Width(); x++)
            ASSERT_EQ(coloured.pixels.Pixel(x, y), plain.pixels.Pixel(x, y)) << x << "," << y;
    label.UnsubclassWindow();
}

TEST_F(LabelTest, ABackgroundPictureIsTiledFromTheLabelsCorner)
{
    CColorLabel label;
    ASSERT_TRUE(label.SetBkBitmap(IDB_BUTTONTEST_FACE));
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    LabelPixels shot(m_hLabel);
    // The picture: left half (200, 100, 50), right half navy, its first pixel white.
    EXPECT_EQ(shot.pixels.Pixel(0, 0), RGB(255, 255, 255));
    // The white first pixel appears again at x = 16, which shows that a new tile begins there.
    EXPECT_EQ(shot.pixels.Pixel(16, 0), RGB(255, 255, 255));
    EXPECT_EQ(shot.pixels.Pixel(2, 15), RGB(200, 100, 50));
    EXPECT_EQ(shot.pixels.Pixel(12, 15), RGB(0, 0, 128));
    label.UnsubclassWindow();
}

TEST_F(LabelTest, BlinkingAlternatesOnItsTimerUntilTheWindowGoes)
{
    CColorLabel label;
    label.SetBlinkTextColors(RGB(255, 0, 0), RGB(0, 0, 255));
    label.SetBlinkBkColors(RGB(255, 255, 255), RGB(255, 255, 0));
    label.EnableTextBlink(TRUE);
    label.EnableBkBlink(TRUE);
    label.SetBlinkPeriod(150);
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    EXPECT_EQ(label.GetBlinkTimer(), 1u);
    // Seeing 1, then 0, then 1 takes at least two phase changes, so a label stuck in one phase
    // fails by running out of waiting time.
    for (int nPhase : {1, 0, 1}) {
        ASSERT_TRUE(PumpUntil([&] { return label.GetBlinkPhase() == nPhase; }));
        LabelPixels shot(m_hLabel);
        if (label.GetBlinkPhase() != nPhase)
            continue;  // the next phase came while the picture was taken
        // Phase 0 shows the first colour of each pair, red on white, and phase 1 the second, blue
        // on yellow.
        COLORREF rgbBack = nPhase == 0 ? RGB(255, 255, 255) : RGB(255, 255, 0);
        EXPECT_EQ(shot.pixels.Pixel(shot.pixels.Width() - 1, 0), rgbBack) << nPhase;
        EXPECT_GT(shot.Count(nPhase == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255)), 10) << nPhase;
    }
    // Destroying the dialog takes the label's window with it while the label object lives on,
    // which must then report no timer and phase 0.
    m_dlg.DestroyWindow();
    EXPECT_EQ(label.GetBlinkTimer(), 0u);
    EXPECT_EQ(label.GetBlinkPhase(), 0);
}

TEST_F(LabelTest, ABlinkFlagSetLaterTakesEffectAtTheNextSubclassing)
{
    CColorLabel label;
    label.SetBlinkTextColors(RGB(255, 0, 0), RGB(0, 0, 255));
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    // The flag alone starts nothing on an attached label; KillTimer failing for id 1 confirms it
    // on the window itself. Subclassing again starts the timer.
    label.EnableTextBlink(TRUE);
    EXPECT_EQ(label.GetBlinkTimer(), 0u);
    // No timer of the blink's id runs on the window.
    EXPECT_FALSE(::KillTimer(m_hLabel, 1));
    label.UnsubclassWindow();
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    EXPECT_EQ(label.GetBlinkTimer(), 1u);
}

// A static control asks its parent for colours by WM_CTLCOLORSTATIC. The parent here is the label,
// whose own text is empty, and the picture is of the inner window.
TEST_F(LabelTest, WindowsInsideTheLabelGetItsColours)
{
    CColorLabel label;
    label.SetTextColor(RGB(0, 0, 255));
    label.SetBkColor(RGB(0, 255, 0));
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 60), &m_dlg, 501));
    CStatic inner;
    ASSERT_TRUE(inner.Create("Inner", WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 40), &label, 502));
    CPixels shot(inner);
    EXPECT_EQ(shot.Pixel(shot.Width() - 1, shot.Height() - 1), RGB(0, 255, 0));
    EXPECT_GT(shot.Count(RGB(0, 0, 255), CRect(0, 0, shot.Width(), shot.Height())), 5);
}

TEST_F(LabelTest, BlinkStaticKeepsTheWindowFont)
{
    CBlinkStatic label;
    label.SetTextColor(RGB(128, 0, 128));
    ASSERT_TRUE(label.SubclassDlgItem(IDC_WNDTEST_LABEL, &m_dlg));
    // Equal handles show that no font was made, in contrast to CFontStatic, while the text colour
    // still takes effect.
    EXPECT_EQ((HFONT)::SendMessageA(m_hLabel, WM_GETFONT, 0, 0), m_hDialogFont);
    LabelPixels shot(m_hLabel);
    EXPECT_GT(shot.Count(RGB(128, 0, 128)), 10);
    label.UnsubclassWindow();
}

}  // namespace
