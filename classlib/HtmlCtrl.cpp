/*
 * Hosts an HTML view as a child window and connects page and parent through posted messages.
 * Navigation to an address with the command prefix is cancelled and its text handed to the parent
 * in a global memory block. PreTranslateMessage filters mouse and Ctrl input before the browser's
 * windows receive it, with IsEditElementAt deciding where input must still pass.
 */
#include "classlib/HtmlCtrl.h"

#include <string.h>

namespace {

const char kCommandPrefix[] = "GEVENT:";

}  // namespace

CHtmlCtrl::CHtmlCtrl() : m_bCancelMouseSelect(0), m_bCancelRButton(0) {}

BOOL CHtmlCtrl::CreateFromStatic(UINT nID, CWnd* pParent)
{
    HWND hStatic = pParent != nullptr ? ::GetDlgItem(pParent->m_hWnd, (int)nID) : nullptr;
    if (hStatic == nullptr)
        return FALSE;
    // The rectangle is read before the static is destroyed, then converted, since a child window
    // is placed in its parent's client coordinates.
    RECT rc;
    ::GetWindowRect(hStatic, &rc);
    pParent->ScreenToClient(&rc);
    ::DestroyWindow(hStatic);
    return CreateView(WS_CHILD | WS_VISIBLE, rc, pParent, nID);
}

BOOL CHtmlCtrl::CreateHtmlWnd(const RECT& rect, CWnd* pParent, UINT nID, UINT nStyle)
{
    return CreateView(WS_CHILD | WS_VISIBLE | nStyle, rect, pParent, nID);
}

void CHtmlCtrl::NavigateRes(CString strResourceName, CString strModule)
{
    if (strModule.IsEmpty()) {
        char szPath[MAX_PATH];
        DWORD nLength = ::GetModuleFileNameA(AfxGetResourceHandle(), szPath, MAX_PATH);
        // A path that does not fit is cut off and reported with the full buffer size, so a length
        // of MAX_PATH counts as failure too.
        if (nLength == 0 || nLength >= MAX_PATH)
            return;
        strModule = szPath;
    }
    CString strURL;
    strURL.Format("res://%s/%s", (LPCSTR)strModule, (LPCSTR)strResourceName);
    Navigate2(strURL);
}

void CHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel)
{
    size_t nPrefix = strlen(kCommandPrefix);
    // Other addresses leave *pbCancel untouched, so the navigation goes ahead.
    if (_strnicmp(lpszURL, kCommandPrefix, nPrefix) != 0)
        return;
    *pbCancel = TRUE;
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return;
    size_t nLength = strlen(lpszURL);
    // GHND gives zeroed memory, so the one extra byte already is the terminator after nLength
    // characters are copied.
    HGLOBAL hText = ::GlobalAlloc(GHND, nLength + 1);
    if (hText == nullptr)
        return;
    if (char* pText = static_cast<char*>(::GlobalLock(hText))) {
        memcpy(pText, lpszURL, nLength);
        ::GlobalUnlock(hText);
        // Once posted, the block belongs to the receiver and must not be touched here again.
        if (::PostMessageA(hParent, WM_HTMLCTRL_GEVENT, 0, (LPARAM)hText))
            return;
    }
    // Nobody will free a block that was never posted.
    ::GlobalFree(hText);
}

void CHtmlCtrl::OnDocumentComplete(LPCSTR)
{
    // Posted to no window it would land in the thread's queue, where no loop expects it.
    if (HWND hParent = ::GetParent(m_hWnd))
        ::PostMessageA(hParent, WM_HTMLCTRL_COMPLETE, 0, 0);
}

void CHtmlCtrl::OnAppCmd(const char*)
{
}

BOOL CHtmlCtrl::IsEditElementAt(POINT ptScreen) const
{
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWnd, &pt);
    CString strTag = GetElementTagAt(pt);
    return strTag.CompareNoCase("textarea") == 0 || strTag.CompareNoCase("input") == 0;
}

BOOL CHtmlCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Mouse input usually goes to a window nested inside the view, so descendants are checked as
    // well.
    if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) {
        POINT pt = pMsg->pt;
        UINT nMessage = pMsg->message;
        if (m_bCancelRButton && (nMessage == WM_RBUTTONDOWN || nMessage == WM_RBUTTONDBLCLK))
            return !IsEditElementAt(pt);
        if (m_bCancelMouseSelect) {
            // With Ctrl down, any message is swallowed, key presses included. The pointer position
            // decides, not the focus: Ctrl+C passes only while the pointer is over an input
            // element.
            BOOL bDragging = nMessage == WM_MOUSEMOVE && (pMsg->wParam & (MK_LBUTTON | MK_RBUTTON)) != 0;
            if ((bDragging || ::GetKeyState(VK_CONTROL) < 0) && !IsEditElementAt(pt))
                return TRUE;
        }
    }
    return CHtmlView::PreTranslateMessage(pMsg);
}
