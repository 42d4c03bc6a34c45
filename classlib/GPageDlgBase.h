// CGPageDlgBase: the dialog base under every wizard page. It paints the page's background (a
// colour, or a bitmap tiled or in one corner), gives static controls and buttons that background,
// can let the user drag the page around by its background, and keeps the controls anchored in
// OnInitDialog (CResizableLayout::AddAnchor) in place when the page is resized.
#pragma once

#include "mfc/Brush.h"
#include "mfc/Dialog.h"
#include "mfc/Rect.h"
#include "platform/ResizableLayout.h"

class CGPageDlgBase : public CDialog, public CResizableLayout
{
    DECLARE_DYNAMIC(CGPageDlgBase)
public:
    enum { BITMAP_TILE = 0, BITMAP_TOPLEFT = 1, BITMAP_TOPRIGHT = 2, BITMAP_BOTTOMLEFT = 3, BITMAP_BOTTOMRIGHT = 4 };
    static const COLORREF kNoColor = (COLORREF)-1;

    explicit CGPageDlgBase(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CGPageDlgBase() override;

    // A solid background; -1 gives the painting back to the system.
    void SetBackgroundColor(COLORREF clr, BOOL bRedraw);
    // A background bitmap drawn tiled or at a corner (BITMAP_…); bOwn: the page deletes it.
    void SetBackgroundBitmap(HBITMAP hBitmap, int nPlacement, BOOL bOwn);
    // FALSE: the page leaves its background unpainted (its children cover it).
    void EnableEraseBackground(BOOL bEnable) { m_bEraseBackground = bEnable; }
    // The window resized with the page: the page itself.
    CWnd* GetResizableWnd() override { return this; }
    void SetMovable(BOOL bMovable) { m_bMovable = bMovable; }
    // FALSE: the anchored controls stay where the template put them when the page is resized.
    void EnableLayout(BOOL bEnable) { m_bLayout = bEnable; }
    CRect GetPageClientRect() const;

    CString m_strCaption;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FreeBitmap();

    HBITMAP m_hBitmap;
    CSize m_sizeBitmap;
    int m_nPlacement;
    BOOL m_bOwnBitmap;
    CBrush m_brush;
    COLORREF m_clrBackground;
    BOOL m_bEraseBackground;
    BOOL m_bMovable;
    BOOL m_bLayout;
    BOOL m_bDragging;
    CPoint m_ptLast;  // screen coordinates
};
