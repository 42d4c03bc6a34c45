/*
 * Paints a progress bar, keeping colours, step and the tail of a moving segment beside the range
 * and position held by the base control. Position changes arrive in WindowProc as messages; in
 * snake mode they go through SetSnakePos, otherwise straight to the base control. OnPaint reads
 * the range and position back, FilledSpan turns them into pixels counted from the bar's start, and
 * the gradient is drawn before the text that lies over it. Spans know nothing of direction until
 * MapSpan turns them into client rectangles.
 */
#include "classlib/ProgressCtrlX.h"

#include "classlib/MemDC.h"
#include "mfc/Brush.h"
#include "mfc/Font.h"
#include "mfc/PaintDC.h"
#include "mfc/Rgn.h"

#include <algorithm>
#include <stdlib.h>

IMPLEMENT_DYNAMIC(CProgressCtrlX, CProgressCtrl)

BEGIN_MESSAGE_MAP(CProgressCtrlX, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CProgressCtrlX::CProgressCtrlX()
    : m_clrGradient(2, ::GetSysColor(COLOR_ACTIVECAPTION)), m_clrBk(::GetSysColor(COLOR_BTNFACE)),
      m_clrTextOnBar(::GetSysColor(COLOR_CAPTIONTEXT)), m_clrTextOnBk(::GetSysColor(COLOR_BTNTEXT)), m_hbrBar(nullptr),
      m_hbrBk(nullptr), m_nSnakeLength(40), m_nStep(10), m_nSnakeTail(0)
{
}

BOOL CProgressCtrlX::SetRange(int nLower, int nUpper, int nStep)
{
    if (m_hWnd == nullptr)
        return FALSE;
    SetRange32(nLower, nUpper);
    // Travels through WindowProc, which keeps a copy in m_nStep for snake steps.
    SetStep(nStep);
    return TRUE;
}

int CProgressCtrlX::SetPos(int nPos)
{
    int nOld = CProgressCtrl::SetPos(nPos);
    // Paints before returning, so the bar moves even while the calling thread handles no messages.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return nOld;
}

void CProgressCtrlX::SetPosMax()
{
    int nLower = 0;
    int nUpper = 0;
    GetRange(nLower, nUpper);
    SetPos(nUpper);
}

void CProgressCtrlX::SetPosMin()
{
    int nLower = 0;
    int nUpper = 0;
    GetRange(nLower, nUpper);
    SetPos(nLower);
}

void CProgressCtrlX::SetTextFormat(LPCSTR lpszFormat, DWORD dwStyle)
{
    if (lpszFormat == nullptr || *lpszFormat == '\0' || (dwStyle & PBS_X_TEXTMASK) == 0) {
        ModifyStyle(PBS_X_TEXTMASK, 0);
        SetWindowText("");
    } else {
        // Both kind bits are cleared before the new one is set, so changing from percentage to
        // position leaves no old bit behind. The format is kept as the window text, where BarText
        // reads it.
        ModifyStyle(PBS_X_TEXTMASK, dwStyle & PBS_X_TEXTMASK);
        SetWindowText(lpszFormat);
    }
    Invalidate();
}

LRESULT CProgressCtrlX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL bSnake = (GetStyle() & PBS_X_SNAKE) != 0;
    int nOld = 0;
    switch (message) {
    case PBM_SETBARCOLOR:
        // Painting uses these members, so the message is not passed on. A zero wParam puts
        // lParam's colour at both ends, which gives a solid bar. The result is CLR_DEFAULT, not
        // the previous colour.
        m_clrGradient.assign({(COLORREF)lParam, wParam != 0 ? (COLORREF)wParam : (COLORREF)lParam});
        return (LRESULT)CLR_DEFAULT;
    case PBM_SETBKCOLOR:
        m_clrBk = (COLORREF)lParam;
        return (LRESULT)CLR_DEFAULT;
    case PBM_SETSTEP:
        m_nStep = (int)wParam;
        break;
    case PBM_SETPOS:
        // When SetSnakePos returns true it has already stored the position in the control; passing
        // the message on would apply the move a second time.
        if (bSnake && SetSnakePos(nOld, (int)wParam, FALSE))
            return nOld;
        break;
    case PBM_DELTAPOS:
        if (bSnake && SetSnakePos(nOld, (int)wParam, TRUE))
            return nOld;
        break;
    case PBM_STEPIT:
        if (bSnake && SetSnakePos(nOld, m_nStep, TRUE))
            return nOld;
        break;
    default:
        break;
    }
    return CProgressCtrl::WindowProc(message, wParam, lParam);
}

