/*
 * Handles the life of a waitable kernel handle: null at first, acquired by waiting, closed on
 * destruction.
 */
#include "mfc/SyncObject.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)

CSyncObject::CSyncObject(LPCSTR) : m_hObject(nullptr) {}

CSyncObject::~CSyncObject()
{
    if (m_hObject != nullptr)
        ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    if (m_hObject == nullptr)
        return FALSE;
    DWORD result = ::WaitForSingleObject(m_hObject, dwTimeout);
    // A timeout and a failed wait both give FALSE.
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

BOOL CSyncObject::Unlock(LONG, LPLONG)
{
    return Unlock();
}
