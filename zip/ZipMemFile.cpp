/*
 * Keeps a file's bytes in one buffer, its own or borrowed, and tracks the position, the data size
 * and the buffer size apart. Write and SetLength have Grow make room before they touch memory, and
 * Seek may put the position past the data, a gap that a later Write fills. After Close the growth
 * step is zero, so a write of one or more bytes throws.
 */
#include "zip/ZipMemFile.h"

#include "zip/ZipException.h"

#include <stdlib.h>
#include <string.h>

CZipMemFile::CZipMemFile(BYTE* pBuffer, UINT uLength, UINT nGrowBy)
    : m_nGrowBy(nGrowBy), m_nBufSize(uLength), m_nDataSize(uLength), m_lpBuf(pBuffer), m_bAutoDelete(false)
{
}

void CZipMemFile::Close()
{
    if (m_bAutoDelete && m_lpBuf != nullptr)
        free(m_lpBuf);
    m_nGrowBy = m_nPos = m_nBufSize = m_nDataSize = 0;
    m_lpBuf = nullptr;
}

void CZipMemFile::Grow(DWORD nBytes)
{
    if (m_nBufSize >= nBytes)
        return;
    // Memory that is not ours cannot be reallocated.
    if (m_nGrowBy == 0 || (!m_bAutoDelete && m_lpBuf != nullptr))
        CZipException::ThrowError(CZipException::memError);
    // Counted in 64 bits so that the steps cannot wrap. From 1024 bytes with a step of 1024, a
    // need of 2500 gives 3072.
    ULONGLONG nNewSize = m_nBufSize;
    while (nNewSize < nBytes)
        nNewSize += m_nGrowBy;
    if (nNewSize > 0xFFFFFFFFu)
        CZipException::ThrowError(CZipException::memError);
    // The result goes to a separate pointer because a failed realloc leaves the old block valid,
    // and Close still has to free it.
    BYTE* lpNew = static_cast<BYTE*>(realloc(m_lpBuf, (size_t)nNewSize));
    if (lpNew == nullptr)
        CZipException::ThrowError(CZipException::memError);
    m_lpBuf = lpNew;
    m_nBufSize = (DWORD)nNewSize;
    m_bAutoDelete = true;
}

DWORD CZipMemFile::Seek(LONGLONG lOff, int nFrom)
{
    LONGLONG nNew = lOff;
    if (nFrom == current)
        nNew += m_nPos;
    else if (nFrom == end)
        nNew += m_nDataSize;
    if (nNew < 0 || nNew > 0xFFFFFFFFll)
        CZipException::ThrowError(CZipException::internalError);
    m_nPos = (DWORD)nNew;
    return m_nPos;
}

void CZipMemFile::SetLength(DWORD uNewLen)
{
    if (m_nBufSize >= uNewLen)
        m_nPos = uNewLen;
    else
        Grow(uNewLen);
    if (uNewLen > m_nDataSize)
        memset(m_lpBuf + m_nDataSize, 0, uNewLen - m_nDataSize);
    m_nDataSize = uNewLen;
}

UINT CZipMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPos >= m_nDataSize)
        return 0;
    // At position 90 of 100 bytes a request for 25 gives 10, so callers have to use the count
    // returned.
    UINT n = m_nDataSize - m_nPos < nCount ? m_nDataSize - m_nPos : nCount;
    memcpy(lpBuf, m_lpBuf + m_nPos, n);
    m_nPos += n;
    return n;
}

void CZipMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    ULONGLONG nEnd = (ULONGLONG)m_nPos + nCount;
    if (nEnd > 0xFFFFFFFFu)
        CZipException::ThrowError(CZipException::memError);
    Grow((DWORD)nEnd);
    // A position past the data leaves a gap: fill it with zeros rather than stale bytes.
    if (m_nPos > m_nDataSize)
        memset(m_lpBuf + m_nDataSize, 0, m_nPos - m_nDataSize);
    memcpy(m_lpBuf + m_nPos, lpBuf, nCount);
    m_nPos = (DWORD)nEnd;
    if (m_nPos > m_nDataSize)
        m_nDataSize = m_nPos;
}
