/*
 * Keeps the check states of a folder tree consistent: 1 and 2 are unticked and ticked, 3 and 4 the
 * same with marks below, 0 and 5 are locked. CheckItem changes or recomputes one item, and CarryUp
 * then adjusts its ancestors. PropagateToChildren works downwards, pushing the state an item
 * already has through its subtree and file entries, so that state must be set before the call.
 * Folder states live in the tree's state images and file ticks in the folder records; judging an
 * item reads both.
 */
#include "controls/FolderCheckRules.h"

#include "controls/ShellFolderRecord.h"

namespace {

// NextState's table: the new state by check type (rows) and old state (columns 0 to 5).
const int kTransitions[3][6] = {
    {0, 2, 2, 4, 4, 5},   // check
    {0, 1, 1, 3, 3, 5},   // uncheck
    {0, 2, 1, 4, 3, 5},   // toggle
};

}  // namespace

int CFolderCheckRules::NextState(int nState, int nType)
{
    if (nType < 0 || nType > 2 || nState < 0 || nState > 5)
        return nState;
    // A change of tick keeps the note of marks below: toggling 1 gives 2, but toggling 3 gives 4.
    return kTransitions[nType][nState];
}

void CFolderCheckRules::SetState(HTREEITEM hItem, int nState)
{
    // State n is state image n, held in bits 12 to 15, so 3 is stored as 0x3000; the mask leaves
    // selection and expansion alone.
    m_tree.SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK);
}

CShellFolderRecord* CFolderCheckRules::GetRecord(HTREEITEM hItem) const
{
    return hItem != nullptr && hItem != TVI_ROOT ? reinterpret_cast<CShellFolderRecord*>(m_tree.GetItemData(hItem))
                                                 : nullptr;
}

BOOL CFolderCheckRules::AnyFileChecked(HTREEITEM hItem) const
{
    const CShellFolderRecord* pRecord = GetRecord(hItem);
    for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i) {
        if (pRecord->GetFileEntry(i)->IsChecked())
            return TRUE;
    }
    return FALSE;
}

// A folder without a record or files gives TRUE here, while AnyFileChecked gives FALSE for it.
BOOL CFolderCheckRules::AllFilesChecked(HTREEITEM hItem) const
{
    const CShellFolderRecord* pRecord = GetRecord(hItem);
    for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i) {
        if (!pRecord->GetFileEntry(i)->IsChecked())
            return FALSE;
    }
    return TRUE;
}

// Of the children, only the first one's tick is looked at.
BOOL CFolderCheckRules::IsComplete(HTREEITEM hItem) const
{
    HTREEITEM hFirst = m_tree.GetChildItem(hItem);
    return AllFilesChecked(hItem) && (hFirst == nullptr || IsChecked(State(hFirst)));
}

// Walks the whole subtree but judges file ticks only, not the folders' own states.
BOOL CFolderCheckRules::NoFileMarkedBelow(HTREEITEM hItem) const
{
    if (AnyFileChecked(hItem))
        return FALSE;
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild)) {
        if (!NoFileMarkedBelow(hChild))
            return FALSE;
    }
    return TRUE;
}

BOOL CFolderCheckRules::AnyChildMarked(HTREEITEM hItem) const
{
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild)) {
        if (IsMarked(State(hChild)))
            return TRUE;
    }
    return FALSE;
}

BOOL CFolderCheckRules::AllChildrenMarked(HTREEITEM hItem) const
{
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild)) {
        if (!IsMarked(State(hChild)))
            return FALSE;
    }
    return TRUE;
}

int CFolderCheckRules::Reevaluated(HTREEITEM hItem, int nState) const
{
    // Below counts every child with a box that is not unchecked (locked children included).
    BOOL bBelow = FALSE;
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr && !bBelow;
         hChild = m_tree.GetNextSiblingItem(hChild))
        bBelow = State(hChild) > 1;
    // In the shell tree a ticked folder keeps its tick when no child counts as below: 2 and 4 both
    // give 2, even with no file ticked.
    if (m_nKind == kindShellTree) {
        if (bBelow)
            return nState == 1 ? 3 : nState == 2 ? 4 : AllFilesChecked(hItem) ? 4 : 3;
        if (nState == 4)
            return 2;
        if (nState == 2)
            return 2;
        return AnyFileChecked(hItem) ? 3 : 1;
    }
    BOOL bComplete = IsComplete(hItem);
    switch (nState) {
    case 1:
        return bBelow || AnyFileChecked(hItem) ? 3 : 1;
    case 2:
        if (bBelow)
            return 4;
        // A childless folder in state 2 with one of its two files ticked becomes 3; with neither
        // ticked it falls to 1.
        return NoFileMarkedBelow(hItem) ? 1 : bComplete ? 4 : 3;
    case 3:
        if (bBelow)
            return bComplete ? 4 : 3;
        return bComplete ? 2 : AnyFileChecked(hItem) ? 3 : 1;
    default:   // 4
        if (bBelow)
            return bComplete ? 4 : 3;
        return bComplete ? 2 : 3;
    }
}

