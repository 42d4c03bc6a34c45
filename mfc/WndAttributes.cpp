// CWnd: texts, dialog items, styles and placement, fonts, device contexts and menus.
#include "mfc/Wnd.h"

#include "mfc/DC.h"
#include "mfc/Font.h"
#include "mfc/Menu.h"

// These methods work on the window in m_hWnd, mostly by passing the call to Win32. Texts are read
// through one helper that first asks for the length, and style changes share another that skips
// the write when nothing would change. Windows, fonts, DCs and menus that Win32 returns become
// objects through FromHandle of their class. CenterWindow does the most work of its own, in screen
// coordinates until the final move.
CString AfxGetWindowText(HWND hWnd)
{
    CString text;
    // The length excludes the terminating null, hence the + 1 in the next call, and can be larger
    // than the text then copied.
    int nLength = ::GetWindowTextLengthA(hWnd);
    ::GetWindowTextA(hWnd, text.GetBuffer(nLength), nLength + 1);
    text.ReleaseBuffer();
    return text;
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = AfxGetWindowText(m_hWnd);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
    // A missing item gives an empty string and 0, the same result as an item without text.
    rString = hWndItem != nullptr ? AfxGetWindowText(hWndItem) : CString();
    return rString.GetLength();
}

int CWnd::GetCheckedRadioButton(int nIDFirst, int nIDLast) const
{
    for (int nID = nIDFirst; nID <= nIDLast; ++nID) {
        if (::IsDlgButtonChecked(m_hWnd, nID))
            return nID;
    }
    return 0;
}

namespace {

// Searches depth first in z-order: a child's whole subtree comes before its next sibling, and the
// first match wins when ids repeat.
HWND FindDescendant(HWND hWnd, int nID)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(hChild) == nID)
            return hChild;
        if (HWND hFound = FindDescendant(hChild, nID))
            return hFound;
    }
    return nullptr;
}

}  // namespace

CWnd* CWnd::GetDescendantWindow(int nID) const
{
    return FromHandle(FindDescendant(m_hWnd, nID));
}

namespace {

BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwOld = (DWORD)::GetWindowLongPtrA(hWnd, nIndex);
    // Bits are removed before others are added, so a bit in both masks ends up set: 0x5 with
    // remove 0x1 and add 0x3 gives 0x7.
    DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // FALSE means the style already had this value; nFlags is then ignored too.
    if (dwOld == dwNew)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, nIndex, (LONG_PTR)dwNew);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}

// A NULL pWndInsertAfter becomes a null handle, which Win32 reads as HWND_TOP.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// GA_ROOT follows parents but not owners, so an owned dialog is its own top-level parent.
CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    RECT rcArea;
    RECT rcCenter;
    HWND hWndParent = ::GetParent(m_hWnd);
    // A child is centred in its parent's client area, and pAlternateOwner is ignored.
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(hWndParent, &rcArea);
        rcCenter = rcArea;
        ::MapWindowPoints(hWndParent, nullptr, reinterpret_cast<LPPOINT>(&rcArea), 2);
        ::MapWindowPoints(hWndParent, nullptr, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    } else {
        HWND hWndOwner = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        // Using the owner's monitor keeps the window on the same screen as its owner.
        HMONITOR hMonitor = ::MonitorFromWindow(hWndOwner != nullptr ? hWndOwner : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoA(hMonitor, &mi);
        rcArea = mi.rcWork;
        // A hidden or minimized owner gives no useful position, so the work area is used instead.
        if (hWndOwner != nullptr && ::IsWindowVisible(hWndOwner) && !::IsIconic(hWndOwner))
            ::GetWindowRect(hWndOwner, &rcCenter);
        else
            rcCenter = rcArea;
    }
    int cx = rcWindow.right - rcWindow.left;
    int cy = rcWindow.bottom - rcWindow.top;
    // With a centre rectangle from 100 to 500 and a window 200 wide, x is 300 - 100 = 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // Kept inside the area, its top-left corner winning when the window is larger.
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    // SetWindowPos takes a child's position in its parent's client coordinates, so the screen
    // position is converted back.
    if (GetStyle() & WS_CHILD) {
        POINT pt = {x, y};
        ::ScreenToClient(hWndParent, &pt);
        x = pt.x;
        y = pt.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw);
}

CFont* CWnd::GetFont() const
{
    // WM_GETFONT answers 0 when the window uses the system font.
    return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT));
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // Win32 does not destroy the menu replaced here; it must be destroyed separately if no longer
    // needed.
    return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu());
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    // With bRevert TRUE, Win32 resets the menu and returns a null handle.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
