// CZipAbstractFile: the one file interface the engine reads and writes through (a disk file, a
// memory file or a byte range of a disk file). Positions and lengths are 32-bit: the archives
// of this system have no ZIP64.
#pragma once

#include "mfc/String.h"

#include <time.h>

class CZipAbstractFile
{
public:
    enum { begin = 0, current = 1, end = 2 };

    CZipAbstractFile() = default;
    CZipAbstractFile(const CZipAbstractFile&) = delete;
    CZipAbstractFile& operator=(const CZipAbstractFile&) = delete;

    // Flags are those of CFile (modeRead, modeReadWrite, shareDenyWrite, modeCreate, modeNoTruncate).
    virtual bool Open(LPCSTR lpszFileName, UINT nOpenFlags, bool bThrow);
    virtual void Close() = 0;
    virtual void Flush() = 0;
    virtual DWORD GetPosition() const = 0;
    virtual DWORD Seek(LONGLONG lOff, int nFrom) = 0;
    virtual DWORD GetLength() const = 0;
    virtual void SetLength(DWORD uNewLen) = 0;
    virtual DWORD SeekToBegin();
    virtual DWORD SeekToEnd();
    virtual CString GetFilePath() const = 0;
    virtual UINT Read(void* lpBuf, UINT nCount) = 0;
    virtual void Write(const void* lpBuf, UINT nCount) = 0;
    virtual bool IsClosed() const = 0;
    virtual ~CZipAbstractFile() = default;
    // The compressed bytes the entry being added has produced so far; only a range file uses it
    // (to end its read at its compressed-size limit). True when the file took note.
    virtual bool SetCompressedSoFar(ULONGLONG uCompressedSoFar) = 0;
    // The modification time of what the file stands for, when it has one (an entry added from
    // the object takes it); false leaves ttime as it is.
    virtual bool GetModTime(time_t& /*ttime*/) const { return false; }
};
