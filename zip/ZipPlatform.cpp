/*
 * Wraps the Windows calls for disks, files, times, attributes, names and folders in small
 * functions. Failure comes back as false, zero or an empty string; RemoveFile and RenameFile throw
 * instead when asked to. Questions about a disk first reduce the path to its root with DriveRoot,
 * and file times are converted to and from seconds since 1970. Larger tasks build on the small
 * ones: GetTemporaryName on the free space, ForceDirectory on CreateDirectory.
 */
#include "zip/ZipPlatform.h"

#include "zip/ZipException.h"
#include "zip/ZipPathComponent.h"

#include <sys/stat.h>

namespace {

// The root of the drive of a path: "C:\" or "\\server\share\".
CString DriveRoot(LPCSTR lpszPath)
{
    CZipPathComponent zpc(lpszPath);
    CString szDrive = zpc.GetFileDrive();
    if (szDrive.IsEmpty() && !zpc.GetFilePrefix().IsEmpty()) {
        // A network path: the server and the share make its root.
        CString szDir = zpc.GetFileDir();
        int iFirst = szDir.FindOneOf("\\/");
        int iSecond = iFirst < 0 ? -1 : szDir.Mid(iFirst + 1).FindOneOf("\\/");
        // For "\\server\share\dir\f.txt" the folder is "server\share\dir": the first separator is
        // at 6 and the second at 5 in the rest, so the first 6 + 1 + 5 = 12 characters make
        // "server\share".
        szDrive = zpc.GetFilePrefix() + (iSecond < 0 ? szDir : szDir.Left(iFirst + 1 + iSecond));
    }
    // With neither drive nor prefix the result is "\", the root of the current drive.
    CZipPathComponent::AppendSeparator(szDrive);
    return szDrive;
}

UINT DriveType(LPCSTR lpszPath)
{
    return ::GetDriveTypeA(DriveRoot(lpszPath));
}

FILETIME ToFileTime(time_t ttime)
{
    // 11644473600 seconds lie between 1601 and 1970, and a second has ten million units of 100 ns.
    ULONGLONG v = ((ULONGLONG)((LONGLONG)ttime + 11644473600LL)) * 10000000ULL;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)v;
    ft.dwHighDateTime = (DWORD)(v >> 32);
    return ft;
}

}  // namespace

