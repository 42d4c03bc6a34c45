#include "controls/Pidl.h"

#include "controls/ShellAllocator.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CPidl, CObject)

CPidl::CPidl(LPCITEMIDLIST pidl)
{
    CopyFrom(pidl);
}

CPidl::~CPidl()
{
    Free();
}

UINT CPidl::GetSize(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        return 0;
    UINT nSize = 0;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(pidl); reinterpret_cast<const SHITEMID*>(p)->cb != 0;
         p += reinterpret_cast<const SHITEMID*>(p)->cb)
        nSize += reinterpret_cast<const SHITEMID*>(p)->cb;
    return nSize + 3;
}

LPITEMIDLIST CPidl::Copy(LPCITEMIDLIST pidl)
{
    IMalloc* pMalloc = GetShellAllocator();
    UINT nSize = GetSize(pidl);
    if (nSize == 0 || pMalloc == nullptr)
        return nullptr;
    void* pCopy = pMalloc->Alloc(nSize);
    if (pCopy == nullptr)
        return nullptr;
    memcpy(pCopy, pidl, nSize - 3);
    memset(static_cast<BYTE*>(pCopy) + nSize - 3, 0, 3);
    return static_cast<LPITEMIDLIST>(pCopy);
}

void CPidl::FreeList(LPITEMIDLIST pidl)
{
    IMalloc* pMalloc = GetShellAllocator();
    if (pidl != nullptr && pMalloc != nullptr)
        pMalloc->Free(pidl);
}

BOOL CPidl::CopyFrom(LPCITEMIDLIST pidl)
{
    Free();
    m_pidl = Copy(pidl);
    return pidl == nullptr || m_pidl != nullptr;
}

void CPidl::Attach(LPITEMIDLIST pidl)
{
    if (pidl == m_pidl)
        return;
    Free();
    m_pidl = pidl;
}

void CPidl::Free()
{
    FreeList(m_pidl);
    m_pidl = nullptr;
}
