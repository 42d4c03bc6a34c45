#include "engine/BackupWorkingCopy.h"

#include "engine/BackupAside.h"
#include "engine/DiskSpace.h"
#include "engine/HeldBackupText.h"
#include "engine/PartIdentity.h"
#include "foundation/FileHandle.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "mfc/FileException.h"
#include "zip/ZipArchive.h"

#include <vector>

namespace {

// The most names tried for the copy.
const int g_nMaxCopyNames = 100;
// The bytes moved at a time while the backup is copied.
const DWORD g_nCopyChunk = 1 << 20;

}  // namespace

CBackupWorkingCopy::CBackupWorkingCopy(const CString& strBackup, const CBackupLock* pLock)
    : m_strBackup(strBackup), m_strRunId(NewRunId()), m_pLock(pLock)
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
    // in the record before it is made, with the mark it will carry.
    const CString strBase = m_strBackup + CBackupAside::s_szNewSuffix;
    CString strName = strBase;
    dwError = ERROR_FILE_EXISTS;
    for (int n = 1; n <= g_nMaxCopyNames; ++n, strName.Format("%s%d", (LPCSTR)strBase, n - 1)) {
        if (::GetFileAttributesA(strName) != INVALID_FILE_ATTRIBUTES)
            continue;
        const int nNoted = m_record.NoteMaking(strName, CRunRecord::kindMarkedFile, m_strRunId);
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
    return INVALID_HANDLE_VALUE;
}

BOOL CBackupWorkingCopy::CopyBytes(HANDLE hCopy, DWORD& dwError, BOOL& bNoMark) const
{
    bNoMark = FALSE;
    CFileHandle backup(::CreateFileA(m_strBackup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!backup.IsOpen()) {
        dwError = ::GetLastError();
        return FALSE;
    }
    std::vector<char> buffer(g_nCopyChunk);
    for (BOOL bFirst = TRUE;; bFirst = FALSE) {
        DWORD dwRead = 0, dwWritten = 0;
        if (!::ReadFile(backup.Get(), buffer.data(), g_nCopyChunk, &dwRead, nullptr)) {
            dwError = ::GetLastError();
            return FALSE;
        }
        if (dwRead == 0)
            return TRUE;
        // The first bytes written already show the copy as the run's.
        if (bFirst && !CZipArchive::RemarkHead(buffer.data(), dwRead, m_strRunId)) {
            bNoMark = TRUE;
            return FALSE;
        }
        CStepHold::Reach("copy-chunk");
        if (!::WriteFile(hCopy, buffer.data(), dwRead, &dwWritten, nullptr) || dwWritten != dwRead) {
            dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL;
            return FALSE;
        }
    }
}

BOOL CBackupWorkingCopy::CopyEntries(DWORD& dwError) const
{
    LogPrintf("The first entry of %s carries no head mark: it is copied entry by entry", (LPCSTR)m_strBackup);
    CZipArchive backup, copy;
    try {
        backup.Open(m_strBackup, CZipArchive::zipOpenReadOnly);
        copy.Open(m_strCopy, CZipArchive::zipCreate);
        copy.SetHeadMark(m_strRunId);
        copy.SetGlobalComment(backup.GetGlobalComment());
        for (WORD i = 0; i < backup.GetCount(); ++i) {
            if (!copy.GetFromArchive(backup, i, -1, true))
                CZipException::ThrowError(CZipException::badZipFile, m_strBackup);
            CStepHold::Reach("copy-chunk");
        }
        copy.Close();
        backup.Close();
        return TRUE;
    } catch (CException* e) {
        CFileException* pFile = dynamic_cast<CFileException*>(e);
        dwError = pFile != nullptr && pFile->m_lOsError != 0 ? (DWORD)pFile->m_lOsError : ERROR_WRITE_FAULT;
        LogPrintf("Failed to copy the entries of %s : %s", (LPCSTR)m_strBackup, (LPCSTR)TakeExceptionMessage(e));
    }
    copy.Close(CZipArchive::afAfterException);
    backup.Close(CZipArchive::afAfterException);
    return FALSE;
}

BOOL CBackupWorkingCopy::Make(DWORD& dwError, CStringArray* pNotices)
{
    Discard();
    dwError = 0;
    // What an ended run left beside the backup is sorted out first (the caller holds the lock).
    CBackupAside::Recover(m_strBackup, pNotices);
    // The backup itself is noted as it is: found so, it shows a later recovery the run's place.
    if (!m_record.Begin(m_strBackup, m_pLock) || m_record.Note(m_strBackup, CRunRecord::roleOld) < 0) {
        dwError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
        m_record.End();
        return FALSE;
    }
    BOOL bCopied = FALSE, bNoMark = FALSE;
    {
        CFileHandle copy(CreateCopy(dwError));
        bCopied = copy.IsOpen() && CopyBytes(copy.Get(), dwError, bNoMark);
    }
    if (bNoMark)
        bCopied = CopyEntries(dwError);
    if (!bCopied) {
        Discard(pNotices);
        return FALSE;
    }
    CStepHold::Reach("update-copy");
    return TRUE;
}

BOOL CBackupWorkingCopy::PutInPlace(DWORD& dwError, CStringArray* pNotices)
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
        m_record.NoteStep(CRunRecord::s_szPlacedStep);
        CBackupAside::Settle(m_record, pNotices);
        dwError = 0;
        return TRUE;
    }
    dwError = ::GetLastError();
    if (dwAttributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesA(m_strBackup, dwAttributes);
    return FALSE;
}

void CBackupWorkingCopy::Discard(CStringArray* pNotices)
{
    // Only the copy goes, and only while it carries the run's mark: one someone put under its
    // name since stays. What cannot be settled now stays in the record.
    if (m_record.IsOpen())
        CBackupAside::Settle(m_record, pNotices);
    m_bMade = FALSE;
    m_nNoted = -1;
}
