/*
 * Finds the files of a one-file backup from the trailer record at the end of its last part.
 * ListBackupParts relies on ReadLastPartNumber for the count and then only builds the names; it
 * does not check that the earlier parts exist.
 */
#include "engine/BackupParts.h"

#include "engine/PathChecks.h"
#include "engine/TrailerRecord.h"

#include <string.h>

BOOL ReadLastPartNumber(LPCSTR pszBackup, int& nLastPart)
{
    // Set before anything can fail, so a caller that gets FALSE still holds 0.
    nLastPart = 0;
    HANDLE hFile = ::CreateFileA(pszBackup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BYTE record[trailerSize];
    LARGE_INTEGER size = {};
    LARGE_INTEGER offset = {};
    DWORD nRead = 0;
    // A file shorter than the record is refused here, which keeps the offset below from going
    // negative.
    BOOL bRead = ::GetFileSizeEx(hFile, &size) && size.QuadPart >= trailerSize;
    if (bRead) {
        offset.QuadPart = size.QuadPart - trailerSize;
        bRead = ::SetFilePointerEx(hFile, offset, nullptr, FILE_BEGIN) &&
                ::ReadFile(hFile, record, trailerSize, &nRead, nullptr) && nRead == trailerSize;
    }
    ::CloseHandle(hFile);
    // bRead is tested first because the record is uninitialised after a failed read.
    if (!bRead || memcmp(record + 4, "ZM30", 4) != 0)
        return FALSE;
    // High byte first: bytes 1 and 44 give 300.
    nLastPart = record[0] * 256 + record[1];
    return TRUE;
}

BOOL ListBackupParts(LPCSTR pszBackup, CStringArray& parts)
{
    parts.RemoveAll();
    int nLastPart = 0;
    if (!ReadLastPartNumber(pszBackup, nLastPart))
        return FALSE;
    CString strStem = RemoveExtension(pszBackup);
    // Numbering starts at 0, so the last part's number is also the count of parts before it: 2
    // gives .000, .001 and then the backup itself.
    for (int nPart = 0; nPart < nLastPart; ++nPart) {
        CString strPart;
        strPart.Format("%s.%.3d", (LPCSTR)strStem, nPart);
        parts.Add(strPart);
    }
    parts.Add(pszBackup);
    return TRUE;
}
