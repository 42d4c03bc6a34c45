/*
 * Draws the small marks and disabled images of a menu straight into the caller's DC with GDI. The
 * two marks use a pen and brush of the given colour. The embossed image goes through a monochrome
 * mask of the glyph, which then stencils highlight and shadow colours onto a scratch canvas that
 * is copied to the target twice.
 */
#include "controls/MenuDrawing.h"

#include "controls/PenSelector.h"
#include "mfc/Brush.h"

namespace {

// The raster operation that paints the brush where the (monochrome) source is white and leaves
// the destination elsewhere.
const DWORD kBrushWhereSourceWhite = 0xE20746;

}  // namespace

void DrawCheckMark(CDC* pDC, int x, int y, COLORREF clr)
{
    CPenSelector pens(pDC);
    pens.SetPen(clr);
    // The top of each stroke, three pixels long, left to right.
    const int kTops[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; i++) {
        pDC->MoveTo(x + i, y + kTops[i]);
        // LineTo leaves out its end point, so the stroke at i = 2 covers rows y + 4 to y + 6.
        pDC->LineTo(x + i, y + kTops[i] + 3);
    }
}

void DrawRadioDot(CDC* pDC, int x, int y, COLORREF clr)
{
    CPenSelector pens(pDC);
    pens.SetPen(clr);
    CBrush brush(clr);
    CBrush* pOld = pDC->SelectObject(&brush);
    ::Ellipse(pDC->m_hDC, x, y, x + 6, y + 6);
    // Puts the old brush back before the local one is destroyed.
    pDC->SelectObject(pOld);
}

void DrawEmbossedImage(CDC* pDC, int x, int y, int w, int h, HBITMAP hBitmap, int xSrc, int ySrc, COLORREF clrBack)
{
    HDC hdcMask = ::CreateCompatibleDC(pDC->m_hDC);
    HBITMAP hbmMask = ::CreateBitmap(w, h, 1, 1, nullptr);
    HDC hdcSource = ::CreateCompatibleDC(pDC->m_hDC);
    // Without all three objects nothing is drawn; those that were made are released first.
    if (hdcMask == nullptr || hbmMask == nullptr || hdcSource == nullptr) {
        if (hbmMask != nullptr)
            ::DeleteObject(hbmMask);
        if (hdcMask != nullptr)
            ::DeleteDC(hdcMask);
        if (hdcSource != nullptr)
            ::DeleteDC(hdcSource);
        return;
    }
    HGDIOBJ hOldMask = ::SelectObject(hdcMask, hbmMask);
    // This DC is read for the mask, then reused as the canvas. GDI allows a bitmap in one DC at a
    // time, so the caller must not have it selected elsewhere.
    HGDIOBJ hOldSource = ::SelectObject(hdcSource, hBitmap);

    // The mask: black exactly where the image is neither face nor highlight.
    ::PatBlt(hdcMask, 0, 0, w, h, WHITENESS);
    ::SetBkColor(hdcSource, ::GetSysColor(COLOR_3DFACE));
    ::BitBlt(hdcMask, 0, 0, w, h, hdcSource, xSrc, ySrc, SRCCOPY);
    ::SetBkColor(hdcSource, ::GetSysColor(COLOR_3DHILIGHT));
    ::BitBlt(hdcMask, 0, 0, w, h, hdcSource, xSrc, ySrc, SRCPAINT);

    // The mask is complete, so the image can be overwritten. In a copy from monochrome to colour,
    // black bits take the text colour; white text on black therefore turns the black glyph into
    // the white source that the raster operation fills.
    RECT rc = {0, 0, w, h};
    HBRUSH hbrBack = ::CreateSolidBrush(clrBack);
    ::FillRect(hdcSource, &rc, hbrBack);
    ::DeleteObject(hbrBack);
    ::SetBkColor(hdcSource, RGB(0, 0, 0));
    ::SetTextColor(hdcSource, RGB(255, 255, 255));

    HBRUSH hbrHilight = ::CreateSolidBrush(::GetSysColor(COLOR_3DHILIGHT));
    HBRUSH hbrShadow = ::CreateSolidBrush(::GetSysColor(COLOR_3DSHADOW));
    // The highlight glyph is copied one pixel right and down first. The canvas then gets the
    // highlight at (1, 1) and the shadow over it at (0, 0), and its copy at (x, y) covers all of
    // the first but its last column and row. The target area is thus w + 1 by h + 1.
    HGDIOBJ hOldBrush = ::SelectObject(hdcSource, hbrHilight);
    ::BitBlt(hdcSource, 0, 0, w, h, hdcMask, 0, 0, kBrushWhereSourceWhite);
    ::BitBlt(pDC->m_hDC, x + 1, y + 1, w, h, hdcSource, 0, 0, SRCCOPY);
    ::BitBlt(hdcSource, 1, 1, w, h, hdcMask, 0, 0, kBrushWhereSourceWhite);
    ::SelectObject(hdcSource, hbrShadow);
    ::BitBlt(hdcSource, 0, 0, w, h, hdcMask, 0, 0, kBrushWhereSourceWhite);
    ::BitBlt(pDC->m_hDC, x, y, w, h, hdcSource, 0, 0, SRCCOPY);

    ::SelectObject(hdcSource, hOldBrush);
    ::DeleteObject(hbrHilight);
    ::DeleteObject(hbrShadow);
    ::SelectObject(hdcSource, hOldSource);
    ::SelectObject(hdcMask, hOldMask);
    ::DeleteObject(hbmMask);
    ::DeleteDC(hdcMask);
    ::DeleteDC(hdcSource);
}
