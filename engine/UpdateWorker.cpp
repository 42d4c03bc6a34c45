#include "engine/UpdateWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/KeptRecords.h"
#include "engine/SetUpdateWorker.h"
#include "engine/TrailerRecord.h"
#include "foundation/RunLog.h"
#include "mfc/DWordArray.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

#include <sys/stat.h>

namespace {

// Whether the password opens the smallest entry under the zip password (TRUE when there is none).
BOOL PasswordOpensEntries(CBackupArchive& archive, const CString& strPassword)
{
    int nProbe = -1;
    DWORD nProbeSize = 0;
    CZipFileHeader header;
    for (WORD i = 0; i < archive.GetCount(); ++i) {
        if (archive.CZipArchive::GetFileInfo(header, i) && header.IsEncrypted() &&
            (nProbe < 0 || header.m_uComprSize < nProbeSize)) {
            nProbe = i;
            nProbeSize = header.m_uComprSize;
        }
    }
    if (nProbe < 0)
        return TRUE;
    try {
        archive.SetPassword(strPassword);
        return archive.CZipArchive::TestFile((WORD)nProbe);
    } catch (CException* e) {
        LogPrintf("The job's password does not open the backup : %s", (LPCSTR)TakeExceptionMessage(e));
    }
    return FALSE;
}

// The entry-wise time comparison allows for the ZIP format's two-second times.
BOOL IsStoredUpToDate(time_t tStored, time_t tSource)
{
    return tStored + 1 >= tSource;
}

}  // namespace

CUpdateWorker::CUpdateWorker(CJobControl& job, BOOL bSynchronise) : CBackupWorker(job), m_bSynchronise(bSynchronise)
{
}

