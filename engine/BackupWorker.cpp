/*
 * Carries one backup job from taking the lock to the final status and leaves the writing itself to
 * DoBackup of a derived class. Run calls DoBackup, undoes a failed backup, then writes the closing
 * report lines and signals the end. The protected helpers share the gathered list, the job
 * control's progress figures and the report. GatherFiles has to come before StartFigures and
 * AnnounceFile, which use its sums and numbering. ReportLine remembers its last line, which Run
 * takes as the failure cause when nothing more exact was recorded.
 */
#include "engine/BackupWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CDTOCItem.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiskSpace.h"
#include "engine/PartIdentity.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/TrailerRecord.h"
#include "engine/UnreachableDestination.h"
#include "foundation/AppPaths.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "mfc/FileException.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

namespace {

CString FullPathOf(const CString& strPath)
{
    char szFull[MAX_PATH * 2];
    // With too small a buffer the call returns the size it needs, not 0, so both ends are checked;
    // the path is then kept as given.
    DWORD nLength = ::GetFullPathNameA(strPath, sizeof(szFull), szFull, nullptr);
    return nLength > 0 && nLength < sizeof(szFull) ? CString(szFull) : strPath;
}

// Whether the password opens the smallest entry under the zip password (TRUE when there is none).
BOOL PasswordOpensEntries(CBackupArchive& archive, const CString& strPassword)
{
    int nProbe = -1;
    DWORD nProbeSize = 0;
    CZipFileHeader header;
    for (WORD i = 0; i < archive.GetCount(); ++i) {
        // Testing an entry means reading it, so the smallest compressed one is the cheapest probe.
        // With sizes 900, 300 and 300 the second entry is taken, as a tie keeps the earlier one.
        if (archive.CZipArchive::GetFileInfo(header, i) && header.IsEncrypted() &&
            (nProbe < 0 || header.m_uComprSize < nProbeSize)) {
            nProbe = i;
            nProbeSize = header.m_uComprSize;
        }
    }
    if (nProbe < 0)
        return TRUE;
    // A wrong password may show as an exception or as a failed test; both end in FALSE, and the
    // exception goes no further than the run log.
    try {
        archive.SetPassword(strPassword);
        return archive.CZipArchive::TestFile((WORD)nProbe);
    } catch (CException* e) {
        LogPrintf("The job's password does not open the backup : %s", (LPCSTR)TakeExceptionMessage(e));
    }
    return FALSE;
}

// Whether the open backup (strStored: the key its trailer keeps) is protected as the job is.
BOOL IsSameProtection(CBackupArchive& archive, const CString& strStored)
{
    const CCurrentJob& project = GetCurrentJob();
    // In every mode but 2 the job's key is empty, so a backup whose trailer keeps a key is refused
    // for such a job.
    CString strJobKey = project.m_nProtection == 2 ? project.GetPassword() : CString();
    if (strStored != strJobKey)
        return FALSE;
    BOOL bZipEntries = FALSE;
    CZipFileHeader header;
    for (WORD i = 0; i < archive.GetCount() && !bZipEntries; ++i)
        bZipEntries = archive.CZipArchive::GetFileInfo(header, i) && header.IsEncrypted();
    // Mode 1 with an empty password counts as no protection, as it does in CheckProtection and
    // ApplyProtection. The password is tried only when both the backup and the job are
    // zip-encrypted.
    BOOL bJobZip = project.m_nProtection == 1 && !project.GetPassword().IsEmpty();
    return bZipEntries == bJobZip && (!bJobZip || PasswordOpensEntries(archive, project.GetPassword()));
}

}  // namespace

CBackupWorker::CBackupWorker(CJobControl& job) : m_job(job)
{
}

CBackupManger& CBackupWorker::Engine() const
{
    // The pointer is used unchecked: the job control must have an engine for as long as the worker
    // runs.
    return *m_job.GetEngine();
}

CBackupArchive& CBackupWorker::Archive() const
{
    return Engine().GetArchive();
}

CCurrentJob& CBackupWorker::Project() const
{
    return GetCurrentJob();
}

