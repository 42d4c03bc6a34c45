/*
 * Sets an entry's key path and subkeys flag; the value list starts out empty.
 */
#include "items/RegKeyEntry.h"

IMPLEMENT_DYNAMIC(CRegKeyEntry, CObject)

CRegKeyEntry::CRegKeyEntry(LPCSTR pszKey, BOOL bSubKeys) : m_strKey(pszKey), m_bSubKeys(bSubKeys)
{
}
