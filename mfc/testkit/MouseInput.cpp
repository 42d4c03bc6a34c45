#include "mfc/testkit/MouseInput.h"

#include "mfc/testkit/TestWait.h"

BOOL ClickAt(HWND hWnd, POINT ptClient, BOOL bRightButton)
{
    HWND hWndTop = ::GetAncestor(hWnd, GA_ROOT);
    ::SetWindowPos(hWndTop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(hWndTop);
    ::UpdateWindow(hWndTop);
    PumpPending();
    POINT pt = ptClient;
    ::ClientToScreen(hWnd, &pt);
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = (LONG)(((LONGLONG)pt.x * 65536 + cxScreen / 2) / cxScreen);
        input.mi.dy = (LONG)(((LONGLONG)pt.y * 65536 + cyScreen / 2) / cyScreen);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = (bRightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN) | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = (bRightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP) | MOUSEEVENTF_ABSOLUTE;
    if (::SendInput(3, inputs, sizeof(INPUT)) != 3)
        return FALSE;
    // The input is queued for the window under the pointer by now.
    PumpPending();
    return TRUE;
}
