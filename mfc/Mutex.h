// CMutex: a Win32 mutex. Objects created with the same name, in this process or another, share one
// mutex; bInitiallyOwn only takes ownership when this object creates it.
#pragma once

#include "mfc/SyncObject.h"

class CMutex : public CSyncObject
{
    DECLARE_DYNAMIC(CMutex)
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    // Releases one ownership taken by the calling thread.
    BOOL Unlock() override;
};