namespace ZipPlatform
{

ULONGLONG GetDeviceFreeSpace(LPCSTR lpszPath)
{
    // 64-bit counts: disks of 4 GiB and more are the rule.
    ULARGE_INTEGER uFree;
    if (::GetDiskFreeSpaceExA(DriveRoot(lpszPath), &uFree, nullptr, nullptr))
        return uFree.QuadPart;
    CString szPath(lpszPath);
    CZipPathComponent::AppendSeparator(szPath);
    if (::GetDiskFreeSpaceExA(szPath, &uFree, nullptr, nullptr))
        return uFree.QuadPart;
    return 0;
}

CString GetTemporaryName(LPCSTR lpszFolder, ULONGLONG uNeeded)
{
    CString szFolder;
    // Tried in order: the given folder, the temporary folder, the current one; the first with
    // enough room wins. A folder whose space cannot be read counts as 0 bytes free, so it is
    // passed over unless uNeeded is 0.
    if (lpszFolder != nullptr && *lpszFolder != '\0' && GetDeviceFreeSpace(lpszFolder) >= uNeeded)
        szFolder = lpszFolder;
    if (szFolder.IsEmpty()) {
        char szTemp[MAX_PATH + 1];
        DWORD n = ::GetTempPathA(sizeof(szTemp), szTemp);
        if (n > 0 && n < sizeof(szTemp) && GetDeviceFreeSpace(szTemp) >= uNeeded)
            szFolder = szTemp;
    }
    if (szFolder.IsEmpty()) {
        char szCurrent[MAX_PATH + 1];
        DWORD n = ::GetCurrentDirectoryA(sizeof(szCurrent), szCurrent);
        if (n > 0 && n < sizeof(szCurrent) && GetDeviceFreeSpace(szCurrent) >= uNeeded)
            szFolder = szCurrent;
    }
    if (szFolder.IsEmpty())
        return CString();
    char szName[MAX_PATH + 1];
    // With 0 as the number, Windows picks a free name and creates an empty file under it, so the
    // name is taken at once and the caller has a file to fill or delete.
    if (::GetTempFileNameA(szFolder, "ZTF", 0, szName) == 0)
        return CString();
    return szName;
}

bool GetFileSize(LPCSTR lpszFileName, DWORD& dSize)
{
    ULONGLONG uSize = 0;
    // A size that does not fit is not given wrapped.
    if (!GetFileSize(lpszFileName, uSize) || uSize > 0xFFFFFFFFu)
        return false;
    dSize = (DWORD)uSize;
    return true;
}

bool GetFileSize(LPCSTR lpszFileName, ULONGLONG& uSize)
{
    // The share mode admits other readers only, so the call fails for a file that another handle
    // holds open for writing.
    HANDLE h = ::CreateFileA(lpszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool bOk = ::GetFileSizeEx(h, &size) != FALSE;
    ::CloseHandle(h);
    if (bOk)
        uSize = (ULONGLONG)size.QuadPart;
    return bOk;
}

bool GetFileAttr(LPCSTR lpszFileName, DWORD& uAttr)
{
    DWORD dw = ::GetFileAttributesA(lpszFileName);
    if (dw == INVALID_FILE_ATTRIBUTES)
        return false;
    uAttr = dw;
    return true;
}

namespace {

// The bits that SetFileAttributes accepts. Others, such as the folder or compressed bit, are
// masked off before the call.
const DWORD dwSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                                   FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

bool SetFileAttr(LPCSTR lpszFileName, DWORD uAttr)
{
    return ::SetFileAttributesA(lpszFileName, uAttr & dwSettableAttributes) != FALSE;
}

bool SetNewFileAttr(LPCSTR lpszFileName, DWORD uAttr)
{
    // A new file needs no call when nothing beyond the archive or normal bit is asked for: 0x20
    // returns at once, 0x21 goes on to set read-only.
    if ((uAttr & dwSettableAttributes & ~(DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL)) == 0)
        return true;
    return SetFileAttr(lpszFileName, uAttr);
}

bool GetFileStatus(LPCSTR lpszFileName, DWORD& uAttr, ULONGLONG& uSize, time_t& ttime)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data))
        return false;
    uAttr = data.dwFileAttributes;
    uSize = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    // FILETIME counts 100 ns from 1601; time_t seconds from 1970.
    ULONGLONG uTime = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    ttime = (time_t)((LONGLONG)(uTime / 10000000ull) - 11644473600ll);
    return true;
}

bool GetFileModTime(LPCSTR lpszFileName, time_t& ttime)
{
    struct _stat64 st;
    if (::_stat64(lpszFileName, &st) != 0 || st.st_mtime == -1)
        return false;
    ttime = (time_t)st.st_mtime;
    return true;
}

bool GetFileModTime(HANDLE hFile, time_t& ttime)
{
    FILETIME ftMod;
    if (!::GetFileTime(hFile, nullptr, nullptr, &ftMod))
        return false;
    ULARGE_INTEGER uTime;
    uTime.LowPart = ftMod.dwLowDateTime;
    uTime.HighPart = ftMod.dwHighDateTime;
    // 100-nanosecond intervals since 1601 to seconds since 1970.
    ttime = (time_t)((LONGLONG)(uTime.QuadPart / 10000000ull) - 11644473600ll);
    return true;
}

