/*
 * Checks the wrappers for device contexts, drawing objects, menus and windows by effects that can
 * be measured. Drawing goes to the off-screen CCanvas, or to a real CPaintingWnd, and is read back
 * pixel by pixel. The other theme is ownership: an object that created its handle deletes it,
 * while a wrapper made by FromHandle for a foreign handle is temporary. AfxDeleteTempMaps frees
 * such wrappers and leaves their handles alone, so pointers to them must not be used after that
 * call.
 */
#include "mfc/Bitmap.h"
#include "mfc/Brush.h"
#include "mfc/ClientDC.h"
#include "mfc/DC.h"
#include "mfc/Font.h"
#include "mfc/ImageList.h"
#include "mfc/Menu.h"
#include "mfc/PaintDC.h"
#include "mfc/Pen.h"
#include "mfc/Rect.h"
#include "mfc/Rgn.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 160, 0);

// A memory DC with a 64 x 32 bitmap of the screen's format selected, white to start with.
class CCanvas
{
public:
    CCanvas()
    {
        // The bitmap is made for the screen and not for m_dc, because a new memory DC holds a
        // monochrome bitmap and one compatible with it would have no colours.
        CClientDC screen(nullptr);
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, 64, 32);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
    }
    // Members are destroyed after this body, m_bitmap before m_dc, and GDI does not delete a
    // bitmap that is still selected. The old one therefore goes back first.
    ~CCanvas() { m_dc.SelectObject(m_pOld); }
    CDC m_dc;
    CBitmap m_bitmap;

private:
    CBitmap* m_pOld;
};

// A window that paints its client area green through CPaintDC and answers its pop-up menu.
class CPaintingWnd : public CWnd
{
public:
    int m_nPainted = 0;
    // Borrowed: the wrapper the last WM_INITMENUPOPUP passed in.
    CMenu* m_pMenuSeen = nullptr;

protected:
    afx_msg void OnPaint()
    {
        // CPaintDC calls BeginPaint and, when destroyed, EndPaint. That validates the window;
        // without it Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(rect);
        CBrush brush(kGreen);
        dc.FillRect(rect, &brush);
        ++m_nPainted;
    }
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL) { m_pMenuSeen = pPopupMenu; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

}  // namespace

TEST(CRect, Geometry)
{
    CRect rect(10, 20, 110, 70);
    EXPECT_EQ(rect.Width(), 100);
    EXPECT_EQ(rect.Height(), 50);
    EXPECT_EQ(rect.Size(), CSize(100, 50));
    EXPECT_EQ(rect.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    // Right and bottom are outside.
    EXPECT_FALSE(rect.PtInRect(CPoint(110, 45)));
    EXPECT_FALSE(rect.PtInRect(CPoint(60, 70)));

    // TopLeft gives a reference into the rectangle, so only that corner moves, and the width
    // shrinks from 100 to 95.
    rect.TopLeft() += CPoint(5, 5);
    EXPECT_EQ(rect, CRect(15, 25, 110, 70));
    rect.DeflateRect(5, 5);
    EXPECT_EQ(rect, CRect(20, 30, 105, 65));
    rect.OffsetRect(-20, -30);
    EXPECT_EQ(rect, CRect(0, 0, 85, 35));
    // The intersection takes the larger left and top and the smaller right and bottom, here 50,
    // 10, 85 and 20; the union below does the reverse.
    EXPECT_EQ(rect & CRect(50, 10, 200, 20), CRect(50, 10, 85, 20));
    EXPECT_EQ(rect | CRect(80, 30, 90, 40), CRect(0, 0, 90, 40));
    EXPECT_TRUE((rect & CRect(100, 100, 120, 120)).IsRectEmpty());

    CRect reversed(30, 40, 10, 20);
    reversed.NormalizeRect();
    EXPECT_EQ(reversed, CRect(10, 20, 30, 40));
    EXPECT_TRUE(CRect().IsRectNull());
}

TEST(CPoint, FromAMessagesPackedCoordinates)
{
    // Each half is a signed 16-bit value: the low word 0xFFFB has to become -5 and not 65531, as
    // happens with a mouse left of the window.
    CPoint pt((LPARAM)MAKELPARAM((WORD)-5, 7));
    EXPECT_EQ(pt, CPoint(-5, 7));
    EXPECT_EQ(pt + CSize(5, 3), CPoint(0, 10));
    EXPECT_EQ(-pt, CPoint(5, -7));
}

TEST(CDC, MemoryDrawingReadsBackByPixel)
{
    CCanvas canvas;
    CDC& dc = canvas.m_dc;
    dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
    CBrush blue(kBlue);
    dc.FillRect(CRect(10, 0, 20, 10), &blue);
    // The first colour goes to the top and left edges and the second to the bottom and right; the
    // inside stays untouched, so (25, 5) is still white.
    dc.Draw3dRect(CRect(20, 0, 30, 10), kGreen, kRed);
    CPen pen(PS_SOLID, 1, kBlue);
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 20);
    // LineTo leaves out its end point, so the last pixel drawn is 39.
    dc.LineTo(40, 20);
    // The pen must leave the DC before its destructor runs, because GDI does not delete a selected
    // pen.
    dc.SelectObject(pOldPen);

    EXPECT_EQ(dc.GetPixel(5, 5), kRed);
    EXPECT_EQ(dc.GetPixel(15, 5), kBlue);
    EXPECT_EQ(dc.GetPixel(20, 0), kGreen);
    EXPECT_EQ(dc.GetPixel(29, 9), kRed);
    EXPECT_EQ(dc.GetPixel(25, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(39, 20), kBlue);
    // The text background colour FillSolidRect used is put back.
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
}

TEST(CDC, ClippingAndOriginsShiftTheDrawing)
{
    CCanvas canvas;
    CDC& dc = canvas.m_dc;
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 8, 8));
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    dc.FillSolidRect(CRect(0, 0, 20, 20), kRed);
    CRect clip;
    dc.GetClipBox(clip);
    EXPECT_EQ(clip, CRect(0, 0, 8, 8));
    // The clip has to go before the pixels are read: outside the clipping region GetPixel returns
    // CLR_INVALID and not the colour.
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(7, 7), kRed);
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 255, 255));

    EXPECT_EQ(dc.SetViewportOrg(30, 10), CPoint(0, 0));
    dc.FillSolidRect(CRect(0, 0, 2, 2), kBlue);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(30, 10));
    // With the origin back at 0, GetPixel counts from the bitmap's corner. The 2 x 2 square drawn
    // at 0 then covers x 30 to 31 and y 10 to 11.
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(31, 11), kBlue);
}

