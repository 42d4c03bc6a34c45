/*
 * Finds only permanently mapped windows; any other handle gives null.
 */
#include "items/PageTree.h"

CItemsTreeWnd* GetPageTree(HWND hTree)
{
    return dynamic_cast<CItemsTreeWnd*>(CWnd::FromHandlePermanent(hTree));
}
