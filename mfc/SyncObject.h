// CSyncObject: base of the waitable synchronisation objects. It owns its kernel handle and closes
// it when destroyed.
#pragma once

#include "mfc/Object.h"

class CSyncObject : public CObject
{
    DECLARE_DYNAMIC(CSyncObject)
public:
    explicit CSyncObject(LPCSTR lpszName = nullptr);
    ~CSyncObject() override;

    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }

    // TRUE once the object is acquired within the timeout (milliseconds). An abandoned mutex
    // counts as acquired: the caller owns it and must unlock it.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    // For counted objects; the others give back their one acquisition, as Unlock() does.
    virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr);

    // NULL when the object could not be created; Lock then fails.
    HANDLE m_hObject;
};
