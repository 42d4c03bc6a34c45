/*
 * Shows a help page in a small pop-up pane and runs its own message loop until the pane is
 * dismissed. Create makes and places the hidden pane, SetHtmlPage loads the page, and
 * StartModelLoob shows it. Clicks outside, closing and loss of activation all end in Dismiss,
 * which only clears m_bRunning; the loop then destroys the window.
 */
#include "platform/XHelpTip.h"

#include "mfc/Rect.h"

namespace {

const UINT kViewId = 100;

// A pop-up dialog without caption or controls; the pane sizes itself.
struct HelpTipTemplate
{
    DLGTEMPLATE dlg;
    WORD wMenu;
    WORD wClass;
    WORD wTitle;
};

HelpTipTemplate MakeTipTemplate()
{
    // The zeros matter: no controls, and the three words after the header mean no menu, the
    // standard dialog class and an empty title.
    HelpTipTemplate tmpl = {};
    tmpl.dlg.style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    tmpl.dlg.dwExtendedStyle = WS_EX_TOOLWINDOW;
    tmpl.dlg.cx = 100;
    tmpl.dlg.cy = 60;
    return tmpl;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXHelpTip, CDialog)
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CXHelpTip::CXHelpTip() : m_bRunning(FALSE)
{
}

CXHelpTip::~CXHelpTip()
{
    // Needed when the pane was made but its loop never ran.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CXHelpTip::Create(CWnd* pParent, int x, int y, int nWidth, int nHeight, int cxButton, int cyButton,
                       BOOL bKeepOnScreen)
{
    static const HelpTipTemplate s_template = MakeTipTemplate();
    if (!CreateIndirect(&s_template.dlg, pParent))
        return FALSE;
    CRect rect(x, y, x + nWidth, y + nHeight);
    if (bKeepOnScreen) {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        POINT pt = {x, y};
        if (::GetMonitorInfoA(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info)) {
            const RECT& work = info.rcWork;
            // Lines up the right edges of pane and button: with x 1900, a button 20 wide and a
            // pane 300 wide, the left edge moves to 1620.
            if (rect.right > work.right)
                rect.OffsetRect(x + cxButton - nWidth - rect.left, 0);
            if (rect.bottom > work.bottom)
                rect.OffsetRect(0, y + cyButton - nHeight - rect.top);
            // Comes last, so a pane larger than the work area keeps its top-left corner visible.
            rect.OffsetRect(rect.left < work.left ? work.left - rect.left : 0,
                            rect.top < work.top ? work.top - rect.top : 0);
        }
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(client);
    return m_view.CreateView(WS_CHILD | WS_VISIBLE | WS_VSCROLL, client, this, kViewId);
}

BOOL CXHelpTip::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

// Call it after Create: without a window only the address is kept, and nothing loads it later.
void CXHelpTip::SetHtmlPage(LPCSTR pszLibraryPath, LPCSTR pszPageName)
{
    m_strAddress.Format("res://%s/%s", pszLibraryPath, pszPageName);
    if (m_hWnd != nullptr)
        SetWindowText(m_strAddress);
    if (m_view.GetSafeHwnd() != nullptr)
        m_view.Navigate2(m_strAddress);
}

int CXHelpTip::StartModelLoob()
{
    if (m_hWnd == nullptr)
        return IDCANCEL;
    // Set before the pane is shown, because OnActivate ignores a loss of activation until then.
    m_bRunning = TRUE;
    ShowWindow(SW_SHOWNORMAL);
    ::SetActiveWindow(m_hWnd);
    m_view.SetFocus();
    MSG msg;
    // The window is tested too, since a handler may destroy it during the loop.
    while (m_bRunning && m_hWnd != nullptr) {
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            // Leaves the quit for the loop outside this one.
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (IsClickOutside(msg)) {
            // The click only closes the pane, as with any pop-up.
            Dismiss();
            continue;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Cleared before DestroyWindow, so the deactivation this causes does not call Dismiss again,
    // even after a quit.
    m_bRunning = FALSE;
    if (m_hWnd != nullptr)
        DestroyWindow();
    return IDOK;
}

BOOL CXHelpTip::IsClickOutside(const MSG& msg) const
{
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        // Only this thread's messages come here; a click in another program shows up as a loss of
        // activation.
        return msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd);
    default:
        return FALSE;
    }
}

void CXHelpTip::Dismiss()
{
    m_bRunning = FALSE;
    // Wakes the loop when the call came from outside it.
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

void CXHelpTip::OnOK()
{
    Dismiss();
}

void CXHelpTip::OnCancel()
{
    Dismiss();
}

void CXHelpTip::OnClose()
{
    // Without the default handling the window survives until the loop destroys it.
    Dismiss();
}

void CXHelpTip::OnActivate(UINT nState, CWnd*, BOOL)
{
    Default();
    if (nState == WA_INACTIVE && m_bRunning)
        Dismiss();
}
