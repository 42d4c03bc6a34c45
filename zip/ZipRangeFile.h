// CZipRangeFile: a byte range of a disk file, read as a file of its own. The backup engine stores
// the chunks of a file too large for one volume through it; with a compressed-size limit set,
// reading ends early once the entry being written has produced that many compressed bytes.
#pragma once

#include "mfc/File.h"
#include "zip/ZipAbstractFile.h"

class CZipRangeFile : public CZipAbstractFile
{
public:
    CZipRangeFile() = default;

    bool Open(LPCSTR lpszFileName, UINT nOpenFlags, bool bThrow) override;
    void Close() override;
    void Flush() override {}
    // Positions and the length count from the range start.
    DWORD GetPosition() const override { return m_uPos - m_uStart; }
    DWORD Seek(LONGLONG lOff, int nFrom) override;
    DWORD GetLength() const override { return m_uEnd - m_uStart; }
    // A range is read, never written: both throw CFileException (access denied).
    void SetLength(DWORD uNewLen) override;
    void Write(const void* lpBuf, UINT nCount) override;
    CString GetFilePath() const override { return m_szFileName; }
    UINT Read(void* lpBuf, UINT nCount) override;
    bool IsClosed() const override { return m_file.m_hFile == CFile::hFileNull; }
    bool SetCompressedSoFar(ULONGLONG uCompressedSoFar) override;
    // The time of the file the range lies in: each piece of a file cut across volumes carries it.
    bool GetModTime(time_t& ttime) const override;

    // [uStart, uEnd) of the file; the file is positioned at uStart.
    void SetRange(DWORD uStart, DWORD uEnd);
    // The limit becomes uLimit less a margin of one hundredth of it; returns the margin.
    DWORD SetCompressedLimit(ULONGLONG uLimit);

private:
    DWORD m_uPos = 0;
    DWORD m_uStart = 0;
    DWORD m_uEnd = 0;
    ULONGLONG m_uCompressedSoFar = 0;
    ULONGLONG m_uLimit = 0;
    DWORD m_uMargin = 0;
    CString m_szFileName;
    CFile m_file;
};
