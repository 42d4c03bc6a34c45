/*
 * Copies and stores a folder's record field by field, so a new member must be added by hand to
 * operator= and to both branches of Serialize.
 */
#include "engine/WildCardFolder.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CWildCardFolder, CObject, 0)

CWildCardFolder::CWildCardFolder()
    : m_nReserved(0), m_strFilter("*.*"), m_nFilterMode(0), m_bChecked(TRUE)
{
}

CWildCardFolder::CWildCardFolder(const CWildCardFolder& other) : CObject()
{
    *this = other;
}

CWildCardFolder& CWildCardFolder::operator=(const CWildCardFolder& other)
{
    m_nReserved = other.m_nReserved;
    m_strPath = other.m_strPath;
    m_strFilter = other.m_strFilter;
    m_strFilter2 = other.m_strFilter2;
    m_nFilterMode = other.m_nFilterMode;
    m_bChecked = other.m_bChecked;
    return *this;
}

void CWildCardFolder::Serialize(CArchive& ar)
{
    // Nothing stored names the fields: both branches must keep the same order and types, or the
    // later values are misread.
    if (ar.IsStoring())
        ar << m_nReserved << m_strPath << m_strFilter << m_strFilter2 << m_nFilterMode << m_bChecked;
    else
        ar >> m_nReserved >> m_strPath >> m_strFilter >> m_strFilter2 >> m_nFilterMode >> m_bChecked;
}
