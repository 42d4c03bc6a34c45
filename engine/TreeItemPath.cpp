/*
 * Climbs from the item to its root, putting each parent's text and a backslash before the path so
 * far.
 */
#include "engine/TreeItemPath.h"

CString GetTreeItemPath(HWND hTree, HTREEITEM hItem)
{
    CString strPath = GetTreeItemText(hTree, hItem);
    for (HTREEITEM hParent = TreeView_GetParent(hTree, hItem); hParent != nullptr;
         hParent = TreeView_GetParent(hTree, hParent))
        strPath = GetTreeItemText(hTree, hParent) + "\\" + strPath;
    return strPath;
}
