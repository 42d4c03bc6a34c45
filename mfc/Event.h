// CEvent: a Win32 event, auto-reset unless bManualReset. bInitiallyOwn creates it signalled. A named
// event that already exists is opened, and its existing state and reset mode apply.
#pragma once

#include "mfc/SyncObject.h"

class CEvent : public CSyncObject
{
    DECLARE_DYNAMIC(CEvent)
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL PulseEvent();
    // Waiting on an event takes nothing that needs giving back.
    BOOL Unlock() override;
};
