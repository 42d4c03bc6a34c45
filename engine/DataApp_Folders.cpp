/*
 * Moves one folder record through an archive; the field order must match in both directions.
 */
#include "engine/DataApp_Folders.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApp_Folders, CObject, 0)

void CDataApp_Folders::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strFrom << m_strTo << m_bIncludeSub << m_strExtension;
    else
        ar >> m_strFrom >> m_strTo >> m_bIncludeSub >> m_strExtension;
}
