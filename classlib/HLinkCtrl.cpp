/*
 * Shows a static text as a link by answering its reflected colour request, and uses mouse capture
 * to notice when the pointer leaves. The mouse handlers change m_nState and invalidate; the
 * repaint then asks CtlColor, which turns the state into a text colour. m_nStateBeforeHover holds
 * the state to go back to, so a click made while hovering is recorded there and shows once the
 * hover ends.
 */
#include "classlib/HLinkCtrl.h"

#include "mfc/DC.h"
#include "mfc/SystemActions.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

IMPLEMENT_DYNAMIC(CHLinkCtrl, CStatic)

BEGIN_MESSAGE_MAP(CHLinkCtrl, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CHLinkCtrl::CHLinkCtrl()
    : m_clrNormal(RGB(0, 0, 255)), m_clrVisited(RGB(128, 0, 128)), m_clrHover(RGB(255, 0, 0)), m_bHoverTracking(TRUE),
      m_bLinkEnabled(TRUE), m_bCursorOverride(FALSE), m_hHand(nullptr), m_nState(STATE_NORMAL),
      m_nStateBeforeHover(STATE_NORMAL)
{
    // A failed load leaves m_hHand null, which OnSetCursor answers by falling back to the base
    // class cursor.
    LPCSTR lpszName = MAKEINTRESOURCEA(IDC_HANDCURSOR);
    m_hHand = ::LoadCursorA(AfxFindResourceHandle(lpszName, (LPCSTR)RT_GROUP_CURSOR), lpszName);
}

COLORREF CHLinkCtrl::StateColour() const
{
    switch (m_nState) {
    case STATE_VISITED:
        return m_clrVisited;
    case STATE_HOVER:
        return m_clrHover;
    default:
        return m_clrNormal;
    }
}

HBRUSH CHLinkCtrl::CtlColor(CDC* pDC, UINT)
{
    // Without SS_NOTIFY a static control never sees the clicks.
    if (!(GetStyle() & SS_NOTIFY))
        ModifyStyle(0, SS_NOTIFY);
    DWORD dwKind = GetStyle() & SS_TYPEMASK;
    // Icon, bitmap and other non-text statics leave here, before their font or colours are
    // touched.
    if (dwKind != SS_LEFT && dwKind != SS_CENTER && dwKind != SS_RIGHT)
        return nullptr;
    // Built at the first colour request, because the window and its font do not exist yet in the
    // constructor. Later requests reuse it.
    if (m_fontUnderlined.m_hObject == nullptr) {
        LOGFONTA lf = {};
        HFONT hFont = (HFONT)SendMessage(WM_GETFONT);
        ::GetObjectA(hFont != nullptr ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        // Also the control's own font: the static selects that one over ours when it draws.
        if (m_fontUnderlined.CreateFontIndirect(&lf))
            SendMessage(WM_SETFONT, (WPARAM)m_fontUnderlined.m_hObject, FALSE);
    }
    pDC->SelectObject(&m_fontUnderlined);
    pDC->SetTextColor(StateColour());
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

BOOL CHLinkCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bCursorOverride || m_hHand == nullptr || !m_bLinkEnabled)
        return CStatic::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hHand);
    return TRUE;
}

void CHLinkCtrl::OnMouseMove(UINT, CPoint point)
{
    if (!m_bHoverTracking) {
        Default();
        return;
    }
    CRect rect;
    GetClientRect(rect);
    if (rect.PtInRect(point)) {
        // With the capture held, moves outside the client area still arrive here, which is how the
        // branch below sees the pointer leave.
        if (m_nState != STATE_HOVER) {
            SetCapture();
            m_nStateBeforeHover = m_nState;
            m_nState = STATE_HOVER;
            Invalidate();
        }
    } else if (m_nState == STATE_HOVER) {
        LeaveHover();
    }
    Default();
}

void CHLinkCtrl::LeaveHover()
{
    if (m_nState != STATE_HOVER)
        return;
    // The state must change before the capture is released: ReleaseCapture sends
    // WM_CAPTURECHANGED, whose handler may call this method again, and that inner call then
    // returns at the first test.
    m_nState = m_nStateBeforeHover;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Invalidate();
}

void CHLinkCtrl::OnLButtonDown(UINT, CPoint)
{
    if (!OpenLink())
        return;
    // Visited also once the mouse has left.
    m_nStateBeforeHover = STATE_VISITED;
    // While hovering, the hover colour stays; LeaveHover later brings in the visited state stored
    // above.
    if (m_nState != STATE_HOVER)
        m_nState = STATE_VISITED;
    Invalidate();
}

void CHLinkCtrl::OnContextMenu(CWnd*, CPoint)
{
    LeaveHover();
}

void CHLinkCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse: the move out of the link will never come here.
    if (pWnd != this)
        LeaveHover();
    Default();
}

BOOL CHLinkCtrl::OpenLink()
{
    if (!m_bLinkEnabled || m_strLink.IsEmpty())
        return FALSE;
    CWaitCursor wait;
    CSystemActions& actions = CSystemActions::Current();
    HWND hWndOwner = ::GetParent(m_hWnd);
    // The shell is tried only when the shortcut route reports failure.
    if (actions.OpenInternetShortcut(hWndOwner, m_strLink))
        return TRUE;
    // ShellExecute reports success by a value above 32, so a result of 2 (file not found) gives
    // FALSE.
    return (INT_PTR)actions.ShellExecute(hWndOwner, "open", m_strLink, nullptr, nullptr, SW_SHOW) > 32;
}
