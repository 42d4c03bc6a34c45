// CSfxFile: one file of the self-extractor's work (stub output, appended file, executable read
// back), as a Win32 handle closed on every path. Failures are results, never exceptions, so
// that the builder and the readers can turn them into their result codes.
#pragma once

#include "mfc/Afx.h"

class CSfxFile
{
public:
    CSfxFile() = default;
    ~CSfxFile() { Close(); }
    CSfxFile(const CSfxFile&) = delete;
    CSfxFile& operator=(const CSfxFile&) = delete;

    // For reading, every kind of sharing allowed (a running executable can be read).
    BOOL OpenRead(LPCSTR pszPath);
    // A new file for writing: fails when the path exists, so nothing is ever truncated.
    BOOL CreateNew(LPCSTR pszPath);
    // A file for writing, emptied when it exists.
    BOOL CreateAlways(LPCSTR pszPath);
    void Close();
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    // The bytes read (fewer only at the end of the file); FALSE on a read error.
    BOOL Read(void* pBuffer, DWORD nCount, DWORD& nRead);
    // Every byte written, else FALSE.
    BOOL Write(const void* pBuffer, DWORD nCount);
    BOOL Seek(ULONGLONG nPosition);
    // FALSE when the length cannot be asked.
    BOOL GetLength(ULONGLONG& nLength) const;
    BOOL Flush();

    // Reads exactly nCount bytes from nPosition; FALSE when fewer are there.
    BOOL ReadAt(ULONGLONG nPosition, void* pBuffer, DWORD nCount);

private:
    BOOL Open(LPCSTR pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwCreation);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
};
