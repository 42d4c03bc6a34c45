#include "engine/BackupLock.h"

#include "engine/PathChecks.h"
#include "foundation/RunLog.h"

const char CBackupLock::s_szSuffix[] = ".zblock";

CBackupLock::State CBackupLock::Take(const CString& strTarget)
{
    if (IsHeld() && m_strTarget.CompareNoCase(strTarget) == 0)
        return lockTaken;
    Release();
    CString strFolder = GetFolderPart(strTarget);
    // A backup at a drive's root: the root itself, not the drive's current folder.
    if (strFolder.GetLength() == 2 && strFolder[1] == ':')
        strFolder += '\\';
    if (strFolder.IsEmpty() || !IsExistingFolder(strFolder))
        return lockUnavailable;
    if (m_lock.Take(strFolder, GetFileNamePart(strTarget) + s_szSuffix, TRUE)) {
        m_strTarget = strTarget;
        return lockTaken;
    }
    DWORD dwError = ::GetLastError();
    if (dwError == ERROR_SHARING_VIOLATION) {
        LogPrintf("The backup %s is being written by another run", (LPCSTR)strTarget);
        return lockBusy;
    }
    LogPrintf("The lock of the backup %s cannot be made (system error %lu)", (LPCSTR)strTarget, dwError);
    return lockUnavailable;
}

void CBackupLock::Release()
{
    m_lock.Release();
    m_strTarget.Empty();
}

BOOL CBackupLock::IsTaken(const CString& strTarget)
{
    CString strFolder = GetFolderPart(strTarget);
    return !strFolder.IsEmpty() && CFolderLock::IsTaken(strFolder, GetFileNamePart(strTarget) + s_szSuffix);
}

BOOL CBackupLock::IsLockFile(const CString& strPath, ULONGLONG uSize)
{
    int nSuffix = (int)sizeof(s_szSuffix) - 1;
    return uSize == 0 && strPath.GetLength() > nSuffix && strPath.Right(nSuffix).CompareNoCase(s_szSuffix) == 0;
}
