/*
 * Manages one heap block together with its size: copying duplicates the bytes, and a failed
 * allocation ends in an MFC memory exception instead of a null pointer.
 */
#include "zip/ZipAutoBuffer.h"

#include "mfc/MemoryException.h"

#include <new>
#include <string.h>

CZipAutoBuffer::CZipAutoBuffer(const CZipAutoBuffer& other)
{
    *this = other;
}

CZipAutoBuffer& CZipAutoBuffer::operator=(const CZipAutoBuffer& other)
{
    if (this == &other)
        return *this;
    Allocate(other.m_iSize);
    if (m_iSize > 0)
        memcpy(m_pBuffer, other.m_pBuffer, m_iSize);
    return *this;
}

char* CZipAutoBuffer::Allocate(DWORD iSize, bool bZeroMemory)
{
    if (iSize != m_iSize) {
        Release();
        if (iSize == 0)
            return nullptr;
        m_pBuffer = new (std::nothrow) char[iSize];
        if (m_pBuffer == nullptr)
            AfxThrowMemoryException();
        // The size is set only after new succeeded, so the exception leaves an empty buffer.
        m_iSize = iSize;
    }
    if (bZeroMemory && m_pBuffer != nullptr)
        memset(m_pBuffer, 0, m_iSize);
    return m_pBuffer;
}

void CZipAutoBuffer::Release()
{
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_iSize = 0;
}
