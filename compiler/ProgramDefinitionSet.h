// CProgramDefinitionSet: the program definitions read from one XML file, in document order, and
// their writing as a compiled .zpc file. The set owns the definitions; the file is written by the
// engine's definition list, the one writer of the format.
#pragma once

#include "engine/DataApplicationList.h"

class CArchive;

class CProgramDefinitionSet
{
public:
    CProgramDefinitionSet() = default;
    CProgramDefinitionSet(const CProgramDefinitionSet&) = delete;
    CProgramDefinitionSet& operator=(const CProgramDefinitionSet&) = delete;

    // Appends the definition and takes ownership of it.
    void Add(CDataApplicationObject* pDefinition);
    // Deletes every definition.
    void RemoveAll();

    int GetCount() const { return m_list.GetCount(); }
    CDataApplicationObject* GetAt(int nIndex) const { return m_list.GetAt(nIndex); }

    // Storing only: the header (4, 400002, "4.0.2", the count) and each definition's body. A
    // loading archive is refused with CArchiveException::genericException: the compiler never
    // reads compiled files.
    void Serialize(CArchive& ar);

private:
    CDataApplicationList m_list;
};
