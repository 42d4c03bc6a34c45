/*
 * Stores, loads and copies the record of one file or folder. The order of fields in Serialize is
 * the data format, so both branches must keep the same six fields in step.
 */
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

CAddInfo* CAddInfo::Clone() const
{
    // The caller owns the copy. A field added to the class must be added here too.
    CAddInfo* pCopy = new CAddInfo;
    pCopy->m_strPath = m_strPath;
    pCopy->m_strEntryName = m_strEntryName;
    pCopy->m_strTreePath = m_strTreePath;
    pCopy->m_bDirectory = m_bDirectory;
    pCopy->m_nSize = m_nSize;
    pCopy->m_nEntryKind = m_nEntryKind;
    pCopy->m_nIndex = m_nIndex;
    pCopy->m_strTargetPath = m_strTargetPath;
    pCopy->m_strTargetName = m_strTargetName;
    pCopy->m_strTargetRoot = m_strTargetRoot;
    pCopy->m_dwAttributes = m_dwAttributes;
    pCopy->m_tModified = m_tModified;
    return pCopy;
}
