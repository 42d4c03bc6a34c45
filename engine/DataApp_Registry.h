// CDataApp_Registry: one registry key of a described program (compiled into .zpc files).
#pragma once

#include "mfc/Object.h"
#include "mfc/StringArray.h"

class CDataApp_Registry : public CObject
{
    DECLARE_SERIAL(CDataApp_Registry)
public:
    CDataApp_Registry() = default;

    // Stream order: key, include subkeys, value names (count, then the texts).
    void Serialize(CArchive& ar) override;

    CString m_strKey;            // full key path, root name first
    DWORD m_bIncludeSub = 1;     // the key with all its subkeys
    CStringArray m_valueNames;   // when not empty, only these values
};
