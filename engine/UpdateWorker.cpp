#include "engine/UpdateWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/BackupParts.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/HeldBackupText.h"
#include "engine/KeptRecords.h"
#include "engine/PartsUpdateWorker.h"
#include "engine/SetUpdateWorker.h"
#include "engine/TrailerRecord.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "mfc/DWordArray.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// What the system's error says of a write or a rename of the backup's copy.
CString WriteErrorText(DWORD dwError)
{
    if (dwError == ERROR_DISK_FULL || dwError == ERROR_HANDLE_DISK_FULL)
        return "the disk is full";
    return SystemErrorText(dwError, false);
}

// The entry-wise time comparison allows for the ZIP format's two-second times.
BOOL IsStoredUpToDate(time_t tStored, time_t tSource)
{
    return tStored + 1 >= tSource;
}

}  // namespace

CUpdateWorker::CUpdateWorker(CJobControl& job, BOOL bSynchronise) : CBackupWorker(job), m_bSynchronise(bSynchronise)
{
    m_bShowEscapedFault = TRUE;
}

UINT CUpdateWorker::RunFor(CJobControl& job, BOOL bSynchronise)
{
    if (GetCurrentJob().m_nStorage == CProjectData::storageVolumeSet) {
        CSetUpdateWorker worker(job, bSynchronise);
        return worker.Run();
    }
    int nLastPart = 0;
    if (ReadLastPartNumber(GetCurrentJob().GetBackupFilePath(), nLastPart) && nLastPart > 0) {
        CPartsUpdateWorker worker(job, bSynchronise);
        return worker.Run();
    }
    CUpdateWorker worker(job, bSynchronise);
    return worker.Run();
}

UINT CUpdateWorker::ThreadProcUpdate(LPVOID pParam)
{
    return RunFor(*static_cast<CJobControl*>(pParam), FALSE);
}

UINT CUpdateWorker::ThreadProcSynchronise(LPVOID pParam)
{
    return RunFor(*static_cast<CJobControl*>(pParam), TRUE);
}

BOOL CUpdateWorker::CheckUpdatePolicy(int nPolicy, BOOL bSplit, int nFound, time_t tStored, BOOL bSourceTimeKnown,
                                      time_t tSource, int& nIndex)
{
    nIndex = nFound;
    if (nFound < 0)
        return TRUE;
    if (bSplit && (nPolicy == 0 || nPolicy == 2))
        nPolicy = 1;
    switch (nPolicy) {
    case 0:
        return TRUE;
    case 1:
        nIndex = -1;
        return TRUE;
    case 2:
        return bSourceTimeKnown && !IsStoredUpToDate(tStored, tSource);
    default:
        return FALSE;
    }
}

BOOL CUpdateWorker::DoBackup()
{
    CCurrentJob& project = Project();
    Job().Reset(0);
    Job().SetKind(CJobControl::kindVolumeSet);
    Job().PostProgress(1);
    if (!CheckProtection(FALSE))
        return FALSE;
    GatherFiles();
    CString strPath = project.GetBackupFilePath();
    ReportHeading(IDS_REPORT_ADDING_FILES);
    ReportLine("");
    StartFigures();
    if (!ReadBackup(strPath))
        return FALSE;
    // With nothing to write or delete the backup stays as it is: no copy is made.
    BOOL bWork = m_uToWrite > 0 || (m_bSynchronise && std::find(m_seen.begin(), m_seen.end(), 0) != m_seen.end());
    if (bWork && (!OpenWorkingCopy(strPath) || !ApplyProtection("")))
        return FALSE;
    Job().PostStatus(14, (LPARAM)m_nChosenFiles);
    m_replaced.assign(m_seen.size(), 0);
    for (INT_PTR i = 0; i < m_files.GetSize() && !m_bStopped; ++i) {
        if (!UpdateFile(*static_cast<CAddInfo*>(m_files[i]), (int)i + 1, m_index[(size_t)i], m_write[(size_t)i]) &&
            !m_bStopped)
            return FALSE;
    }
    ReportCount(IDS_UPDATE_ADDED, m_nAdded);
    ReportCount(IDS_UPDATE_UPDATED, m_nUpdated);
    ReportCount(IDS_UPDATE_UNCHANGED, m_nUnchanged);
    if (m_bStopped)
        return FALSE;
    return DeleteOldEntries() && PutInPlace();
}

