/*
 * Stores folder paths as the names of registry values with empty data, and reads them back by
 * enumerating the value names until a call does not succeed.
 */
#include "foundation/WorkFolderList.h"

#include "classlib/Registry.h"

BOOL CWorkFolderList::Add(LPCSTR pszFolder) const
{
    if (!IsOn())
        return FALSE;
    CRegistry key(HKEY_CURRENT_USER);
    return key.CreateKey(HKEY_CURRENT_USER, m_strKey) && key.Write(pszFolder, "");
}

void CWorkFolderList::Remove(LPCSTR pszFolder) const
{
    CRegistry key(HKEY_CURRENT_USER);
    if (IsOn() && key.Open(HKEY_CURRENT_USER, m_strKey, KEY_SET_VALUE))
        key.DeleteValue(pszFolder);
}

void CWorkFolderList::GetFolders(CStringArray& folders) const
{
    folders.RemoveAll();
    CRegistry key(HKEY_CURRENT_USER);
    if (!IsOn() || !key.Open(HKEY_CURRENT_USER, m_strKey, KEY_QUERY_VALUE))
        return;
    for (DWORD i = 0;; ++i) {
        // A value name holds at most 16,383 characters.
        char szName[16384];
        // Set anew in each round, because RegEnumValueA takes the buffer size here and overwrites
        // it with the length of the name returned.
        DWORD dwName = sizeof(szName);
        if (::RegEnumValueA(key.GetKey(), i, szName, &dwName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        folders.Add(szName);
    }
}
