#include "engine/VolumeSetWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiskSpace.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"
#include "mfc/File.h"
#include "mfc/FileException.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"
#include "zip/ZipRangeFile.h"

CString GetVolumeSetFolder(const CProjectData& project)
{
    CString strFolder = project.GetDestinationFolder();
    return strFolder.IsEmpty() ? project.m_strName : JoinPath(strFolder, project.m_strName);
}

UINT CVolumeSetWorker::ThreadProc(LPVOID pParam)
{
    CVolumeSetWorker worker(*static_cast<CJobControl*>(pParam));
    return worker.Run();
}

DWORD CVolumeSetWorker::ReservePerFile(INT_PTR nFiles)
{
    if (nFiles <= 20)
        return 5000;
    if (nFiles <= 50)
        return 2500;
    return nFiles <= 100 ? 300 : 100;
}

BOOL CVolumeSetWorker::DoBackup()
{
    Job().Reset(0);
    Job().SetKind(CJobControl::kindVolumeSet);
    Job().PostProgress(1);
    if (!CheckProtection(TRUE))
        return FALSE;
    GatherFiles();
    m_strSetFolder = GetVolumeSetFolder(Project());
    Archive().SetVolumeBoundaryMode(0);
    m_uReserve = (ULONGLONG)m_files.GetSize() * ReservePerFile(m_files.GetSize());
    ReportHeading(IDS_REPORT_ADDING_FILES);
    StartFigures();
    if (!OpenSet())
        return FALSE;
    Job().PostStatus(14, (LPARAM)m_nChosenFiles);
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        AnnounceFile(i);
        if (!CopyFile(i))
            return FALSE;
    }
    return FinishSet();
}

void CVolumeSetWorker::UndoFailedBackup()
{
    Archive().ResetStorageCounters();
    m_staging.Discard();
    Engine().ReportRecoveryNotices(m_staging.Notices());
}

BOOL CVolumeSetWorker::OpenSet()
{
    CCurrentJob& project = Project();
    CBackupArchive& archive = Archive();
    archive.SetAdvanced(1500000, 65536, 32768);
    // A removable disk may still have to be put in: its failure shows when the set is opened.
    // The lock beside the set is taken before the set's own folder is made: that name may be
    // another run's to rename into.
    auto makeFolder = [&](const CString& strFolder) -> BOOL {
        if (project.m_nMediaKind != CProjectData::mediaRemovable)
            return strFolder.IsEmpty() || MakeDestinationFolder(strFolder);
        CreateFolderPath(strFolder);
        return TRUE;
    };
    if (!makeFolder(GetFolderPart(m_strSetFolder)) || !LockBackup() || !makeFolder(m_strSetFolder))
        return FALSE;
    const CVolumeSizeRecord& record = Engine().GetVolumeSizeRecord();
    int nMode = record.m_nSizeRule;
    // Volumes of size 0 are removable disks; on other media a set without a volume size is one
    // volume.
    BOOL bOnDisks = nMode == CVolumeSizeRecord::ruleVolumes && record.m_uVolumeSize == 0 &&
                    project.m_nMediaKind == CProjectData::mediaRemovable;
    if (nMode == CVolumeSizeRecord::ruleVolumes && record.m_uVolumeSize == 0 && !bOnDisks)
        nMode = CVolumeSizeRecord::ruleOneFile;
    m_bDiscMode = project.m_nMediaKind == CProjectData::mediaDisc && !project.m_bDiscIsFolder;
    // The set already there stays as it was until the new one is whole: the copies go into a
    // folder beside it, unless the set is spread over disks or burned.
    m_staging.Begin(m_strSetFolder, bOnDisks || m_bDiscMode, project.m_nProtection == 2, &Engine().GetBackupLock());
    Engine().ReportRecoveryNotices(m_staging.Notices());
    CString strWriteFolder = m_staging.GetFolder();
    // Beside the set already there, the new one needs room for all its copies and its catalog.
    if (!bOnDisks && !m_bDiscMode && IsExistingFolder(strWriteFolder)) {
        const DWORD nCluster = GetClusterSize(strWriteFolder);
        ULONGLONG uNeeded = 4 * (ULONGLONG)nCluster;
        for (INT_PTR i = 0; i < m_files.GetSize(); ++i)
            uNeeded += RoomForCopy(*static_cast<CAddInfo*>(m_files[i]), nCluster);
        if (!CheckRoom(strWriteFolder, uNeeded, IDS_SET_NO_ROOM))
            return FALSE;
    }
    try {
        if (!IsExistingFolder(strWriteFolder))
            AfxThrowFileException(CFileException::badPath, ERROR_PATH_NOT_FOUND, strWriteFolder);
        archive.OpenEx(strWriteFolder, nMode, record.m_uVolumeSize, true);
    } catch (CException* e) {
        LogPrintf("Failed to open the volume set %s : %s", (LPCSTR)m_strSetFolder, (LPCSTR)TakeExceptionMessage(e));
        ReportWriteFailure(IDS_REPORT_CANNOT_CREATE);
        archive.ResetStorageCounters();
        return FALSE;
    }
    archive.SetVolumeBoundaryMode(m_bDiscMode ? 1 : 0);
    Engine().SetDiscFolder(m_bDiscMode ? m_strSetFolder.Mid(GetPathRoot(m_strSetFolder).GetLength()) : CString());
    archive.SetTempPath(project.GetBackupTempDir());
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    catalog.Reset();
    catalog.SetRunId(DrawRunId());
    catalog.SetDiscNames(m_bDiscMode);
    catalog.NewVolume();
    CString strBlowfishFolder;
    if (project.m_nProtection == 2) {
        strBlowfishFolder = JoinPath(project.GetBackupTempDir(), "bf00V3");
        DeleteTree(strBlowfishFolder, TRUE, TRUE);
        ::RemoveDirectoryA(strBlowfishFolder);
        CreateFolderPath(strBlowfishFolder);
        catalog.SetBlowfishFolder(1, strBlowfishFolder);
    }
    if (!ApplyProtection(strBlowfishFolder))
        return FALSE;
    // In a disc's plan a plain whole file is only placed: the burn copies it from its source.
    m_bPlanOnly = m_bDiscMode && project.m_nProtection != 2;
    return TRUE;
}

