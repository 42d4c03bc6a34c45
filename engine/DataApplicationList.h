// CDataApplicationList: the program definitions of one .zpc file: a format number (4), a
// version number and text ("4.0.2"), the definition count, then each definition's body without a
// class tag. The reader checks none of the header values.
#pragma once

#include "engine/DataApplicationObject.h"

class CDataApplicationList : public CObject
{
    DECLARE_SERIAL(CDataApplicationList)
public:
    CDataApplicationList();

    // Loading appends the definitions read. Throws the archive's exceptions.
    void Serialize(CArchive& ar) override;

    // Appends the definitions of the file. A file that cannot be opened or is damaged adds
    // nothing: a run-log line and FALSE.
    BOOL LoadZpcFile(LPCSTR pszPath);

    int GetCount() const { return (int)m_definitions.GetSize(); }
    CDataApplicationObject* GetAt(int nIndex) const;

    int m_nFormat;
    int m_nVersion;
    CString m_strVersion;
    COwnedObArray m_definitions;   // of CDataApplicationObject
};
