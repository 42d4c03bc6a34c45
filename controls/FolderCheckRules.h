// CFolderCheckRules: the check rules of the folder trees (the shell folder tree and the folder tree
// of stored files), whose folder items carry folder records with file entries. One table gives the
// state a check, uncheck or toggle leads to; re-evaluating an item (after its children or files
// changed) has one rule per kind of tree; and the same walk carries every change up the ancestors.
//
// States: 0 no box, 1 unchecked, 2 checked, 3 unchecked with checked items below, 4 checked with
// checked items below, 5 locked. 0 and 5 never change. "Marked" means 2, 3 or 4.
// Used on the tree's thread.
#pragma once

#include "classlib/ItemsTreeWnd.h"

class CShellFolderRecord;

class CFolderCheckRules
{
public:
    // Which rule re-evaluates an item: the shell tree's, or the stored-files tree's.
    enum Kind { kindShellTree, kindFolderTree };

    CFolderCheckRules(CItemsTreeWnd& tree, Kind nKind) : m_tree(tree), m_nKind(nKind) {}

    // The state check type 0 (check), 1 (uncheck) or 2 (toggle) gives an item in nState.
    static int NextState(int nState, int nType);
    static BOOL IsMarked(int nState) { return nState >= 2 && nState <= 4; }
    static BOOL IsChecked(int nState) { return nState == 2 || nState == 4; }

    // CheckItem of the trees: the item's new state, then the walk up its ancestors. FALSE for a
    // NULL item.
    BOOL CheckItem(HTREEITEM hItem, int nType);
    // Brings the item's descendants and file entries to its own checked-ness, then re-evaluates
    // it. Nothing for a locked item or one without a box.
    void PropagateToChildren(HTREEITEM hItem);

    CShellFolderRecord* GetRecord(HTREEITEM hItem) const;
    // Whether a file entry of the item is checked; FALSE without a record or entries.
    BOOL AnyFileChecked(HTREEITEM hItem) const;
    // Whether every file entry is checked; TRUE without a record or entries.
    BOOL AllFilesChecked(HTREEITEM hItem) const;
    // Every file entry checked, and no children or a checked first child.
    BOOL IsComplete(HTREEITEM hItem) const;
    // No file entry is checked in the item's subtree (the item included).
    BOOL NoFileMarkedBelow(HTREEITEM hItem) const;

private:
    int State(HTREEITEM hItem) const { return m_tree.GetItemCheckState(hItem); }
    void SetState(HTREEITEM hItem, int nState);
    int Reevaluated(HTREEITEM hItem, int nState) const;
    BOOL AnyChildMarked(HTREEITEM hItem) const;
    BOOL AllChildrenMarked(HTREEITEM hItem) const;
    void CarryUp(HTREEITEM hItem, int nNew);
    // Every file entry of the item to the state of a folder in nState (checked for 2 and 4).
    void SetFileStates(HTREEITEM hItem, int nFolderState);
    void BringChildren(HTREEITEM hItem);

    CItemsTreeWnd& m_tree;
    Kind m_nKind;
};
