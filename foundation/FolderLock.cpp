#include "foundation/FolderLock.h"

#include "foundation/PathParts.h"

#include <string.h>

namespace {

// The first line of a lock file; the folder's own path follows it.
const char kMarkLine[] = "Zelvo working folder lock\r\n";
// Room for the mark line and a folder's path: a longer file is no lock of ours.
const DWORD kMarkRoom = 1024;

// How many times a lock is tried when a file under its name goes while it is looked at.
const int kTakeTries = 3;

CString LockPath(LPCSTR pszFolder, LPCSTR pszName)
{
    CString strPath = pszFolder;
    AddSeparator(strPath);
    return strPath + pszName;
}

HANDLE OpenLock(LPCSTR pszFolder, LPCSTR pszName, DWORD dwAccess, DWORD dwCreation,
                DWORD dwFlags = FILE_ATTRIBUTE_NORMAL)
{
    // No sharing: a second open fails for as long as the run holding it lives.
    return ::CreateFileA(LockPath(pszFolder, pszName), dwAccess, 0, nullptr, dwCreation, dwFlags, nullptr);
}

// What Take writes for the folder: the mark line and the folder's path, without a trailing
// backslash, so that both ends compare whatever form of the path they were given.
CString MarkOf(LPCSTR pszFolder)
{
    CString strFolder = pszFolder;
    strFolder.TrimRight('\\');
    return CString(kMarkLine) + strFolder;
}

}  // namespace

CFolderLock::~CFolderLock()
{
    Release();
}

BOOL CFolderLock::Take(LPCSTR pszFolder, LPCSTR pszName, BOOL bGoesWithLock, LPCSTR pszText)
{
    Release();
    for (int nTry = 0; nTry < kTakeTries && !IsHeld(); ++nTry) {
        // Only a new file: whatever has the name already is another run's lock or not ours.
        m_hLock = OpenLock(pszFolder, pszName, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                           bGoesWithLock ? FILE_FLAG_DELETE_ON_CLOSE : FILE_ATTRIBUTE_NORMAL);
        if (IsHeld())
            break;
        const DWORD dwError = ::GetLastError();
        // A folder in the way answers as a denied access.
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS && dwError != ERROR_ACCESS_DENIED)
            return FALSE;
        switch (Look(pszFolder, pszName)) {
        case foundNothing:
            if (dwError == ERROR_ACCESS_DENIED) {
                ::SetLastError(dwError);
                return FALSE;
            }
            continue;   // a lock given up meanwhile
        case foundHeld:
            ::SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        case foundOther:
            ::SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        case foundUnknown:
            ::SetLastError(dwError);
            return FALSE;
        }
    }
    if (!IsHeld())
        return FALSE;
    // A lock that goes with its holder is never found abandoned: it carries no mark. It holds
    // its text when the disk has room for it, and is a lock all the same when it has not.
    if (bGoesWithLock) {
        m_bHoldsText = pszText != nullptr && *pszText != '\0' && WriteText(pszText);
        return TRUE;
    }
    const CString strMark = MarkOf(pszFolder);
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hLock, (LPCSTR)strMark, (DWORD)strMark.GetLength(), &dwWritten, nullptr) ||
        dwWritten != (DWORD)strMark.GetLength()) {
        const DWORD dwError = ::GetLastError();
        Release();
        ::SetLastError(dwError != ERROR_SUCCESS ? dwError : ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

BOOL CFolderLock::WriteText(LPCSTR pszText)
{
    const DWORD nLength = (DWORD)strlen(pszText);
    DWORD dwWritten = 0;
    if (::WriteFile(m_hLock, pszText, nLength, &dwWritten, nullptr) && dwWritten == nLength)
        return TRUE;
    // No part of a text: the lock is empty, as one that holds none.
    ::SetFilePointer(m_hLock, 0, nullptr, FILE_BEGIN);
    ::SetEndOfFile(m_hLock);
    return FALSE;
}

void CFolderLock::Release()
{
    m_bHoldsText = FALSE;
    if (m_hLock != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hLock);
        m_hLock = INVALID_HANDLE_VALUE;
    }
}

BOOL CFolderLock::IsAbandoned(LPCSTR pszFolder, LPCSTR pszName)
{
    HANDLE hLock = OpenLock(pszFolder, pszName, GENERIC_READ, OPEN_EXISTING);
    if (hLock == INVALID_HANDLE_VALUE)
        return FALSE;
    char szRead[kMarkRoom + 1];
    DWORD dwRead = 0;
    const BOOL bRead = ::ReadFile(hLock, szRead, kMarkRoom, &dwRead, nullptr);
    ::CloseHandle(hLock);
    if (!bRead || dwRead >= kMarkRoom)
        return FALSE;
    szRead[dwRead] = '\0';
    // A path compares without regard to case, and a file holding a zero byte is none of ours.
    return strlen(szRead) == dwRead && MarkOf(pszFolder).CompareNoCase(szRead) == 0;
}

BOOL CFolderLock::IsTaken(LPCSTR pszFolder, LPCSTR pszName)
{
    const Found found = Look(pszFolder, pszName);
    return found == foundHeld || found == foundUnknown;
}

CFolderLock::Found CFolderLock::Look(LPCSTR pszFolder, LPCSTR pszName)
{
    const CString strPath = LockPath(pszFolder, pszName);
    // Sharing everything, the look never stands in the way of another look, nor of the person's
    // programs; only a lock held without sharing refuses it.
    HANDLE hFile = ::CreateFileA(strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(hFile);
        return foundOther;
    }
    const DWORD dwError = ::GetLastError();
    if (dwError == ERROR_SHARING_VIOLATION)
        return foundHeld;
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? foundNothing : foundUnknown;
    return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? foundOther : foundUnknown;
}
