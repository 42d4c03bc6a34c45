// CShellFolderRecord: what a folder of the shell folder tree carries as its item data: its file
// entries (owned) and its absolute item id list, held twice (a raw list and a CPidl copy, both
// freed by the record, each once). A restore tree's folders have records without a list.
#pragma once

#include "controls/Pidl.h"
#include "controls/ShellFileEntry.h"
#include "mfc/PtrArray.h"
#include "mfc/String.h"

class CShellFolderRecord
{
public:
    // Takes a copy of the list (NULL: a record without one).
    explicit CShellFolderRecord(LPCITEMIDLIST pidl);
    ~CShellFolderRecord();
    CShellFolderRecord(const CShellFolderRecord&) = delete;
    CShellFolderRecord& operator=(const CShellFolderRecord&) = delete;

    // A record of the folder at the path, its list parsed by the desktop folder; NULL when the
    // path does not exist or cannot be parsed.
    static CShellFolderRecord* FromPath(LPCSTR pszPath);
    // The folder's file-system path; empty for a folder without one (a virtual folder) or one the
    // shell cannot name whole (CPidl::GetPath).
    CString GetPath() const;
    LPITEMIDLIST GetPidl() const { return m_pidl; }

    // Takes the entry.
    CShellFileEntry* AddFileEntry(CShellFileEntry* pEntry);
    int GetFileCount() const { return (int)m_fileEntries.GetSize(); }
    CShellFileEntry* GetFileEntry(int nIndex) const { return static_cast<CShellFileEntry*>(m_fileEntries[nIndex]); }
    void RemoveFileEntries();

    int m_nFirstWord = 1;
    int m_nSecondWord = 0;
    // The folder's sub-folders and files were read (its tree item was filled).
    BOOL m_bListed = FALSE;
    CPidl m_pidlCopy;

private:
    CPtrArray m_fileEntries;   // of CShellFileEntry, owned
    LPITEMIDLIST m_pidl = nullptr;
};