BOOL CFolderCheckRules::CheckItem(HTREEITEM hItem, int nType)
{
    if (hItem == nullptr)
        return FALSE;
    int nState = State(hItem);
    if (nState < 1 || nState > 4)
        return TRUE;
    int nNew = nType == CItemsTreeWnd::RECOMPUTE ? Reevaluated(hItem, nState) : NextState(nState, nType);
    if (nNew != nState)
        SetState(hItem, nNew);
    // Runs even when the item's state stayed the same, so the ancestors are still judged.
    CarryUp(hItem, nNew);
    return TRUE;
}

void CFolderCheckRules::CarryUp(HTREEITEM hItem, int nNew)
{
    for (HTREEITEM hUp = m_tree.GetParentItem(hItem); hUp != nullptr; hUp = m_tree.GetParentItem(hUp)) {
        int nState = State(hUp);
        if (IsMarked(nNew)) {
            if (nState == 1)
                SetState(hUp, 3);
            else if (nState == 2)
                SetState(hUp, 4);
            else if (nState == 3 && AllChildrenMarked(hUp))
                SetState(hUp, 4);
            continue;
        }
        // If marked and unmarked children are now mixed, an ancestor in state 4 drops to 3. The
        // walk ends here either way, and the ancestors above keep their states.
        if (AnyChildMarked(hUp)) {
            if (!AllChildrenMarked(hUp) && nState >= 1 && nState <= 4)
                SetState(hUp, 3);
            return;
        }
        // Ticked files of its own preserve this ancestor's state, but the walk goes on upwards.
        if (AnyFileChecked(hUp))
            continue;
        if (nState == 3)
            SetState(hUp, 1);
        else if (nState == 4)
            SetState(hUp, 2);
    }
}

void CFolderCheckRules::SetFileStates(HTREEITEM hItem, int nFolderState)
{
    CShellFolderRecord* pRecord = GetRecord(hItem);
    int nFileState = CShellFileEntry::StateFromFolder(nFolderState);
    for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i)
        pRecord->GetFileEntry(i)->SetState(nFileState);
}

void CFolderCheckRules::BringChildren(HTREEITEM hItem)
{
    // Read once before the loop, because CheckItem on a child carries its change up and can alter
    // this item's state.
    BOOL bChecked = IsChecked(State(hItem));
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild)) {
        // A locked folder and everything below it keep their states.
        int nChild = State(hChild);
        if (nChild < 1 || nChild > 4)
            continue;
        if (IsChecked(nChild) != bChecked)
            CheckItem(hChild, bChecked ? CItemsTreeWnd::CHECK : CItemsTreeWnd::UNCHECK);
        BringChildren(hChild);
        // The files follow the folder's checked-ness: an unticked folder that had ticks below (3)
        // keeps none of its files ticked. Then the folder is judged by what lies below it now.
        SetFileStates(hChild, State(hChild));
        CheckItem(hChild, CItemsTreeWnd::RECOMPUTE);
    }
}

void CFolderCheckRules::PropagateToChildren(HTREEITEM hItem)
{
    int nState = State(hItem);
    if (hItem == nullptr || nState < 1 || nState > 4)
        return;
    BringChildren(hItem);
    // The children's changes went up through the item: it is judged again from its own state.
    SetState(hItem, nState);
    HTREEITEM hFirst = m_tree.GetChildItem(hItem);
    // With children present, an item in state 3 or 4 gives its files the mark of its first child
    // instead of its own tick.
    if ((nState == 3 || nState == 4) && hFirst != nullptr)
        SetFileStates(hItem, IsMarked(State(hFirst)) ? 2 : 1);
    else
        SetFileStates(hItem, nState);
    // Has to come last: it judges the item by the children and files just set, then carries the
    // result to the ancestors.
    CheckItem(hItem, CItemsTreeWnd::RECOMPUTE);
}
