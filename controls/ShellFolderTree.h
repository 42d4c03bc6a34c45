// CShellFolderTree: the folders of the shell namespace (from the desktop, or from a given root)
// with check boxes, each branch filled when it is first expanded. Every item carries a folder
// record (its absolute id list and, when files are shown, one entry per file of the folder,
// ticked in the file list beside the tree). States follow CFolderCheckRules; a folder the shell
// cannot name by a whole file-system path (a virtual folder, a name outside the code page, a path
// too long) is locked (5). Removable and CD-ROM drives show a button without being read.
//
// The context menu (menu IDR_SHELL_TREE_MENU) opens, explores and shows the properties of a folder
// through CSystemActions, opens the folder lists through the handler the host installs, and saves
// and opens .zbs selection files; on a folder without a path every entry is disabled.
//
// The tree owns its folder records (freed as its items are deleted). Used on the thread that
// created the window; COM must be started there.
#pragma once

#include "controls/AsyncTreeCtrl.h"
#include "controls/Pidl.h"

#include <functional>

class CShellFolderRecord;

class CShellFolderTree : public CAsyncTreeCtrl
{
    DECLARE_DYNAMIC(CShellFolderTree)
public:
    CShellFolderTree();
    ~CShellFolderTree() override;

    // The system's small icons become the tree's images.
    void SetSystemImageList();
    // Empties the tree and fills its top level from the root (NULL or empty: the desktop).
    void Fill(LPCITEMIDLIST pidlRoot, BOOL bShowFiles, BOOL bShowHidden);

    CShellFolderRecord* GetRecord(HTREEITEM hItem) const;
    // The item's absolute id list (NULL for an item without a record); the caret item's.
    LPCITEMIDLIST GetItemPidl(HTREEITEM hItem) const;
    LPCITEMIDLIST GetCaretPidl() const;
    // The caret item's file-system path; empty without a caret item or a path.
    CString GetSelectedPath() const;
    // Expands the tree down to the folder of the path, level by level, and makes it the caret
    // item. Every folder on the way is entered, the path's folder is selected and scrolled into
    // view; FALSE when the path does not exist or its folder is not in the tree.
    BOOL SelectPath(LPCSTR pszPath);
    // The item of an absolute id list, found level by level from the top (each level compared with
    // its folder's CompareIDs), each matched item filled (bExpand: expanded) on the way; NULL when
    // a level has no match. A match of only the first levels finds nothing.
    HTREEITEM FindItemByPidl(LPCITEMIDLIST pidl, BOOL bExpand);
    // Fills the item now if it was never filled (a folder read before keeps its children and files
    // with their ticks). TRUE.
    BOOL RefreshItem(HTREEITEM hItem);
    // The absolute id list of an existing path (the caller frees it with CPidl::FreeList).
    static LPITEMIDLIST GetPidlFromPath(LPCSTR pszPath);

    BOOL CheckItem(HTREEITEM hItem, CheckType nType) override;
    void PropagateToChildren(HTREEITEM hItem);
    // After the user ticked or unticked the item (a click on its box checks only the item and its
    // ancestors): its sub-folders, their files and its own files follow its tick, and it is judged
    // again from what lies below it. Nothing for NULL or a locked item.
    void CollectChecked(HTREEITEM hItem);
    BOOL AllFilesChecked(HTREEITEM hItem) const;

    // The host's folder lists for the path (menu command ID_SHELL_FOLDER_LIST).
    void SetFolderListHandler(std::function<void(LPCSTR pszPath)> handler) { m_folderListHandler = std::move(handler); }
    BOOL IsShowingFiles() const { return m_bShowFiles; }

    // The shell attributes the tree works with: a file the shell shows as a folder (a ZIP file, a
    // shortcut to a folder) counts as a file, so a shortcut to an ancestor never leads on forever.
    static DWORD GetAttributes(IShellFolder* pFolder, LPCITEMIDLIST pidlChild, LPCITEMIDLIST pidlAbsolute);

protected:
    BOOL PopulateItem(HTREEITEM hItem) override;

    afx_msg void OnRButtonDown(UINT nFlags, POINT point);
    afx_msg BOOL OnDeleteItem(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnProperties();
    afx_msg void OnExplore();
    afx_msg void OnOpen();
    afx_msg void OnFolderList();
    afx_msg void OnOpenSelection();
    afx_msg void OnSaveSelection();
    DECLARE_MESSAGE_MAP()

private:
    // A new folder item under the parent for the object; NULL when it cannot be inserted.
    HTREEITEM InsertFolder(HTREEITEM hParent, IShellFolder* pFolder, LPCITEMIDLIST pidlChild,
                           LPCITEMIDLIST pidlAbsolute, DWORD dwAttributes);
    void AddFileEntry(HTREEITEM hParent, CShellFolderRecord* pRecord, IShellFolder* pFolder,
                      LPCITEMIDLIST pidlChild, LPCITEMIDLIST pidlAbsolute, DWORD dwAttributes);
    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    BOOL m_bShowFiles = FALSE;
    BOOL m_bShowHidden = FALSE;
    CPidl m_pidlRoot;
    std::function<void(LPCSTR)> m_folderListHandler;
};
