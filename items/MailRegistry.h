// Registry and path helpers the mail items share: a text value read with full access, and a stored
// folder path with its environment variables expanded.
#pragma once

#include "mfc/String.h"

// The value as text (up to its first zero); empty when the key cannot be opened with full access
// or the value is missing.
CString ReadRegistryString(HKEY hRoot, LPCSTR pszSubKey, LPCSTR pszValueName);
// The path with its environment variables expanded; empty when it is empty or expands to more
// than a path can hold.
CString ExpandEnvironmentPath(LPCSTR pszPath);