void CVolumeSetWorker::FollowPlannedVolumes()
{
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    while (catalog.GetCurrentVolume() < Archive().GetCurrentVolume())
        catalog.NewVolume();
}

BOOL CVolumeSetWorker::CopyFile(INT_PTR nIndex)
{
    const CAddInfo& file = *static_cast<CAddInfo*>(m_files[nIndex]);
    CBackupArchive& archive = Archive();
    CString strName = EntryNameOf(file);
    ULONGLONG uSize = file.m_bDirectory ? 0 : file.m_nSize;
    BOOL bJobFailed = FALSE;
    if (!archive.IsPlannedInVolumes()) {
        if (CopyOne(file, strName, 0, uSize, FALSE, bJobFailed))
            CountAddedFile(nIndex);
        return !bJobFailed && StepFile();
    }
    ULONGLONG uOffset = 0;
    int nPiece = 0;
    CStringArray pieces;
    do {
        if (nPiece > 0)
            archive.StartNextPlannedVolume(uSize - uOffset);
        ULONGLONG uFree = archive.GetFreeInCurrentVolume();
        ULONGLONG uRoom = uFree > m_uReserve ? uFree - m_uReserve : 0;
        ULONGLONG uLeft = uSize - uOffset;
        if (nPiece == 0 && uLeft > uRoom && uRoom == 0) {
            // Nothing fits beside what the volume holds: the file starts on the next one.
            archive.StartNextPlannedVolume(uLeft);
            uFree = archive.GetFreeInCurrentVolume();
            uRoom = uFree > m_uReserve ? uFree - m_uReserve : 0;
        }
        if (nPiece == 0 && uLeft <= uRoom) {
            if (CopyOne(file, strName, 0, uSize, FALSE, bJobFailed))
                CountAddedFile(nIndex);
            break;
        }
        // A volume smaller than the room kept in it still takes a piece of its own size.
        ULONGLONG uLength = uRoom > 0 ? (uLeft < uRoom ? uLeft : uRoom) : (uLeft < uFree ? uLeft : uFree);
        if (uLength == 0)
            uLength = uLeft;
        // Named with the run's identity: no file of the user's has the name.
        CString strPiece = Engine().GetCatalog().PieceName(strName, nPiece);
        if (!CopyOne(file, strPiece, uOffset, uLength, TRUE, bJobFailed)) {
            // The pieces copied before go with the file.
            ForgetEntries(pieces);
            for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
                ::DeleteFileA(JoinPath(m_staging.GetFolder(), pieces[i]) + (Project().m_nProtection == 2 ? ".bf0" : ""));
            break;
        }
        pieces.Add(strPiece);
        uOffset += uLength;
        ++nPiece;
        if (uOffset >= uSize)
            CountAddedFile(nIndex);
    } while (uOffset < uSize);
    return !bJobFailed && StepFile();
}