BOOL CUpdateWorker::ReadBackup(const CString& strPath)
{
    BOOL bOpenable = OpenStoredForReading(strPath);
    if (bOpenable)
        DecideFiles();
    Engine().CloseArchive();
    return bOpenable;
}

void CUpdateWorker::DecideFiles()
{
    CBackupArchive& archive = Archive();
    int nPolicy = Engine().GetVolumeSizeRecord().m_nUpdatePolicy;
    m_seen.assign(archive.GetCount(), 0);
    m_index.assign((size_t)m_files.GetSize(), -1);
    m_write.assign((size_t)m_files.GetSize(), 0);
    m_uToWrite = 0;
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CAddInfo& file = *static_cast<CAddInfo*>(m_files[i]);
        CString strName = EntryNameOf(file);
        int nFound = archive.FindFile(strName);
        time_t tStored = 0, tSource = (time_t)file.m_tModified;
        if (nFound >= 0) {
            CZipFileHeader header;
            archive.GetFileInfo(header, nFound);
            tStored = header.GetTime();
            struct _stat64 status;
            if (tSource == 0 && _stat64(file.m_strPath, &status) == 0)
                tSource = (time_t)status.st_mtime;
        }
        int nIndex = -1;
        // The job's own data files are written anew by every run: they always replace their entry.
        BOOL bWrite = CheckUpdatePolicy(IsJobDataFile(file.m_strPath) ? 0 : nPolicy, FALSE, nFound, tStored,
                                        tSource != 0, tSource, nIndex);
        if (nIndex >= 0 && nIndex < (int)m_seen.size())
            m_seen[(size_t)nIndex] = 1;
        m_index[(size_t)i] = nIndex;
        m_write[(size_t)i] = (BYTE)bWrite;
        // A stored entry may be a little larger than its file: two headers and the name twice.
        if (bWrite)
            m_uToWrite += (ULONGLONG)(file.m_bDirectory ? 0 : file.m_nSize) + 128 + 2 * (ULONGLONG)strName.GetLength();
    }
}

BOOL CUpdateWorker::OpenWorkingCopy(const CString& strPath)
{
    m_pCopy.reset(new CBackupWorkingCopy(strPath, &Engine().GetBackupLock()));
    ULONGLONG uNeeded = 0, uFree = 0;
    if (!m_pCopy->HasRoom(m_uToWrite, uNeeded, uFree)) {
        // A drive gone has no free space either: that is not the reason.
        if (DestinationLost())
            return FALSE;
        CString strLine;
        AfxFormatString2(strLine, IDS_UPDATE_NO_ROOM, FormatFileSize(uNeeded), FormatFileSize(uFree));
        ReportLine(strLine);
        return FALSE;
    }
    DWORD dwError = 0;
    CStringArray notices;
    const BOOL bMade = m_pCopy->Make(dwError, &notices);
    Engine().ReportRecoveryNotices(notices);
    if (!bMade) {
        ReportWriteFailure(IDS_REPORT_WRITE_FAILED, WriteErrorText(dwError));
        return FALSE;
    }
    try {
        Archive().SetAdvanced(1000000, 65536, 32768);
        Archive().Open(m_pCopy->GetPath(), CZipArchive::zipOpen, 0);
        // Whichever entry comes to the copy's start keeps showing the copy as the run's.
        Archive().SetHeadMark(m_pCopy->GetRunId());
    } catch (CException* e) {
        ArchiveFault(e);
        return FALSE;
    }
    return TRUE;
}

