/*
 * The load reads the fields in the order the store wrote them.
 */
#include "classlib/CheckStateString.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CCheckStateString, CObject, 0)

void CCheckStateString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strText << m_nState;
    else
        ar >> m_strText >> m_nState;
}
