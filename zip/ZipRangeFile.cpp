/*
 * Serves part of a disk file as if it were a whole file. SetRange fixes the bounds; Read and Seek
 * then work on absolute offsets in m_uPos, which Seek keeps in step with the position of m_file.
 * Read is held back by the range end and, once SetCompressedLimit has set a limit, by the
 * compressed output reported through SetCompressedSoFar.
 */
#include "zip/ZipRangeFile.h"

#include "zip/ZipPlatform.h"

bool CZipRangeFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, bool bThrow)
{
    CFileException e(CFileException::none, -1, nullptr);
    if (!m_file.Open(lpszFileName, nOpenFlags, &e)) {
        if (bThrow)
            AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
        return false;
    }
    m_szFileName = lpszFileName;
    return true;
}

bool CZipRangeFile::GetModTime(time_t& ttime) const
{
    return !IsClosed() && ZipPlatform::GetFileModTime(m_file.m_hFile, ttime);
}

void CZipRangeFile::Close()
{
    if (!IsClosed())
        m_file.Close();
}

void CZipRangeFile::SetRange(DWORD uStart, DWORD uEnd)
{
    m_uPos = m_uStart = uStart;
    m_uEnd = uEnd;
    m_file.Seek(uStart, CFile::begin);
}

DWORD CZipRangeFile::SetCompressedLimit(ULONGLONG uLimit)
{
    // Integer division: a limit of 1000000 gives a margin of 10000 and leaves 990000. A limit of 0
    // leaves m_uLimit at 0, which Read takes as no limit.
    m_uMargin = (DWORD)(uLimit / 100);
    m_uLimit = uLimit - m_uMargin;
    return m_uMargin;
}

bool CZipRangeFile::SetCompressedSoFar(ULONGLONG uCompressedSoFar)
{
    m_uCompressedSoFar = uCompressedSoFar;
    return true;
}

DWORD CZipRangeFile::Seek(LONGLONG lOff, int nFrom)
{
    LONGLONG nNew = lOff + (nFrom == current ? m_uPos : nFrom == end ? m_uEnd : m_uStart);
    if (nNew < m_uStart || nNew > 0xFFFFFFFFll)
        AfxThrowFileException(CFileException::badSeek, -1, m_szFileName);
    m_file.Seek(nNew, CFile::begin);
    m_uPos = (DWORD)nNew;
    if (m_uPos > m_uEnd)
        m_uEnd = m_uPos;
    return m_uPos - m_uStart;
}

UINT CZipRangeFile::Read(void* lpBuf, UINT nCount)
{
    if (m_uPos >= m_uEnd)
        return 0;
    if (nCount > m_uEnd - m_uPos)
        nCount = m_uEnd - m_uPos;
    // Counts each byte to be read as one compressed byte: with a limit of 990000 and 989000 so
    // far, at most 1000 are read.
    if (m_uLimit != 0 && m_uCompressedSoFar + nCount > m_uLimit) {
        // Already at or past the limit: nothing more, rather than a count that wraps round.
        nCount = m_uCompressedSoFar >= m_uLimit ? 0 : (UINT)(m_uLimit - m_uCompressedSoFar);
    }
    if (nCount == 0)
        return 0;
    UINT nRead = m_file.Read(lpBuf, nCount);
    Seek(nRead, current);
    return nRead;
}

void CZipRangeFile::SetLength(DWORD)
{
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_szFileName);
}

void CZipRangeFile::Write(const void*, UINT)
{
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_szFileName);
}
