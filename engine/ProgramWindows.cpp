/*
 * Supplies the owner window for message boxes and a timed wait that pumps this thread's messages
 * until a given window is gone.
 */
#include "engine/ProgramWindows.h"

#include "mfc/WinApp.h"
#include "mfc/Wnd.h"

HWND GetProgramMainWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

void WaitForWindowToGo(HWND hWnd, DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    while (::IsWindow(hWnd)) {
        // Unsigned subtraction survives the wrap of the tick count: 0x10 minus 0xFFFFFFF0 is 0x20,
        // 32 ms.
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= dwTimeoutMs)
            break;
        // Wakes for this thread's messages, or every 50 ms to look at the window again.
        DWORD dwWait = dwTimeoutMs - dwElapsed < 50 ? dwTimeoutMs - dwElapsed : 50;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwWait, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit is posted again for the outer message loop, which would otherwise miss it,
            // and the wait ends early.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}
