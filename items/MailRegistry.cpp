/*
 * Reads text values from the registry and expands environment variables in paths, giving an empty
 * string on failure.
 */
#include "items/MailRegistry.h"

#include "classlib/Registry.h"

CString ReadRegistryString(HKEY hRoot, LPCSTR pszSubKey, LPCSTR pszValueName)
{
    CRegistry registry(hRoot);
    CString strValue;
    if (registry.VerifyKey(hRoot, pszSubKey, KEY_ALL_ACCESS) && registry.Open(hRoot, pszSubKey, KEY_ALL_ACCESS))
        registry.Read(pszValueName, strValue);
    registry.Close();
    return strValue;
}

CString ExpandEnvironmentPath(LPCSTR pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return CString();
    char szExpanded[MAX_PATH];
    DWORD nLength = ::ExpandEnvironmentStringsA(pszPath, szExpanded, sizeof(szExpanded));
    // The length includes the closing zero: 259 characters make 260 and fit, while 260 make 261
    // and are refused.
    if (nLength == 0 || nLength > sizeof(szExpanded))
        return CString();
    return szExpanded;
}