bool SetFileModTime(LPCSTR lpszFileName, time_t ttime)
{
    // Backup semantics open folders too.
    HANDLE h = ::CreateFileA(lpszFileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = SetFileModTime(h, ttime);
    ::CloseHandle(h);
    return bOk;
}

bool SetFileModTime(HANDLE hFile, time_t ttime)
{
    FILETIME ftNow;
    ::GetSystemTimeAsFileTime(&ftNow);
    // A time of -1 stands for the present moment. The creation time stays as it is and the last
    // access becomes now.
    FILETIME ftMod = ttime == (time_t)-1 ? ftNow : ToFileTime(ttime);
    return ::SetFileTime(hFile, nullptr, &ftNow, &ftMod) != FALSE;
}

bool ChangeDirectory(LPCSTR lpszDirectory)
{
    return ::SetCurrentDirectoryA(lpszDirectory) != FALSE;
}

int FileExists(LPCSTR lpszName)
{
    DWORD dw = ::GetFileAttributesA(lpszName);
    if (dw == INVALID_FILE_ATTRIBUTES)
        return 0;
    // Both results are non-zero, so a plain test accepts folders too; compare with 1 for a file.
    return (dw & FILE_ATTRIBUTE_DIRECTORY) ? -1 : 1;
}

bool DirectoryExists(LPCSTR lpszDirectory)
{
    DWORD dw = ::GetFileAttributesA(lpszDirectory);
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDriveRemovable(LPCSTR lpszFilePath)
{
    return DriveType(lpszFilePath) == DRIVE_REMOVABLE;
}

bool IsDriveCdRom(LPCSTR lpszFilePath)
{
    return DriveType(lpszFilePath) == DRIVE_CDROM;
}

bool SetVolumeLabel(LPCSTR lpszPath, LPCSTR lpszLabel)
{
    return ::SetVolumeLabelA(DriveRoot(lpszPath), lpszLabel) != FALSE;
}

void AnsiOem(char* pBuffer, DWORD uLength, bool bAnsiToOem)
{
    if (uLength == 0)
        return;
    // The ANSI forms of these calls allow the same buffer as source and target, and the length
    // makes a closing zero needless.
    if (bAnsiToOem)
        ::CharToOemBuffA(pBuffer, pBuffer, uLength);
    else
        ::OemToCharBuffA(pBuffer, pBuffer, uLength);
}

bool RemoveFile(LPCSTR lpszFileName, bool bThrow)
{
    if (::DeleteFileA(lpszFileName))
        return true;
    if (bThrow)
        CZipException::ThrowError(CZipException::notRemoved, lpszFileName);
    return false;
}

bool RenameFile(LPCSTR lpszOldName, LPCSTR lpszNewName, bool bThrow)
{
    // Fails when the new name already exists, so a caller that means to replace a file has to
    // remove it first.
    if (::MoveFileA(lpszOldName, lpszNewName))
        return true;
    if (bThrow)
        CZipException::ThrowError(CZipException::notRenamed, lpszOldName);
    return false;
}

bool ForceDirectory(LPCSTR lpszDirectory)
{
    CString szDirectory(lpszDirectory);
    CZipPathComponent::RemoveSeparators(szDirectory);
    if (szDirectory.IsEmpty())
        return false;
    CZipPathComponent zpc(szDirectory);
    CString szParent = zpc.GetFilePath();
    // A root is its own parent; a name without a folder part has the current folder as parent.
    if (szParent == szDirectory || DirectoryExists(szDirectory))
        return true;
    // Parents come first, as CreateDirectory makes one level at a time. "C:\a\b" asks for "C:\a",
    // which, if missing, asks for "C:"; that is its own parent and ends the recursion, and then
    // "a" and "b" are made in turn.
    if (!szParent.IsEmpty() && !ForceDirectory(szParent))
        return false;
    return CreateDirectory(szDirectory);
}

bool CreateDirectory(LPCSTR lpszDirectory)
{
    return ::CreateDirectoryA(lpszDirectory, nullptr) != FALSE;
}

}  // namespace ZipPlatform
