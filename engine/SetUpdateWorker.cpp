#include "engine/SetUpdateWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiskSpace.h"
#include "engine/KeptRecords.h"
#include "engine/PathChecks.h"
#include "engine/TrailerCheck.h"
#include "engine/VolumeSetFiles.h"
#include "engine/VolumeSetHeader.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "mfc/File.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

#include <sys/stat.h>

namespace {

// The copy's write time, or FALSE when it cannot be read.
BOOL CopyTime(const CString& strPath, time_t& tTime)
{
    struct _stat64 status;
    if (_stat64(strPath, &status) != 0)
        return FALSE;
    tTime = (time_t)status.st_mtime;
    return TRUE;
}

}  // namespace

CSetUpdateWorker::CSetUpdateWorker(CJobControl& job, BOOL bSynchronise) : CBackupWorker(job), m_bSynchronise(bSynchronise)
{
    m_bShowEscapedFault = TRUE;
}

std::string CSetUpdateWorker::Key(const CString& strName)
{
    CString strUpper = strName;
    strUpper.MakeUpper();
    return (LPCSTR)strUpper;
}

BOOL CSetUpdateWorker::OpenSetForUpdate()
{
    CCurrentJob& project = Project();
    CBackupArchive& archive = Archive();
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    // Discs would have to be burned again.
    if (project.m_nMediaKind == CProjectData::mediaDisc) {
        Report(IDS_UPDATE_MEDIA_REFUSED);
        return FALSE;
    }
    if (!Engine().LoadVolumeSetCatalog(m_strSetFolder)) {
        Report(IDS_CATALOG_UNREADABLE);
        CPromptLayer::MessageBox(LoadText(IDS_CATALOG_UNREADABLE), nullptr, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // A set on removable disks is updated like a set in a folder only when it lies whole on the
    // disk in the drive (its catalog knows one volume): the copies on the other disks would be
    // written again, or deleted as stale.
    if (project.m_nMediaKind == CProjectData::mediaRemovable && catalog.GetVolumeCount() > 1) {
        Report(IDS_UPDATE_MEDIA_REFUSED);
        return FALSE;
    }
    BYTE header[volumeSetHeaderSize] = {};
    CString strStored;
    try {
        CFile file(JoinPath(m_strSetFolder, "main.zbm"), CFile::modeRead | CFile::shareDenyWrite);
        file.Read(header, sizeof(header));
    } catch (CException* e) {
        e->Delete();
    }
    ParseVolumeSetHeader(header, strStored);
    if (strStored != (project.m_nProtection == 2 ? project.GetPassword() : CString())) {
        Report(IDS_UPDATE_PROTECTION_REFUSED);
        return FALSE;
    }
    for (int i = 0; i < catalog.GetCount(); ++i) {
        CCDObject entry;
        if (catalog.GetEntry(i, entry))
            m_storedAtStart.insert(Key(entry.m_strStoredName));
    }
    archive.SetAdvanced(1500000, 65536, 32768);
    archive.SetVolumeBoundaryMode(0);
    // New copies go beside the set: its own stay as they are until the run has succeeded.
    const BOOL bBegun = m_staging.Begin(m_strSetFolder, FALSE, project.m_nProtection == 2, &Engine().GetBackupLock());
    Engine().ReportRecoveryNotices(m_staging.Notices());
    if (!bBegun) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    if (!DecideFiles())
        return FALSE;
    try {
        archive.OpenEx(m_staging.GetFolder(), CZipArchive::zipCreate, 0, true);
    } catch (CException* e) {
        ArchiveFault(e);
        return FALSE;
    }
    m_bOpen = TRUE;
    archive.SetTempPath(project.GetBackupTempDir());
    CString strBlowfishFolder;
    if (project.m_nProtection == 2) {
        strBlowfishFolder = JoinPath(project.GetBackupTempDir(), "bf00V3");
        DeleteTree(strBlowfishFolder, TRUE, TRUE);
        ::RemoveDirectoryA(strBlowfishFolder);
        CreateFolderPath(strBlowfishFolder);
        catalog.SetBlowfishFolder(1, strBlowfishFolder);
    }
    return ApplyProtection(strBlowfishFolder);
}

BOOL CSetUpdateWorker::DoBackup()
{
    Job().Reset(0);
    Job().SetKind(CJobControl::kindVolumeSet);
    Job().PostProgress(1);
    if (!CheckProtection(TRUE))
        return FALSE;
    GatherFiles();
    m_strSetFolder = GetVolumeSetFolder(Project());
    ReportHeading(IDS_REPORT_ADDING_FILES);
    ReportLine("");
    StartFigures();
    if (!OpenSetForUpdate())
        return FALSE;
    Job().PostStatus(14, (LPARAM)m_nChosenFiles);
    BOOL bFailed = FALSE;
    for (INT_PTR i = 0; i < m_files.GetSize() && !m_bStopped && !bFailed; ++i)
        bFailed = !UpdateFile(*static_cast<CAddInfo*>(m_files[i]), (int)i + 1) && !m_bStopped;
    ReportCount(IDS_UPDATE_ADDED, m_nAdded);
    ReportCount(IDS_UPDATE_UPDATED, m_nUpdated);
    ReportCount(IDS_UPDATE_UNCHANGED, m_nUnchanged);
    if (m_bSynchronise && !m_bStopped && !bFailed)
        DeleteStaleCopies();
    // A stop asked for until the set is put in place ends the run: the set stays as it was.
    if (!m_bStopped && !bFailed && Job().IsStopRequested()) {
        m_bStopped = TRUE;
        Report(IDS_REPORT_BACKUP_STOPPED);
    }
    return !m_bStopped && !bFailed && WriteCatalog();
}

void CSetUpdateWorker::DropCopies(const CDWordArray& numbers)
{
    // From the last number to the first, so that the numbers still to come keep their entries.
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    for (INT_PTR i = numbers.GetSize() - 1; i >= 0; --i) {
        CCDObject entry;
        if (catalog.GetEntry((int)numbers[i], entry) && catalog.RemoveEntry((int)numbers[i]))
            m_staging.DropLater(entry.m_strStoredName);
    }
    catalog.RebuildNameMap();
}

void CSetUpdateWorker::LaterPieces(const CString& strName, CDWordArray& pieces) const
{
    pieces.RemoveAll();
    const CCDTOCItemManager& catalog = Engine().GetCatalog();
    int nNumber = -1, nVolume = -1;
    CCDObject first;
    // The first piece too when the run that cut the file named it as a piece.
    if (catalog.FindPiece(strName, 0, nNumber, nVolume) && catalog.GetEntry(nNumber, first) &&
        first.m_strStoredName.CompareNoCase(strName) != 0)
        pieces.Add((DWORD)nNumber);
    for (int nPiece = 1; catalog.FindPiece(strName, nPiece, nNumber, nVolume); ++nPiece)
        pieces.Add((DWORD)nNumber);
}

BOOL CSetUpdateWorker::FindStoredCopy(const CString& strName, CString& strCopy) const
{
    const CCDTOCItemManager& catalog = Engine().GetCatalog();
    int nNumber = -1, nVolume = -1;
    CCDObject first;
    BOOL bKnown = catalog.FindPiece(strName, 0, nNumber, nVolume) && catalog.GetEntry(nNumber, first);
    strCopy = CopyPath(bKnown ? first.m_strStoredName : strName);
    return bKnown;
}

CString CSetUpdateWorker::CopyPath(const CString& strName) const
{
    return JoinPath(m_strSetFolder, strName) + (Project().m_nProtection == 2 ? ".bf0" : "");
}

BOOL CSetUpdateWorker::DecideFiles()
{
    const DWORD nCluster = GetClusterSize(m_strSetFolder);
    // The new catalog is written beside the set too.
    ULONGLONG uNeeded = 0;
    for (LPCSTR pszName : g_volumeSetCatalogFiles)
        uNeeded += RoundUpToCluster(GetFileSize64(JoinPath(m_strSetFolder, pszName)), nCluster);
    m_write.assign((size_t)m_files.GetSize(), 0);
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CAddInfo& file = *static_cast<CAddInfo*>(m_files[i]);
        CString strCopy;
        time_t tCopy = 0, tSource = 0;
        // The job's own data files are written anew by every run: they always replace their copy.
        BOOL bWrite = !FindStoredCopy(EntryNameOf(file), strCopy) || IsJobDataFile(file.m_strPath) ||
                      !IsExistingFile(strCopy) || !CopyTime(strCopy, tCopy) || !CopyTime(file.m_strPath, tSource) ||
                      tSource > tCopy;
        m_write[(size_t)i] = (BYTE)bWrite;
        if (bWrite)
            uNeeded += RoomForCopy(file, nCluster);
    }
    // The copies written go beside the set, whose own stay until the run has succeeded.
    return CheckRoom(m_staging.GetFolder(), uNeeded, IDS_UPDATE_NO_ROOM);
}

BOOL CSetUpdateWorker::UpdateFile(CAddInfo& file, int nNumber)
{
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    AnnounceFile(nNumber - 1);
    // The job's own data files are written anew by every run and counted with none of these.
    const BOOL bChosen = IsChosenFile(nNumber - 1);
    CString strName = EntryNameOf(file);
    CString strCopy;
    BOOL bKnown = FindStoredCopy(strName, strCopy);
    BOOL bWrite = m_write[(size_t)nNumber - 1];
    CDWordArray pieces;
    LaterPieces(strName, pieces);
    if (bKnown) {
        m_seen.insert(Key(strName));
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
            CCDObject piece;
            if (catalog.GetEntry((int)pieces[i], piece))
                m_seen.insert(Key(piece.m_strStoredName));
        }
    }
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    if (!bWrite) {
        if (bChosen)
            Job().PostStatus(3, ++m_nUnchanged);
        return StepUnchangedFile(file);
    }
    // A synchronising update keeps the records of what lies under a root it could not read.
    if ((!m_bSynchronise || m_unreadRoots.GetSize() > 0) && bKnown && IsJobDataFile(file.m_strPath))
        KeepRecordsOfStoredCopies(file, strCopy);
    if (m_bSynchronise)
        LogPrintf(bKnown ? "Update File : %s" : "Add File : %s", (LPCSTR)file.m_strPath);
    BOOL bCopied = FALSE;
    if (!CopyWhole(file, strName, bCopied))
        return FALSE;
    // The file is copied whole: the pieces of its old copy would be appended to it on restore.
    // They go only once the new copy is complete; a file that could not be copied keeps them.
    if (bCopied && pieces.GetSize() > 0)
        DropCopies(pieces);
    // Counted once copied: a file that could not be copied is neither added nor updated.
    if (bCopied && bChosen) {
        if (bKnown && IsJobDataFile(file.m_strPath))
            Job().PostStatus(3, ++m_nUnchanged);
        else if (bKnown)
            Job().PostStatus(2, ++m_nUpdated);
        else
            Job().PostStatus(1, ++m_nAdded);
    }
    return StepFile();
}

