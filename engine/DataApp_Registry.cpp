/*
 * Stores and loads one registry key record in a fixed field order.
 */
#include "engine/DataApp_Registry.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApp_Registry, CObject, 0)

void CDataApp_Registry::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strKey << m_bIncludeSub;
    else
        ar >> m_strKey >> m_bIncludeSub;
    // The array checks the archive's direction itself, so one call serves both branches.
    m_valueNames.Serialize(ar);
}
