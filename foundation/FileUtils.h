// Small file and name utilities: sizes, locks, renames, valid and unique names.
#pragma once

#include "mfc/String.h"
#include "mfc/StringArray.h"

// The size of the file (opened for querying, shared); 0 when it cannot be opened. A file of 4 GiB
// or more gives 0xFFFFFFFF: compare sizes with GetFileSize64 where such files can occur.
DWORD GetFileSize32(LPCSTR pszPath);
ULONGLONG GetFileSize64(LPCSTR pszPath);
// TRUE only when opening the file while denying others write access fails with a sharing violation.
BOOL IsFileInUse(LPCSTR pszPath);
// What tells a file from every other file there is, whatever its name: its volume's serial number
// and its index on the volume (a rename keeps both; a file made after one was deleted may get
// its index again). The file may be open elsewhere.
struct FileIdentity
{
    DWORD dwVolume = 0;
    DWORD dwIndexHigh = 0;
    DWORD dwIndexLow = 0;
    bool operator==(const FileIdentity& other) const
    {
        return dwVolume == other.dwVolume && dwIndexHigh == other.dwIndexHigh && dwIndexLow == other.dwIndexLow;
    }
};
// FALSE when the file cannot be opened to ask.
BOOL GetFileIdentity(LPCSTR pszPath, FileIdentity& identity);
// The same for a file open under the handle.
BOOL GetHandleIdentity(HANDLE hFile, FileIdentity& identity);
BOOL RenameFile(LPCSTR pszOldPath, LPCSTR pszNewPath);
// Job names end up in double quotes on command lines: besides \ / : * ? < > | a double quote and
// control characters are refused too. An empty name is valid.
BOOL IsValidFileName(LPCSTR pszName);
// Whether Windows can make the folder path: after an optional drive ("C:") only names that are
// valid file names ("C:\Backups" yes, "C:\BackupsY:\out" no). An empty path is none.
BOOL IsValidFolderPath(LPCSTR pszPath);
// The first index whose element equals the text exactly.
BOOL FindInArray(const CStringArray& array, LPCSTR pszText, int& nIndex);
// The name itself when no element equals it without regard to case, else "%s(%d)" with the
// lowest free number from 1.
CString UniqueNameInList(LPCSTR pszName, const CStringArray& list);
// The path itself when no such file exists, else "(n)" put before the file name's extension.
CString UniqueFileName(LPCSTR pszPath);
// The path itself when no such file exists, else "%s.%.3d" with the lowest free number from 1.
CString NextPartName(LPCSTR pszPath);
// Creates or replaces the file with the text; FALSE when it cannot be created or written.
BOOL WriteTextFile(LPCSTR pszPath, LPCSTR pszText);
// Creates the file with the text only where nothing lies under its name; FALSE when something
// does, or when it cannot be written (what this call made is removed then).
BOOL WriteNewTextFile(LPCSTR pszPath, LPCSTR pszText);
// The drive letter of the lowest bit set in a drive mask (bit 0 'A', bit 1 'B', ...); '\0' for
// an empty mask.
char FirstDriveLetter(DWORD dwUnitMask);
