#include "mfc/HandleMap.h"

namespace
{
// The maps of the calling thread, newest first. A plain pointer: it needs no destructor, so it
// stays valid whatever order the thread's objects are destroyed in.
thread_local CHandleMapBase* t_pMaps = nullptr;
}

CHandleMapBase::CHandleMapBase() : m_pNext(t_pMaps)
{
    t_pMaps = this;
}

CHandleMapBase::~CHandleMapBase()
{
    for (CHandleMapBase** pp = &t_pMaps; *pp != nullptr; pp = &(*pp)->m_pNext)
    {
        if (*pp == this)
        {
            *pp = m_pNext;
            break;
        }
    }
}

void AfxDeleteTempMaps()
{
    for (CHandleMapBase* pMap = t_pMaps; pMap != nullptr; pMap = pMap->m_pNext)
        pMap->DeleteTemp();
}