// Works out the segment's head; the tail follows m_nSnakeLength behind it, but not below lower.
// With range 0 to 100, length 40 and step 10, a head at 110 gives tail 70 while the control holds
// 100; the next step rebuilds 110 from the tail and goes on to 120. nOldPos receives the control's
// previous position, not the real head.
bool CProgressCtrlX::SetSnakePos(int& nOldPos, int nPos, BOOL bRelative)
{
    if (!(GetStyle() & PBS_X_SNAKE))
        return false;
    int nLower = 0;
    int nUpper = 0;
    GetRange(nLower, nUpper);
    const int nLength = m_nSnakeLength;
    int nNew = nPos;
    if (bRelative) {
        int nCurrent = GetPos();
        // The control keeps at most upper: the segment's real head is after its tail.
        if (nCurrent == nUpper && nCurrent - m_nSnakeTail < nLength)
            nCurrent = m_nSnakeTail + nLength;
        // Because of abs, a negative step moves the segment forward too.
        nNew = abs(nPos) + nCurrent;
    }
    // Past upper + length the whole segment has left the bar, so it starts again with the
    // direction flipped. With range 0 to 100 and length 40, a head of 150 becomes 10 and the tail
    // 0; the min caps a very large jump.
    if (nNew > nUpper + nLength) {
        nNew = std::min(nNew + nLower - nLength - nUpper, nUpper + nLength);
        ModifyStyle(PBS_X_REVERSE, (GetStyle() & PBS_X_REVERSE) ^ PBS_X_REVERSE);
    } else if (nNew >= nUpper) {
        // From upper on, the control's own position stands still while the tail moves, so the
        // repaint has to be requested here.
        Invalidate();
    }
    m_nSnakeTail = std::max(nNew - nLength, nLower);
    // Calls the base procedure directly: a sent PBM_SETPOS would come back through WindowProc into
    // this method.
    nOldPos = (int)CProgressCtrl::WindowProc(PBM_SETPOS, (WPARAM)nNew, 0);
    return true;
}

CRect CProgressCtrlX::FilledSpan(int nLength) const
{
    int nLower = 0;
    int nUpper = 0;
    const_cast<CProgressCtrlX*>(this)->GetRange(nLower, nUpper);
    int nPos = GetPos();
    // An empty range (an empty job) has nothing to fill.
    if (nUpper <= nLower || nPos < nLower || nPos > nUpper)
        return CRect();
    int nStart = (GetStyle() & PBS_X_SNAKE) ? std::max(m_nSnakeTail, nLower) : nLower;
    // Doubles keep the product of length and position from overflowing an int. For 200 pixels,
    // range 0 to 100 and position 50 the span is 0 to 100; a snake tail at 10 makes it 20 to 100.
    double dRange = (double)nUpper - nLower;
    int nFrom = (int)(nLength * ((double)nStart - nLower) / dRange);
    int nTo = (int)(nLength * ((double)nPos - nLower) / dRange);
    // The height of 1 has no meaning on screen; it keeps IsRectEmpty from reporting a real span as
    // empty.
    return nTo > nFrom ? CRect(nFrom, 0, nTo, 1) : CRect();
}

CString CProgressCtrlX::BarText() const
{
    DWORD dwKind = GetStyle() & PBS_X_TEXTMASK;
    if (dwKind == 0)
        return CString();
    CString strFormat;
    GetWindowText(strFormat);
    int nLower = 0;
    int nUpper = 0;
    const_cast<CProgressCtrlX*>(this)->GetRange(nLower, nUpper);
    int nPos = GetPos();
    int nValue = nPos;
    // With both kind bits set this test fails and the position is shown.
    if (dwKind == PBS_X_PERCENT) {
        if (strFormat.IsEmpty())
            strFormat = "%d%%";
        // Counted from lower: position 75 in a range of 50 to 150 gives 25.
        nValue = nUpper > nLower ? (int)(((long double)nPos - nLower) * 100 / ((long double)nUpper - nLower)) : 0;
    } else if (strFormat.IsEmpty()) {
        strFormat = "%d";
    }
    CString strText;
    // The format is handed a single int, so it must not ask for another type or a second value.
    strText.Format(strFormat, nValue);
    return strText;
}

// In a client area 200 wide, span 0 to 50 becomes x 0 to 50, or 150 to 200 when reversed. A
// vertical bar grows from the bottom: at a height of 200 the same span is y 150 to 200, or 0 to 50
// when reversed.
CRect CProgressCtrlX::MapSpan(const PaintState& state, int nFrom, int nTo) const
{
    const CRect& rc = state.rectClient;
    if (state.bVertical)
        return state.bReversed ? CRect(rc.left, rc.top + nFrom, rc.right, rc.top + nTo)
                               : CRect(rc.left, rc.bottom - nTo, rc.right, rc.bottom - nFrom);
    return state.bReversed ? CRect(rc.right - nTo, rc.top, rc.right - nFrom, rc.bottom)
                           : CRect(rc.left + nFrom, rc.top, rc.left + nTo, rc.bottom);
}

