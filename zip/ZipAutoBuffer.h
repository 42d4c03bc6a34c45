// CZipAutoBuffer: an owned byte buffer with its size; copies are deep.
#pragma once

#include "mfc/Afx.h"

class CZipAutoBuffer
{
public:
    CZipAutoBuffer() = default;
    explicit CZipAutoBuffer(DWORD iSize, bool bZeroMemory = false) { Allocate(iSize, bZeroMemory); }
    CZipAutoBuffer(const CZipAutoBuffer& other);
    CZipAutoBuffer& operator=(const CZipAutoBuffer& other);
    ~CZipAutoBuffer() { Release(); }

    // The same size keeps the memory (zeroed when asked); another size allocates anew; 0 frees.
    char* Allocate(DWORD iSize, bool bZeroMemory = false);
    void Release();

    DWORD GetSize() const { return m_iSize; }
    bool IsAllocated() const { return m_pBuffer != nullptr; }
    char* GetBuffer() { return m_pBuffer; }
    const char* GetBuffer() const { return m_pBuffer; }
    operator char*() { return m_pBuffer; }
    operator const char*() const { return m_pBuffer; }

private:
    char* m_pBuffer = nullptr;
    DWORD m_iSize = 0;
};
