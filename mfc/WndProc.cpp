// CWnd: the window procedure and the routing of messages, commands, notifications and reflection.
#include "mfc/Wnd.h"

#include "mfc/Exception.h"
#include "mfc/WinApp.h"
#include "mfc/WndState.h"

#include <exception>
#include <stdio.h>

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

void ReportUncaught(UINT message, LPCSTR lpszWhat)
{
    // An exception text of up to 511 characters and the wording fit here; a longer what() is cut
    // short.
    char text[600];
    snprintf(text, sizeof(text), "Message 0x%04X ended by an uncaught exception: %s\n", message, lpszWhat);
    ::OutputDebugStringA(text);
}

// No exception may leave a window procedure: Windows cannot unwind through its own frames.
LRESULT CallWndProcGuarded(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return pWnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        char text[512] = "";
        if (!e->GetErrorMessage(text, sizeof(text)))
            snprintf(text, sizeof(text), "%s", e->GetRuntimeClass()->m_lpszClassName);
        // These exceptions are caught by pointer, so the catcher releases them, here only after
        // the text has been copied out.
        e->Delete();
        ReportUncaught(message, text);
    } catch (const std::exception& e) {
        ReportUncaught(message, e.what());
    } catch (...) {
        ReportUncaught(message, "unknown exception");
    }
    return 0;
}

BOOL IsWaitCursorShown()
{
    CWinApp* pApp = AfxGetApp();
    // The count holds for the application's own thread: windows of other threads keep their
    // cursors.
    return pApp != nullptr && pApp->m_nWaitCursorCount > 0 && pApp->m_nThreadID == ::GetCurrentThreadId();
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // Answered before any routing, so that no handler puts another cursor back while the wait
    // lasts.
    if (message == WM_SETCURSOR && IsWaitCursorShown()) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    AFX_WND_THREAD_STATE& state = AfxGetWndThreadState();
    // Handlers send messages too, which enters this function again. Each level keeps the outer
    // message on its stack and puts it back: if a WM_SIZE handler sends WM_SETTEXT and then calls
    // Default, Default still finds WM_SIZE.
    MSG previous = state.lastSentMsg;
    state.lastSentMsg.hwnd = hWnd;
    state.lastSentMsg.message = message;
    state.lastSentMsg.wParam = wParam;
    state.lastSentMsg.lParam = lParam;
    LRESULT lResult = CallWndProcGuarded(pWnd, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets. The handle is looked up again because the
    // dispatch may have detached or replaced the object; pWnd is only compared here, and not used
    // after OnFinalDestroy.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->OnFinalDestroy();
    state.lastSentMsg = previous;
    return lResult;
}

const MSG* CWnd::GetCurrentMessage()
{
    return &AfxGetWndThreadState().lastSentMsg;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Takes the parameters as Windows sent them, so values a handler changed in its own arguments
    // do not arrive here. It needs a message in dispatch on this thread.
    const MSG& msg = AfxGetWndThreadState().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND || message == WM_NOTIFY)
        return DispatchCommandOrNotify(message, wParam, lParam, pResult);
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return DispatchCtlColor(message, wParam, lParam, pResult);
    AFX_MSGCALL call = {message, wParam, lParam, 0, 0};
    // The parent's own handler comes before the control here, as it does for colours; OnCommand
    // and OnNotify go the other way round and ask the control first.
    if (DispatchToMap(message, 0, 0, call)) {
        *pResult = call.lResult;
        return TRUE;
    }
    // What a parent does with these when no handler of its own takes them: the control they
    // concern handles them (reflection).
    switch (message) {
    case WM_DRAWITEM:
        if (reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->CtlType != ODT_MENU)
            return ReflectLastMsg(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem, pResult);
        return FALSE;
    case WM_MEASUREITEM:
        if (reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlType != ODT_MENU)
            return ReflectLastMsg(::GetDlgItem(m_hWnd, (int)reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID),
                                  pResult);
        return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is zero for the window's own scroll bars, which have no control to reflect to.
        return lParam != 0 && ReflectLastMsg(reinterpret_cast<HWND>(lParam), pResult);
    default:
        return FALSE;
    }
}

BOOL CWnd::DispatchCommandOrNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // OnCommand only says whether it handled the command; FALSE makes WindowProc pass the
        // message to DefWindowProc.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    LRESULT lResult = 0;
    if (!OnNotify(wParam, lParam, &lResult))
        return FALSE;
    *pResult = lResult;
    return TRUE;
}

BOOL CWnd::DispatchCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The seven colour messages become one WM_CTLCOLOR with the control kind in nID:
    // WM_CTLCOLORSTATIC, 0x0138, less 0x0132 gives 6, which is CTLCOLOR_STATIC.
    AFX_MSGCALL call = {WM_CTLCOLOR, wParam, lParam, message - WM_CTLCOLORMSGBOX, 0};
    if (DispatchToMap(WM_CTLCOLOR, 0, 0, call)) {
        *pResult = call.lResult;
        return TRUE;
    }
    return ReflectLastMsg(reinterpret_cast<HWND>(lParam), pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // Accelerators arrive with code 1 and are handled like menu commands.
        if (nCode == 1)
            nCode = CN_COMMAND;
    } else {
        // Dropped as handled while UpdateData fills this window's controls, before even the
        // control sees it. Menu and accelerator commands carry no control and are not held back.
        if (AfxGetWndThreadState().hWndLockoutNotify == m_hWnd)
            return TRUE;
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR == nullptr)
        return FALSE;
    if (AfxGetWndThreadState().hWndLockoutNotify == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(pNMHDR->hwndFrom, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // The high word keeps notifications apart from the 16-bit codes of control commands: NM_CLICK,
    // -2, becomes 0x004EFFFE. Only the low 16 bits of the code survive, as in ReflectChildNotify.
    return OnCmdMsg((UINT)pNMHDR->idFrom, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr)
        return FALSE;
    // The message comes from the thread state, so this works only while the parent's message is
    // being dispatched. pResult is written only when the child handled it.
    const MSG& msg = AfxGetWndThreadState().lastSentMsg;
    LRESULT lResult = 0;
    if (!pWnd->OnChildNotify(msg.message, msg.wParam, msg.lParam, &lResult))
        return FALSE;
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    AFX_MSGCALL call = {message, wParam, lParam, 0, 0};
    UINT nCode = 0;
    switch (message) {
    case WM_COMMAND:
        nCode = HIWORD(wParam);
        break;
    case WM_NOTIFY:
        nCode = LOWORD(reinterpret_cast<NMHDR*>(lParam)->code);
        break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        break;
    default:
        if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC)
            return FALSE;
        call.nID = message - WM_CTLCOLORMSGBOX;
        message = WM_CTLCOLOR;
        break;
    }
    // The offset lets a control's map tell a message reflected by its parent from the same one
    // sent to the control itself, such as WM_HSCROLL.
    if (!DispatchToMap(WM_REFLECT_BASE + message, nCode, 0, call))
        return FALSE;
    if (pResult != nullptr)
        *pResult = message == WM_COMMAND ? 1 : call.lResult;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Goes from the window the message is for outwards; hWndStop is tested after its own turn, so
    // it is asked too.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // GetParent gives the owner of a top-level window: the walk ends at the top level.
        if (hWnd == hWndStop || !(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

namespace {

void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    // Goes by window handle, so child windows without a CWnd get the message as well; the starting
    // window does not.
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        ::SendMessageA(hChild, message, wParam, lParam);
        if (bDeep)
            SendToDescendants(hChild, message, wParam, lParam, bDeep);
    }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep);
}
