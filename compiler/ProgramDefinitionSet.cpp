/*
 * Passes adding, clearing and storing on to the wrapped definition list; Serialize checks the
 * archive's direction first, so a loading archive throws before the list is touched.
 */
#include "compiler/ProgramDefinitionSet.h"

#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"

void CProgramDefinitionSet::Add(CDataApplicationObject* pDefinition)
{
    m_list.m_definitions.Add(pDefinition);
}

void CProgramDefinitionSet::RemoveAll()
{
    m_list.m_definitions.RemoveAll();
}

void CProgramDefinitionSet::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        AfxThrowArchiveException(CArchiveException::genericException);
    m_list.Serialize(ar);
}
