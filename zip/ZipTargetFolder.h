// CZipTargetFolder: the folder the last new file was made in, kept open while files follow one
// another into it. It is shared for everything; a removal of the folder meanwhile completes when
// the files go on to another folder or the archive is closed.
#pragma once

#include "mfc/String.h"

#include <windows.h>

class CZipTargetFolder
{
public:
    CZipTargetFolder() = default;
    CZipTargetFolder(const CZipTargetFolder&) = delete;
    CZipTargetFolder& operator=(const CZipTargetFolder&) = delete;
    ~CZipTargetFolder() { Close(); }

    // Creates the file for writing (others may read it) when nothing has its name, by its name in
    // the folder held open: the system then looks up the name alone instead of every folder of
    // the path again for each file. INVALID_HANDLE_VALUE whenever this way does not apply or does
    // not succeed (a name the system would change, a long path, a folder gone, a name in use):
    // the caller then creates the file by its path as usual, which gives the error to report.
    HANDLE CreateNew(LPCSTR lpszFileName);
    void Close();

private:
    CString m_szFolder;
    HANDLE m_hFolder = INVALID_HANDLE_VALUE;
};
