// The check-box tree of an item's page, from its window handle: the page's own CItemsTreeWnd
// object, which keeps the check keys the selection files are saved under. Only the thread that
// created the tree finds it.
#pragma once

#include "classlib/ItemsTreeWnd.h"

// NULL when the window is no CItemsTreeWnd of this thread.
CItemsTreeWnd* GetPageTree(HWND hTree);
