// A hidden check-box tree like the backup page's shell folder tree: an item per folder given by
// its path, carrying its folder record, ticked as asked, with file entries where asked. The
// driver of a backup without the wizard builds the My Files choice in it.
#pragma once

#include "classlib/ItemsTreeWnd.h"
#include "controls/ShellFolderRecord.h"

#include <memory>
#include <vector>

class MyFilesTree
{
public:
    // Needs the UI resource library as the resource module (the state images).
    MyFilesTree();
    ~MyFilesTree();
    MyFilesTree(const MyFilesTree&) = delete;
    MyFilesTree& operator=(const MyFilesTree&) = delete;

    // A folder item under the parent (TVI_ROOT: a top item); NULL when the path has no record.
    HTREEITEM AddFolder(LPCSTR pszPath, int nState, HTREEITEM hParent = TVI_ROOT);
    // A file entry of the folder item's record, in the given state (1 or 2).
    CShellFileEntry* AddFile(HTREEITEM hFolder, LPCSTR pszPath, int nState);
    // An item without a folder record (a virtual folder).
    HTREEITEM AddVirtual(LPCSTR pszText, int nState);

    // Ticks every item and each file of the folder records on them, as a person ticking the
    // whole tree does (the restore tree My Files filled).
    void TickAll();

    HWND GetHwnd() const { return m_tree.GetSafeHwnd(); }
    CItemsTreeWnd& Tree() { return m_tree; }

private:
    CWnd m_parent;
    CItemsTreeWnd m_tree;
    std::vector<std::unique_ptr<CShellFolderRecord>> m_records;
};
