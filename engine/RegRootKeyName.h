// The root keys of the registry by the names that .reg files and key lists give them.
#pragma once

#include "mfc/String.h"

// Splits a full key path ("HKEY_CURRENT_USER\Control Panel\Desktop") into its root key and the
// path below it. The root name must begin the path, in any case, and end at a backslash or at the
// end of the text: a bare root name gives an empty sub-key, which opens the root itself. FALSE,
// with a NULL root and an empty sub-key, when the path begins with no root name.
BOOL RegRootKeyName(LPCSTR pszFullKey, HKEY* phRoot, CString* pSubKey);
