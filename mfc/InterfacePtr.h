// CInterfacePtr: holds one reference to a COM interface and releases it when it goes, so that
// every interface obtained is released on every path.
#pragma once

#include "mfc/Afx.h"

#include <objbase.h>

template <class T>
class CInterfacePtr
{
public:
    CInterfacePtr() = default;
    // Takes over the reference the caller holds.
    explicit CInterfacePtr(T* p) : m_p(p) {}
    ~CInterfacePtr() { Release(); }
    CInterfacePtr(const CInterfacePtr&) = delete;
    CInterfacePtr& operator=(const CInterfacePtr&) = delete;

    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }
    T* Get() const { return m_p; }
    // Where a call that hands out an interface stores it; releases what was held.
    T** Receive()
    {
        Release();
        return &m_p;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }
    void Release()
    {
        if (m_p != nullptr)
            m_p->Release();
        m_p = nullptr;
    }
    // Gives the reference to the caller.
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p = nullptr;
};
