/*
 * Manages what a folder record owns: its file entries and its raw item id list. AddFileEntry takes
 * the entry even when the array cannot grow: it deletes it before passing the exception on.
 */
#include "controls/ShellFolderRecord.h"

CShellFolderRecord::CShellFolderRecord(LPCITEMIDLIST pidl) : m_pidlCopy(pidl), m_pidl(CPidl::Copy(pidl))
{
}

CShellFolderRecord::~CShellFolderRecord()
{
    RemoveFileEntries();
    CPidl::FreeList(m_pidl);
    m_pidl = nullptr;
}

CShellFolderRecord* CShellFolderRecord::FromPath(LPCSTR pszPath)
{
    CPidl pidl;
    // The local CPidl frees the parsed list on return; the record makes its own copies.
    pidl.Attach(CPidl::ParsePath(pszPath));
    return pidl.IsEmpty() ? nullptr : new CShellFolderRecord(pidl.Get());
}

CString CShellFolderRecord::GetPath() const
{
    return CPidl::GetPath(m_pidl);
}

CShellFileEntry* CShellFolderRecord::AddFileEntry(CShellFileEntry* pEntry)
{
    try {
        m_fileEntries.Add(pEntry);
    } catch (...) {
        delete pEntry;
        throw;
    }
    return pEntry;
}

void CShellFolderRecord::RemoveFileEntries()
{
    for (INT_PTR i = 0; i < m_fileEntries.GetSize(); ++i)
        delete static_cast<CShellFileEntry*>(m_fileEntries[i]);
    m_fileEntries.RemoveAll();
}
