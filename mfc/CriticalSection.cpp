/*
 * Wraps a Win32 critical section that lives as long as the object; the owning thread may lock
 * again, and each successful Lock needs its own Unlock.
 */
#include "mfc/CriticalSection.h"

IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CCriticalSection::CCriticalSection() : CSyncObject(nullptr)
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    // INFINITE is 0xFFFFFFFF milliseconds, which the loop below would end after about 49.7 days.
    if (dwTimeout == INFINITE)
        return Lock();
    // A critical section has no timed wait: retry, giving the owner the processor in between.
    ULONGLONG start = ::GetTickCount64();
    for (;;) {
        if (::TryEnterCriticalSection(&m_sect))
            return TRUE;
        // Checked after the attempt, so a timeout of 0 still tries once.
        if (::GetTickCount64() - start >= dwTimeout)
            return FALSE;
        ::Sleep(1);
    }
}

// Call only on the thread that holds the lock.
BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}
