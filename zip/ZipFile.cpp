#include "zip/ZipFile.h"

#include "zip/ZipPlatform.h"

CZipFile::CZipFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    Open(lpszFileName, nOpenFlags, true);
}

bool CZipFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, bool bThrow)
{
    CFileException e(CFileException::none, -1, nullptr);
    if (m_file.Open(lpszFileName, nOpenFlags, &e))
        return true;
    if (bThrow)
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
    return false;
}

CZipFile::~CZipFile()
{
    // A handle taken by CreateNew is this object's to close.
    if (!IsClosed())
        m_file.Abort();
}

bool CZipFile::CreateNew(LPCSTR lpszFileName, DWORD& dwError)
{
    Close();
    HANDLE h = ::CreateFileA(lpszFileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    dwError = h == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_file.m_hFile = h;
    m_file.SetFilePath(lpszFileName);
    return true;
}

void CZipFile::Close()
{
    if (!IsClosed())
        m_file.Close();
}

bool CZipFile::SetModTime(time_t tTime)
{
    return !IsClosed() && ZipPlatform::SetFileModTime(m_file.m_hFile, tTime);
}