void CProgressCtrlX::OnPaint()
{
    CPaintDC dcPaint(this);
    // Declared after dcPaint so that it is destroyed first: its destructor copies the picture to
    // the paint DC, also on the early return below.
    CMemDC dc(&dcPaint);
    PaintState state{&dc, CRect(), (GetStyle() & PBS_VERTICAL) != 0, (GetStyle() & PBS_X_REVERSE) != 0};
    GetClientRect(state.rectClient);
    if (m_hbrBk != nullptr)
        ::FillRect(dc.m_hDC, state.rectClient, m_hbrBk);
    else
        dc.FillSolidRect(state.rectClient, m_clrBk);

    int nLower = 0;
    int nUpper = 0;
    GetRange(nLower, nUpper);
    int nPos = GetPos();
    if (nPos < nLower || nPos > nUpper)
        return;
    CRect rectFilled = FilledSpan(state.Length());
    if (!rectFilled.IsRectEmpty()) {
        if (m_hbrBar != nullptr)
            ::FillRect(dc.m_hDC, MapSpan(state, rectFilled.left, rectFilled.right), m_hbrBar);
        else
            DrawMultiGradient(state, rectFilled, rectFilled);
    }
    DrawBarText(state, CRect(0, 0, state.Length(), 1), rectFilled);
}

// Reports the background as erased, since OnPaint fills the whole client area itself; a separate
// erase would flicker.
BOOL CProgressCtrlX::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Makes one segment fewer than there are colours: three colours over 200 pixels blend across 0 to
// 100 and 100 to 200. OnPaint passes the filled span as both bar and clip, so the complete
// gradient is squeezed into the filled part.
void CProgressCtrlX::DrawMultiGradient(const PaintState& state, const CRect& rectBar, const CRect& rectClip)
{
    int nColours = (int)m_clrGradient.size();
    if (nColours == 0)
        return;
    if (nColours == 1) {
        DrawGradient(state, rectBar, rectClip, m_clrGradient[0], m_clrGradient[0]);
        return;
    }
    float fSegment = (float)rectBar.Width() / (float)(nColours - 1);
    for (int i = 0; i < nColours - 1; ++i) {
        int nFrom = rectBar.left + (int)(i * fSegment);
        // The last segment ends exactly at the right edge, so float rounding leaves no pixel
        // uncovered.
        int nTo = i == nColours - 2 ? rectBar.right : rectBar.left + (int)((i + 1) * fSegment);
        if (nTo <= rectClip.left)
            continue;
        CRect rectSegment(nFrom, rectBar.top, nTo, rectBar.bottom);
        CRect rectSegmentClip(std::max<int>(nFrom, rectClip.left), rectBar.top, std::min<int>(nTo, rectClip.right),
                              rectBar.bottom);
        DrawGradient(state, rectSegment, rectSegmentClip, m_clrGradient[i], m_clrGradient[i + 1]);
        if (nTo >= rectClip.right)
            break;
    }
}

