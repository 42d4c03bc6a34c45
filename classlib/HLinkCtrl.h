// CHLinkCtrl: turns a static text control into a hyperlink: underlined text in link colours
// (normal, visited, and hover while the mouse is over it), the hand cursor, and a click that
// opens the target (web address, mail address or file) through the system actions, after which
// the link shows as visited. Used on the thread of its window only.
#pragma once

#include "mfc/Font.h"
#include "mfc/Point.h"
#include "mfc/Static.h"

class CHLinkCtrl : public CStatic
{
    DECLARE_DYNAMIC(CHLinkCtrl)
public:
    enum { STATE_NORMAL = 0, STATE_VISITED = 1, STATE_HOVER = 2 };

    CHLinkCtrl();

    void SetHyperLink(const CString& strLink) { m_strLink = strLink; }
    const CString& GetHyperLink() const { return m_strLink; }
    int GetState() const { return m_nState; }
    // Opens the target (only when the link is enabled); TRUE when it was opened.
    BOOL OpenLink();

    COLORREF m_clrNormal;
    COLORREF m_clrVisited;
    COLORREF m_clrHover;
    BOOL m_bHoverTracking;
    BOOL m_bLinkEnabled;
    BOOL m_bCursorOverride;  // leave the cursor to the system

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF StateColour() const;
    void LeaveHover();

    CString m_strLink;
    HCURSOR m_hHand;
    CFont m_fontUnderlined;
    int m_nState;
    int m_nStateBeforeHover;
};
