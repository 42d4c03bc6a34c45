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

// Pumps until the condition holds; the wait also ends when hWake (if any) is signalled, since a
// handle's signal (a thread's end) is no message.
BOOL PumpAndWait(const std::function<bool()>& condition, HANDLE hWake, DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        BOOL bGoOn = DispatchWaiting();
        if (condition())
            return TRUE;
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (!bGoOn || dwElapsed >= dwTimeoutMs)
            return FALSE;
        ::MsgWaitForMultipleObjects(hWake != nullptr ? 1 : 0, &hWake, FALSE, dwTimeoutMs - dwElapsed, QS_ALLINPUT);
    }
}

}  // namespace

BOOL PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    return PumpAndWait(condition, nullptr, dwTimeoutMs);
}

BOOL PollUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, nullptr);
    BOOL bHolds = PumpAndWait(condition, nullptr, dwTimeoutMs);
    ::KillTimer(nullptr, nTimer);
    return bHolds;
}

void PumpPending()
{
    DispatchWaiting();
}

BOOL PumpUntilSignaled(HANDLE hEvent, DWORD dwTimeoutMs)
{
    return PumpAndWait([hEvent] { return ::WaitForSingleObject(hEvent, 0) == WAIT_OBJECT_0; }, hEvent, dwTimeoutMs);
}
