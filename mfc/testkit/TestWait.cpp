#include "mfc/testkit/TestWait.h"

#include "mfc/Wnd.h"

namespace {

// FALSE when a WM_QUIT came: it is posted again for the loop that asked for it, and pumping stops.
BOOL DispatchWaiting()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return TRUE;
}

}  // namespace

BOOL PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        BOOL bGoOn = DispatchWaiting();
        if (condition())
            return TRUE;
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (!bGoOn || dwElapsed >= dwTimeoutMs)
            return FALSE;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwTimeoutMs - dwElapsed, QS_ALLINPUT);
    }
}

void PumpPending()
{
    DispatchWaiting();
}

BOOL PumpUntilSignaled(HANDLE hEvent, DWORD dwTimeoutMs)
{
    return PumpUntil([hEvent] { return ::WaitForSingleObject(hEvent, 0) == WAIT_OBJECT_0; }, dwTimeoutMs);
}
