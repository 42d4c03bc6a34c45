/*
 * Checks three small helpers by what they leave on the screen or in a device context: an edit
 * control with a cue text, a font holder and a pen selector. The cue tests share a dialog whose
 * edit box is subclassed, and they count pixels of the cue's colour. The font and pen tests keep
 * raw GDI handles and ask for their type afterwards: 0 means that the object was deleted, so a
 * replaced font or pen does not leak.
 */
#include "controls/CueEdit.h"
#include "controls/FontDesc.h"
#include "controls/PenSelector.h"
#include "controls/tests/Pixels.h"
#include "mfc/Dialog.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

const COLORREF kCue = RGB(0, 128, 255);

class CueEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_WNDTEST));
        m_dlg.ShowWindow(SW_SHOW);
        m_edit.SetCueText("Your name");
        m_edit.SetCueColor(kCue);
        ASSERT_TRUE(m_edit.SubclassDlgItem(IDC_WNDTEST_NAME, &m_dlg));
        m_edit.SetCueShown(TRUE);
        // Moves the focus off the edit box, so that the tests begin with an unfocused control.
        m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(IDC_WNDTEST_COUNT));
        PumpPending();
    }

    void TearDown() override { m_dlg.DestroyWindow(); }

    // bRepaint FALSE: as the control left the screen itself.
    int CuePixels(BOOL bRepaint = TRUE)
    {
        CPixels pixels(m_edit, bRepaint);
        return pixels.Count(kCue, CRect(0, 0, pixels.Width(), pixels.Height()));
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CDialog m_dlg;
    CCueEdit m_edit;
};

TEST_F(CueEditTest, TheCueStaysWhileEmptyAndFocusedGoesAtTheFirstKeyAndComesBackWhenCleared)
{
    EXPECT_GT(CuePixels(), 10);
    m_dlg.GotoDlgCtrl(&m_edit);
    PumpPending();
    // Without the focus, the checks that follow would only repeat the unfocused case.
    ASSERT_EQ(::GetFocus(), m_edit.m_hWnd);
    EXPECT_TRUE(m_edit.IsCueShown());
    EXPECT_GT(CuePixels(), 10);

    // The key goes in without Shift, hence the small letter in the text.
    PressKey(m_edit, 'K');
    EXPECT_EQ(GetControlText(m_dlg, IDC_WNDTEST_NAME), "k");
    EXPECT_FALSE(m_edit.IsCueShown());
    // Counted without a repaint, which would hide a cue the control had failed to erase itself.
    EXPECT_EQ(CuePixels(FALSE), 0);

    m_edit.SetWindowText("");
    EXPECT_TRUE(m_edit.IsCueShown());
    EXPECT_GT(CuePixels(FALSE), 10);
}

TEST_F(CueEditTest, ALongCueIsCutNeverOverrun)
{
    char szLong[300];
    memset(szLong, 'c', sizeof szLong - 1);
    // The buffer holds 299 letters and the terminator, more than the cue may keep.
    szLong[sizeof szLong - 1] = '\0';
    m_edit.SetCueText(szLong);
    EXPECT_EQ(m_edit.GetCueText(), CString('c', CCueEdit::MAX_CUE));
    // A null text clears the cue just as an empty one would.
    m_edit.SetCueText(nullptr);
    EXPECT_EQ(m_edit.GetCueText(), "");
    // Nothing is drawn for an empty cue.
    EXPECT_EQ(CuePixels(), 0);
}

TEST(FontDescTest, StartsAsSmallArialAndReplacesItsFont)
{
    CFontDesc desc;
    const LOGFONTA& lf = desc.GetLogFont();
    EXPECT_EQ(lf.lfHeight, 11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_EQ(lf.lfOutPrecision, OUT_STROKE_PRECIS);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // Kept as a raw handle, since SetFont below deletes the object behind it.
    HGDIOBJ hFirst = desc.GetFont()->m_hObject;
    ASSERT_NE(hFirst, nullptr);

    ASSERT_TRUE(desc.SetFont(14, FW_BOLD, FALSE, TRUE, "Arial"));
    EXPECT_EQ(::GetObjectType(hFirst), 0u);
    LOGFONTA made = {};
    desc.GetFont()->GetLogFont(&made);
    EXPECT_EQ(made.lfHeight, 14);
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_EQ(made.lfUnderline, 1);
    EXPECT_EQ(made.lfItalic, 0);
    EXPECT_EQ(made.lfQuality, ANTIALIASED_QUALITY);
}

TEST(PenSelectorTest, PensComeAndGoAndTheDCsOwnReturns)
{
    CPixels pixels(8, 8);
    CDC* pDC = pixels.GetDC();
    HGDIOBJ hOwn = ::GetCurrentObject(pDC->m_hDC, OBJ_PEN);
    HGDIOBJ hRed = nullptr;
    HGDIOBJ hBlue = nullptr;
    {
        CPenSelector pens(pDC);
        ASSERT_TRUE(pens.SetPen(RGB(255, 0, 0)));
        hRed = ::GetCurrentObject(pDC->m_hDC, OBJ_PEN);
        ASSERT_TRUE(pens.SetPen(RGB(0, 0, 255), PS_SOLID, 2));
        hBlue = ::GetCurrentObject(pDC->m_hDC, OBJ_PEN);
        // GDI does not delete a pen still selected into a DC, so the red one was swapped out first
        // and then freed.
        EXPECT_EQ(::GetObjectType(hRed), 0u);
        LOGPEN pen = {};
        ::GetObjectA(hBlue, sizeof pen, &pen);
        EXPECT_EQ(pen.lopnColor, RGB(0, 0, 255));
        EXPECT_EQ(pen.lopnWidth.x, 2);
        // Drawn inside the block, because the blue pen is gone once the selector ends.
        pDC->MoveTo(0, 4);
        pDC->LineTo(8, 4);
    }
    EXPECT_EQ(::GetCurrentObject(pDC->m_hDC, OBJ_PEN), hOwn);
    EXPECT_EQ(::GetObjectType(hBlue), 0u);
    EXPECT_EQ(pixels.Pixel(3, 4), RGB(0, 0, 255));
}

}  // namespace
