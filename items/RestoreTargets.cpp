/*
 * Decides whether a name or relative path from a backup may be joined to a target folder, reports
 * those refused, and finds the tree object behind a window handle. IsContainedPath applies
 * IsPlainFileName to each part of a path.
 */
#include "items/RestoreTargets.h"

#include "classlib/ItemsTreeWnd.h"
#include "engine/ItemJobHost.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"

#include <string.h>

BOOL IsPlainFileName(LPCSTR pszName)
{
    if (pszName == nullptr || *pszName == '\0' || strcmp(pszName, ".") == 0 || strcmp(pszName, "..") == 0)
        return FALSE;
    // The colon bars drive letters and also NTFS stream names such as "a.txt:b".
    return strpbrk(pszName, "\\/:") == nullptr;
}

BOOL IsContainedPath(LPCSTR pszPath)
{
    CString strPath = pszPath;
    if (strPath.IsEmpty())
        return FALSE;
    int nStart = 0;
    for (;;) {
        int nEnd = strPath.Find('\\', nStart);
        CString strPart = nEnd < 0 ? strPath.Mid(nStart) : strPath.Mid(nStart, nEnd - nStart);
        // "a\..\b" fails at its second part, "C:\x" at "C:"; a leading, doubled or trailing
        // backslash leaves an empty part and fails too.
        if (!IsPlainFileName(strPart))
            return FALSE;
        if (nEnd < 0)
            return TRUE;
        nStart = nEnd + 1;
    }
}

void ReportRefusedRecord(LPCSTR pszItem, LPCSTR pszStoredName)
{
    LogPrintf("%s: not restored, its target would leave its folder : %s", pszItem, pszStoredName);
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        pReport->Printf("%s: not restored, its target would leave its folder : %s", pszItem, pszStoredName);
}

CItemsTreeWnd* FindItemsTree(HWND hTree)
{
    // Finds only objects already attached to the handle and makes no temporary one, so the class
    // test sees the page's real object.
    CWnd* pWnd = CWnd::FromHandlePermanent(hTree);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CItemsTreeWnd)) ? static_cast<CItemsTreeWnd*>(pWnd) : nullptr;
}

CItemsTreeWnd* TreeForFill(HWND hTree, CItemsTreeWnd* pCurrent)
{
    if (!::IsWindow(hTree))
        return pCurrent;
    CItemsTreeWnd* pTree = FindItemsTree(hTree);
    if (pTree != nullptr)
        pTree->DeleteAllItems();
    return pTree;
}
