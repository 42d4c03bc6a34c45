/*
 * Paints a dialog's background from a brush and an optional bitmap, colours its controls to match
 * and moves the window while its background is dragged. The setters store what OnEraseBkgnd and
 * OnCtlColor read later, so a change shows at the next repaint. A drag runs from OnLButtonDown
 * through OnMouseMove to OnLButtonUp, with m_bDragging set in between.
 */
#include "classlib/GPageDlgBase.h"

#include "mfc/DC.h"

IMPLEMENT_DYNAMIC(CGPageDlgBase, CDialog)

BEGIN_MESSAGE_MAP(CGPageDlgBase, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CGPageDlgBase::CGPageDlgBase(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_strCaption("Dialog"), m_hBitmap(nullptr), m_nPlacement(-1),
      m_bOwnBitmap(FALSE), m_clrBackground(kNoColor), m_bEraseBackground(TRUE), m_bMovable(FALSE), m_bLayout(TRUE),
      m_bDragging(FALSE)
{
}

CGPageDlgBase::~CGPageDlgBase()
{
    FreeBitmap();
}

void CGPageDlgBase::FreeBitmap()
{
    // A bitmap that is not owned stays the caller's to delete.
    if (m_bOwnBitmap && m_hBitmap != nullptr)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_bOwnBitmap = FALSE;
}

void CGPageDlgBase::SetBackgroundColor(COLORREF clr, BOOL bRedraw)
{
    m_brush.DeleteObject();
    m_clrBackground = clr;
    // For kNoColor the brush stays empty, which OnEraseBkgnd takes as no colour set.
    if (clr != kNoColor)
        m_brush.CreateSolidBrush(clr);
    if (bRedraw && m_hWnd != nullptr) {
        Invalidate();
        UpdateWindow();
    }
}

void CGPageDlgBase::SetBackgroundBitmap(HBITMAP hBitmap, int nPlacement, BOOL bOwn)
{
    FreeBitmap();
    m_hBitmap = hBitmap;
    m_nPlacement = nPlacement;
    m_bOwnBitmap = bOwn;
    BITMAP bm = {};
    if (hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof bm, &bm))
        m_sizeBitmap = CSize(bm.bmWidth, bm.bmHeight);
    if (m_hWnd != nullptr)
        Invalidate();
}

CRect CGPageDlgBase::GetPageClientRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, rect);
    return rect;
}

BOOL CGPageDlgBase::OnEraseBkgnd(CDC* pDC)
{
    if (!m_bEraseBackground)
        return TRUE;
    if (m_brush.m_hObject == nullptr && m_hBitmap == nullptr)
        return (BOOL)Default();
    CRect rect = GetPageClientRect();
    BOOL bTiled = m_hBitmap != nullptr && m_nPlacement == BITMAP_TILE;
    // Tiles cover the area themselves; a corner bitmap needs the fill around it.
    if (!bTiled)
        ::FillRect(pDC->m_hDC, rect, m_brush.m_hObject != nullptr ? (HBRUSH)m_brush.m_hObject
                                                                     : ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_hBitmap == nullptr || m_sizeBitmap.cx <= 0 || m_sizeBitmap.cy <= 0)
        return TRUE;
    if (bTiled) {
        // A page 250 wide with a bitmap 100 wide gets tiles at 0, 100 and 200, the last one
        // clipped.
        for (int y = 0; y < rect.bottom; y += m_sizeBitmap.cy)
            for (int x = 0; x < rect.right; x += m_sizeBitmap.cx)
                pDC->DrawState(CPoint(x, y), m_sizeBitmap, m_hBitmap, DSS_NORMAL);
        return TRUE;
    }
    BOOL bRight = m_nPlacement == BITMAP_TOPRIGHT || m_nPlacement == BITMAP_BOTTOMRIGHT;
    BOOL bBottom = m_nPlacement == BITMAP_BOTTOMLEFT || m_nPlacement == BITMAP_BOTTOMRIGHT;
    // On a page 400 wide, a bitmap 150 wide goes to x = 250 for a right corner. A placement that
    // names no corner falls to the top left.
    CPoint pt(bRight ? rect.right - m_sizeBitmap.cx : 0, bBottom ? rect.bottom - m_sizeBitmap.cy : 0);
    pDC->DrawState(pt, m_sizeBitmap, m_hBitmap, DSS_NORMAL);
    return TRUE;
}

HBRUSH CGPageDlgBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Controls that choose their own colours (hyperlinks, drawn labels) keep them on a page.
    LRESULT lResult = 0;
    if (ReflectLastMsg(pWnd->GetSafeHwnd(), &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    switch (nCtlColor) {
    case CTLCOLOR_STATIC:
    case CTLCOLOR_BTN:
        if (m_clrBackground != kNoColor) {
            pDC->SetBkColor(m_clrBackground);
            pDC->SetBkMode(OPAQUE);
            // The system does not free the returned brush, so m_brush keeps ownership.
            return (HBRUSH)m_brush.m_hObject;
        }
        [[fallthrough]];
    // Without a page colour, static controls and buttons get the same white as edit fields.
    case CTLCOLOR_EDIT:
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->SetBkMode(OPAQUE);
        return (HBRUSH)::GetStockObject(WHITE_BRUSH);
    default:
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
}

void CGPageDlgBase::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bMovable) {
        Default();
        return;
    }
    // Capture keeps the mouse messages coming when the pointer leaves the window.
    SetCapture();
    m_bDragging = TRUE;
    // Screen coordinates are kept because the client origin moves along with the window.
    ClientToScreen(&point);
    m_ptLast = point;
}

void CGPageDlgBase::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    ClientToScreen(&point);
    CRect rect;
    GetWindowRect(rect);
    // SetWindowPos takes a child's position in its parent's client coordinates, while
    // GetWindowRect gives screen ones.
    if (GetParent() != nullptr && (GetStyle() & WS_CHILD))
        GetParent()->ScreenToClient(rect);
    rect.OffsetRect(point.x - m_ptLast.x, point.y - m_ptLast.y);
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_ptLast = point;
}

void CGPageDlgBase::OnLButtonUp(UINT, CPoint)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    m_bDragging = FALSE;
    ::ReleaseCapture();
}

void CGPageDlgBase::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED && m_bLayout)
        ArrangeLayout();
    // A corner bitmap may have to move with the edge; tiles start at the top left and stay put.
    if (m_hBitmap != nullptr && m_nPlacement != BITMAP_TILE)
        Invalidate();
}