UINT CBackupWorker::Run()
{
    BOOL bDone = FALSE;
    // Cleared first, so that a cause found after the run belongs to this run.
    Engine().SetFailureCause("");
    // While another run writes the backup, this one touches nothing of it, not even to undo.
    if (LockBackup()) {
        try {
            // Whatever DoBackup throws, bDone stays FALSE and the run goes on to the undo and the
            // closing lines.
            bDone = DoBackup();
        } catch (CException* e) {
            CString strMessage = ArchiveFault(e);
            if (m_bShowEscapedFault)
                CPromptLayer::MessageBox(strMessage, LoadText(IDS_STOP_CAPTION), MB_OK | MB_ICONSTOP);
        } catch (...) {
            ReportFormatted(IDS_REPORT_WRITE_FAILED, "unexpected error");
        }
        if (!bDone) {
            // The archive is closed before the undo, since files still held open could not be
            // removed or renamed. An exception here is swallowed so that the unlocking and the
            // final status still follow.
            try {
                Engine().SetArchiveDamaged();
                Engine().CloseArchive();
                UndoFailedBackup();
            } catch (CException* e) {
                e->Delete();
            } catch (...) {
            }
        }
    }
    // Nothing of the backup's files changes any more: an opening may sort out what lies there.
    Engine().UnlockBackup();
    // This has to come before the closing line: Report would replace m_strLastReason with the
    // general failure text. A cause already recorded is kept, and a requested stop leaves it
    // empty.
    if (!bDone && !m_job.IsStopRequested() && Engine().GetFailureCause().IsEmpty())
        Engine().SetFailureCause(m_strLastReason);
    if (!bDone)
        Report(IDS_REPORT_BACKUP_FAILED);
    else if (m_nFailed > 0)
        ReportCount(IDS_REPORT_BACKUP_LEFT_OUT, m_nFailed);
    else
        Report(IDS_REPORT_BACKUP_DONE);
    ULONGLONG uWritten = 0;
    if (CountedWrittenBytes(uWritten))
        Engine().ReportWrittenSize(uWritten);
    else
        Engine().ReportWrittenSize();
    WriteBackupSkinFile(Project(), Engine().m_report.GetText());
    m_job.JobFinished(bDone ? 0 : 1);
    m_job.PostStatus(bDone ? 10 : 11, bDone ? m_nFailed : 0);
    return bDone ? 0 : 1;
}

void CBackupWorker::GatherFiles()
{
    Engine().GatherItemFileLists(m_files);
    // What the gathering left out counts with what this worker cannot add.
    m_nFailed = Engine().TakeFilesLeftOut();
    Engine().TakeUnreadRoots(m_unreadRoots);
    // The manager's own list comes last: the job's data files, which lie in its temporary folder.
    const INT_PTR nOwnFrom = m_files.GetSize() - Engine().m_backupList.GetSize();
    m_uTotal = m_uChosenBytes = 0;
    m_nChosenFiles = 0;
    m_chosenNumbers.assign((size_t)m_files.GetSize(), 0);
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CAddInfo& file = *static_cast<CAddInfo*>(m_files[i]);
        m_uTotal += file.m_nSize;
        // Of 7 records with 2 in the manager's list, nOwnFrom is 5: records 0 to 4 are chosen
        // wherever they lie, and 5 and 6 are left out only if they lie in the temporary folder.
        // The position test keeps a chosen file from that folder counted.
        if (i < nOwnFrom || !IsJobDataFile(file.m_strPath)) {
            m_chosenNumbers[(size_t)i] = ++m_nChosenFiles;
            m_uChosenBytes += file.m_nSize;
        }
    }
}

BOOL CBackupWorker::IsChosenFile(INT_PTR nIndex) const
{
    // Before GatherFiles has run the numbers are empty, so the answer is FALSE for any index.
    return nIndex >= 0 && (size_t)nIndex < m_chosenNumbers.size() && m_chosenNumbers[(size_t)nIndex] > 0;
}

