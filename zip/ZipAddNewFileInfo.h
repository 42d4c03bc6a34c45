// CZipAddNewFileInfo: what CZipArchive::AddNewFile is asked to add: a disk file or a caller's
// file object, the name it gets in the archive, the level, the smartness rules, the entry it may
// replace and the size of each read from the source.
#pragma once

#include "mfc/String.h"

#include <time.h>

class CZipAbstractFile;

struct CZipAddNewFileInfo
{
    // Smartness bits.
    enum {
        smPassNotForFolders = 0x1,   // folders are not encrypted
        smPassNotForEmpty = 0x2,     // empty files are not encrypted
        smStoreSmall = 0x4,          // files of fewer than 5 bytes are stored
        smCheckEfficiency = 0x8,     // a file that compression makes larger is stored
        smCheckInMemory = 0x10,      // that check in memory rather than in a temporary file
        smSafe = 0x7,
        smInternal = 0xF000,         // a re-add by the engine itself: no progress, no checks
    };

    CZipAddNewFileInfo() = default;
    CZipAddNewFileInfo(LPCSTR lpszFilePath, LPCSTR lpszFileNameInZip)
        : m_szFilePath(lpszFilePath), m_szFileNameInZip(lpszFileNameInZip)
    {
    }
    CZipAddNewFileInfo(CZipAbstractFile* pFile, LPCSTR lpszFileNameInZip)
        : m_szFileNameInZip(lpszFileNameInZip), m_pFile(pFile)
    {
    }

    CString m_szStatus;            // "PARTIAL" marks a piece of a split file
    CString m_szFilePath;          // empty when m_pFile is the source
    CString m_szFileNameInZip;     // empty: made from the path
    bool m_bFullPath = false;      // with an empty name: the whole path without its drive
    int m_iComprLevel = -1;        // -1 zlib's default, 0 stored, 1 to 9
    int m_iSmartLevel = smSafe;
    int m_iReplaceIndex = -1;      // the entry to replace in place, -1 none, -2 the one of the name
    DWORD m_nBufSize = 65536;      // rounded down to whole 8-byte blocks
    CZipAbstractFile* m_pFile = nullptr;   // not owned, not closed (AddNewFilePartial closes it)
    // Given back by AddNewFilePartial: the CRC-32 and the size of the copy it wrote.
    DWORD m_uCrc32 = 0;
    DWORD m_uCopySize = 0;
    // What the caller knows of the file from its folder walk: with m_bStatusKnown the add takes
    // these instead of asking the file system again; with m_pFile (a piece of that file) it takes
    // the time alone. After the add, m_tModTime is the time the entry got.
    bool m_bStatusKnown = false;
    DWORD m_uAttr = 0;
    ULONGLONG m_uFileSize = 0;
    time_t m_tModTime = 0;
};
