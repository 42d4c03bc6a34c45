#include "engine/TreeItemPath.h"

CString GetTreeItemText(HWND hTree, HTREEITEM hItem)
{
    char szText[1024] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = szText;
    item.cchTextMax = sizeof(szText);
    if (hItem == nullptr || !::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item))
        return CString();
    return szText;
}

CString GetTreeItemPath(HWND hTree, HTREEITEM hItem)
{
    CString strPath = GetTreeItemText(hTree, hItem);
    for (HTREEITEM hParent = TreeView_GetParent(hTree, hItem); hParent != nullptr;
         hParent = TreeView_GetParent(hTree, hParent))
        strPath = GetTreeItemText(hTree, hParent) + "\\" + strPath;
    return strPath;
}