BOOL CUpdateWorker::UpdateFile(CAddInfo& file, int nNumber, int nIndex, BOOL bWrite)
{
    CBackupArchive& archive = Archive();
    AnnounceFile(nNumber - 1);
    CString strName = EntryNameOf(file);
    BOOL bCatalog = IsJobDataFile(file.m_strPath);
    // The job's own data files are written anew by every run and counted with none of these.
    const BOOL bChosen = IsChosenFile(nNumber - 1);
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    if (!bWrite) {
        if (bChosen)
            Job().PostStatus(3, ++m_nUnchanged);
        return StepUnchangedFile(file);
    }
    // Counted once written: a file that could not be written is neither added nor updated.
    int& nCount = nIndex >= 0 && bCatalog ? m_nUnchanged : nIndex >= 0 ? m_nUpdated : m_nAdded;
    const int nCountStatus = nIndex >= 0 && bCatalog ? 3 : nIndex >= 0 ? 2 : 1;
    // A synchronising update keeps the records of what lies under a root it could not read.
    if (bCatalog && nIndex >= 0 && (!m_bSynchronise || m_unreadRoots.GetSize() > 0))
        KeepRecordsOfStoredEntries(file, nIndex);
    if (m_bSynchronise)
        LogPrintf(nIndex >= 0 ? "Update File : %s" : "Add File : %s", (LPCSTR)file.m_strPath);
    CZipAddNewFileInfo info(file.m_strPath, strName);
    info.m_iComprLevel = Project().GetCompressionLevel();
    info.m_iSmartLevel = CZipAddNewFileInfo::smSafe;
    info.m_nBufSize = 65536;
    // The new version goes in beside the old one, which is deleted only once this one is whole.
    info.m_iReplaceIndex = -1;
    DescribeSource(info, file);
    BOOL bAdded = FALSE;
    BOOL bAccessDenied = FALSE;
    CString strWhy;
    try {
        bAdded = archive.AddFile(info);
        // A source the archive engine could not open is refused without an exception.
        bAccessDenied = !bAdded && ::GetLastError() == ERROR_ACCESS_DENIED;
    } catch (CException* e) {
        CZipException* pZip = dynamic_cast<CZipException*>(e);
        int iCause = pZip != nullptr ? pZip->m_iCause : 0;
        archive.CloseNewFile(true);
        if (iCause == CZipException::abortedSafely || iCause == CZipException::abortedAction) {
            e->Delete();
            m_bStopped = TRUE;
        } else if (IsSourceFault(e, file)) {
            bAccessDenied = IsAccessDenied(e);
            strWhy = TakeExceptionMessage(e);
            LogPrintf("Failed to read %s : %s", (LPCSTR)file.m_strPath, (LPCSTR)strWhy);
        } else {
            ArchiveFault(e);
            return FALSE;
        }
    }
    if (bAdded && nIndex >= 0 && nIndex < (int)m_replaced.size())
        m_replaced[(size_t)nIndex] = 1;
    if (bAdded) {
        if (bChosen)
            Job().PostStatus(nCountStatus, ++nCount);
    } else if (!m_bStopped && !Job().IsStopRequested())
        UpdateFileFailed(file, bAccessDenied, strWhy);
    if (m_bStopped) {
        Report(IDS_REPORT_BACKUP_STOPPED);
        return FALSE;
    }
    return StepFile();
}

void CUpdateWorker::KeepRecordsOfStoredEntries(CAddInfo& dataFile, int nStored)
{
    CBackupArchive& archive = Archive();
    CString strFolder = Project().GetBackupTempDir();
    CString strStored = JoinPath(strFolder, g_szStoredDataCopy);
    BOOL bExtracted = FALSE;
    try {
        // A Blowfish entry keeps the cipher's zero fill: a list of records ends before it.
        bExtracted = archive.ExtractFile(nStored, strFolder, false, g_szStoredDataCopy);
    } catch (CException* e) {
        LogPrintf("%s", (LPCSTR)TakeExceptionMessage(e));
    }
    // Without the stored copy the new data file goes in as written.
    if (bExtracted)
        KeepStoredRecords(strStored, dataFile, &EntryNameOf, [this, &archive](const CAddInfo& record) {
            CString strName = EntryNameOf(record);
            return archive.FindFile(strName) >= 0 && (!m_bSynchronise || IsUnderUnreadRoot(strName));
        });
    else
        LogPrintf("Failed to extract the stored copy of %s", (LPCSTR)dataFile.m_strPath);
    ::DeleteFileA(strStored);
}

