// ZipPlatform: the engine's calls into the operating system (disk space, temporary names,
// attributes, times, drives, code pages, deleting, renaming and creating folders). Failures are
// answered by the result, except where bThrow asks for an exception.
#pragma once

#include "mfc/String.h"

#include <time.h>

namespace ZipPlatform
{
// The host system this program writes into headers (0, MS-DOS form); names compare without case.
const int iSystemID = 0;
const bool bDefaultCaseSensitivity = false;
const DWORD dwDefaultFileAttributes = 0x81A40020;   // with the Unix form in the high word
const DWORD dwDefaultDirAttributes = 0x41FF0010;

// Free bytes on the drive of lpszPath; 0 when it cannot be read.
ULONGLONG GetDeviceFreeSpace(LPCSTR lpszPath);
// A new unique file ("ZTF" prefix) in the first of lpszFolder, the system's temporary folder and
// the current folder with uNeeded bytes free; empty when none has room or the name cannot be made.
CString GetTemporaryName(LPCSTR lpszFolder, ULONGLONG uNeeded);
// False also for a file of 4 GiB or more.
bool GetFileSize(LPCSTR lpszFileName, DWORD& dSize);
// The whole size, also of files of 4 GiB and more.
bool GetFileSize(LPCSTR lpszFileName, ULONGLONG& uSize);
bool GetFileAttr(LPCSTR lpszFileName, DWORD& uAttr);
// Attributes, whole size and modification time in one call (adding a file asks for all three);
// false when the file cannot be found.
bool GetFileStatus(LPCSTR lpszFileName, DWORD& uAttr, ULONGLONG& uSize, time_t& ttime);
// Only the attribute bits a file can carry are set; the rest (directory, Unix mode) are dropped.
bool SetFileAttr(LPCSTR lpszFileName, DWORD uAttr);
// The same for a file just created, which is an archive file already: only when another attribute
// is to be set is the file system asked.
bool SetNewFileAttr(LPCSTR lpszFileName, DWORD uAttr);
bool GetFileModTime(LPCSTR lpszFileName, time_t& ttime);
// The same through an open handle.
bool GetFileModTime(HANDLE hFile, time_t& ttime);
// Access time now, modification time ttime (now when -1).
bool SetFileModTime(LPCSTR lpszFileName, time_t ttime);
// The same through a handle open for writing (which spares opening the file again).
bool SetFileModTime(HANDLE hFile, time_t ttime);
bool ChangeDirectory(LPCSTR lpszDirectory);
// 0 absent, 1 a file, -1 a folder.
int FileExists(LPCSTR lpszName);
bool DirectoryExists(LPCSTR lpszDirectory);
bool IsDriveRemovable(LPCSTR lpszFilePath);
bool IsDriveCdRom(LPCSTR lpszFilePath);
bool SetVolumeLabel(LPCSTR lpszPath, LPCSTR lpszLabel);
// Converts a byte buffer in place between the ANSI and the OEM code page.
void AnsiOem(char* pBuffer, DWORD uLength, bool bAnsiToOem);
bool RemoveFile(LPCSTR lpszFileName, bool bThrow = true);
bool RenameFile(LPCSTR lpszOldName, LPCSTR lpszNewName, bool bThrow = true);
// Creates the folder and every missing parent.
bool ForceDirectory(LPCSTR lpszDirectory);
bool CreateDirectory(LPCSTR lpszDirectory);
}  // namespace ZipPlatform
