// CManualEvent: a manual-reset event that the user-interface thread can wait on until it is
// reset, while its windows go on working; the engine sets one while a worker runs and resets it
// when the worker ends. A companion event, signalled exactly while this one is not, lets Wait
// sleep until then instead of polling.
#pragma once

#include "mfc/CriticalSection.h"
#include "mfc/Event.h"

#include <atomic>

class CManualEvent : public CEvent
{
public:
    explicit CManualEvent(BOOL bInitiallySet = FALSE);

    BOOL Set();
    BOOL Reset();
    // Signalled now, without waiting.
    BOOL IsSet() const;
    // TRUE as soon as the event is found not signalled; FALSE after dwTimeout milliseconds
    // (INFINITE: never) or when WM_QUIT arrives, which is posted again with exit code 0. Meanwhile
    // every waiting message is handled, and the idle work run, through CMessagePump::GetCurrent().
    BOOL Wait(DWORD dwTimeout = INFINITE);

    // The event's own calls keep the companion in step as well.
    BOOL SetEvent() { return Set(); }
    BOOL ResetEvent() { return Reset(); }
    BOOL PulseEvent() = delete;

private:
    CEvent m_notSet;
    CCriticalSection m_lock;   // makes each change of the pair one step
    // The state as the event's own calls left it: asking the system costs a round trip, and the
    // workers ask between every two steps of their work.
    std::atomic<bool> m_bSet;
};