UINT CUpdateWorker::RunFor(CJobControl& job, BOOL bSynchronise)
{
    if (GetCurrentJob().m_nStorage == CProjectData::storageVolumeSet) {
        CSetUpdateWorker worker(job, bSynchronise);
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

BOOL CUpdateWorker::CheckStoredProtection(int nLastPart, const CString& strStored)
{
    const CCurrentJob& project = Project();
    if (nLastPart > 0) {
        Report(IDS_UPDATE_PARTS_REFUSED);
        return FALSE;
    }
    // Entries under two keys could never be restored together.
    CString strJobKey = project.m_nProtection == 2 ? project.GetPassword() : CString();
    BOOL bSame = strStored == strJobKey;
    if (bSame) {
        BOOL bZipEntries = FALSE;
        CZipFileHeader header;
        for (WORD i = 0; i < Archive().GetCount() && !bZipEntries; ++i)
            bZipEntries = Archive().CZipArchive::GetFileInfo(header, i) && header.IsEncrypted();
        BOOL bJobZip = project.m_nProtection == 1 && !project.GetPassword().IsEmpty();
        bSame = bZipEntries == bJobZip && (!bJobZip || PasswordOpensEntries(Archive(), project.GetPassword()));
    }
    if (!bSame)
        Report(IDS_UPDATE_PROTECTION_REFUSED);
    return bSame;
}

BOOL CUpdateWorker::DoBackup()
{
    CCurrentJob& project = Project();
    CBackupArchive& archive = Archive();
    Job().Reset(0);
    Job().SetKind(CJobControl::kindVolumeSet);
    Job().PostProgress(1);
    if (!CheckProtection(FALSE))
        return FALSE;
    GatherFiles();
    CString strPath = project.GetBackupFilePath();
    Report(IDS_REPORT_ADDING_FILES);
    ReportLine("");
    Job().Reset(m_uTotal);
    BYTE record[trailerSize];
    int nLastPart = 0;
    CString strStored;
    if (!ReadTrailerOfFile(strPath, record)) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    ParseTrailerRecord(record, nLastPart, strStored);
    archive.SetMode(CBackupArchive::modeOneArchive);
    try {
        archive.SetAdvanced(1000000, 65536, 32768);
        archive.Open(strPath, CZipArchive::zipOpen, 0);
    } catch (CException* e) {
        ArchiveFault(e);
        return FALSE;
    }
    m_bOpen = TRUE;
    if (!CheckStoredProtection(nLastPart, strStored)) {
        // Nothing was written: the backup is closed as it was found.
        archive.Close(CZipArchive::afAfterException);
        m_bOpen = FALSE;
        return FALSE;
    }
    if (!ApplyProtection(""))
        return FALSE;
    Job().PostStatus(14, (LPARAM)m_files.GetSize());
    m_seen.assign(archive.GetCount(), 0);
    for (INT_PTR i = 0; i < m_files.GetSize() && !m_bStopped; ++i) {
        if (!UpdateFile(*static_cast<CAddInfo*>(m_files[i]), (int)i + 1) && !m_bStopped)
            return FALSE;
    }
    ReportCount(IDS_UPDATE_ADDED, m_nAdded);
    ReportCount(IDS_UPDATE_UPDATED, m_nUpdated);
    ReportCount(IDS_UPDATE_UNCHANGED, m_nUnchanged);
    if (m_bSynchronise && !m_bStopped && !m_seen.empty() && !DeleteStaleEntries())
        return FALSE;
    return CloseWithTrailer() && !m_bStopped;
}

BOOL CUpdateWorker::UpdateFile(CAddInfo& file, int nNumber)
{
    CBackupArchive& archive = Archive();
    Job().SendStatus(12, (LPARAM)(LPCSTR)file.m_strPath);
    Job().SendStatus(13, nNumber);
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
    BOOL bCatalog = IsJobDataFile(file.m_strPath);
    BOOL bWrite = CheckUpdatePolicy(bCatalog ? 0 : Engine().GetVolumeSizeRecord().m_nUpdatePolicy, FALSE, nFound,
                                    tStored, tSource != 0, tSource, nIndex);
    if (nIndex >= 0 && nIndex < (int)m_seen.size())
        m_seen[(size_t)nIndex] = 1;
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    if (!bWrite) {
        Job().PostStatus(3, ++m_nUnchanged);
        return StepFile();
    }
    // Counted once written: a file that could not be written is neither added nor updated.
    int& nCount = nIndex >= 0 && bCatalog ? m_nUnchanged : nIndex >= 0 ? m_nUpdated : m_nAdded;
    const int nCountStatus = nIndex >= 0 && bCatalog ? 3 : nIndex >= 0 ? 2 : 1;
    if (!m_bSynchronise && bCatalog && nIndex >= 0)
        KeepRecordsOfStoredEntries(file, nIndex);
    if (m_bSynchronise)
        LogPrintf(nIndex >= 0 ? "Update File : %s" : "Add File : %s", (LPCSTR)file.m_strPath);
    CZipAddNewFileInfo info(file.m_strPath, strName);
    info.m_iComprLevel = Project().GetCompressionLevel();
    info.m_iSmartLevel = CZipAddNewFileInfo::smSafe;
    info.m_nBufSize = 65536;
    info.m_iReplaceIndex = nIndex;
    DescribeSource(info, file);
    BOOL bAdded = FALSE;
    try {
        bAdded = archive.AddFile(info);
    } catch (CException* e) {
        CZipException* pZip = dynamic_cast<CZipException*>(e);
        int iCause = pZip != nullptr ? pZip->m_iCause : 0;
        archive.CloseNewFile(true);
        if (iCause == CZipException::abortedSafely || iCause == CZipException::abortedAction) {
            if (iCause == CZipException::abortedAction)
                Engine().SetArchiveDamaged();
            e->Delete();
            m_bStopped = TRUE;
        } else if (IsSourceFault(e, file)) {
            LogPrintf("Failed to read %s : %s", (LPCSTR)file.m_strPath, (LPCSTR)TakeExceptionMessage(e));
        } else {
            Engine().SetArchiveDamaged();
            ArchiveFault(e);
            return FALSE;
        }
    }
    if (bAdded)
        Job().PostStatus(nCountStatus, ++nCount);
    else if (!m_bStopped && !Job().IsStopRequested())
        FileFailed(file, TRUE, 0);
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
        KeepStoredRecords(strStored, dataFile, &EntryNameOf,
                          [&archive](const CAddInfo& record) { return archive.FindFile(EntryNameOf(record)) >= 0; });
    else
        LogPrintf("Failed to extract the stored copy of %s", (LPCSTR)dataFile.m_strPath);
    ::DeleteFileA(strStored);
}

BOOL CUpdateWorker::DeleteStaleEntries()
{
    CDWordArray stale;
    for (size_t i = 0; i < m_seen.size(); ++i) {
        if (m_seen[i] == 0)
            stale.Add((DWORD)i);
    }
    ReportCount(IDS_UPDATE_DELETED, (int)stale.GetSize());
    Job().PostStatus(0, stale.GetSize());
    if (stale.GetSize() == 0)
        return TRUE;
    ReportLine("");
    Report(IDS_UPDATE_DELETING);
    try {
        Archive().DeleteFiles(stale);
    } catch (CException* e) {
        ReportLine(TakeExceptionMessage(e));
    }
    return TRUE;
}

BOOL CUpdateWorker::CloseWithTrailer()
{
    if (!m_bOpen)
        return TRUE;
    m_bOpen = FALSE;
    Engine().CloseArchive();
    const CCurrentJob& project = Project();
    BYTE record[trailerSize];
    BuildTrailerRecord(0, project.m_nProtection == 2 ? project.GetPassword() : CString(), record);
    try {
        CFile file(project.GetBackupFilePath(), CFile::modeWrite | CFile::modeNoTruncate | CFile::shareExclusive);
        file.SeekToEnd();
        file.Write(record, sizeof(record));
        file.Close();
    } catch (CException* e) {
        ReportFormatted(IDS_REPORT_FINISH_FAILED, TakeExceptionMessage(e));
        return FALSE;
    }
    return TRUE;
}

void CUpdateWorker::UndoFailedBackup()
{
    CloseWithTrailer();
}
