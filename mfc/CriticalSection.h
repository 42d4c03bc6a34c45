// CCriticalSection: a process-local lock over a CRITICAL_SECTION. It has no kernel handle, so it
// cannot be waited on with the Win32 wait functions; the owning thread may lock it recursively.
#pragma once

#include "mfc/SyncObject.h"

class CCriticalSection : public CSyncObject
{
    DECLARE_DYNAMIC(CCriticalSection)
public:
    CCriticalSection();
    ~CCriticalSection() override;

    operator CRITICAL_SECTION*() { return &m_sect; }

    BOOL Lock();
    // A finite timeout retries until it passes; 0 tries once.
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override;

    CRITICAL_SECTION m_sect;
};
