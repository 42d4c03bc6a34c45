/*
 * Reads and seeks work on one shared position in the byte string. A read stops at the end of the
 * bytes, and a seek may pass it, after which reads give 0; only a position below zero throws.
 */
#include "items/tests/MemoryFile.h"

#include <string.h>

UINT MemoryFile::Read(void* lpBuf, UINT nCount)
{
    if (m_uPosition >= m_bytes.size())
        return 0;
    ULONGLONG uLeft = m_bytes.size() - m_uPosition;
    UINT nRead = uLeft < nCount ? (UINT)uLeft : nCount;
    memcpy(lpBuf, m_bytes.data() + m_uPosition, nRead);
    m_uPosition += nRead;
    return nRead;
}

ULONGLONG MemoryFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG lBase = nFrom == CFile::begin ? 0 : nFrom == CFile::current ? (LONGLONG)m_uPosition : (LONGLONG)m_bytes.size();
    if (lBase + lOff < 0)
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, GetFilePath());
    m_uPosition = (ULONGLONG)(lBase + lOff);
    return m_uPosition;
}
