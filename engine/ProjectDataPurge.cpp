/*
 * Stores one purge record and reads it back in the same field order; a new record starts as a file
 * of unknown time.
 */
#include "engine/ProjectDataPurge.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CProjectDataPurge, CObject, 0)

CProjectDataPurge::CProjectDataPurge() : m_tModified(-1), m_bIsFile(TRUE)
{
}

void CProjectDataPurge::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (DWORD)0 << m_strPath << m_tModified << m_bIsFile;
    } else {
        DWORD nReserved = 0;
        ar >> nReserved >> m_strPath >> m_tModified >> m_bIsFile;
    }
}
