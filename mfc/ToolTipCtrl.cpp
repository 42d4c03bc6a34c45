/*
 * Wraps the tooltip common control. Adding, changing and removing a tool all start from ToolInfo,
 * because the control recognises a tool by its window and id together. The same pWnd and nIDTool
 * must therefore be passed each time.
 */
#include "mfc/ToolTipCtrl.h"

#include "mfc/CommonControls.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    AfxInitCommonControls();
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), nullptr);
}

TTTOOLINFOA CToolTipCtrl::ToolInfo(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti = {};
    // The size without the reserved field that newer versions added: every version takes it.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    // Id 0 stands for the whole window, identified by its handle and reported to its parent, or to
    // itself if it has none. Other ids name an area inside pWnd. TTF_SUBCLASS lets the control
    // watch the mouse without relayed messages.
    if (nIDTool == 0) {
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = ::GetParent(pWnd->m_hWnd) != nullptr ? ::GetParent(pWnd->m_hWnd) : pWnd->m_hWnd;
        ti.uId = (UINT_PTR)pWnd->m_hWnd;
    } else {
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = pWnd->m_hWnd;
        ti.uId = nIDTool;
    }
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti = ToolInfo(pWnd, nIDTool);
    if (lpRectTool != nullptr)
        ti.rect = *lpRectTool;
    // Without a text, the control asks ti.hwnd for one by notification whenever it needs it.
    ti.lpszText = const_cast<LPSTR>(lpszText != nullptr ? lpszText : LPSTR_TEXTCALLBACKA);
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti = ToolInfo(pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti = ToolInfo(pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TTTOOLINFOA ti = ToolInfo(pWnd, nIDTool);
    // lpRect must not be null; it is in client coordinates of pWnd.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}
