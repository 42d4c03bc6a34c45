// The path of a tree item: its text with its ancestors' texts before it, joined by backslashes
// (C:\Data\a.txt for an item a.txt under Data under C:).
#pragma once

#include "mfc/String.h"
#include "mfc/TreeCtrl.h"

#include <commctrl.h>

CString GetTreeItemPath(HWND hTree, HTREEITEM hItem);
