// CWorkFolderList: the working folders a program made, listed under a key of the current user
// from the moment each one is made (and locked) until it is removed. The preferences are written
// only when a run ends, so a start after a killed run finds that run's folder here, wherever it
// was made; and only the folders listed are ever taken for the program's own. One value per
// folder, named by its path. Each call opens the key anew: copies of the program that run at
// once each add and remove their own values. Any thread.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

class CWorkFolderList
{
public:
    // pszKey under HKEY_CURRENT_USER; an empty key lists nothing.
    explicit CWorkFolderList(LPCSTR pszKey = "") : m_strKey(pszKey) {}

    void SetKey(LPCSTR pszKey) { m_strKey = pszKey; }
    BOOL IsOn() const { return !m_strKey.IsEmpty(); }

    // FALSE when the folder could not be listed.
    BOOL Add(LPCSTR pszFolder) const;
    void Remove(LPCSTR pszFolder) const;
    // The folders listed, in the registry's order.
    void GetFolders(CStringArray& folders) const;

private:
    CString m_strKey;
};
