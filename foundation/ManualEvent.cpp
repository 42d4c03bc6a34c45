#include "foundation/ManualEvent.h"

#include "foundation/MessagePump.h"
#include "mfc/SingleLock.h"

CManualEvent::CManualEvent(BOOL bInitiallySet)
    : CEvent(bInitiallySet, TRUE), m_notSet(!bInitiallySet, TRUE), m_bSet(bInitiallySet != FALSE)
{
}

BOOL CManualEvent::Set()
{
    CSingleLock lock(&m_lock, TRUE);
    BOOL bDone = m_notSet.ResetEvent() && CEvent::SetEvent();
    m_bSet = true;
    return bDone;
}

BOOL CManualEvent::Reset()
{
    CSingleLock lock(&m_lock, TRUE);
    m_bSet = false;
    return CEvent::ResetEvent() && m_notSet.SetEvent();
}

BOOL CManualEvent::IsSet() const
{
    return m_bSet.load() ? TRUE : FALSE;
}

BOOL CManualEvent::Wait(DWORD dwTimeout)
{
    const DWORD dwStart = ::GetTickCount();
    CMessagePump* pPump = CMessagePump::GetCurrent();
    HANDLE hNotSet = m_notSet;
    for (;;) {
        // Read before the messages are handled: whatever was posted before a reset is then
        // handled before this returns.
        BOOL bWasSet = IsSet();
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!pPump->PumpMessage()) {
                ::PostQuitMessage(0);
                return FALSE;
            }
        }
        for (LONG lCount = 0; pPump->OnIdle(lCount); ++lCount) {
        }
        if (!bWasSet)
            return TRUE;

        DWORD dwWait = INFINITE;
        if (dwTimeout != INFINITE) {
            DWORD dwElapsed = ::GetTickCount() - dwStart;
            if (dwElapsed >= dwTimeout)
                return FALSE;
            dwWait = dwTimeout - dwElapsed;
        }
        // Wakes when the event is reset or a message arrives, also one already seen but not taken.
        if (::MsgWaitForMultipleObjectsEx(1, &hNotSet, dwWait, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_FAILED)
            return FALSE;
    }
}
