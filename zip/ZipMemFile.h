// CZipMemFile: a file in memory that grows on demand in whole steps (the engine's temporary
// archives, and archives handed over as bytes). It frees its buffer only when it owns it.
#pragma once

#include "zip/ZipAbstractFile.h"

class CZipMemFile : public CZipAbstractFile
{
public:
    explicit CZipMemFile(UINT nGrowBy = 1024) : m_nGrowBy(nGrowBy) {}
    // Works on the caller's bytes without owning them; nGrowBy 0 keeps the file from growing.
    CZipMemFile(BYTE* pBuffer, UINT uLength, UINT nGrowBy = 0);
    ~CZipMemFile() override { Close(); }

    void Close() override;
    void Flush() override {}
    DWORD GetPosition() const override { return m_nPos; }
    DWORD Seek(LONGLONG lOff, int nFrom) override;
    DWORD GetLength() const override { return m_nDataSize; }
    void SetLength(DWORD uNewLen) override;
    CString GetFilePath() const override { return CString(); }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    bool IsClosed() const override { return m_lpBuf == nullptr; }
    bool SetCompressedSoFar(ULONGLONG) override { return false; }

    UINT GetBufferSize() const { return m_nBufSize; }
    const BYTE* GetData() const { return m_lpBuf; }

private:
    // Makes room for nBytes, growing by whole steps; cause 505 when it cannot.
    void Grow(DWORD nBytes);

    UINT m_nGrowBy;
    DWORD m_nPos = 0;
    DWORD m_nBufSize = 0;
    DWORD m_nDataSize = 0;
    BYTE* m_lpBuf = nullptr;
    bool m_bAutoDelete = true;
};
