/*
 * Paints a popup window white, draws over its whole area through a CMemDC limited to one
 * rectangle, and reads the window back to see which pixels changed.
 */
#include "classlib/MemDC.h"

#include "mfc/ClientDC.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

namespace {

TEST(MemDCTest, TheRectangleFormCopiesOnlyItsRectangle)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr, nullptr));
    PumpPending();
    CRect rcClient;
    wnd.GetClientRect(rcClient);
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(rcClient, RGB(255, 255, 255));
        // The memory DC is painted all over; only the item goes to the window.
        CMemDC mem(&dc, CRect(20, 10, 60, 30));
        mem.FillSolidRect(rcClient, RGB(255, 0, 0));
        mem.FillSolidRect(CRect(20, 10, 21, 11), RGB(0, 0, 255));
    }
    ::GdiFlush();
    HDC hdc = ::GetDC(wnd);
    // CRect excludes its right and bottom edges, so (20, 10, 60, 30) covers x 20 to 59 and y 10 to
    // 29; x 19, x 60 and y 30 are the nearest pixels outside.
    EXPECT_EQ(::GetPixel(hdc, 20, 10), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(hdc, 59, 29), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(hdc, 19, 10), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(hdc, 60, 29), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(hdc, 30, 30), RGB(255, 255, 255));
    ::ReleaseDC(wnd, hdc);
    wnd.DestroyWindow();
}

}  // namespace