BOOL CUpdateWorker::DeleteOldEntries()
{
    CDWordArray old;
    int nStale = 0;
    for (size_t i = 0; i < m_seen.size(); ++i) {
        CZipFileHeader header;
        // What lies under a root the run could not read is not gone: it stays.
        BOOL bStale = m_bSynchronise && m_seen[i] == 0 &&
                      !(m_unreadRoots.GetSize() > 0 && Archive().GetFileInfo(header, (int)i) &&
                        IsUnderUnreadRoot(header.GetFileName()));
        nStale += bStale ? 1 : 0;
        if (bStale || m_replaced[i] != 0)
            old.Add((DWORD)i);
    }
    if (m_bSynchronise && !m_seen.empty()) {
        ReportCount(IDS_UPDATE_DELETED, nStale);
        if (nStale > 0) {
            ReportLine("");
            ReportHeading(IDS_UPDATE_DELETING);
        }
        // Sent: the page shows the deletion before it begins, and may stop it.
        Job().SendStatus(0, nStale);
    }
    if (old.GetSize() == 0)
        return TRUE;
    // The entries moved to close the gaps are no files of the job: their bytes are not counted.
    Job().CountSteps(FALSE);
    try {
        Archive().DeleteFiles(old);
    } catch (CException* e) {
        CZipException* pZip = dynamic_cast<CZipException*>(e);
        if (pZip == nullptr ||
            (pZip->m_iCause != CZipException::abortedSafely && pZip->m_iCause != CZipException::abortedAction)) {
            // The copy is half moved: it never takes the backup's place.
            ArchiveFault(e);
            return FALSE;
        }
        e->Delete();
    }
    // A stop asked for while the entries were deleted ends the run: the backup stays as it was.
    if (Job().IsStopRequested()) {
        m_bStopped = TRUE;
        Report(IDS_REPORT_BACKUP_STOPPED);
        return FALSE;
    }
    return TRUE;
}

BOOL CUpdateWorker::PutInPlace()
{
    if (!m_pCopy)
        return TRUE;
    const CCurrentJob& project = Project();
    BYTE record[trailerSize];
    BuildTrailerRecord(0, project.m_nProtection == 2 ? project.GetPassword() : CString(), record);
    try {
        Engine().CloseArchive();
        CFile file(m_pCopy->GetPath(), CFile::modeWrite | CFile::modeNoTruncate | CFile::shareExclusive);
        file.SeekToEnd();
        file.Write(record, sizeof(record));
        file.Close();
    } catch (CException* e) {
        ReportWriteFailure(IDS_REPORT_FINISH_FAILED, TakeExceptionMessage(e));
        return FALSE;
    }
    DWORD dwError = 0;
    CStringArray notices;
    const BOOL bPlaced = m_pCopy->PutInPlace(dwError, &notices);
    Engine().ReportRecoveryNotices(notices);
    if (!bPlaced) {
        // A program that holds the backup open keeps the update out of its place: said as such.
        if (IsBackupInTheWay(dwError)) {
            const CString strWhy = BackupInTheWayText(project.GetBackupFilePath(), dwError);
            ReportLine(strWhy);
            Engine().SetFailureCause(strWhy);
        } else {
            ReportWriteFailure(IDS_REPORT_FINISH_FAILED, WriteErrorText(dwError));
        }
        return FALSE;
    }
    return TRUE;
}

void CUpdateWorker::UndoFailedBackup()
{
    if (!m_pCopy)
        return;
    CStringArray notices;
    m_pCopy->Discard(&notices);
    Engine().ReportRecoveryNotices(notices);
}
