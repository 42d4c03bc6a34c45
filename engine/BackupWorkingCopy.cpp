#include "engine/BackupWorkingCopy.h"

#include "engine/BackupAside.h"
#include "engine/DiskSpace.h"
#include "foundation/FileHandle.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"

#include <vector>

namespace {

// The most names tried for the copy.
const int g_nMaxCopyNames = 100;
// The bytes moved at a time while the backup is copied.
const DWORD g_nCopyChunk = 1 << 20;

}  // namespace

CBackupWorkingCopy::CBackupWorkingCopy(const CString& strBackup) : m_strBackup(strBackup)
{
}

CBackupWorkingCopy::~CBackupWorkingCopy()
{
    Discard();
}

BOOL CBackupWorkingCopy::HasRoom(ULONGLONG uMore, ULONGLONG& uNeeded, ULONGLONG& uFree) const
{
    // Whatever lies beside the backup is no room of the run's: a copy an ended run left is gone
    // by its record before this run starts, and a file of the person's stays.
    uNeeded = GetFileSize64(m_strBackup) + uMore;
    uFree = GetDiskFreeSpaceMB(m_strBackup);
    if (m_bMade)
        uFree += GetFileSize64(m_strCopy);
    return uNeeded <= uFree;
}

HANDLE CBackupWorkingCopy::CreateCopy(DWORD& dwError)
{
    // The parts of a backup written anew are named "<part>.new": the copy's base is the backup's
    // own name, so the two never meet, and each name is made new in any case. The copy is named
    // in the record before it is made, with the head it starts with: the backup's own.
    const CString strBase = m_strBackup + CBackupAside::s_szNewSuffix;
    CString strHead;
    strHead.Format("%016llX", (unsigned long long)CRunRecord::HeadHash(m_strBackup));
    CString strName = strBase;
    dwError = ERROR_FILE_EXISTS;
    for (int n = 1; n <= g_nMaxCopyNames; ++n, strName.Format("%s%d", (LPCSTR)strBase, n - 1)) {
        if (::GetFileAttributesA(strName) != INVALID_FILE_ATTRIBUTES)
            continue;
        const int nNoted = m_record.NoteMaking(strName, CRunRecord::kindCopy, strHead);
        if (nNoted < 0) {
            dwError = ERROR_WRITE_FAULT;
            return INVALID_HANDLE_VALUE;
        }
        // Shared while it is noted: the record reads its identity by the name.
        HANDLE hCopy = ::CreateFileA(strName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hCopy == INVALID_HANDLE_VALUE) {
            dwError = ::GetLastError();
            m_record.NoteNotMade(nNoted);
            if (dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS)
                continue;
            break;
        }
        m_strCopy = strName;
        m_bMade = TRUE;
        m_nNoted = nNoted;
        CStepHold::Reach("copy-made");
        if (m_record.NoteMade(nNoted, hCopy))
            return hCopy;
        dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
        ::CloseHandle(hCopy);
        return INVALID_HANDLE_VALUE;
    }
    LogPrintf("Failed to make a copy of %s beside it : error %lu", (LPCSTR)m_strBackup, dwError);
    return INVALID_HANDLE_VALUE;
}

BOOL CBackupWorkingCopy::CopyBytes(HANDLE hCopy, DWORD& dwError) const
{
    CFileHandle backup(::CreateFileA(m_strBackup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!backup.IsOpen()) {
        dwError = ::GetLastError();
        return FALSE;
    }
    std::vector<char> buffer(g_nCopyChunk);
    for (;;) {
        DWORD dwRead = 0, dwWritten = 0;
        if (!::ReadFile(backup.Get(), buffer.data(), g_nCopyChunk, &dwRead, nullptr)) {
            dwError = ::GetLastError();
            return FALSE;
        }
        if (dwRead == 0)
            return TRUE;
        if (!::WriteFile(hCopy, buffer.data(), dwRead, &dwWritten, nullptr) || dwWritten != dwRead) {
            dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL;
            return FALSE;
        }
    }
}

BOOL CBackupWorkingCopy::Make(DWORD& dwError)
{
    Discard();
    dwError = 0;
    // What an ended run left beside the backup is sorted out first (the caller holds the lock).
    CBackupAside::Recover(m_strBackup);
    // The backup itself is noted as it is: found so, it shows a later recovery the run's place.
    if (!m_record.Begin(m_strBackup) || m_record.Note(m_strBackup, CRunRecord::roleOld) < 0) {
        dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
        m_record.End();
        return FALSE;
    }
    BOOL bCopied = FALSE;
    {
        CFileHandle copy(CreateCopy(dwError));
        bCopied = copy.IsOpen() && CopyBytes(copy.Get(), dwError);
    }
    if (!bCopied) {
        LogPrintf("Failed to copy %s to %s : error %lu", (LPCSTR)m_strBackup, (LPCSTR)m_strCopy, dwError);
        Discard();
        return FALSE;
    }
    CStepHold::Reach("update-copy");
    return TRUE;
}

BOOL CBackupWorkingCopy::PutInPlace(DWORD& dwError)
{
    // The rename is noted first: a recovery then knows the copy under the backup's name as the
    // updated backup, which one rename put there whole.
    if (!m_record.NoteStep(CBackupAside::s_szReplacingStep) || !m_record.NoteMove(m_nNoted, m_strBackup)) {
        dwError = ERROR_WRITE_FAULT;
        return FALSE;
    }
    CStepHold::Reach("backup-rename");
    // The backup's own attributes would refuse the replacement when read-only.
    DWORD dwAttributes = ::GetFileAttributesA(m_strBackup);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        ::SetFileAttributesA(m_strBackup, dwAttributes & ~FILE_ATTRIBUTE_READONLY);
    if (::MoveFileExA(m_strCopy, m_strBackup, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        m_bMade = FALSE;
        if (dwAttributes != INVALID_FILE_ATTRIBUTES)
            ::SetFileAttributesA(m_strBackup, dwAttributes);
        CStepHold::Reach("update-replaced");
        m_record.NoteStep(CBackupAside::s_szPlacedStep);
        CBackupAside::Settle(m_record);
        dwError = 0;
        return TRUE;
    }
    dwError = ::GetLastError();
    if (dwAttributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesA(m_strBackup, dwAttributes);
    LogPrintf("Failed to put %s in the place of %s : error %lu", (LPCSTR)m_strCopy, (LPCSTR)m_strBackup, dwError);
    return FALSE;
}

BOOL CBackupWorkingCopy::NoteNextHead(ULONGLONG uAt)
{
    return m_nNoted >= 0 && m_record.NoteHead(m_nNoted, CRunRecord::HeadHash(m_strCopy, uAt));
}

void CBackupWorkingCopy::Discard()
{
    // Only the copy goes, and only while it shows the bytes it started with: one someone put
    // under its name since stays. What cannot be settled now stays in the record.
    if (m_record.IsOpen())
        CBackupAside::Settle(m_record);
    m_bMade = FALSE;
    m_nNoted = -1;
}