BOOL CBackupWorker::IsUnderUnreadRoot(const CString& strStoredName) const
{
    // The archive may give its names with either separator.
    CString strName = strStoredName;
    strName.Replace('/', '\\');
    for (INT_PTR i = 0; i < m_unreadRoots.GetSize(); ++i) {
        CString strRoot = m_unreadRoots[i];
        strRoot.Replace('/', '\\');
        strRoot.TrimRight('\\');
        int nLength = strRoot.GetLength();
        if (nLength > 0 && strName.GetLength() >= nLength && strName.Left(nLength).CompareNoCase(strRoot) == 0 &&
            (strName.GetLength() == nLength || strName[nLength] == '\\'))
            return TRUE;
    }
    return FALSE;
}

BOOL CBackupWorker::MakeDestinationFolder(const CString& strFolder)
{
    CreateFolderPath(strFolder);
    // Read at once, before another call can change it. Success is judged by FolderNotMadeCause
    // alone, which gives an empty cause when the folder is usable.
    DWORD dwError = ::GetLastError();
    CString strCause = FolderNotMadeCause(strFolder, dwError);
    if (strCause.IsEmpty())
        return TRUE;
    CString strLine;
    AfxFormatString2(strLine, IDS_REPORT_FOLDER_NOT_MADE, strFolder, strCause);
    ReportLine(strLine);
    Engine().LogFailureCause(strLine);
    return FALSE;
}

BOOL CBackupWorker::LockBackup()
{
    CString strLine;
    switch (Engine().LockBackup()) {
    case CBackupLock::lockTaken:
    case CBackupLock::lockNoFolder:
        return TRUE;
    case CBackupLock::lockBusy:
        strLine = LoadText(IDS_BACKUP_IN_USE);
        break;
    case CBackupLock::lockUnavailable:
        // Without its lock a second run of the same job would write the backup beside this one.
        AfxFormatString1(strLine, IDS_BACKUP_LOCK_NOT_MADE, Engine().LockFailureCause());
        break;
    }
    ReportLine(strLine);
    Engine().LogFailureCause(strLine);
    return FALSE;
}

void CBackupWorker::Report(UINT nStringId)
{
    CString strLine;
    strLine.LoadString(nStringId);
    ReportLine(strLine);
}

void CBackupWorker::ReportLine(LPCSTR pszLine)
{
    Engine().m_report.AddLine(pszLine);
    // An empty line goes into the report but does not wipe out the reason remembered so far.
    if (pszLine != nullptr && *pszLine != '\0')
        m_strLastReason = pszLine;
}

void CBackupWorker::ReportWriteFailure(UINT nStringId, LPCSTR pszValue)
{
    // DestinationLost has by then reported the lost folder itself, so a second line would blame
    // the wrong thing.
    if (DestinationLost())
        return;
    if (pszValue != nullptr)
        ReportFormatted(nStringId, pszValue);
    else
        Report(nStringId);
}

void CBackupWorker::ReportCount(UINT nStringId, int nCount)
{
    CString strCount, strLine;
    strCount.Format("%d", nCount);
    AfxFormatString1(strLine, nStringId, strCount);
    // Goes straight to the report, as ReportHeading does, so that a count or a heading is never
    // taken for the reason of a failure.
    Engine().m_report.AddLine(strLine);
}

void CBackupWorker::ReportHeading(UINT nStringId)
{
    Engine().m_report.AddLine(LoadText(nStringId));
}

BOOL CBackupWorker::DestinationLost()
{
    // Once lost, the destination stays lost for this run, even if the folder comes back; this also
    // keeps the reason from being reported twice.
    if (m_bDestinationLost)
        return TRUE;
    const CCurrentJob& project = Project();
    const CString strFolder = project.GetDestinationFolder();
    if ((project.m_nMediaKind == CProjectData::mediaDisc && !project.m_bDiscIsFolder) || strFolder.IsEmpty() ||
        IsExistingFolder(strFolder))
        return FALSE;
    m_bDestinationLost = TRUE;
    CString strLine = LostDestinationText(strFolder);
    ReportLine(strLine);
    Engine().LogFailureCause(strLine);
    return TRUE;
}

