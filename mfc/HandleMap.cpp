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

void AfxTermThreadMaps()
{
    AfxDeleteTempMaps();
    // Each map takes itself out of the list as it goes.
    while (t_pMaps != nullptr) {
        CHandleMapBase* pMap = t_pMaps;
        if (pMap->m_ppSlot != nullptr)
            *pMap->m_ppSlot = nullptr;
        delete pMap;
    }
}
