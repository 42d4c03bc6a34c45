/*
 * Streams the record's value and texts, reading them in the order they were written.
 */
#include "compiler/DataApp_Var.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApp_Var, CObject, 0)

void CDataApp_Var::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_wValue << m_strTexts[0] << m_strTexts[1] << m_strTexts[2];
    else
        ar >> m_wValue >> m_strTexts[0] >> m_strTexts[1] >> m_strTexts[2];
}
