/*
 * Draws one laid-out box with GDI according to its kind, using the layout only to look up fonts,
 * so a caller paints a page by passing its boxes in turn.
 */
#include "platform/HtmlPainter.h"

#include <algorithm>
#include <cstdlib>

void DrawHtmlBox(HDC hDC, const CHtmlBox& box, const CHtmlLayout& layout, int nScroll)
{
    RECT rc = box.rc;
    ::OffsetRect(&rc, 0, -nScroll);
    switch (box.nKind) {
    case CHtmlBox::FILL:
    case CHtmlBox::RULE: {
        HBRUSH hBrush = ::CreateSolidBrush(box.crColor);
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        break;
    }
    case CHtmlBox::FRAME: {
        // The fill goes first because the outline and the text are drawn over it; with
        // kHtmlNoColor whatever lies behind the frame stays visible.
        if (box.crFill != kHtmlNoColor) {
            HBRUSH hFill = ::CreateSolidBrush(box.crFill);
            ::FillRect(hDC, &rc, hFill);
            ::DeleteObject(hFill);
        }
        HBRUSH hBrush = ::CreateSolidBrush(box.crColor);
        ::FrameRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        if (!box.strText.IsEmpty()) {
            HGDIOBJ hOld = ::SelectObject(hDC, layout.GetFont(box.nFont));
            ::SetTextColor(hDC, RGB(0, 0, 0));
            // Insets of 3 units at the sides and 2 at top and bottom keep the text off the
            // outline; text that is too long ends in an ellipsis.
            RECT rcText = {rc.left + 3, rc.top + 2, rc.right - 3, rc.bottom - 2};
            ::DrawTextA(hDC, box.strText, box.strText.GetLength(), &rcText, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            ::SelectObject(hDC, hOld);
        }
        break;
    }
    case CHtmlBox::TEXT: {
        HGDIOBJ hOld = ::SelectObject(hDC, layout.GetFont(box.nFont));
        ::SetTextColor(hDC, box.crColor);
        ::TextOutA(hDC, rc.left, rc.top, box.strText, box.strText.GetLength());
        ::SelectObject(hDC, hOld);
        break;
    }
    case CHtmlBox::IMAGE: {
        BITMAP bm = {};
        ::GetObjectA(box.hBitmap, sizeof(bm), &bm);
        HDC hImageDC = ::CreateCompatibleDC(hDC);
        // The old object goes back before the memory context is deleted, so box.hBitmap can be
        // selected again at the next drawing.
        HGDIOBJ hOld = ::SelectObject(hImageDC, box.hBitmap);
        ::SetStretchBltMode(hDC, COLORONCOLOR);
        ::StretchBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hImageDC, 0, 0, bm.bmWidth,
                     std::abs(bm.bmHeight), SRCCOPY);
        ::SelectObject(hImageDC, hOld);
        ::DeleteDC(hImageDC);
        break;
    }
    }
}
