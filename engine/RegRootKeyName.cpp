/*
 * Matches the start of a key path against a fixed table of root names and returns the paired
 * predefined handle with the text after the backslash.
 */
#include "engine/RegRootKeyName.h"

#include <string.h>

namespace {

struct RootName
{
    LPCSTR pszName;
    HKEY hRoot;
};

const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
    {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {"HKEY_DYN_DATA", HKEY_DYN_DATA},
};

}  // namespace

BOOL RegRootKeyName(LPCSTR pszFullKey, HKEY* phRoot, CString* pSubKey)
{
    if (phRoot != nullptr)
        *phRoot = nullptr;
    // pszFullKey must not point into *pSubKey, which is emptied before the path is read.
    if (pSubKey != nullptr)
        pSubKey->Empty();
    if (pszFullKey == nullptr)
        return FALSE;
    for (const RootName& root : kRoots) {
        size_t nLength = strlen(root.pszName);
        if (_strnicmp(pszFullKey, root.pszName, nLength) != 0)
            continue;
        // A match guarantees nLength characters, so this index is in range; "HKEY_USERS2" matches
        // ten, then '2' refuses it.
        char chNext = pszFullKey[nLength];
        if (chNext != '\0' && chNext != '\\')
            continue;
        if (phRoot != nullptr)
            *phRoot = root.hRoot;
        if (pSubKey != nullptr && chNext == '\\')
            *pSubKey = pszFullKey + nLength + 1;
        return TRUE;
    }
    return FALSE;
}
