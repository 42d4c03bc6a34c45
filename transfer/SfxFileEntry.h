// SfxFileEntry: one file appended to a self-extracting restore program, as the builder adds it
// and as a reader finds it in the container's table.
#pragma once

#include "mfc/String.h"

class SfxFileEntry
{
public:
    SfxFileEntry() = default;

    // Takes the file's length (opened for reading, shared) and keeps its path and name. FALSE,
    // with the entry unchanged, when the file cannot be opened or its name is too long for the
    // table.
    BOOL SetFromFile(LPCSTR pszPath);
    // Empty name and path, size and offset 0.
    void Reset();

    // The name the table stores for a path: the text after its last backslash, slash or drive
    // colon (a name never carries a folder).
    static CString NameOfPath(LPCSTR pszPath);

    CString m_strName;
    CString m_strPath;
    // 64 bits here, so that a file of 4 GiB or more is refused rather than stored wrapped; the
    // table holds 32 bits.
    ULONGLONG m_nSize = 0;
    // Where the file's first byte lies in the executable.
    DWORD m_nOffset = 0;
};
