// CFolderTree: a check-box tree of folders whose items its host inserts itself (the restore
// page's tree of stored folders), each item carrying a folder record (CShellFolderRecord) with
// the folder's file entries. The check rules are the shell folder tree's, with the stored-files
// re-evaluation (CFolderCheckRules::kindFolderTree). The tree owns the records of its items and
// frees each once, when its item is deleted. Used on the thread that created the window.
#pragma once

#include "classlib/ItemsTreeWnd.h"

class CShellFolderRecord;

class CFolderTree : public CItemsTreeWnd
{
    DECLARE_DYNAMIC(CFolderTree)
public:
    CFolderTree() = default;
    // Destroys the window while the object is whole, so its records are freed by its handler.
    ~CFolderTree() override;

    // A folder item under the parent taking the record (freed with the item, or at once when the
    // item cannot be inserted); NULL on failure.
    HTREEITEM InsertFolder(HTREEITEM hParent, LPCSTR pszText, CShellFolderRecord* pRecord, int nState,
                           int nImage = 0);

    // Whether the tree frees its items' records (the default); a host whose records are owned by
    // whoever inserted them (the My Files item's restore tree) says FALSE before inserting any.
    void SetRecordsOwned(BOOL bOwned) { m_bRecordsOwned = bOwned; }

    BOOL CheckItem(HTREEITEM hItem, CheckType nType) override;
    void PropagateToChildren(HTREEITEM hItem);
    CShellFolderRecord* GetRecord(HTREEITEM hItem) const;
    BOOL AnyFileChecked(HTREEITEM hItem) const;
    BOOL NoFileMarkedBelow(HTREEITEM hItem) const;
    // After the user changed ticks (the rules above tick a folder for its own files): each folder
    // is shown as what is restored of all it holds: ticked when every file below it is (4 with
    // sub-folders, 2 without), partly ticked (3) when some are, unticked (1) when none is. The
    // files keep their ticks; locked items and items without a box keep their state.
    void SettleStates();

protected:
    afx_msg BOOL OnDeleteItem(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    enum Coverage { coverNone, coverSome, coverAll, coverEmpty };
    // Settles the item's branch; what of the files below the item is ticked.
    Coverage SettleBranch(HTREEITEM hItem);

    BOOL m_bRecordsOwned = TRUE;
};
