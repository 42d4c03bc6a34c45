/*
 * Sorts a Windows error code into one of three messages, opening the file once more when the code
 * alone cannot tell a holder from a refusal.
 */
#include "engine/HeldBackupText.h"

#include "foundation/FileHandle.h"
#include "resources/ResourceIds.h"

namespace {

BOOL IsHeldOpen(LPCSTR pszFile, DWORD dwError)
{
    if (dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_LOCK_VIOLATION)
        return TRUE;
    if (dwError != ERROR_ACCESS_DENIED)
        return FALSE;
    // Asked once, after the failure: a file that another program holds cannot be had alone.
    CFileHandle file(::CreateFileA(pszFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // GetLastError is read before file is destroyed, since a later system call could replace the
    // value.
    return !file.IsOpen() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

BOOL IsBackupInTheWay(DWORD dwError)
{
    return dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_LOCK_VIOLATION || dwError == ERROR_ACCESS_DENIED ||
           dwError == ERROR_WRITE_PROTECT;
}

CString BackupInTheWayText(LPCSTR pszFile, DWORD dwError)
{
    UINT nID = IDS_BACKUP_NOT_SET_ASIDE;
    // Tested before the access-denied branch, which would otherwise also take the denied files
    // that a program holds open.
    if (IsHeldOpen(pszFile, dwError))
        nID = IDS_BACKUP_HELD_OPEN;
    else if (dwError == ERROR_ACCESS_DENIED || dwError == ERROR_WRITE_PROTECT)
        nID = IDS_BACKUP_ASIDE_REFUSED;
    CString strText;
    AfxFormatString1(strText, nID, pszFile);
    return strText;
}
