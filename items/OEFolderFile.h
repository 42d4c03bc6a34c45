// COEFolderFile: reads the Folders.dbx of an Outlook Express identity into a list of its mail
// folders (with their .dbx files and sizes) and fills a check-box tree with them, nested as the
// folders' parent indexes say. A damaged file is shown to the user and leaves the folders read
// before the damage.
//
// Used on the thread of the page or item that asked for the folders.
#pragma once

#include "items/OEFolderEntry.h"

#include <commctrl.h>

#include <memory>
#include <vector>

class CBackupItem;
class CDbxFileHeader;
class CFile;
class CItemsTreeWnd;

class COEFolderFile
{
public:
    enum { folderKind = 21 };

    // The file, the folder of the identity's store (a backslash is added when missing) and the
    // item that owns the tree records ({entry, 21}) of the folder items. Always TRUE.
    BOOL SetPaths(LPCSTR pszFoldersPath, LPCSTR pszStoreFolder, CBackupItem* pRecordOwner);
    // Appends the folders of the file to the list and, with a tree, fills it under the parent:
    // a root item (string 139), then the folders, each once, with check boxes when asked; every
    // folder ends up ticked. FALSE, showing nothing, for no path, a file that cannot be opened, or
    // a header without folders or index. A damaged file shows its message through the prompt
    // layer (kept in GetDamage) and is TRUE with the folders read before the damage.
    BOOL ReadFolders(CItemsTreeWnd* pTree, HTREEITEM hParent, BOOL bCheckBoxes);
    void FreeEntries();

    int GetEntryCount() const { return (int)m_entries.size(); }
    COEFolderEntry* GetEntry(int i) const { return m_entries[(size_t)i].get(); }
    // The message of the damage the last read met; empty when it met none.
    const CString& GetDamage() const { return m_strDamage; }
    const CString& GetStoreFolder() const { return m_strStoreFolder; }

    // Whether a .dbx name read from the file may name a file of the store: a plain file name only.
    static BOOL IsPlainFileName(LPCSTR pszName);

private:
    void ReadEntries(CFile& file, const CDbxFileHeader& header);
    void FillTree(HTREEITEM hParent);
    HTREEITEM InsertFolder(COEFolderEntry* pEntry, HTREEITEM hParent);

    CString m_strFoldersPath;
    CString m_strStoreFolder;
    CBackupItem* m_pRecordOwner = nullptr;
    CItemsTreeWnd* m_pTree = nullptr;
    BOOL m_bCheckBoxes = FALSE;
    CString m_strDamage;
    std::vector<std::unique_ptr<COEFolderEntry>> m_entries;
};