TEST(CDC, TextIsMeasuredAndDrawnInTheSelectedFont)
{
    CCanvas canvas;
    CDC& dc = canvas.m_dc;
    CFont font;
    // The size is in tenths of a point, so 120 is 12 points.
    ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
    LOGFONTA lf = {};
    ASSERT_GT(font.GetLogFont(&lf), 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    CFont* pOld = dc.SelectObject(&font);
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, font.m_hObject);
    CSize wide = dc.GetTextExtent("WWWW");
    CSize narrow = dc.GetTextExtent("iiii");
    EXPECT_GT(wide.cx, narrow.cx);
    EXPECT_GT(wide.cy, 0);
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    CRect rect(0, 0, 64, 32);
    dc.DrawText("W", rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    dc.SelectObject(pOld);
    // Glyph shapes and edge smoothing differ between systems, so the test counts pure red pixels
    // instead of expecting one at a fixed place.
    int nRed = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            nRed += dc.GetPixel(x, y) == kRed;
    EXPECT_GT(nRed, 10);
}

TEST(CDC, WrappersOfForeignHandlesAreTemporaryAndLeaveTheHandleAlone)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBRUSH hBrush = ::CreateSolidBrush(kRed);
    CDC* pDC = CDC::FromHandle(hDC);
    CBrush* pBrush = CBrush::FromHandle(hBrush);
    ASSERT_NE(pDC, nullptr);
    EXPECT_EQ(pDC->m_hDC, hDC);
    // While the temporary wrapper lives, the same handle gives the same object.
    EXPECT_EQ(CDC::FromHandle(hDC), pDC);
    EXPECT_EQ(pBrush->m_hObject, (HGDIOBJ)hBrush);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

    AfxDeleteTempMaps();
    // Both handles still work: the wrappers freed did not delete them.
    EXPECT_NE(::SelectObject(hDC, hBrush), nullptr);
    // The DC goes first because the brush is still selected into it.
    EXPECT_TRUE(::DeleteDC(hDC));
    EXPECT_TRUE(::DeleteObject(hBrush));
}

TEST(CGdiObject, OwnerDeletesItsHandleUnlessDetached)
{
    HGDIOBJ hKept = nullptr;
    HGDIOBJ hDeleted = nullptr;
    {
        CBrush kept(kRed);
        CBrush deleted(kBlue);
        hKept = kept.m_hObject;
        hDeleted = deleted.m_hObject;
        // Detach hands the handle to the caller, so the destructor of kept leaves it alone and the
        // test deletes it at the end.
        EXPECT_EQ(kept.Detach(), hKept);
    }
    LOGBRUSH lb = {};
    EXPECT_EQ(::GetObjectA(hKept, sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbColor, kRed);
    // GetObject returns 0 for a handle that no longer exists, which shows that the destructor
    // deleted it.
    EXPECT_EQ(::GetObjectA(hDeleted, sizeof lb, &lb), 0);
    ::DeleteObject(hKept);
}

TEST(CBitmap, ResourceBitmapAndImageListDrawByPixel)
{
    CTestResourceModule pentra("Pentra.dll");
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(IDB_WNDTEST_IMAGES));
    BITMAP bm = {};
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 16);

    CImageList images;
    // The 32 x 16 bitmap is cut into images 16 wide, which gives two; pixels of the last colour
    // become transparent.
    ASSERT_TRUE(images.Create(IDB_WNDTEST_IMAGES, 16, 1, RGB(255, 0, 255)));
    EXPECT_EQ(images.GetImageCount(), 2);
    CCanvas canvas;
    EXPECT_TRUE(images.Draw(&canvas.m_dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(images.Draw(&canvas.m_dc, 0, CPoint(20, 0), ILD_TRANSPARENT));
    // Image 1 was drawn at 0 and image 0 at 20, so their centres are at 8 and 28.
    EXPECT_EQ(canvas.m_dc.GetPixel(8, 8), kBlue);
    EXPECT_EQ(canvas.m_dc.GetPixel(28, 8), kRed);
    // The magenta corners are the mask: the white canvas shows through.
    EXPECT_EQ(canvas.m_dc.GetPixel(20, 0), RGB(255, 255, 255));

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(IDB_WNDTEST_IMAGES + 1000));
}