BOOL CVolumeSetWorker::CopyOne(const CAddInfo& file, const CString& strName, ULONGLONG uOffset, ULONGLONG uLength,
                               BOOL bPiece, BOOL& bJobFailed)
{
    CBackupArchive& archive = Archive();
    CZipAddNewFileInfo info(file.m_strPath, strName);
    info.m_iComprLevel = 0;
    info.m_nBufSize = 65536;
    DescribeSource(info, file);
    CZipRangeFile range;
    BOOL bAdded = FALSE;
    BOOL bWithReason = FALSE;
    DWORD dwError = 0;
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    if (!m_bDiscMode && !m_staging.Staging(strName)) {
        ReportWriteFailure(IDS_REPORT_CANNOT_CREATE);
        bJobFailed = TRUE;
        return FALSE;
    }
    try {
        if (bPiece) {
            info.m_szStatus = "PARTIAL";
            if (range.Open(file.m_strPath, CFile::modeRead | CFile::shareDenyNone, false)) {
                range.SetRange((DWORD)uOffset, (DWORD)(uOffset + uLength));
                info.m_pFile = &range;
                bAdded = archive.AddFile(info);
            }
        } else {
            bAdded = archive.AddFile(info);
        }
        dwError = bAdded ? 0 : ::GetLastError();
    } catch (CException* e) {
        range.Close();
        CZipException* pZip = dynamic_cast<CZipException*>(e);
        if (pZip != nullptr && (pZip->m_iCause == CZipException::abortedSafely || pZip->m_iCause == CZipException::abortedAction)) {
            e->Delete();
            bJobFailed = !StepFile();
            return FALSE;
        }
        // The destination gone, the copy could not be written: the file is not to blame.
        if (DestinationLost() || !IsSourceFault(e, file)) {
            ArchiveFault(e);
            bJobFailed = TRUE;
            return FALSE;
        }
        CFileException* pFile = dynamic_cast<CFileException*>(e);
        bWithReason = pFile != nullptr && pFile->m_cause == CFileException::accessDenied;
        LogPrintf("Failed to read %s : %s", (LPCSTR)file.m_strPath, (LPCSTR)TakeExceptionMessage(e));
    }
    range.Close();
    if (!bAdded) {
        if (!Job().IsStopRequested()) {
            // The destination gone, the copy could not be made: the file is not to blame.
            if (DestinationLost()) {
                bJobFailed = TRUE;
                return FALSE;
            }
            FileFailed(file, bWithReason, uOffset, OpenFailure(file.m_strPath, dwError));
        }
        bJobFailed = Job().IsStopRequested() && !StepFile();
        return FALSE;
    }
    FollowPlannedVolumes();
    BOOL bEnciphered = Project().m_nProtection == 2;
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    DWORD nSize = bEnciphered || m_bPlanOnly || bPiece ? (DWORD)uLength : info.m_uCopySize;
    catalog.AddEntry(file.m_strPath, strName, nSize, -1, "", CatalogTime(bPiece ? file.m_tModified : info.m_tModTime));
    if (!m_bPlanOnly || bPiece)
        catalog.SetEntryCrc(strName, info.m_uCrc32);
    if (!m_bDiscMode)
        m_staging.Staged(strName);
    // The counting goes by the file's own bytes (a .bf0 copy is padded).
    Job().m_uTotalToDo = uLength;
    return TRUE;
}

BOOL CVolumeSetWorker::FinishSet()
{
    Archive().ResetStorageCounters();
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    if (!m_bDiscMode) {
        // The archive holds the folder of its last copy open: the new set's folder is moved.
        // A folder-form archive has nothing of its own to write.
        Archive().Close(CZipArchive::afAfterException);
        const BOOL bCommitted = m_staging.CommitNewSet(catalog);
        Engine().ReportRecoveryNotices(m_staging.Notices());
        if (!bCommitted) {
            ReportWriteFailure(IDS_REPORT_FINISH_FAILED, JoinPath(m_strSetFolder, "index.zdx"));
            return FALSE;
        }
        return TRUE;
    }
    if (!catalog.WriteVolumeSetCatalog("", TRUE, FALSE)) {
        ReportWriteFailure(IDS_REPORT_FINISH_FAILED, "index.zdx");
        return FALSE;
    }
    return catalog.BurnCurrentVolume(Engine().GetDiscFolder(), 1);
}
