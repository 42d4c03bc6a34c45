// CHandleMap: finds the object that wraps a Windows handle (window, menu, device context, GDI
// object). Maps are per thread, as Windows delivers a window's messages on the thread that made it.
// Permanent entries belong to objects that created or attached their handle; FromHandle on any
// other handle makes a temporary wrapper, which AfxDeleteTempMaps frees when the thread is idle.
//
// A thread's maps live on the heap, reached through plain thread_local pointers (AfxThreadMap):
// a thread_local object with a destructor is not safe here, as the runtime may free a thread's
// storage before it runs such destructors at the thread's end. Threads of the class library free
// their maps as they end (AfxTermThreadMaps); other threads leave theirs behind.
#pragma once

#include "mfc/Afx.h"

#include <unordered_map>

class CHandleMapBase
{
public:
    CHandleMapBase();
    virtual ~CHandleMapBase();
    CHandleMapBase(const CHandleMapBase&) = delete;
    CHandleMapBase& operator=(const CHandleMapBase&) = delete;

    // Frees this map's temporary wrappers; their handles are left alone.
    virtual void DeleteTemp() = 0;

private:
    friend void AfxDeleteTempMaps();
    friend void AfxTermThreadMaps();
    template <class TMap, class TArg>
    friend TMap& AfxThreadMap(CHandleMapBase*& rpSlot, TArg arg);

    CHandleMapBase* m_pNext;
    CHandleMapBase** m_ppSlot = nullptr;   // the thread's pointer to this map, emptied when it goes
};

// Frees the temporary wrappers of every handle map of the calling thread. Pointers FromHandle
// returned for foreign handles are invalid afterwards.
void AfxDeleteTempMaps();
// Frees the calling thread's temporary wrappers, then its maps; a map used again is made anew.
void AfxTermThreadMaps();

// The calling thread's map kept in rpSlot (a thread_local pointer of the caller), made with arg on
// first use.
template <class TMap, class TArg>
TMap& AfxThreadMap(CHandleMapBase*& rpSlot, TArg arg)
{
    if (rpSlot == nullptr) {
        rpSlot = new TMap(arg);
        rpSlot->m_ppSlot = &rpSlot;
    }
    return static_cast<TMap&>(*rpSlot);
}

template <class TObject, class THandle>
class CHandleMap : public CHandleMapBase
{
public:
    // Sets the handle a wrapper holds without any other effect (NULL before a temporary is freed,
    // so that its destructor leaves the handle alone).
    typedef void (*PFNSETHANDLE)(TObject* pObject, THandle h);

    // Temporary wrappers still held when the thread ends are not freed: threads of the class library
    // free them before they end, and at process exit other destructors may already have run.
    explicit CHandleMap(PFNSETHANDLE pfnSetHandle) : m_pfnSetHandle(pfnSetHandle) {}

    // The permanent wrapper of h, else a temporary one made now; NULL for a NULL handle.
    TObject* FromHandle(THandle h)
    {
        if (h == nullptr)
            return nullptr;
        if (TObject* p = LookupPermanent(h))
            return p;
        auto it = m_temporary.find(h);
        if (it != m_temporary.end())
            return it->second;
        TObject* p = new TObject;
        m_pfnSetHandle(p, h);
        m_temporary[h] = p;
        return p;
    }

    TObject* LookupPermanent(THandle h) const
    {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    TObject* LookupTemporary(THandle h) const
    {
        auto it = m_temporary.find(h);
        return it == m_temporary.end() ? nullptr : it->second;
    }

    // Records p as the owner of h; a temporary wrapper of h is freed first, as p replaces it.
    void SetPermanent(THandle h, TObject* p)
    {
        auto it = m_temporary.find(h);
        if (it != m_temporary.end())
        {
            FreeTemporary(it->second);
            m_temporary.erase(it);
        }
        m_permanent[h] = p;
    }

    void RemoveHandle(THandle h) { m_permanent.erase(h); }

    void DeleteTemp() override
    {
        // A wrapper's destructor may reach the map again: detach the list before freeing it.
        std::unordered_map<THandle, TObject*> temporary;
        temporary.swap(m_temporary);
        for (auto& entry : temporary)
            FreeTemporary(entry.second);
    }

private:
    void FreeTemporary(TObject* p)
    {
        m_pfnSetHandle(p, nullptr);
        delete p;
    }

    PFNSETHANDLE m_pfnSetHandle;
    std::unordered_map<THandle, TObject*> m_permanent;
    std::unordered_map<THandle, TObject*> m_temporary;
};
