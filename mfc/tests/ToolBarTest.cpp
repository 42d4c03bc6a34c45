/*
 * Checks the loading of button strips with the system's colours and the way a toolbar spreads a
 * strip over its buttons. The strips are bitmap resources of the test program: FindStrip locates
 * one, AfxLoadSysColorBitmap turns it into a bitmap, and BitmapPixel reads single pixels back. The
 * toolbar test then passes such a bitmap to a real bar in a hidden parent window.
 */
#include "mfc/SysColorBitmap.h"
#include "mfc/ToolBar.h"

#include <gtest/gtest.h>

namespace {

// Null when there is no such bitmap; AfxLoadSysColorBitmap is expected to answer a null resource
// with a null bitmap.
HRSRC FindStrip(LPCSTR lpszName)
{
    return ::FindResourceA(::GetModuleHandleA(nullptr), lpszName, (LPCSTR)RT_BITMAP);
}

// The old bitmap is selected back before the DC goes, because a bitmap still selected into a DC
// cannot be deleted by the caller.
COLORREF BitmapPixel(HBITMAP hBitmap, int x, int y)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    COLORREF clr = ::GetPixel(hdc, x, y);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return clr;
}

TEST(SysColorBitmapTest, TheFourButtonColoursBecomeTheSystems)
{
    HBITMAP hBitmap = AfxLoadSysColorBitmap(::GetModuleHandleA(nullptr), FindStrip("TOOLBAR16"));
    ASSERT_NE(hBitmap, nullptr);
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof bm, &bm);
    // Four images of 16 by 15 side by side.
    EXPECT_EQ(bm.bmWidth, 64);
    EXPECT_EQ(bm.bmHeight, 15);
    // Each image: light grey around, a black frame, a white highlight, a dark grey shadow, and
    // its own colour inside (red for the first).
    EXPECT_EQ(BitmapPixel(hBitmap, 0, 0), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(BitmapPixel(hBitmap, 2, 5), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(BitmapPixel(hBitmap, 3, 5), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(BitmapPixel(hBitmap, 12, 5), ::GetSysColor(COLOR_BTNSHADOW));
    // Red is not one of the four replaced colours, so it must come through unchanged.
    EXPECT_EQ(BitmapPixel(hBitmap, 6, 6), RGB(255, 0, 0));
    ::DeleteObject(hBitmap);
}

TEST(SysColorBitmapTest, ABitmapWithoutColourTableIsLoadedAsItIs)
{
    HBITMAP hBitmap = AfxLoadSysColorBitmap(::GetModuleHandleA(nullptr), FindStrip("TOOLBAR20"));
    ASSERT_NE(hBitmap, nullptr);
    // Compared with a fixed grey, not COLOR_BTNFACE: nothing was replaced.
    EXPECT_EQ(BitmapPixel(hBitmap, 0, 0), RGB(192, 192, 192));
    ::DeleteObject(hBitmap);
    EXPECT_EQ(AfxLoadSysColorBitmap(::GetModuleHandleA(nullptr), nullptr), nullptr);
}

TEST(ToolBarTest, ButtonsTakeTheImagesInTurnAndSeparatorsNone)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Bar", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    EXPECT_EQ(bar.GetStyle() & (WS_CHILD | WS_VISIBLE), (DWORD)(WS_CHILD | WS_VISIBLE));
    const UINT ids[] = {100, 0, 101, 102, 0, 103};
    ASSERT_TRUE(bar.SetButtons(ids, 6));
    // The button is 7 larger than the image each way: 16 + 7 = 23 and 15 + 7 = 22.
    bar.SetSizes(SIZE{23, 22}, SIZE{16, 15});
    ASSERT_TRUE(bar.AddReplaceBitmap(AfxLoadSysColorBitmap(::GetModuleHandleA(nullptr), FindStrip("TOOLBAR16"))));
    EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 6);
    // The image number moves on only at real buttons: 101 is at index 2 but takes image 1. The -1
    // entries mark separators, whose image is not compared.
    const int kImages[] = {0, -1, 1, 2, -1, 3};
    for (int i = 0; i < 6; i++) {
        UINT nID = 0;
        UINT nStyle = 0;
        int iImage = 0;
        bar.GetButtonInfo(i, nID, nStyle, iImage);
        EXPECT_EQ(nID, ids[i]) << i;
        EXPECT_EQ((nStyle & TBSTYLE_SEP) != 0, ids[i] == 0) << i;
        if (kImages[i] >= 0) {
            EXPECT_EQ(iImage, kImages[i]) << i;
        }
    }
    // Separators count as positions, so 102 is at 3.
    EXPECT_EQ(bar.CommandToIndex(102), 3);
    EXPECT_EQ(bar.CommandToIndex(999), -1);
    // A second strip replaces the first.
    ASSERT_TRUE(bar.AddReplaceBitmap(AfxLoadSysColorBitmap(::GetModuleHandleA(nullptr), FindStrip("TOOLBAR16"))));
    EXPECT_FALSE(bar.AddReplaceBitmap(nullptr));
    // Destroys the bar's window too, as its child, before either object goes out of scope.
    parent.DestroyWindow();
}

}  // namespace
