// Small questions about paths that the engine asks of the file system.
#pragma once

#include "mfc/String.h"

BOOL IsExistingFolder(LPCSTR pszPath);
BOOL IsExistingFile(LPCSTR pszPath);
BOOL PathExists(LPCSTR pszPath);
// The path without the extension of its file name (a dot in a folder name is no extension).
CString RemoveExtension(LPCSTR pszPath);
// The file name of a path (after the last backslash).
CString GetFileNamePart(LPCSTR pszPath);
// The folder of a path (before the last backslash; empty without one).
CString GetFolderPart(LPCSTR pszPath);
// Why the folder cannot be made, as a report says it: the file that stands where one of its
// folders must be, or else the system's text of dwError. Empty when the folder exists.
CString FolderNotMadeCause(LPCSTR pszFolder, DWORD dwError);
// The existing file that stands where one of the path's folders must be; empty when none does.
CString FileInFolderPath(LPCSTR pszFolder);
// Moves a file or folder over an existing file, across drives too; FALSE when it did not move.
BOOL MoveReplacing(LPCSTR pszFrom, LPCSTR pszTo);
