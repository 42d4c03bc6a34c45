/*
 * Adapts CFile to the engine, saving system calls by remembering the file position and, for files
 * opened just for reading, by fetching 64 KB blocks when asked to. While a block is held, the real
 * file stands at its end and the reader somewhere inside it, so GetPosition and nearby Seek calls
 * are answered from the block. Write, SetLength and farther moves go through DropAhead first.
 * Reads, writes and moves mark the position unknown beforehand, so an exception leaves it unknown
 * rather than wrong.
 */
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
    m_bPositionKnown = false;
    CFileException e(CFileException::none, -1, nullptr);
    if (m_file.Open(lpszFileName, nOpenFlags, &e)) {
        // The low two flag bits hold the access mode. SetReadAhead has to be called before Open to
        // affect this opening.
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

bool CZipFile::CreateNew(LPCSTR lpszFileName, DWORD& dwError, CZipTargetFolder* pFolder)
{
    Close();
    HANDLE h = pFolder != nullptr ? pFolder->CreateNew(lpszFileName) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE)
        h = ::CreateFileA(lpszFileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    dwError = h == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_file.m_hFile = h;
    m_file.SetFilePath(lpszFileName);
    PositionAt(0);
    return true;
}

bool CZipFile::CreateReplacing(LPCSTR lpszFileName, bool& bNewFirst, CZipTargetFolder* pFolder)
{
    if (bNewFirst) {
        DWORD dwError = 0;
        if (CreateNew(lpszFileName, dwError, pFolder))
            return true;
        // A second attempt would meet the same missing folder. The code is set again because calls
        // since the failure may have changed it.
        if (dwError == ERROR_PATH_NOT_FOUND) {
            ::SetLastError(dwError);
            return false;
        }
    }
    // Something has the name: it is replaced as an ordinary create replaces it.
    if (!Open(lpszFileName, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, false)) {
        bNewFirst = false;
        return false;
    }
    // A create that replaced an existing file succeeds but leaves ERROR_ALREADY_EXISTS, so this
    // has to follow Open directly.
    bNewFirst = ::GetLastError() != ERROR_ALREADY_EXISTS;
    return true;
}

void CZipFile::DropAhead()
{
    // The real file is ahead of the reader only while unread bytes remain: with a block from 0 to
    // 65536 and the reader at 100, it moves back to 100.
    if (m_uAheadLength > 0 && m_uAheadAt < m_uAheadLength) {
        m_bPositionKnown = false;
        PositionAt(m_file.Seek((LONGLONG)m_uAheadStart + m_uAheadAt, CFile::begin));
    }
    m_uAheadLength = m_uAheadAt = 0;
}

ULONGLONG CZipFile::FilePosition() const
{
    if (!m_bPositionKnown) {
        m_uPosition = m_file.GetPosition();
        m_bPositionKnown = true;
    }
    return m_uPosition;
}

DWORD CZipFile::GetPosition() const
{
    if (m_uAheadLength > 0)
        return m_uAheadStart + m_uAheadAt;
    return (DWORD)FilePosition();
}

DWORD CZipFile::Seek(LONGLONG lOff, int nFrom)
{
    if (m_uAheadLength > 0) {
        // A move inside the block read ahead needs no call.
        LONGLONG lTarget = nFrom == CFile::begin     ? lOff
                           : nFrom == CFile::current ? (LONGLONG)m_uAheadStart + m_uAheadAt + lOff
                                                     : -1;
        // The block's end counts as inside; the next Read then fetches a new block. A move from
        // the file's end has target -1 and so takes the real seek.
        if (lTarget >= (LONGLONG)m_uAheadStart && lTarget <= (LONGLONG)m_uAheadStart + m_uAheadLength) {
            m_uAheadAt = (DWORD)(lTarget - m_uAheadStart);
            return (DWORD)lTarget;
        }
        // A relative move must start from the reader's place, not from the block's end.
        DropAhead();
    }
    // A failed move leaves the position unknown.
    m_bPositionKnown = false;
    ULONGLONG uPosition = m_file.Seek(lOff, (UINT)nFrom);
    PositionAt(uPosition);
    return (DWORD)uPosition;
}

UINT CZipFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_bAheadOn)
        return ReadDirect(lpBuf, nCount);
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
        DWORD uPosition = m_uAheadLength > 0 ? m_uAheadStart + m_uAheadLength : (DWORD)FilePosition();
        // Asking for 70000 bytes with 1000 left in the block copies those, then reads the other
        // 69000 directly.
        m_uAheadLength = m_uAheadAt = 0;
        // What fills a block by itself goes straight into the caller's buffer.
        if (nCount - nDone >= (UINT)aheadSize)
            return nDone + ReadDirect(p + nDone, nCount - nDone);
        m_ahead.Allocate(aheadSize);
        UINT nRead = ReadDirect(m_ahead, aheadSize);
        if (nRead == 0)
            break;
        m_uAheadStart = uPosition;
        m_uAheadLength = nRead;
    }
    return nDone;
}

UINT CZipFile::ReadDirect(void* lpBuf, UINT nCount)
{
    bool bKnown = m_bPositionKnown;
    m_bPositionKnown = false;
    UINT nRead = m_file.Read(lpBuf, nCount);
    // If the position was unknown this sum is meaningless, but the flag restored below keeps it
    // from being used.
    m_uPosition += nRead;
    m_bPositionKnown = bKnown;
    return nRead;
}

void CZipFile::Write(const void* lpBuf, UINT nCount)
{
    DropAhead();
    // A write that fails part-way leaves the position unknown; a whole one moves it by nCount.
    bool bKnown = m_bPositionKnown;
    m_bPositionKnown = false;
    m_file.Write(lpBuf, nCount);
    m_uPosition += nCount;
    m_bPositionKnown = bKnown;
}

void CZipFile::SetLength(DWORD uNewLen)
{
    DropAhead();
    m_bPositionKnown = false;
    m_file.SetLength(uNewLen);
    // Relies on CFile leaving the file pointer at the new end.
    PositionAt(uNewLen);
}

void CZipFile::Close()
{
    // Cleared before the close, so the state is reset even if that throws.
    m_bPositionKnown = false;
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
