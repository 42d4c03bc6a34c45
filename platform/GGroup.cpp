/*
 * Paints a group box by itself: the setters store a colour and ask for a repaint, and OnPaint
 * draws the frame first and then lays the caption over its top edge. A setter may be called before
 * the control has a window; the next paint then picks the colour up.
 */
#include "platform/GGroup.h"

#include "mfc/PaintDC.h"
#include "mfc/Rect.h"

namespace {

const int kCaptionIndent = 8;
const int kCaptionPadding = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CGGroup, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CGGroup::CGGroup() : m_clrFrame(RGB(0x7B, 0x9A, 0xCE)), m_clrText(RGB(0x37, 0x37, 0x37)), m_clrBackground(RGB(255, 255, 255))
{
}

void CGGroup::SetFrameColor(COLORREF clr)
{
    m_clrFrame = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CGGroup::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CGGroup::SetBackgroundColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

BOOL CGGroup::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without drawing, which leaves the inside of the box alone.
    return TRUE;
}

void CGGroup::OnEnable(BOOL)
{
    // The caption turns grey when disabled, so the change must be repainted.
    Invalidate();
}

void CGGroup::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CString strText;
    GetWindowText(strText);
    HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, (HFONT)SendMessage(WM_GETFONT));
    SIZE sizeText = {0, 0};
    ::GetTextExtentPoint32A(dc.m_hDC, strText, strText.GetLength(), &sizeText);
    // The top line runs through the middle of the caption: a text 16 pixels high puts it 8 below
    // the edge.
    int nTop = sizeText.cy > 0 ? sizeText.cy / 2 : 0;

    HPEN hPen = ::CreatePen(PS_SOLID, 1, m_clrFrame);
    HGDIOBJ hOldPen = ::SelectObject(dc.m_hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc.m_hDC, client.left, client.top + nTop, client.right, client.bottom, 5, 5);
    ::SelectObject(dc.m_hDC, hOldBrush);
    ::SelectObject(dc.m_hDC, hOldPen);
    ::DeleteObject(hPen);

    if (!strText.IsEmpty()) {
        // A text 50 pixels wide takes 8 to 64 from the left edge, padding included.
        CRect rcText(client.left + kCaptionIndent, client.top,
                     client.left + kCaptionIndent + sizeText.cx + 2 * kCaptionPadding, client.top + sizeText.cy);
        if (rcText.right > client.right - kCaptionIndent)
            rcText.right = client.right - kCaptionIndent;
        // Covers the piece of frame line behind the caption, as the text is drawn transparent.
        HBRUSH hBack = ::CreateSolidBrush(m_clrBackground);
        ::FillRect(dc.m_hDC, rcText, hBack);
        ::DeleteObject(hBack);
        ::SetBkMode(dc.m_hDC, TRANSPARENT);
        ::SetTextColor(dc.m_hDC, IsWindowEnabled() ? m_clrText : ::GetSysColor(COLOR_GRAYTEXT));
        rcText.DeflateRect(kCaptionPadding, 0);
        ::DrawTextA(dc.m_hDC, strText, strText.GetLength(), rcText, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    ::SelectObject(dc.m_hDC, hOldFont);
}
