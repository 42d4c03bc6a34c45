// Texts of resource libraries, shell icons, menus, small icon buttons, threads, and the shell's
// folder chooser, file manager and web browser.
#pragma once

#include "mfc/String.h"

#include <shlobj.h>

class CImageButton;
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
// Makes the button (its window created) a 20 x 20 button showing the program icon (or the icon
// nIconID of the resource module), in the face colour whether hot or not, with the hand cursor;
// its position stays. Nothing for a button without a window.
void SetupImageButton(CImageButton* pButton, COLORREF clrFace, UINT nIconID = 0);
// The folder the user chose in the shell's folder chooser (file-system folders only), empty when
// cancelled. An empty title is UI string 599.
CString BrowseForFolder(LPCSTR pszTitle);
// Opens the file manager on the path's folder (on the path itself when it has no extension).
BOOL OpenInExplorer(LPCSTR pszPath);
// Starts the file manager on the folder, with its folder pane (bFolderPane) or without; the path is
// passed in double quotes, so blanks and commas in it stay part of it.
void ExploreFolder(HWND hOwner, LPCSTR pszFolder, BOOL bFolderPane);
// The shell's properties dialog of the object with that absolute item id list.
void ShowShellProperties(HWND hOwner, LPCITEMIDLIST pidl);
// Opens the address through the shell, or in a new, maximised window of the system's web browser
// driven through automation; a failure of the browser is logged.
void OpenWebPage(LPCSTR pszAddress, BOOL bUseShell);
// TRUE while the thread has not ended; FALSE for no thread.
BOOL IsThreadAlive(const CWinThread* pThread);
BOOL IsThreadAlive(HANDLE hThread);