BOOL CBackupWorker::CheckRoom(const CString& strFolder, ULONGLONG uNeeded, UINT nStringId)
{
    ULONGLONG uFree = GetDiskFreeSpaceMB(strFolder);
    // An exact fit is enough. Both figures are handled as bytes, whatever the name of the function
    // that gives the free space.
    if (uNeeded <= uFree)
        return TRUE;
    CString strLine;
    AfxFormatString2(strLine, nStringId, FormatFileSize(uNeeded), FormatFileSize(uFree));
    LogPrintf("%s", (LPCSTR)strLine);
    ReportLine(strLine);
    return FALSE;
}

ULONGLONG CBackupWorker::RoomForCopy(const CAddInfo& file, DWORD nCluster)
{
    ULONGLONG uSize = file.m_bDirectory ? 0 : file.m_nSize;
    // A file of 5000 bytes with a name of 10 characters on 4096-byte clusters takes 8192 + 128 +
    // 20 = 8340 bytes. A folder counts only for its headers and names.
    return RoundUpToCluster(uSize, nCluster) + 128 + 2 * (ULONGLONG)EntryNameOf(file).GetLength();
}

void CBackupWorker::ReportFormatted(UINT nStringId, LPCSTR pszValue)
{
    CString strFormat, strLine;
    strFormat.LoadString(nStringId);
    strLine = strFormat;
    // The value is put in as plain text, so a percent sign in a path or message is not read as a
    // format.
    strLine.Replace("%s", pszValue);
    ReportLine(strLine);
}

void CBackupWorker::StartFigures()
{
    m_job.Reset(m_uChosenBytes);
    m_job.CountSteps(FALSE);
}

void CBackupWorker::AnnounceFile(INT_PTR nIndex)
{
    // The message carries a pointer to the record's own string, so the record must stay in m_files
    // until the message has been handled.
    m_job.SendStatus(12, (LPARAM)(LPCSTR) static_cast<CAddInfo*>(m_files[nIndex])->m_strPath);
    BOOL bChosen = IsChosenFile(nIndex);
    m_job.CountSteps(bChosen);
    if (bChosen)
        m_job.SendStatus(13, m_chosenNumbers[(size_t)nIndex]);
}

void CBackupWorker::CountAddedFile(INT_PTR nIndex)
{
    if (IsChosenFile(nIndex))
        m_job.PostStatus(1, ++m_nFilesAdded);
}

BOOL CBackupWorker::StepUnchangedFile(const CAddInfo& file)
{
    // Set up as a file of which nothing has been counted yet, so that StepFile counts its whole
    // size.
    m_job.m_uTotalToDo = file.m_bDirectory ? 0 : file.m_nSize;
    m_job.m_uTotalSoFar = 0;
    return StepFile();
}

void CBackupWorker::UpdateFileFailed(const CAddInfo& file, BOOL bAccessDenied, const CString& strWhy)
{
    // Without a message from the archive engine, or when access was denied, the common FileFailed
    // line says enough.
    if (bAccessDenied || strWhy.IsEmpty()) {
        FileFailed(file, bAccessDenied, 0, strWhy);
        return;
    }
    CString strLine = LoadText(IDS_REPORT_FILE_FAILED);
    strLine.Replace("%s", file.m_strPath);
    Engine().m_report.AddLine(strLine + "..." + strWhy.Left(255));
    LogPrintf("Failed to add file : %s : %s", (LPCSTR)file.m_strPath, (LPCSTR)strWhy);
    ++m_nFailed;
    // The whole size is set; StepFile takes off what m_uTotalSoFar already holds.
    m_job.m_uTotalToDo = file.m_nSize;
}

BOOL CBackupWorker::IsAccessDenied(CException* pException)
{
    // Any other kind of exception gives a null pointer here and so counts as not denied.
    CFileException* pFile = dynamic_cast<CFileException*>(pException);
    return pFile != nullptr && pFile->m_cause == CFileException::accessDenied;
}

