#include "zip/ZipFile.h"

#include "zip/ZipPlatform.h"

#include <string.h>

CZipFile::CZipFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    Open(lpszFileName, nOpenFlags, true);
}

bool CZipFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, bool bThrow)
{
    m_bAheadOn = false;
    m_uAheadLength = m_uAheadAt = 0;
    CFileException e(CFileException::none, -1, nullptr);
    if (m_file.Open(lpszFileName, nOpenFlags, &e)) {
        m_bAheadOn = m_bReadAhead && (nOpenFlags & 3) == CFile::modeRead;
        return true;
    }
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

void CZipFile::DropAhead()
{
    if (m_uAheadLength > 0 && m_uAheadAt < m_uAheadLength)
        m_file.Seek((LONGLONG)m_uAheadStart + m_uAheadAt, CFile::begin);
    m_uAheadLength = m_uAheadAt = 0;
}

DWORD CZipFile::GetPosition() const
{
    if (m_uAheadLength > 0)
        return m_uAheadStart + m_uAheadAt;
    return (DWORD)m_file.GetPosition();
}

DWORD CZipFile::Seek(LONGLONG lOff, int nFrom)
{
    if (m_uAheadLength > 0) {
        // A move inside the block read ahead needs no call.
        LONGLONG lTarget = nFrom == CFile::begin     ? lOff
                           : nFrom == CFile::current ? (LONGLONG)m_uAheadStart + m_uAheadAt + lOff
                                                     : -1;
        if (lTarget >= (LONGLONG)m_uAheadStart && lTarget <= (LONGLONG)m_uAheadStart + m_uAheadLength) {
            m_uAheadAt = (DWORD)(lTarget - m_uAheadStart);
            return (DWORD)lTarget;
        }
        DropAhead();
    }
    return (DWORD)m_file.Seek(lOff, (UINT)nFrom);
}

UINT CZipFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_bAheadOn)
        return m_file.Read(lpBuf, nCount);
    char* p = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        if (m_uAheadAt < m_uAheadLength) {
            UINT nPiece = m_uAheadLength - m_uAheadAt < nCount - nDone ? m_uAheadLength - m_uAheadAt : nCount - nDone;
            memcpy(p + nDone, m_ahead + m_uAheadAt, nPiece);
            m_uAheadAt += nPiece;
            nDone += nPiece;
            continue;
        }
        // The block is used up: the file stands right after it.
        DWORD uPosition = m_uAheadLength > 0 ? m_uAheadStart + m_uAheadLength : (DWORD)m_file.GetPosition();
        m_uAheadLength = m_uAheadAt = 0;
        // What fills a block by itself goes straight into the caller's buffer.
        if (nCount - nDone >= (UINT)aheadSize)
            return nDone + m_file.Read(p + nDone, nCount - nDone);
        m_ahead.Allocate(aheadSize);
        UINT nRead = m_file.Read(m_ahead, aheadSize);
        if (nRead == 0)
            break;
        m_uAheadStart = uPosition;
        m_uAheadLength = nRead;
    }
    return nDone;
}

void CZipFile::Write(const void* lpBuf, UINT nCount)
{
    DropAhead();
    m_file.Write(lpBuf, nCount);
}

void CZipFile::SetLength(DWORD uNewLen)
{
    DropAhead();
    m_file.SetLength(uNewLen);
}

void CZipFile::Close()
{
    m_uAheadLength = m_uAheadAt = 0;
    m_bAheadOn = false;
    m_ahead.Release();
    if (!IsClosed())
        m_file.Close();
}

bool CZipFile::SetModTime(time_t tTime)
{
    return !IsClosed() && ZipPlatform::SetFileModTime(m_file.m_hFile, tTime);
}