TEST(CMenu, ResourceMenuIsOwnedAndItsPopupIsATemporaryWrapper)
{
    CTestResourceModule pentra("Pentra.dll");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_WNDTEST_MENU));
    HMENU hMenu = menu.m_hMenu;
    // The object that loaded the menu is registered for its handle, so FromHandle returns that
    // object and no new wrapper.
    EXPECT_EQ(CMenu::FromHandle(hMenu), &menu);
    EXPECT_EQ(CMenu::FromHandlePermanent(hMenu), &menu);
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    // No object owns the submenu, so GetSubMenu can only give a temporary wrapper, valid until
    // AfxDeleteTempMaps below.
    EXPECT_EQ(CMenu::FromHandlePermanent(pPopup->m_hMenu), nullptr);
    EXPECT_EQ(pPopup->GetMenuItemCount(), 2u);
    EXPECT_EQ(pPopup->GetMenuItemID(1), (UINT)ID_WNDTEST_CLOSE);
    CString text;
    pPopup->GetMenuString(ID_WNDTEST_OPEN, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open");
    pPopup->EnableMenuItem(ID_WNDTEST_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_TRUE(pPopup->GetMenuState(ID_WNDTEST_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    AfxDeleteTempMaps();

    EXPECT_TRUE(menu.DestroyMenu());
    // The entry has to go with the menu: Windows may give the same handle value to a later menu,
    // which would then lead to this object.
    EXPECT_EQ(CMenu::FromHandlePermanent(hMenu), nullptr);
    EXPECT_FALSE(::IsMenu(hMenu));
}

TEST(CMenu, HandlerGetsTheOwningObjectOfAPopup)
{
    CPaintingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "menus", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    ASSERT_TRUE(popup.AppendMenu(MF_STRING, 1, "One"));
    // The message carries only the HMENU, so the handler can receive &popup only if the handle is
    // looked up among the owning objects.
    wnd.SendMessage(WM_INITMENUPOPUP, (WPARAM)popup.m_hMenu, 0);
    EXPECT_EQ(wnd.m_pMenuSeen, &popup);
    wnd.DestroyWindow();
}

TEST(CPaintDC, PaintHandlerDrawsTheClientArea)
{
    CPaintingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
    wnd.UpdateWindow();
    // Pumps messages as well, in case the paint does not arrive during UpdateWindow.
    ASSERT_TRUE(PumpUntil([&] { return wnd.m_nPainted > 0; }));
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetPixel(30, 20), kGreen);
    // Painting validated the window: nothing is left to paint.
    EXPECT_FALSE(::GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));
    wnd.DestroyWindow();
}

TEST(CWnd, FontDeviceContextsAndMenusOfAWindow)
{
    CTestResourceModule pentra("Pentra.dll");
    CPaintingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "attributes", WS_OVERLAPPEDWINDOW, 0, 0, 120, 80, nullptr, nullptr));
    // Made by the plain API, so no CWnd owns it and FromHandle gives a temporary wrapper. The
    // control is destroyed along with its parent.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, wnd.m_hWnd, nullptr, nullptr, nullptr);
    CWnd* pEdit = CWnd::FromHandle(hEdit);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Courier New"));
    // The control only borrows the font, so font must live until DestroyWindow below has removed
    // the control.
    pEdit->SetFont(&font, FALSE);
    EXPECT_EQ(pEdit->GetFont()->m_hObject, font.m_hObject);

    CDC* pDC = wnd.GetDC();
    ASSERT_NE(pDC, nullptr);
    EXPECT_EQ(::WindowFromDC(pDC->m_hDC), wnd.m_hWnd);
    EXPECT_EQ(wnd.ReleaseDC(pDC), 1);

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_WNDTEST_MENU));
    EXPECT_TRUE(wnd.SetMenu(&menu));
    EXPECT_EQ(wnd.GetMenu(), &menu);
    EXPECT_NE(wnd.GetSystemMenu(FALSE), nullptr);
    // Windows destroys a menu that is still attached to a window along with the window. Taking it
    // off first leaves the handle to the CMenu alone.
    wnd.SetMenu(nullptr);
    AfxDeleteTempMaps();
    wnd.DestroyWindow();
}
