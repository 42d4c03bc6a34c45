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
    if (pszPath == nullptr || ::GetFileAttributesA(pszPath) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    IShellFolder* pDesktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&pDesktop)))
        return nullptr;
    WCHAR wszPath[MAX_PATH * 2];
    if (::MultiByteToWideChar(CP_ACP, 0, pszPath, -1, wszPath, MAX_PATH * 2) == 0) {
        pDesktop->Release();
        return nullptr;
    }
    LPITEMIDLIST pidl = nullptr;
    HRESULT hr = pDesktop->ParseDisplayName(nullptr, nullptr, wszPath, nullptr, &pidl, nullptr);
    pDesktop->Release();
    if (FAILED(hr) || pidl == nullptr)
        return nullptr;
    CShellFolderRecord* pRecord = new CShellFolderRecord(pidl);
    CPidl::FreeList(pidl);
    return pRecord;
}

CString CShellFolderRecord::GetPath() const
{
    char szPath[MAX_PATH] = "";
    if (m_pidl == nullptr || !::SHGetPathFromIDListA(m_pidl, szPath))
        return CString();
    return szPath;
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