void CSetUpdateWorker::KeepRecordsOfStoredCopies(CAddInfo& dataFile, const CString& strCopy)
{
    CCurrentJob& project = Project();
    CString strStored = strCopy;
    if (project.m_nProtection == 2) {
        strStored = JoinPath(project.GetBackupTempDir(), g_szStoredDataCopy);
        // Without the stored copy the new data file goes in as written.
        if (!DecipherFileCopyWithKey(strCopy, strStored, 0, project.GetPassword())) {
            ::DeleteFileA(strStored);
            return;
        }
    }
    const CCDTOCItemManager& catalog = Engine().GetCatalog();
    KeepStoredRecords(strStored, dataFile, &EntryNameOf, [this, &catalog](const CAddInfo& record) {
        int nNumber = -1, nVolume = -1;
        CString strName = EntryNameOf(record);
        return catalog.FindPiece(strName, 0, nNumber, nVolume) && (!m_bSynchronise || IsUnderUnreadRoot(strName));
    });
    if (project.m_nProtection == 2)
        ::DeleteFileA(strStored);
}

BOOL CSetUpdateWorker::CopyWhole(const CAddInfo& file, const CString& strName, BOOL& bCopied)
{
    bCopied = FALSE;
    CBackupArchive& archive = Archive();
    CZipAddNewFileInfo info(file.m_strPath, strName);
    info.m_iComprLevel = 0;
    info.m_nBufSize = 65536;
    DescribeSource(info, file);
    BOOL bAdded = FALSE;
    BOOL bAccessDenied = FALSE;
    CString strWhy;
    if (!m_staging.Staging(strName)) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    try {
        bAdded = archive.AddFile(info);
        // A source the archive engine could not open is refused without an exception.
        bAccessDenied = !bAdded && ::GetLastError() == ERROR_ACCESS_DENIED;
    } catch (CException* e) {
        CZipException* pZip = dynamic_cast<CZipException*>(e);
        if (pZip != nullptr && (pZip->m_iCause == CZipException::abortedSafely || pZip->m_iCause == CZipException::abortedAction)) {
            e->Delete();
            m_bStopped = TRUE;
            Report(IDS_REPORT_BACKUP_STOPPED);
            return FALSE;
        }
        if (!IsSourceFault(e, file)) {
            ArchiveFault(e);
            return FALSE;
        }
        bAccessDenied = IsAccessDenied(e);
        strWhy = TakeExceptionMessage(e);
        LogPrintf("Failed to read %s : %s", (LPCSTR)file.m_strPath, (LPCSTR)strWhy);
    }
    if (!bAdded) {
        if (!Job().IsStopRequested())
            UpdateFileFailed(file, bAccessDenied, strWhy);
        return TRUE;
    }
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    DWORD nSize = Project().m_nProtection == 2 ? file.m_nSize : info.m_uCopySize;
    catalog.AddEntry(file.m_strPath, strName, nSize, -1, "", CatalogTime(info.m_tModTime));
    catalog.SetEntryCrc(strName, info.m_uCrc32);
    m_staging.Staged(strName);
    Job().m_uTotalToDo = file.m_nSize;
    bCopied = TRUE;
    return TRUE;
}

