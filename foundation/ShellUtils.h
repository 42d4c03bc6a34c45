// Texts of resource libraries, shell icons, menus and threads.
#pragma once

#include "mfc/String.h"

class CWinThread;

// The text of the named resource of the library, up to a NUL or the resource's end; the type
// "RT_HTML" (any case) is the standard HTML type. Empty when the library or resource is missing.
CString LoadHtmlResource(LPCSTR pszLibraryPath, LPCSTR pszResourceName, LPCSTR pszType);
// The index in the system image list of the icon of the drive "C:\" (mode 0) or of the path
// (mode 1); -2 for another mode, -1 when the shell has no icon for it.
int GetSystemIconIndex(int nMode, LPCSTR pszPath);
// Enables, or greys and disables, every item of the menu by position.
void EnableAllMenuItems(HMENU hMenu);
void DisableAllMenuItems(HMENU hMenu);
// TRUE while the thread has not ended; FALSE for no thread.
BOOL IsThreadAlive(const CWinThread* pThread);
BOOL IsThreadAlive(HANDLE hThread);
