#include "engine/BackupWorkingCopy.h"

#include "engine/DiskSpace.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"

CBackupWorkingCopy::CBackupWorkingCopy(const CString& strBackup)
    : m_strBackup(strBackup), m_strCopy(strBackup + ".new")
{
}

CBackupWorkingCopy::~CBackupWorkingCopy()
{
    Discard();
}

BOOL CBackupWorkingCopy::HasRoom(ULONGLONG uMore, ULONGLONG& uNeeded, ULONGLONG& uFree) const
{
    uNeeded = GetFileSize64(m_strBackup) + uMore;
    uFree = GetDiskFreeSpaceMB(m_strBackup);
    // A copy left by an update that was ended from outside is replaced: its room counts as free.
    if (m_bMade || ::GetFileAttributesA(m_strCopy) != INVALID_FILE_ATTRIBUTES)
        uFree += GetFileSize64(m_strCopy);
    return uNeeded <= uFree;
}

BOOL CBackupWorkingCopy::Make(DWORD& dwError)
{
    ::SetFileAttributesA(m_strCopy, FILE_ATTRIBUTE_NORMAL);
    m_bMade = TRUE;
    if (::CopyFileA(m_strBackup, m_strCopy, FALSE) &&
        ::SetFileAttributesA(m_strCopy, FILE_ATTRIBUTE_NORMAL)) {
        dwError = 0;
        return TRUE;
    }
    dwError = ::GetLastError();
    LogPrintf("Failed to copy %s to %s : error %lu", (LPCSTR)m_strBackup, (LPCSTR)m_strCopy, dwError);
    Discard();
    return FALSE;
}

BOOL CBackupWorkingCopy::PutInPlace(DWORD& dwError)
{
    // The backup's own attributes would refuse the replacement when read-only.
    DWORD dwAttributes = ::GetFileAttributesA(m_strBackup);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        ::SetFileAttributesA(m_strBackup, dwAttributes & ~FILE_ATTRIBUTE_READONLY);
    if (::MoveFileExA(m_strCopy, m_strBackup, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        m_bMade = FALSE;
        if (dwAttributes != INVALID_FILE_ATTRIBUTES)
            ::SetFileAttributesA(m_strBackup, dwAttributes);
        dwError = 0;
        return TRUE;
    }
    dwError = ::GetLastError();
    if (dwAttributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesA(m_strBackup, dwAttributes);
    LogPrintf("Failed to put %s in the place of %s : error %lu", (LPCSTR)m_strCopy, (LPCSTR)m_strBackup, dwError);
    return FALSE;
}

void CBackupWorkingCopy::Discard()
{
    if (!m_bMade)
        return;
    m_bMade = FALSE;
    ::SetFileAttributesA(m_strCopy, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(m_strCopy);
}
