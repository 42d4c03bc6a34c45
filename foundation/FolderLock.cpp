#include "foundation/FolderLock.h"

#include "foundation/PathParts.h"

namespace {

HANDLE OpenLock(LPCSTR pszFolder, LPCSTR pszName, DWORD dwCreation, DWORD dwFlags = FILE_ATTRIBUTE_NORMAL)
{
    CString strPath = pszFolder;
    AddSeparator(strPath);
    strPath += pszName;
    // No sharing: a second open fails for as long as the run holding it lives.
    return ::CreateFileA(strPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, dwCreation, dwFlags, nullptr);
}

}  // namespace

CFolderLock::~CFolderLock()
{
    Release();
}

BOOL CFolderLock::Take(LPCSTR pszFolder, LPCSTR pszName, BOOL bGoesWithLock)
{
    Release();
    m_hLock = OpenLock(pszFolder, pszName, CREATE_ALWAYS,
                       bGoesWithLock ? FILE_FLAG_DELETE_ON_CLOSE : FILE_ATTRIBUTE_NORMAL);
    return IsHeld();
}

void CFolderLock::Release()
{
    if (m_hLock != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hLock);
        m_hLock = INVALID_HANDLE_VALUE;
    }
}

BOOL CFolderLock::IsAbandoned(LPCSTR pszFolder, LPCSTR pszName)
{
    HANDLE hLock = OpenLock(pszFolder, pszName, OPEN_EXISTING);
    if (hLock == INVALID_HANDLE_VALUE)
        return FALSE;
    ::CloseHandle(hLock);
    return TRUE;
}

BOOL CFolderLock::IsTaken(LPCSTR pszFolder, LPCSTR pszName)
{
    HANDLE hLock = OpenLock(pszFolder, pszName, OPEN_EXISTING);
    if (hLock != INVALID_HANDLE_VALUE) {
        ::CloseHandle(hLock);
        return FALSE;
    }
    DWORD dwError = ::GetLastError();
    return dwError != ERROR_FILE_NOT_FOUND && dwError != ERROR_PATH_NOT_FOUND;
}
