#include "engine/AddInfo.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CAddInfo, CObject, 0)

void CAddInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strPath << m_strEntryName << m_bDirectory << m_nSize << m_strTreePath << m_nEntryKind;
    else
        ar >> m_strPath >> m_strEntryName >> m_bDirectory >> m_nSize >> m_strTreePath >> m_nEntryKind;
}
