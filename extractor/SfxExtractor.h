// CSfxExtractor: the restore program's side of the self-extractor container: it reads the table at
// the end of its own executable and copies every file of it into a folder. Runs on the
// user-interface thread; the callbacks are called on it.
#pragma once

#include "transfer/SfxBuilder.h"

class CSfxFile;

class CSfxExtractor : public CSfxBuilder
{
public:
    enum
    {
        // The executable ended, or could not be read, before a file had been copied whole.
        sfxShortSource = 1008,
    };

    CSfxExtractor() = default;

    // Reads the table of the running executable, then copies every file into pszFolder, the last
    // added first, calling pfnFileStart before each. Stops at the first file that fails, which is
    // deleted again. 1002, a code of ReadTable, 1006 (the executable cannot be opened for the copy),
    // 1005 (a file cannot be created or written: GetLastWriteError tells why) or 1008.
    int ExtractAll(LPCSTR pszFolder, SFX_FILE_CALLBACK pfnFileStart, void* pCookie);
    // The same from the named executable instead of the running one.
    int ExtractAllFrom(LPCSTR pszExePath, LPCSTR pszFolder, SFX_FILE_CALLBACK pfnFileStart, void* pCookie);
    // Copies entry nIndex from the open source into pszFolder (ending in a backslash), calling the
    // progress callback after the first block, about once per 150000 bytes and at the end. 1002,
    // 1005 or 1008; a failed copy leaves no file behind.
    int ExtractEntry(CSfxFile& source, int nIndex, LPCSTR pszFolder, void* pCookie);

    // The Win32 error of the last 1005 (ERROR_DISK_FULL when the disk filled up).
    DWORD GetLastWriteError() const { return m_dwWriteError; }
    // The number of files the last ExtractAll copied whole.
    int GetExtractedCount() const { return m_nExtracted; }

private:
    DWORD m_dwWriteError = 0;
    int m_nExtracted = 0;
};
