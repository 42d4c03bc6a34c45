// CGdiObject and its kinds (CPen, CBrush, CFont, CBitmap, CRgn): a GDI handle that the object
// deletes when it is destroyed. FromHandle gives a temporary wrapper of the caller's kind that
// leaves the handle alone and is freed when the thread is idle (AfxDeleteTempMaps); wrappers are
// never looked up by handle, so a GDI object may be made on one thread and used on another.
#pragma once

#include "mfc/HandleMap.h"
#include "mfc/Object.h"

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() : m_hObject(nullptr) {}
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject;

    operator HGDIOBJ() const { return m_hObject; }
    // NULL also when called through a NULL pointer, as callers pass optional objects this way.
    HGDIOBJ GetSafeHandle() const;
    static CGdiObject* FromHandle(HGDIOBJ hObject);

    // Takes (Attach) or gives up (Detach) the handle without deleting anything.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the handle now; FALSE when there was none or the system refused.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
    // A stock object (never deleted by the system, so deleting it is harmless).
    BOOL CreateStockObject(int nIndex);
};

// The temporary wrapper of kind T for a handle (FromHandle of each kind).
template <class T>
T* AfxGdiFromHandle(HGDIOBJ hObject)
{
    static thread_local CHandleMapBase* t_pMap = nullptr;
    typename CHandleMap<T, HGDIOBJ>::PFNSETHANDLE pfnSet = [](T* p, HGDIOBJ h) { p->m_hObject = h; };
    return AfxThreadMap<CHandleMap<T, HGDIOBJ>>(t_pMap, pfnSet).FromHandle(hObject);
}
