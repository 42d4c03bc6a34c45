// CSfxBuilder: the container of a self-extracting restore program. The builder copies the stub
// (the "SFX_EXE" resource of the resource module) and appends files, a table of them, their count
// and the marker "!ZEXE_SFX_V2!"; the reader finds that table again at the end of an executable.
// The main program's extraction dialog and the restore program share the reader.
//
// Container, all numbers unsigned 32-bit little-endian, offsets from the executable's first byte:
//   stub | file data 0..n-1 back to back | per file: offset, size, name (no NUL), name length |
//   n | "!ZEXE_SFX_V2!" | up to 8 zero bytes (readers only)
//
// Everything runs on the caller's thread; the callbacks are called on it.
#pragma once

#include "transfer/SfxFileEntry.h"

class CSfxFile;

// Called while file data is copied: the bytes copied so far (low and high half) and the context.
typedef void (*SFX_PROGRESS_CALLBACK)(DWORD nBytesLow, DWORD nBytesHigh, void* pContext);
// Called after each file has been copied, with its entry.
typedef void (*SFX_FILE_CALLBACK)(SfxFileEntry* pEntry, void* pContext);

class CSfxBuilder
{
public:
    // Result codes, shared by the builder and the readers.
    enum
    {
        sfxCannotOpen = 1000,     // reader: the executable cannot be opened
        sfxNotContainer = 1001,   // reader: no marker at the end, or a table that cannot be right
        sfxSuccess = 1002,
        sfxTooLarge = 1003,       // builder: a file or the whole program would pass 4 GiB - 1
        sfxNoEntries = 1004,      // builder: no file added; reader: the table holds none
        sfxCannotCreate = 1005,   // builder: the output cannot be created or written
        sfxCannotRead = 1006,     // builder: a file to append cannot be opened or has shrunk
        sfxNoStub = 1007,         // builder: the "SFX_EXE" resource cannot be found, loaded or locked
    };
    enum
    {
        kMaxEntries = 256,
        kMaxNameLength = 999,   // both sides pass names through 1000-byte buffers
        kMarkerLength = 13,
        kMaxTrailingZeros = 8,
    };
    static const char kMarkerV2[];

    CSfxBuilder();
    virtual ~CSfxBuilder() = default;
    CSfxBuilder(const CSfxBuilder&) = delete;
    CSfxBuilder& operator=(const CSfxBuilder&) = delete;

    // FALSE when 256 entries are in use or the file cannot be opened; entries are never removed.
    BOOL AddFile(LPCSTR pszPath);
    BOOL SetProgressCallback(SFX_PROGRESS_CALLBACK pfnProgress);
    SFX_PROGRESS_CALLBACK GetProgressCallback() const { return m_pfnProgress; }

    // Writes the stub of resource nResourceId and every added file to pszOutput. The program is
    // built in a temporary file beside the target, which replaces the target only when complete:
    // a failed build leaves an existing target as it was. A result code above.
    int Build(UINT nResourceId, LPCSTR pszOutput, SFX_FILE_CALLBACK pfnFileDone, void* pContext);
    // Appends the files, the table, the count and the marker to the open output, which holds
    // nStart bytes (the stub). 1002, 1005 or 1006.
    int WriteFilesAndTable(CSfxFile& output, ULONGLONG nStart, SFX_FILE_CALLBACK pfnFileDone, void* pContext);

    // Reads the table at the end of an executable into the entries (after ResetTable). 1002,
    // 1000, 1001 (no marker, or a damaged table: a count above 256, a name that is empty, not a
    // plain file name or 1000 bytes or longer, two names alike without regard to case, fields
    // outside the file, files that do not lie back to back up to the table), or 1004 (count 0).
    int ReadTable(LPCSTR pszExePath);
    // Every entry emptied; count and trailer length 0.
    void ResetTable();
    // The full path of the running executable.
    static CString GetModulePath();

    // The number of bytes after the marker's last byte that are zero, at most 8, of a file of
    // nLength bytes; FALSE when the file cannot be read.
    static BOOL CountTrailingZeros(CSfxFile& file, ULONGLONG nLength, int& nZeros);

    int GetCount() const { return m_nCount; }
    const SfxFileEntry& GetEntry(int nIndex) const { return m_entries[nIndex]; }
    DWORD GetTrailerLength() const { return m_nTrailerLength; }

private:
    // The stub's bytes from the resource module; FALSE when missing.
    static BOOL FindStub(UINT nResourceId, const void*& pStub, DWORD& nStubSize);
    // 1003 when a file, or the program with its table, would not fit 32-bit offsets.
    int CheckSizes(ULONGLONG nStubSize) const;
    // TRUE when the output would overwrite one of the files to add.
    BOOL OutputIsInput(LPCSTR pszOutput) const;
    int CopyEntry(CSfxFile& output, SfxFileEntry& entry, ULONGLONG& nPosition, ULONGLONG& nTotal, int& nCalls,
                  void* pContext);
    // pszWhy: what is wrong, for 1001.
    int ParseTable(const BYTE* pTail, DWORD nTailSize, ULONGLONG nFileLength, LPCSTR& pszWhy);

    SfxFileEntry m_entries[kMaxEntries];
    int m_nCount;
    DWORD m_nTrailerLength;
    SFX_PROGRESS_CALLBACK m_pfnProgress;
};
