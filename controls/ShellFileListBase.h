// CShellFileListBase: the check list beside a folder tree: the sub-folders and files of the tree's
// caret folder, one row each, their boxes the tree's states. A tick in the list is carried into
// the tree by ApplyRowCheck (the host calls it on the list's check-change notification), which the
// tree's check rules then carry up and down. Column 0 holds the names, column 1 the files' sizes.
//
// The list owns its rows' entries, which live until the list is filled again or goes. Used on the
// thread of the tree and the list.
#pragma once

#include "controls/CheckListCtrl.h"
#include "controls/FolderCheckRules.h"
#include "controls/ShellRowEntry.h"

#include <memory>
#include <vector>

class CShellFileEntry;
class CShellFolderRecord;

class CShellFileListBase : public CCheckListCtrl
{
    DECLARE_DYNAMIC(CShellFileListBase)
public:
    ~CShellFileListBase() override;

    // CCheckListCtrl::Create, then the system's small images.
    BOOL Create(CWnd* pParentWnd, const RECT& rect, DWORD dwStyle, UINT nID);

    // Empties the list and shows the item's sub-folders, then its files.
    void FillFromTreeItem(HTREEITEM hItem);
    void RefillFromTree();
    // The row's check value into the tree (-1: the lowest selected row); 0.
    int ApplyRowCheck(int nRow);
    // Mode 0 checks every unchecked row, 1 unchecks every checked one; each change goes into the
    // tree, then the list is filled again. The number of rows changed.
    int CheckAll(int nMode);

    const CShellRowEntry* GetRowEntry(int nRow) const;
    HTREEITEM GetShownItem() const { return m_hItem; }

protected:
    CShellFileListBase(CItemsTreeWnd* pTree, CFolderCheckRules::Kind nKind);
    void SetTree(CItemsTreeWnd* pTree) { m_pTree = pTree; }

    virtual int FolderImage(HTREEITEM hChild) const = 0;
    virtual int FileImage(const CShellFileEntry& entry) const = 0;
    virtual void InitImages();

    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int AddRow(LPCSTR pszText, int nImage, int nState, std::unique_ptr<CShellRowEntry> pEntry);
    void FreeRows();
    CFolderCheckRules Rules() const;

    CItemsTreeWnd* m_pTree;
    CFolderCheckRules::Kind m_nKind;
    HTREEITEM m_hItem = nullptr;
    std::vector<std::unique_ptr<CShellRowEntry>> m_entries;
};
