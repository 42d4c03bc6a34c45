/*
 * Wraps a Win32 file handle, with reads, writes and seeks going straight to the system. Open
 * resolves and stores the name, turns the flag bits into CreateFileA arguments and marks the
 * handle as owned; Close and Abort end that ownership, and the destructor closes only owned
 * handles. Read, write, seek, length and lock failures are thrown with the system error and
 * m_strFileName. The static functions work on a name instead and need no CFile object.
 */
#include "mfc/File.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// GetFullPathNameA returns the length without the NUL when the path fits, and the size needed when
// it does not. So 0 or a value of MAX_PATH (260) or more means that full holds no usable path, and
// the name is kept as given.
CString FullPath(LPCSTR lpszFileName)
{
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    DWORD n = GetFullPathNameA(lpszFileName, MAX_PATH, full, &filePart);
    return (n > 0 && n < MAX_PATH) ? CString(full) : CString(lpszFileName);
}

FILETIME ToFileTime(const CTime& t)
{
    // FILETIME counts 100 ns steps from 1601, CTime seconds from 1970; 11644473600 seconds lie
    // between. Time 0 becomes 116444736000000000, which is then split into two 32-bit halves.
    ULONGLONG v = ((ULONGLONG)(t.GetTime() + 11644473600LL)) * 10000000ULL;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)v;
    ft.dwHighDateTime = (DWORD)(v >> 32);
    return ft;
}

void FillStatus(const WIN32_FILE_ATTRIBUTE_DATA& data, CFileStatus& rStatus)
{
    rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    // Keeps the low eight attribute bits only: read-only (0x01) and archive (0x20) survive,
    // compressed (0x800) is dropped.
    rStatus.m_attribute = (BYTE)data.dwFileAttributes;
    rStatus.m_ctime = CTime(data.ftCreationTime);
    rStatus.m_atime = CTime(data.ftLastAccessTime);
    rStatus.m_mtime = CTime(data.ftLastWriteTime);
    // Some file systems keep no creation or access time: use the write time.
    if (rStatus.m_ctime.GetTime() <= 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() <= 0)
        rStatus.m_atime = rStatus.m_mtime;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException e;
    // During construction the virtual call reaches CFile::Open, not an override. A failure is
    // copied from the local e into a heap exception, as e dies with this scope.
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, since a throw from a destructor would end the program.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull)
        Abort();
    m_strFileName = FullPath(lpszFileName);

    DWORD access = 0;
    // The low two bits hold the access mode: 0 is read, 1 is write, and 2 or 3 is both.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // compatibility and exclusive
    }
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    DWORD creation = OPEN_EXISTING;
    // modeNoTruncate matters only together with modeCreate: the pair opens an existing file as it
    // is, while modeCreate alone empties it.
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    HANDLE h = ::CreateFileA(lpszFileName, access, share, &sa, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError != nullptr) {
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::Close()
{
    BOOL failed = FALSE;
    if (m_hFile != hFileNull)
        failed = !::CloseHandle(m_hFile);
    // The object is marked closed before the throw, so neither the destructor nor a second Close
    // touches the old handle again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (failed)
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD nRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // May be less than nCount near the end of the file, and is 0 at the end; neither is an error.
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD nWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // A short write means the medium is full.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER dist;
    dist.QuadPart = lOff;
    LARGE_INTEGER pos;
    // Any nFrom other than begin or current counts from the end.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    if (!::SetFilePointerEx(m_hFile, dist, &pos, method))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER pos;
    // Moving by zero from the current position changes nothing and reports where the pointer is.
    if (!::SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the pointer is moved first and stays at
    // the new end.
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // The 64-bit offset and count go in as low and high halves: 0x100000002 becomes 2 and 1.
    if (!::LockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!::UnlockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

CString CFile::GetFileName() const
{
    CString name = m_strFileName;
    // Cuts after the first separator until none is left: "C:\a\b.txt" becomes "\a\b.txt",
    // "a\b.txt", then "b.txt".
    for (int i = name.FindOneOf("\\/:"); i >= 0; i = name.FindOneOf("\\/:"))
        name = name.Mid(i + 1);
    return name;
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".ini" gives an empty title.
    return dot >= 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    // The name is filled in even when the file is not open and the result is FALSE.
    lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    data.dwFileAttributes = info.dwFileAttributes;
    data.ftCreationTime = info.ftCreationTime;
    data.ftLastAccessTime = info.ftLastAccessTime;
    data.ftLastWriteTime = info.ftLastWriteTime;
    data.nFileSizeHigh = info.nFileSizeHigh;
    data.nFileSizeLow = info.nFileSizeLow;
    FillStatus(data, rStatus);
    return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return FALSE;
    // Wildcards would make the name of some other file.
    if (strpbrk(lpszFileName, "*?") != nullptr)
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    lstrcpynA(rStatus.m_szFullName, FullPath(lpszFileName), MAX_PATH);
    FillStatus(data, rStatus);
    return TRUE;
}

void CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status)
{
    DWORD dwOldAttributes = ::GetFileAttributesA(lpszFileName);
    if (dwOldAttributes == INVALID_FILE_ATTRIBUTES)
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
    if (status.m_mtime.GetTime() != 0 || status.m_ctime.GetTime() != 0 || status.m_atime.GetTime() != 0) {
        // Opened for its attributes only: that is allowed on read-only files and on files others
        // hold open without sharing writes, and leaves the file as it was when it fails.
        auto openForAttributes = [lpszFileName] {
            // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well.
            return ::CreateFileA(lpszFileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        };
        HANDLE h = openForAttributes();
        DWORD err = ::GetLastError();
        // Some systems (Wine for a user who may not pass over file modes) refuse even that on a
        // read-only file: the flag is lifted while the times are written, and put back on failure.
        BOOL bLifted = FALSE;
        if (h == INVALID_HANDLE_VALUE && err == ERROR_ACCESS_DENIED && (dwOldAttributes & FILE_ATTRIBUTE_READONLY) != 0 &&
            ::SetFileAttributesA(lpszFileName, dwOldAttributes & ~FILE_ATTRIBUTE_READONLY)) {
            bLifted = TRUE;
            h = openForAttributes();
            err = ::GetLastError();
        }
        BOOL ok = h != INVALID_HANDLE_VALUE;
        if (ok) {
            FILETIME c = ToFileTime(status.m_ctime), a = ToFileTime(status.m_atime), m = ToFileTime(status.m_mtime);
            // A NULL pointer leaves that time as it is on disk.
            ok = ::SetFileTime(h, status.m_ctime.GetTime() ? &c : nullptr, status.m_atime.GetTime() ? &a : nullptr,
                               status.m_mtime.GetTime() ? &m : nullptr);
            // Taken before CloseHandle, which could overwrite the error.
            err = ::GetLastError();
            ::CloseHandle(h);
        }
        if (!ok) {
            // When the times were written the flag is not put back here, because the attributes
            // set last decide it.
            if (bLifted)
                ::SetFileAttributesA(lpszFileName, dwOldAttributes);
            CFileException::ThrowOsError((LONG)err, lpszFileName);
        }
    }
    // An m_attribute of 0 does not mean "leave unchanged": it is written as FILE_ATTRIBUTE_NORMAL,
    // which clears flags such as read-only.
    if (!::SetFileAttributesA(lpszFileName, status.m_attribute ? status.m_attribute : FILE_ATTRIBUTE_NORMAL))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}
