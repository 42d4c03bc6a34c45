/*
 * Wraps a Win32 file handle for sequential and positioned access. The opening methods differ only
 * in access, sharing and creation mode and go through Open, which first closes what the object
 * held. Reads and writes share the handle's file position, which Seek and ReadAt move.
 */
#include "transfer/SfxFile.h"

BOOL CSfxFile::Open(LPCSTR pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwCreation)
{
    Close();
    // A failed call returns INVALID_HANDLE_VALUE, so IsOpen is then FALSE.
    m_hFile = ::CreateFileA(pszPath, dwAccess, dwShare, nullptr, dwCreation, FILE_ATTRIBUTE_NORMAL, nullptr);
    return IsOpen();
}

BOOL CSfxFile::OpenRead(LPCSTR pszPath)
{
    return Open(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
}

BOOL CSfxFile::CreateNew(LPCSTR pszPath)
{
    return Open(pszPath, GENERIC_WRITE, 0, CREATE_NEW);
}

BOOL CSfxFile::CreateAlways(LPCSTR pszPath)
{
    return Open(pszPath, GENERIC_WRITE, 0, CREATE_ALWAYS);
}

void CSfxFile::Close()
{
    if (IsOpen())
        ::CloseHandle(m_hFile);
    // Makes a second Close, such as the destructor's, do nothing.
    m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CSfxFile::Read(void* pBuffer, DWORD nCount, DWORD& nRead)
{
    nRead = 0;
    return ::ReadFile(m_hFile, pBuffer, nCount, &nRead, nullptr);
}

BOOL CSfxFile::Write(const void* pBuffer, DWORD nCount)
{
    DWORD nWritten = 0;
    // A write that stores only part of the bytes counts as failed.
    return ::WriteFile(m_hFile, pBuffer, nCount, &nWritten, nullptr) && nWritten == nCount;
}

BOOL CSfxFile::Seek(ULONGLONG nPosition)
{
    LARGE_INTEGER distance;
    distance.QuadPart = (LONGLONG)nPosition;
    return ::SetFilePointerEx(m_hFile, distance, nullptr, FILE_BEGIN);
}

BOOL CSfxFile::GetLength(ULONGLONG& nLength) const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        return FALSE;
    nLength = (ULONGLONG)size.QuadPart;
    return TRUE;
}

BOOL CSfxFile::Flush()
{
    return ::FlushFileBuffers(m_hFile);
}

BOOL CSfxFile::ReadAt(ULONGLONG nPosition, void* pBuffer, DWORD nCount)
{
    DWORD nRead = 0;
    // Afterwards the position is behind the bytes read; a following Read goes on from there.
    return Seek(nPosition) && Read(pBuffer, nCount, nRead) && nRead == nCount;
}
