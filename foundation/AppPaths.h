// Paths of the program, its cache, the system's special and temporary folders, and making folders.
#pragma once

#include "mfc/String.h"

// The program folder (the preference "Module Path"), a backslash and the name; with an empty name
// the folder with a trailing backslash.
CString GetAppFilePath(LPCSTR pszName);
// The user's application-data folder followed by "\Zelvo-Soft\ZBMData\Cache" (created when missing),
// then "\" and the sub-folder when one is given. Empty when the application-data folder is unknown.
CString GetCacheFolder(LPCSTR pszSubFolder);
// CSIDL 36 gives the Windows directory; any other id goes to the shell-folder library, created when
// missing. Empty when that fails or the library is not there.
CString GetSpecialFolder(int nFolder);
// The shell-folder library loaded when the system's cannot be (the copy a self-extracting backup
// carries); empty: none.
void SetFallbackShellFolderLibrary(LPCSTR pszPath);
// Frees the fallback copy when it is the library in use (so that its file can be removed).
void UnloadFallbackShellFolderLibrary();
// How the special-folder lookup loads its library (tests replace it; NULL: LoadLibrary). The
// function is looked up again with the next lookup.
typedef HMODULE (*ShellFolderLoader)(LPCSTR pszPath);
void SetShellFolderLoader(ShellFolderLoader pfnLoad);
// The long form of a short path into the buffer; the count of characters as the system's
// GetLongPathName gives it, 0 on failure.
DWORD ResolveLongPath(LPCSTR pszShortPath, LPSTR pszBuffer, DWORD nBufferSize);
// The system temporary folder and the name; with an empty name a unique "ZBM" name there.
CString GetTempFilePath(LPCSTR pszName);
// Creates the folder with its missing parents; the current directory is left alone. 0 when the
// folder was made; -1 when it existed already or could not be made.
int CreateFolderPath(LPCSTR pszPath);
// A new uniquely named folder in the base folder (the system temporary folder when empty), made by
// this call (never one that existed already); empty when it cannot be made.
CString CreateUniqueTempFolder(LPCSTR pszBaseFolder);