void CSetUpdateWorker::UndoFailedBackup()
{
    Archive().ResetStorageCounters();
    m_staging.Discard();
    Engine().ReportRecoveryNotices(m_staging.Notices());
}

void CSetUpdateWorker::DeleteStaleCopies()
{
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    CDWordArray stale;
    for (int i = 0; i < catalog.GetCount(); ++i) {
        CCDObject entry;
        if (!catalog.GetEntry(i, entry))
            continue;
        std::string key = Key(entry.m_strStoredName);
        // What lies under a root the run could not read is not gone: it stays.
        if (m_storedAtStart.count(key) != 0 && m_seen.count(key) == 0 && !IsUnderUnreadRoot(entry.m_strStoredName))
            stale.Add((DWORD)i);
    }
    ReportCount(IDS_UPDATE_DELETED, (int)stale.GetSize());
    if (stale.GetSize() > 0) {
        ReportLine("");
        ReportHeading(IDS_UPDATE_DELETING);
    }
    // Sent: the page shows the deletion before it begins, and may stop it.
    Job().SendStatus(0, stale.GetSize());
    DropCopies(stale);
}

BOOL CSetUpdateWorker::WriteCatalog()
{
    if (!m_bOpen)
        return TRUE;
    m_bOpen = FALSE;
    Archive().ResetStorageCounters();
    // The archive holds the folder of its last copy open: the copies are moved out of it.
    // A folder-form archive has nothing of its own to write.
    Archive().Close(CZipArchive::afAfterException);
    const BOOL bCommitted = m_staging.CommitUpdate(Engine().GetCatalog());
    Engine().ReportRecoveryNotices(m_staging.Notices());
    if (!bCommitted) {
        ReportFormatted(IDS_REPORT_FINISH_FAILED, JoinPath(m_strSetFolder, "index.zdx"));
        return FALSE;
    }
    return TRUE;
}
