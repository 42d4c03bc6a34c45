// CShellFileEntry: one file (a non-folder object) of a folder of the shell folder tree: the file
// list beside the tree shows it and carries its tick; the folder's record owns it. Its check state
// is 1 (unchecked) or 2 (checked) only: made in a checked folder (state 2 or 4) it starts checked.
// A file the shell cannot name by a whole path (a name outside the code page, a path too long)
// has an empty path: it stays unchecked, as nothing could back it up.
#pragma once

#include "controls/Pidl.h"
#include "mfc/String.h"

#include <commctrl.h>

class CShellFileEntry
{
public:
    // The check state is taken from the folder's state.
    CShellFileEntry(HTREEITEM hFolder, LPCSTR pszName, LPCSTR pszPath, int nFolderState);
    CShellFileEntry(const CShellFileEntry&) = delete;
    CShellFileEntry& operator=(const CShellFileEntry&) = delete;

    // 2 for a checked folder's state (2 or 4), else 1.
    static int StateFromFolder(int nFolderState);
    BOOL IsChecked() const { return m_nState == 2; }
    // Any state given becomes 1 or 2: 2, 3 and 4 check the file (one without a path stays 1).
    void SetState(int nState) { m_nState = nState >= 2 && nState <= 4 && HasPath() ? 2 : 1; }
    BOOL HasPath() const { return !m_strPath.IsEmpty(); }
    int GetState() const { return m_nState; }

    HTREEITEM m_hFolder;
    CString m_strName;
    CString m_strPath;
    DWORD m_dwAttributes = 0;        // the shell attributes of the object
    int m_nImage = -1;               // its icon in the system image list, -1 when not known
    CPidl m_pidl;                    // its absolute item id list
    ULONGLONG m_uSize = 0;           // bytes, 0 when the file's status cannot be read
    CObject* m_pRecord = nullptr;    // a restore tree's entry: the backup record it shows (not owned)

private:
    int m_nState;
};
