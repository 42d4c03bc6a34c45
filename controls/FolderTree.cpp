/*
 * Keeps the boxes of a folder tree in step with the file entries in its items' records. Ticks and
 * queries go to a CFolderCheckRules made for each call, which works on this tree's items directly.
 * SettleStates is a separate pass over the finished ticks that rewrites boxes only. Records enter
 * as item data in InsertFolder and are reached again through that data when an item is deleted.
 */
#include "controls/FolderTree.h"

#include "controls/FolderCheckRules.h"
#include "controls/ShellFileEntry.h"
#include "controls/ShellFolderRecord.h"

IMPLEMENT_DYNAMIC(CFolderTree, CItemsTreeWnd)

BEGIN_MESSAGE_MAP(CFolderTree, CItemsTreeWnd)
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, OnDeleteItem)
END_MESSAGE_MAP()

CFolderTree::~CFolderTree()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

HTREEITEM CFolderTree::InsertFolder(HTREEITEM hParent, LPCSTR pszText, CShellFolderRecord* pRecord, int nState,
                                    int nImage)
{
    HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM, pszText, nImage,
                                 nImage, INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK,
                                 reinterpret_cast<LPARAM>(pRecord), hParent, TVI_LAST);
    if (hItem == nullptr)
        delete pRecord;
    return hItem;
}

BOOL CFolderTree::CheckItem(HTREEITEM hItem, CheckType nType)
{
    // The CheckType value is passed on as a plain number, so it must keep matching the 0, 1 and 2
    // that NextState takes.
    return CFolderCheckRules(*this, CFolderCheckRules::kindFolderTree).CheckItem(hItem, nType);
}

void CFolderTree::PropagateToChildren(HTREEITEM hItem)
{
    CFolderCheckRules(*this, CFolderCheckRules::kindFolderTree).PropagateToChildren(hItem);
}

CShellFolderRecord* CFolderTree::GetRecord(HTREEITEM hItem) const
{
    return CFolderCheckRules(const_cast<CFolderTree&>(*this), CFolderCheckRules::kindFolderTree).GetRecord(hItem);
}

BOOL CFolderTree::AnyFileChecked(HTREEITEM hItem) const
{
    return CFolderCheckRules(const_cast<CFolderTree&>(*this), CFolderCheckRules::kindFolderTree).AnyFileChecked(hItem);
}

BOOL CFolderTree::NoFileMarkedBelow(HTREEITEM hItem) const
{
    return CFolderCheckRules(const_cast<CFolderTree&>(*this), CFolderCheckRules::kindFolderTree).NoFileMarkedBelow(hItem);
}

void CFolderTree::SettleStates()
{
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextSiblingItem(hItem))
        SettleBranch(hItem);
}

// Settles sub-folders before the folder itself. For example, 2 of 2 own files ticked give
// coverAll, a sub-folder with 1 of 3 gives coverSome, and the folder ends in state 3.
CFolderTree::Coverage CFolderTree::SettleBranch(HTREEITEM hItem)
{
    int nFiles = 0, nTicked = 0;
    if (CShellFolderRecord* pRecord = GetRecord(hItem)) {
        for (int i = 0; i < pRecord->GetFileCount(); ++i) {
            ++nFiles;
            nTicked += CFolderCheckRules::IsChecked(pRecord->GetFileEntry(i)->GetState()) ? 1 : 0;
        }
    }
    // No files gives coverEmpty rather than coverNone, so an empty folder does not turn a fully
    // ticked parent into a partly ticked one.
    Coverage nBelow = nFiles == 0 ? coverEmpty : nTicked == 0 ? coverNone : nTicked == nFiles ? coverAll : coverSome;
    BOOL bChildren = FALSE;
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        bChildren = TRUE;
        Coverage nChild = SettleBranch(hChild);
        if (nChild == coverEmpty || nChild == nBelow)
            continue;
        // The first branch with files sets the value; a differing one makes it coverSome, which no
        // later branch can undo.
        nBelow = nBelow == coverEmpty ? nChild : coverSome;
    }
    const int nState = GetItemCheckState(hItem);
    // Locked items and items without a box still report their coverage, so their files count for
    // the ancestors.
    if (nState == STATE_NONE || nState == STATE_LOCKED || nBelow == coverEmpty)
        return nBelow;
    const int nShown = nBelow == coverAll ? (bChildren ? STATE_CHECKED_SUB_CHECKED : STATE_CHECKED)
                       : nBelow == coverSome ? STATE_SUB_CHECKED : STATE_UNCHECKED;
    // Sets the image directly, because CheckItem would start its own walk up the ancestors.
    if (nShown != nState)
        SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nShown), TVIS_STATEIMAGEMASK);
    return nBelow;
}

BOOL CFolderTree::OnDeleteItem(NMHDR* pHeader, LRESULT* pResult)
{
    // The record frees its own id lists and its entries (each entry its list) once.
    if (m_bRecordsOwned)
        delete reinterpret_cast<CShellFolderRecord*>(reinterpret_cast<NMTREEVIEWA*>(pHeader)->itemOld.lParam);
    // The record may already be freed here, so later handlers of this notification must not follow
    // lParam.
    return OnDeleteTreeItem(pHeader, pResult);
}
