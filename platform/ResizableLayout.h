// CResizableLayout: keeps the controls of a window in place when the window is resized. Each
// anchored control keeps its distance to one or two anchor points, given in percent of the window's
// client size: (0, 0) the top-left corner, (100, 0) the top-right, (50, 50) the middle, (100, 100)
// the bottom-right. The top-left corner of a control follows its first anchor; its bottom-right
// corner follows the second, or, with kNoAnchor, keeps the control's size. The client size at the
// first anchor is the laid-out size: below it, controls stay where the layout put them.
// The window (GetResizableWnd) calls ArrangeLayout from its WM_SIZE handler. Used on the thread
// that owns the window.
#pragma once

#include "mfc/Point.h"
#include "mfc/Size.h"
#include "mfc/Wnd.h"

#include <vector>

class CResizableLayout
{
public:
    static const CSize kNoAnchor;
    static const CSize kTopLeft;
    static const CSize kTopRight;
    static const CSize kBottomLeft;
    static const CSize kBottomRight;

    CResizableLayout() = default;
    virtual ~CResizableLayout() = default;
    CResizableLayout(const CResizableLayout&) = delete;
    CResizableLayout& operator=(const CResizableLayout&) = delete;

    // Anchors a child of the resizable window as it lies now. Anchoring it again replaces the
    // anchor. A control without a top-left anchor does not move.
    void AddAnchor(HWND hWnd, CSize sizeTopLeft, CSize sizeBottomRight = kNoAnchor);
    void AddAnchor(UINT nID, CSize sizeTopLeft, CSize sizeBottomRight = kNoAnchor);
    void RemoveAnchor(HWND hWnd);
    void RemoveAnchor(UINT nID);
    void RemoveAllAnchors();
    BOOL IsAnchored(HWND hWnd) const;
    // Moves every anchored control for the window's client size now.
    void ArrangeLayout() const;
    // The client size the layout was made for (0 x 0 before the first anchor).
    CSize GetLayoutSize() const { return m_sizeLayout; }

protected:
    // The window whose children are laid out.
    virtual CWnd* GetResizableWnd() = 0;
    CWnd* GetResizableWnd() const { return const_cast<CResizableLayout*>(this)->GetResizableWnd(); }

private:
    struct Anchor
    {
        HWND hWnd;
        CSize sizeTopLeft;
        CSize sizeBottomRight;
        CSize marginTopLeft;      // distance of the control's top-left corner to its anchor point
        CSize marginBottomRight;  // distance of its bottom-right corner (or its size, without an anchor)
    };

    static BOOL IsAnchor(CSize size) { return size.cx >= 0 && size.cy >= 0; }
    static CPoint AnchorPoint(CSize sizeAnchor, CSize sizeClient);
    CSize ClientSize() const;
    RECT PlaceOf(const Anchor& anchor, CSize sizeClient) const;

    std::vector<Anchor> m_anchors;
    CSize m_sizeLayout;
};
