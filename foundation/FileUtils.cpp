/*
 * Asks about files through short-lived handles, checks and makes up names, and writes small text
 * files. Handles opened here sit in a CFileHandle, so every return closes them. The functions that
 * find a free name only look for one and create nothing; WriteNewTextFile is the one that claims a
 * name, by creating the file with CREATE_NEW. No state is shared between calls.
 */
#include "foundation/FileUtils.h"

#include "foundation/FileHandle.h"

#include <string.h>

namespace {

bool FileExists(const CString& strPath)
{
    return ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}

bool WriteWhole(HANDLE hFile, LPCSTR pszText)
{
    DWORD nLength = (DWORD)strlen(pszText);
    DWORD nWritten = 0;
    // An empty text counts as written without a call; a write that stops short counts as failed.
    return nLength == 0 || (::WriteFile(hFile, pszText, nLength, &nWritten, nullptr) && nWritten == nLength);
}

}

ULONGLONG GetFileSize64(LPCSTR pszPath)
{
    // Access 0 asks for the file's metadata only, so no right to read the content is needed. A
    // result of 0 stands for an empty file as well as for a failure.
    CFileHandle file(::CreateFileA(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size = {};
    if (!file.IsOpen() || !::GetFileSizeEx(file.Get(), &size))
        return 0;
    return (ULONGLONG)size.QuadPart;
}

DWORD GetFileSize32(LPCSTR pszPath)
{
    ULONGLONG nSize = GetFileSize64(pszPath);
    // Capped rather than cut: a plain cast would turn 5 GiB into 1 GiB.
    return nSize > 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)nSize;
}

BOOL IsFileInUse(LPCSTR pszPath)
{
    CFileHandle file(::CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The error code is read before the file object is destroyed, and only after a failed open. A
    // missing file or a denied access therefore gives FALSE.
    return !file.IsOpen() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

BOOL GetFileIdentity(LPCSTR pszPath, FileIdentity& identity)
{
    // Sharing deletion as well lets this open succeed beside a holder that has the file open for
    // deletion.
    CFileHandle file(::CreateFileA(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    return file.IsOpen() && GetHandleIdentity(file.Get(), identity);
}

BOOL GetHandleIdentity(HANDLE hFile, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(hFile, &info))
        return FALSE;
    identity.dwVolume = info.dwVolumeSerialNumber;
    identity.dwIndexHigh = info.nFileIndexHigh;
    identity.dwIndexLow = info.nFileIndexLow;
    return TRUE;
}

BOOL RenameFile(LPCSTR pszOldPath, LPCSTR pszNewPath)
{
    return ::MoveFileA(pszOldPath, pszNewPath);
}

BOOL IsValidFileName(LPCSTR pszName)
{
    for (const char* p = pszName; *p != '\0'; p++) {
        // The BYTE cast keeps characters from 0x80 up, negative where char is signed, from passing
        // for control characters.
        if ((BYTE)*p < 0x20 || strchr("\\/:*?<>|\"", *p) != nullptr)
            return FALSE;
    }
    return TRUE;
}

BOOL IsValidFolderPath(LPCSTR pszPath)
{
    size_t nLength = strlen(pszPath);
    if (nLength == 0)
        return FALSE;
    // A drive's colon is the only one a path may hold; the names after it are file names.
    size_t nStart = 0;
    if (nLength >= 2 && pszPath[1] == ':') {
        // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63), so one range check covers both cases.
        char cDrive = (char)(pszPath[0] | 0x20);
        if (cDrive < 'a' || cDrive > 'z')
            return FALSE;
        nStart = 2;
    }
    for (size_t i = nStart; i < nLength; i++) {
        char c = pszPath[i];
        if (c != '\\' && c != '/' && ((BYTE)c < 0x20 || strchr(":*?<>|\"", c) != nullptr))
            return FALSE;
    }
    return TRUE;
}

BOOL FindInArray(const CStringArray& array, LPCSTR pszText, int& nIndex)
{
    for (int i = 0; i < array.GetSize(); i++) {
        if (array[i] == pszText) {
            nIndex = i;
            return TRUE;
        }
    }
    return FALSE;
}

CString UniqueNameInList(LPCSTR pszName, const CStringArray& list)
{
    auto isTaken = [&list](const CString& strName) {
        for (int i = 0; i < list.GetSize(); i++) {
            if (list[i].CompareNoCase(strName) == 0)
                return true;
        }
        return false;
    };
    CString strName = pszName;
    // Each try formats the original name again, so numbers do not pile up: with "report" and
    // "Report(1)" in the list, "Report" becomes "Report(2)".
    for (int n = 1; isTaken(strName); n++)
        strName.Format("%s(%d)", pszName, n);
    return strName;
}

CString UniqueFileName(LPCSTR pszPath)
{
    CString strPath = pszPath;
    // Only a dot of the file name starts the extension, not one of a folder.
    int nDot = strPath.ReverseFind('.');
    // In "C:\v1.2\notes" the last dot is at 5 and the last backslash at 7, so the name has no
    // extension and the number goes at the end.
    if (nDot < strPath.ReverseFind('\\'))
        nDot = -1;
    CString strStem = nDot < 0 ? strPath : strPath.Left(nDot);
    CString strExtension = nDot < 0 ? CString() : strPath.Mid(nDot);
    CString strName = strPath;
    for (int n = 1; FileExists(strName); n++)
        strName.Format("%s(%d)%s", (LPCSTR)strStem, n, (LPCSTR)strExtension);
    return strName;
}

CString NextPartName(LPCSTR pszPath)
{
    CString strName = pszPath;
    // The number has at least three digits: "data.zip" is followed by "data.zip.001". A folder of
    // that name counts as taken too.
    for (int n = 1; FileExists(strName); n++)
        strName.Format("%s.%.3d", pszPath, n);
    return strName;
}

BOOL WriteTextFile(LPCSTR pszPath, LPCSTR pszText)
{
    CFileHandle file(::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsOpen() && WriteWhole(file.Get(), pszText);
}

BOOL WriteNewTextFile(LPCSTR pszPath, LPCSTR pszText)
{
    BOOL bWritten = FALSE;
    {
        CFileHandle file(::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Returning here keeps the deletion below away from a file that was there before.
        if (!file.IsOpen())
            return FALSE;
        bWritten = WriteWhole(file.Get(), pszText);
    }
    // The inner block has closed the handle by now; opened without sharing, it would make the
    // deletion fail.
    if (!bWritten)
        ::DeleteFileA(pszPath);
    return bWritten;
}

char FirstDriveLetter(DWORD dwUnitMask)
{
    for (int i = 0; i < 26; ++i) {
        // A mask of 0x14 has bits 2 and 4 set and gives 'C'; bits above 25 are ignored.
        if (dwUnitMask & (1u << i))
            return (char)('A' + i);
    }
    return '\0';
}
