// Checks of the texts a restore builds its targets from. A data file comes out of a backup, which
// may have been made elsewhere or altered: a name or relative path taken from it must stay inside
// the folder it is joined to. Records that would leave it are refused and named in the run log and
// the job's report.
#pragma once

#include "mfc/String.h"

class CItemsTreeWnd;

// A single file name: not empty, not "." or "..", without "\", "/" or ":".
BOOL IsPlainFileName(LPCSTR pszName);
// A path below a folder: its parts separated by "\" are plain file names (no drive, no root, no
// "..", no empty part).
BOOL IsContainedPath(LPCSTR pszPath);
// Tells the run log and the job's report that the item's record of the stored name is not
// restored, since its target would leave its folder.
void ReportRefusedRecord(LPCSTR pszItem, LPCSTR pszStoredName);

// The check-box tree object of a page's tree window, when the window is one; NULL otherwise.
CItemsTreeWnd* FindItemsTree(HWND hTree);
// The tree a new fill goes into: the check-box tree of the window, emptied (NULL when the window
// holds none), or the one the item had (pCurrent) when hTree is no window.
CItemsTreeWnd* TreeForFill(HWND hTree, CItemsTreeWnd* pCurrent);