void CProgressCtrlX::DrawGradient(const PaintState& state, const CRect& rectBar, const CRect& rectClip,
                                  COLORREF clrFrom, COLORREF clrTo)
{
    CDC* pDC = state.pDC;
    int nLength = rectBar.Width();
    if (nLength <= 0)
        return;
    int dr = (int)GetRValue(clrTo) - GetRValue(clrFrom);
    int dg = (int)GetGValue(clrTo) - GetGValue(clrFrom);
    int db = (int)GetBValue(clrTo) - GetBValue(clrFrom);
    // One band for each step of the channel that changes most, but no more than one per pixel: a
    // difference of 128 gives 128 bands over 300 pixels and 50 over 50. The minimum of one lets
    // equal colours fill the bar and keeps the divisions below valid.
    int nBands = std::max({abs(dr), abs(dg), abs(db)});
    nBands = std::max(1, std::min(nBands, nLength));
    BOOL bPalette = (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    // Below 8 bits per pixel the blend is dropped and clrFrom fills the bar.
    if (!bPalette && pDC->GetDeviceCaps(BITSPIXEL) * pDC->GetDeviceCaps(PLANES) < 8)
        nBands = 1;
    float fBand = (float)nLength / (float)nBands;
    float fr = (float)dr / (float)nBands;
    float fg = (float)dg / (float)nBands;
    float fb = (float)db / (float)nBands;
    for (int i = 0; i < nBands; ++i) {
        int nFrom = rectBar.left + (int)(i * fBand);
        int nTo = i == nBands - 1 ? rectBar.right : rectBar.left + (int)((i + 1) * fBand);
        if (nTo <= rectClip.left)
            continue;
        COLORREF clr = RGB((GetRValue(clrFrom) + (int)(i * fr)) & 0xFF, (GetGValue(clrFrom) + (int)(i * fg)) & 0xFF,
                           (GetBValue(clrFrom) + (int)(i * fb)) & 0xFF);
        CRect rect = MapSpan(state, std::max<int>(nFrom, rectClip.left), std::min<int>(nTo, rectClip.right));
        if (bPalette) {
            CBrush brush(clr);
            pDC->FillRect(rect, &brush);
        } else {
            pDC->FillSolidRect(rect, clr);
        }
        if (nTo >= rectClip.right)
            break;
    }
}

void CProgressCtrlX::DrawBarText(const PaintState& state, const CRect& rectBar, const CRect& rectFilled)
{
    CString strText = BarText();
    if (strText.IsEmpty())
        return;
    CDC* pDC = state.pDC;
    HFONT hFont = (HFONT)SendMessage(WM_GETFONT);
    if (hFont == nullptr)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof lf, &lf);
    // lfEscapement is in tenths of a degree. The text is aligned by the middle of its bottom edge,
    // so centring it needs a shift of half its height towards the side where that edge lies. Level
    // text 16 high moves 8 down; at 90 degrees it moves 8 right, and width and height swap. Angles
    // not listed get no shift.
    int nAngle = lf.lfEscapement / 10;
    HGDIOBJ hOldFont = pDC->SelectObject(hFont);
    COLORREF clrOld = pDC->SetTextColor(m_clrTextOnBar);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    UINT nOldAlign = pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    CSize extent = pDC->GetTextExtent(strText);
    CSize text = extent;
    CPoint offset;
    switch (nAngle) {
    case 0:
        offset = CPoint(0, extent.cy);
        break;
    case 90:
        text = CSize(extent.cy, extent.cx);
        offset = CPoint(extent.cy, 0);
        break;
    case 180:
        offset = CPoint(0, -extent.cy);
        break;
    case 270:
        text = CSize(extent.cy, extent.cx);
        offset = CPoint(-extent.cy, 0);
        break;
    default:
        break;
    }
    CPoint half(offset.x / 2, offset.y / 2);
    if (GetStyle() & PBS_X_TEXTONBAR) {
        int nNeeded = state.bVertical ? text.cy : text.cx;
        if (!rectFilled.IsRectEmpty() && rectFilled.Width() >= nNeeded) {
            CRect rect = MapSpan(state, rectFilled.left, rectFilled.right);
            DrawClippedText(state, rectFilled, strText, rect.CenterPoint() + half);
        }
    } else {
        CPoint anchor = state.rectClient.CenterPoint() + half;
        if (m_clrTextOnBar == m_clrTextOnBk) {
            DrawClippedText(state, rectBar, strText, anchor);
        } else {
            // Each piece uses the same anchor, so a letter crossing the edge of the filled part
            // changes colour exactly there. The piece before the filled part occurs only with a
            // moving segment.
            if (!rectFilled.IsRectEmpty())
                DrawClippedText(state, rectFilled, strText, anchor);
            pDC->SetTextColor(m_clrTextOnBk);
            int nAfter = rectFilled.IsRectEmpty() ? rectBar.left : rectFilled.right;
            DrawClippedText(state, CRect(nAfter, 0, rectBar.right, 1), strText, anchor);
            if (!rectFilled.IsRectEmpty() && rectFilled.left > rectBar.left)
                DrawClippedText(state, CRect(rectBar.left, 0, rectFilled.left, 1), strText, anchor);
        }
    }
    pDC->SetTextAlign(nOldAlign);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
    pDC->SelectObject(hOldFont);
}

void CProgressCtrlX::DrawClippedText(const PaintState& state, const CRect& rectSpan, const CString& strText,
                                     CPoint ptOrigin)
{
    if (rectSpan.Width() <= 0)
        return;
    CDC* pDC = state.pDC;
    // Clip regions are in device units: less the window origin the memory DC may have.
    CRect rectClip = MapSpan(state, rectSpan.left, rectSpan.right);
    rectClip -= pDC->GetWindowOrg();
    CRgn region;
    region.CreateRectRgnIndirect(rectClip);
    pDC->SelectClipRgn(&region);
    // The text is placed by moving the viewport origin, and the window origin is still subtracted:
    // with a window origin of 80, an x of 100 lands at device 20. The clip region is already in
    // device units and does not move.
    CPoint oldOrg = pDC->SetViewportOrg(ptOrigin);
    pDC->TextOut(0, 0, strText);
    pDC->SetViewportOrg(oldOrg);
    pDC->SelectClipRgn(nullptr);
}
