// CShellSelectionList: what is ticked in a shell folder tree, kept beyond the tree's life in a
// selection file (the job's Shell.xsel, or a .zbs file the user saves and opens): one record
// (CShellSelectionItem) per ticked or partly ticked folder, in the tree's order.
//
// File: the record count (CArchive::WriteCount) and the records as archive objects. A file that
// cannot be read whole and sound (cut short, another class, counts or id lists past its end, a
// state outside 1-4) is refused: its message goes to the user through the prompt layer and the
// tree keeps every state. A file is written beside the old one and takes its place when complete.
//
// A list lives for one operation on the tree's thread.
#pragma once

#include "foundation/OwnedObArray.h"
#include "mfc/String.h"

#include <commctrl.h>
#include <shlobj.h>

class CShellFolderTree;

class CShellSelectionList
{
public:
    explicit CShellSelectionList(CShellFolderTree* pTree) : m_pTree(pTree) {}
    virtual ~CShellSelectionList();
    CShellSelectionList(const CShellSelectionList&) = delete;
    CShellSelectionList& operator=(const CShellSelectionList&) = delete;

    // The records from the tree; FALSE (list unchanged) when the tree has no window.
    BOOL Collect();
    // Collects and writes the file. FALSE when nothing was written (the file keeps what it held).
    BOOL Save(LPCSTR pszPath);
    // Reads the file and marks its records in the tree. FALSE when it cannot be opened (logged)
    // or read (the user is told); the tree is then unchanged.
    BOOL Load(LPCSTR pszPath);
    // Marks every record in the tree; records whose folder is not found, or locked, are passed over.
    BOOL Apply();
    // The tree item of a record (by its id list, or else by its path), with the record's state set;
    // NULL when it is not in the tree.
    HTREEITEM FindItem(const CString& strPath, DWORD nCheckState, LPCITEMIDLIST pidl);
    void Clear() { m_items.RemoveAll(); }

    // The file dialogs of .zbs files, then Save or Load. 0 whatever happens.
    int SaveAs();
    int Open();

    const COwnedObArray& GetItems() const { return m_items; }

    // Save and Load on the shell folder tree that owns the window; FALSE (logged) when the window
    // is not one.
    static BOOL SaveTreeWindow(HWND hTree, LPCSTR pszPath);
    static BOOL LoadTreeWindow(HWND hTree, LPCSTR pszPath);

private:
    CShellFolderTree* m_pTree;
    COwnedObArray m_items;   // of CShellSelectionItem
};
