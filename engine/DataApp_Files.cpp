/*
 * Reads and writes one file record as a plain run of untagged fields, so both branches must keep
 * the same order and types.
 */
#include "engine/DataApp_Files.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApp_Files, CObject, 0)

void CDataApp_Files::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strFrom << m_strTo << m_bFilter << m_nReserved << m_bNeverUninstall << m_bCompareTimeStamp
           << m_bRegServer << m_nTimeStamp;
    } else {
        ar >> m_strFrom >> m_strTo >> m_bFilter >> m_nReserved >> m_bNeverUninstall >> m_bCompareTimeStamp >>
            m_bRegServer >> m_nTimeStamp;
    }
}
