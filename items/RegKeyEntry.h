// CRegKeyEntry: one key of the key list that CRegFileItem::WriteKeysToFile gathers into one .reg
// file. Its users build the entries inline and own them through an owning object array.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"

class CRegKeyEntry : public CObject
{
    DECLARE_DYNAMIC(CRegKeyEntry)
public:
    CRegKeyEntry() = default;
    CRegKeyEntry(LPCSTR pszKey, BOOL bSubKeys);

    // A full key path beginning with a root name.
    CString m_strKey;
    // TRUE: the key with all its subkeys, exported by the registry editor; FALSE: only the key's
    // own values, written by the engine's own writer.
    BOOL m_bSubKeys = TRUE;
    // The values to write (the own writer, whatever m_bSubKeys says); empty: all of them.
    CStringArray m_arrValues;
};
