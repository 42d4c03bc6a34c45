/*
 * Moves and sizes child windows by anchor points given as percentages of the client size.
 * AddAnchor measures the distance from each corner of a control to its anchor point once; PlaceOf
 * adds those distances to the anchor points of a new client size, and ArrangeLayout applies the
 * results. Distances are not measured again on a resize, so rounding does not build up. Controls
 * must therefore be anchored while they lie where they belong for the current client size.
 */
#include "platform/ResizableLayout.h"

#include "mfc/Rect.h"

#include <algorithm>

// Negative parts are what IsAnchor tests for, so no real anchor may use them.
const CSize CResizableLayout::kNoAnchor(-1, -1);
const CSize CResizableLayout::kTopLeft(0, 0);
const CSize CResizableLayout::kTopRight(100, 0);
const CSize CResizableLayout::kBottomLeft(0, 100);
const CSize CResizableLayout::kBottomRight(100, 100);

CPoint CResizableLayout::AnchorPoint(CSize sizeAnchor, CSize sizeClient)
{
    return CPoint(::MulDiv(sizeClient.cx, sizeAnchor.cx, 100), ::MulDiv(sizeClient.cy, sizeAnchor.cy, 100));
}

CSize CResizableLayout::ClientSize() const
{
    CWnd* pWnd = GetResizableWnd();
    RECT rect = {};
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        ::GetClientRect(pWnd->GetSafeHwnd(), &rect);
    return CSize(rect.right - rect.left, rect.bottom - rect.top);
}

// Ignores a null handle and windows that are not below the resizable window. Example: in a 400 x
// 300 client area, a button at (300, 260), 80 x 24, anchored bottom-right alone, stores the
// distance (-100, -40) and its size. At 500 x 400 it lies at (400, 360), still 80 x 24.
void CResizableLayout::AddAnchor(HWND hWnd, CSize sizeTopLeft, CSize sizeBottomRight)
{
    CWnd* pWnd = GetResizableWnd();
    if (hWnd == nullptr || pWnd == nullptr || !::IsChild(pWnd->GetSafeHwnd(), hWnd))
        return;
    RemoveAnchor(hWnd);
    CSize sizeClient = ClientSize();
    // Set by the first anchor only. Replacing the sole anchor, or anchoring again after
    // RemoveAllAnchors, keeps the first layout size.
    if (m_anchors.empty() && m_sizeLayout == CSize())
        m_sizeLayout = sizeClient;
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ::MapWindowPoints(nullptr, pWnd->GetSafeHwnd(), reinterpret_cast<LPPOINT>(&rect), 2);

    Anchor anchor = {hWnd, sizeTopLeft, sizeBottomRight, CSize(), CSize()};
    // Without a top-left anchor the control stays where it is, at its size.
    if (!IsAnchor(sizeTopLeft)) {
        anchor.sizeTopLeft = kTopLeft;
        anchor.sizeBottomRight = kNoAnchor;
    }
    CPoint ptTopLeft = AnchorPoint(anchor.sizeTopLeft, sizeClient);
    anchor.marginTopLeft = CSize(rect.left - ptTopLeft.x, rect.top - ptTopLeft.y);
    if (IsAnchor(anchor.sizeBottomRight)) {
        CPoint ptBottomRight = AnchorPoint(anchor.sizeBottomRight, sizeClient);
        anchor.marginBottomRight = CSize(rect.right - ptBottomRight.x, rect.bottom - ptBottomRight.y);
    } else {
        anchor.marginBottomRight = rect.Size();
    }
    m_anchors.push_back(anchor);
}

void CResizableLayout::AddAnchor(UINT nID, CSize sizeTopLeft, CSize sizeBottomRight)
{
    CWnd* pWnd = GetResizableWnd();
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        AddAnchor(::GetDlgItem(pWnd->GetSafeHwnd(), (int)nID), sizeTopLeft, sizeBottomRight);
}

void CResizableLayout::RemoveAnchor(HWND hWnd)
{
    m_anchors.erase(std::remove_if(m_anchors.begin(), m_anchors.end(),
                                   [hWnd](const Anchor& anchor) { return anchor.hWnd == hWnd; }),
                    m_anchors.end());
}

void CResizableLayout::RemoveAnchor(UINT nID)
{
    CWnd* pWnd = GetResizableWnd();
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        RemoveAnchor(::GetDlgItem(pWnd->GetSafeHwnd(), (int)nID));
}

void CResizableLayout::RemoveAllAnchors()
{
    m_anchors.clear();
}

BOOL CResizableLayout::IsAnchored(HWND hWnd) const
{
    return std::any_of(m_anchors.begin(), m_anchors.end(),
                       [hWnd](const Anchor& anchor) { return anchor.hWnd == hWnd; });
}

RECT CResizableLayout::PlaceOf(const Anchor& anchor, CSize sizeClient) const
{
    CPoint ptTopLeft = AnchorPoint(anchor.sizeTopLeft, sizeClient) + anchor.marginTopLeft;
    // With a second anchor the control stretches: right and bottom edges that lay 10 and 50 inside
    // a 400 x 300 client area, at (390, 250), go to (490, 350) at 500 x 400.
    CPoint ptBottomRight = IsAnchor(anchor.sizeBottomRight)
                               ? AnchorPoint(anchor.sizeBottomRight, sizeClient) + anchor.marginBottomRight
                               : ptTopLeft + anchor.marginBottomRight;
    return CRect(ptTopLeft, ptBottomRight);
}

void CResizableLayout::ArrangeLayout() const
{
    CWnd* pWnd = GetResizableWnd();
    if (m_anchors.empty() || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    CSize sizeClient = ClientSize();
    // Each direction is held at the layout size separately, so a window too narrow but tall enough
    // still follows its height.
    sizeClient.cx = std::max(sizeClient.cx, m_sizeLayout.cx);
    sizeClient.cy = std::max(sizeClient.cy, m_sizeLayout.cy);

    std::vector<HWND> moved;
    // Moves the controls in one batch, so they change place together. If no batch can be started,
    // each is moved on its own.
    HDWP hDwp = ::BeginDeferWindowPos((int)m_anchors.size());
    for (const Anchor& anchor : m_anchors) {
        // A control may have been destroyed since it was anchored; its entry stays in the list and
        // is skipped.
        if (!::IsWindow(anchor.hWnd))
            continue;
        CRect rectNow;
        ::GetWindowRect(anchor.hWnd, &rectNow);
        ::MapWindowPoints(nullptr, pWnd->GetSafeHwnd(), reinterpret_cast<LPPOINT>(&rectNow), 2);
        CRect rect = PlaceOf(anchor, sizeClient);
        // Controls already in place are neither moved nor repainted, which limits flicker.
        if (rect.EqualRect(&rectNow))
            continue;
        UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (hDwp != nullptr)
            hDwp = ::DeferWindowPos(hDwp, anchor.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    nFlags);
        else
            ::SetWindowPos(anchor.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), nFlags);
        moved.push_back(anchor.hWnd);
    }
    if (hDwp != nullptr)
        ::EndDeferWindowPos(hDwp);
    // Group boxes and labels draw over what lies behind them: paint them whole again.
    for (HWND hWnd : moved)
        ::InvalidateRect(hWnd, nullptr, TRUE);
}