void CBackupWorker::FileFailed(const CAddInfo& file, BOOL bWithReason, ULONGLONG uCountedBefore, LPCSTR pszWhy)
{
    CString strFormat, strLine, strReason;
    strFormat.LoadString(IDS_REPORT_FILE_FAILED);
    strLine = strFormat;
    strLine.Replace("%s", file.m_strPath);
    if (bWithReason) {
        strReason.LoadString(IDS_REPORT_FILE_UNREADABLE);
        strLine += strReason;
    }
    // Written past ReportLine, so one file left out does not become the reason of the whole run's
    // failure.
    Engine().m_report.AddLine(strLine);
    LogPrintf("Failed to add file : %s : %s", (LPCSTR)file.m_strPath,
              pszWhy != nullptr && *pszWhy != '\0' ? pszWhy : "it could not be opened or read");
    ++m_nFailed;
    // Its whole size counts as done, so that the progress still reaches the job's total: what the
    // archive engine counted of it before it failed stays counted.
    ULONGLONG uSize = file.m_nSize;
    // Of 1000 bytes with 600 counted for earlier pieces, 400 remain for StepFile. If more was
    // counted than the listed size, 0 keeps the unsigned difference from wrapping round.
    m_job.m_uTotalToDo = uSize > uCountedBefore ? uSize - uCountedBefore : 0;
}

CString CBackupWorker::OpenFailure(const CString& strPath, DWORD dwError)
{
    if (dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_LOCK_VIOLATION)
        return "another program holds it open";
    // A name not found may be the backup's, not the file's: only a file that is gone was removed.
    if ((dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) && !PathExists(strPath))
        return "it was removed since the files were listed";
    CString strReason;
    strReason.Format("it could not be opened or read (system error %lu)", dwError);
    return strReason;
}

BOOL CBackupWorker::StepFile()
{
    // With 1000 to do and 300 counted by the archive engine, 700 are stepped here. Both figures
    // are then cleared, so the next file starts from nothing and a second call adds no bytes.
    ULONGLONG uLeft = m_job.m_uTotalToDo > m_job.m_uTotalSoFar ? m_job.m_uTotalToDo - m_job.m_uTotalSoFar : 0;
    m_job.m_uTotalToDo = m_job.m_uTotalSoFar = 0;
    if (m_job.Step((LONGLONG)uLeft))
        return TRUE;
    m_bStopped = TRUE;
    Report(IDS_REPORT_BACKUP_STOPPED);
    return FALSE;
}

BOOL CBackupWorker::IsJobDataFile(const CString& strPath) const
{
    // The path must go on with a separator right after the folder's name, so a sibling folder
    // whose name merely begins the same does not match. This needs the temporary folder's path
    // without a separator at its end.
    CString strTemp = Project().GetBackupTempDir();
    return !strTemp.IsEmpty() && strPath.GetLength() > strTemp.GetLength() &&
           strPath.Left(strTemp.GetLength()).CompareNoCase(strTemp) == 0 && strPath[strTemp.GetLength()] == '\\';
}

CString CBackupWorker::EntryNameOf(const CAddInfo& file)
{
    return file.m_strEntryName.IsEmpty() ? GetFileNamePart(file.m_strPath) : file.m_strEntryName;
}

void CBackupWorker::DescribeSource(CZipAddNewFileInfo& info, const CAddInfo& file)
{
    // A time of 0 means the file's status was not recorded; info is then left as it is.
    if (file.m_tModified == 0)
        return;
    info.m_bStatusKnown = true;
    info.m_uAttr = file.m_dwAttributes;
    info.m_uFileSize = file.m_nSize;
    info.m_tModTime = (time_t)file.m_tModified;
}

DWORD CBackupWorker::CatalogTime(LONGLONG tTime)
{
    if (tTime == 0)
        return CCDTOCItem::timeUnknown;
    // The catalog keeps 32 bits: a time of 1000 is stored as it is, while a negative one, or one
    // of 0xFFFFFFFF and above, becomes 0.
    return tTime > 0 && tTime < 0xFFFFFFFFll ? (DWORD)tTime : 0;
}

BOOL CBackupWorker::CheckProtection(BOOL bVolumeSet)
{
    const CCurrentJob& project = Project();
    if (project.m_nProtection == 1 && bVolumeSet && !project.GetPassword().IsEmpty()) {
        Report(IDS_SET_ZIP_PASSWORD);
        return FALSE;
    }
    // In mode 2 the password is kept in the trailer record, so it has to fit there.
    if (project.m_nProtection == 2 && !PasswordFitsTrailer(project.GetPassword())) {
        Report(IDS_PASSWORD_TOO_LONG);
        return FALSE;
    }
    return TRUE;
}

