/*
 * Turns a point in a window into input for the system's own queue, then handles the messages that
 * result. Both entry points share one helper for the coordinates; a click also raises the window
 * first, so that no other window of the test covers the point.
 */
#include "mfc/testkit/MouseInput.h"

#include "mfc/testkit/TestWait.h"

namespace {

// Mouse inputs at ptClient of hWnd in the absolute coordinates SendInput takes.
void AimInputs(HWND hWnd, POINT ptClient, INPUT* inputs, int nCount)
{
    POINT pt = ptClient;
    ::ClientToScreen(hWnd, &pt);
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    for (int i = 0; i < nCount; i++) {
        inputs[i] = {};
        inputs[i].type = INPUT_MOUSE;
        // Scales pixels to 0..65535 over the primary screen, rounding to the nearest: x = 100 on a
        // width of 1920 gives 3413.
        inputs[i].mi.dx = (LONG)(((LONGLONG)pt.x * 65536 + cxScreen / 2) / cxScreen);
        inputs[i].mi.dy = (LONG)(((LONGLONG)pt.y * 65536 + cyScreen / 2) / cyScreen);
        inputs[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    // Only the first input moves the pointer; the rest act where it then stands.
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
}

}  // namespace

BOOL ClickAt(HWND hWnd, POINT ptClient, BOOL bRightButton)
{
    HWND hWndTop = ::GetAncestor(hWnd, GA_ROOT);
    ::SetWindowPos(hWndTop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(hWndTop);
    ::UpdateWindow(hWndTop);
    PumpPending();
    INPUT inputs[3];
    AimInputs(hWnd, ptClient, inputs, 3);
    inputs[1].mi.dwFlags |= bRightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= bRightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // Move, press and release go in one call, so no other input can come between them.
    if (::SendInput(3, inputs, sizeof(INPUT)) != 3)
        return FALSE;
    // The input is queued for the window under the pointer by now.
    PumpPending();
    return TRUE;
}

BOOL MoveMouseTo(HWND hWnd, POINT ptClient)
{
    INPUT input;
    AimInputs(hWnd, ptClient, &input, 1);
    if (::SendInput(1, &input, sizeof(INPUT)) != 1)
        return FALSE;
    PumpPending();
    return TRUE;
}
