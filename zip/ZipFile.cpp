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

void CZipFile::Close()
{
    if (!IsClosed())
        m_file.Close();
}

bool CZipFile::SetModTime(time_t tTime)
{
    return !IsClosed() && ZipPlatform::SetFileModTime(m_file.m_hFile, tTime);
}