BOOL CBackupWorker::ApplyProtection(LPCSTR pszBlowfishFolder)
{
    const CCurrentJob& project = Project();
    CBackupArchive& archive = Archive();
    // An empty password in mode 1 is not handed over at all; the entries then stay unencrypted.
    if (project.m_nProtection == 1 && !project.GetPassword().IsEmpty() && !archive.SetPassword(project.GetPassword())) {
        Report(IDS_REPORT_PASSWORD_REFUSED);
        return FALSE;
    }
    if (project.m_nProtection == 2) {
        archive.SetBlowfishMode(true, pszBlowfishFolder);
        archive.SetBlowfishKey(project.GetPassword());
    }
    return TRUE;
}

BOOL CBackupWorker::IsSourceFault(CException* pException, const CAddInfo& file)
{
    CString strFile;
    if (CFileException* pFile = dynamic_cast<CFileException*>(pException))
        strFile = pFile->m_strFileName;
    else if (CZipException* pZip = dynamic_cast<CZipException*>(pException))
        strFile = pZip->m_szFileName;
    // Full paths are compared without regard to case, so a relative or differently written name
    // still finds its file. An exception of another type, or one without a name, counts against
    // the archive.
    return !strFile.IsEmpty() && FullPathOf(strFile).CompareNoCase(FullPathOf(file.m_strPath)) == 0;
}

void CBackupWorker::ForgetEntries(const CStringArray& names)
{
    CCDTOCItemManager& catalog = Engine().GetCatalog();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        int nNumber = -1, nVolume = -1;
        // Numbers are looked up afresh for each name, and a name that is not in the catalog is
        // passed over. The name map is rebuilt once, after the last removal.
        if (catalog.FindByName(names[i], nNumber, nVolume))
            catalog.RemoveEntry(nNumber);
    }
    if (names.GetSize() > 0)
        catalog.RebuildNameMap();
}

CString CBackupWorker::DrawRunId(const CCDTOCItemManager* pStored) const
{
    CStringArray names;
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i)
        names.Add(EntryNameOf(*static_cast<CAddInfo*>(m_files[i])));
    for (int i = 0; pStored != nullptr && i < pStored->GetCount(); ++i) {
        CCDObject entry;
        if (pStored->GetEntry(i, entry))
            names.Add(entry.m_strStoredName);
    }
    // Find tells upper case from lower, so the names are raised to upper case; this relies on
    // NewRunId giving no lower-case letters.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        names[i].MakeUpper();
    // Draws again until the identity occurs in none of the names, not even as part of a longer
    // one.
    for (;;) {
        CString strId = NewRunId();
        INT_PTR i = 0;
        while (i < names.GetSize() && names[i].Find(strId) < 0)
            ++i;
        if (i == names.GetSize())
            return strId;
    }
}

CString CBackupWorker::ArchiveFault(CException* pException)
{
    // Taken first, so that the exception is used up on both ways out.
    CString strMessage = TakeExceptionMessage(pException);
    // A destination gone makes every write fail with the system's text of a bad path: its own
    // reason is said instead.
    if (DestinationLost())
        return Engine().GetFailureCause();
    LogPrintf("Backup write failed : %s", (LPCSTR)strMessage);
    ReportFormatted(IDS_REPORT_WRITE_FAILED, strMessage);
    return strMessage;
}

BOOL CBackupWorker::OpenStoredForReading(const CString& strPath)
{
    CBackupArchive& archive = Archive();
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
        // The buffer sizes have to be set while the archive is still closed.
        archive.SetAdvanced(1000000, 65536, 32768);
        archive.Open(strPath, CZipArchive::zipOpenReadOnly, 0);
    } catch (CException* e) {
        ArchiveFault(e);
        return FALSE;
    }
    // Checked before ApplyProtection sets the job's own protection. On refusal the archive is left
    // open for the caller to close.
    if (!IsSameProtection(archive, strStored)) {
        Report(IDS_UPDATE_PROTECTION_REFUSED);
        return FALSE;
    }
    // Under Blowfish the entries are found by their enciphered names.
    return ApplyProtection("");
}
