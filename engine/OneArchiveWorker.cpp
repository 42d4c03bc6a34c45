#include "engine/OneArchiveWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiscCopy.h"
#include "engine/EngineDialogs.h"
#include "engine/DiskSpace.h"
#include "engine/PartIdentity.h"
#include "engine/PartPlan.h"
#include "engine/PathChecks.h"
#include "engine/RunOptions.h"
#include "engine/TrailerRecord.h"
#include "engine/UnreachableDestination.h"
#include "engine/VolumePrompts.h"
#include "foundation/AppPaths.h"
#include "foundation/FileHandle.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "mfc/File.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"
#include "zip/ZipRangeFile.h"

namespace {

// What the catalog of a backup of several parts may take per entry besides the names, for the
// guess whether a backup fits on one disc.
const ULONGLONG kCatalogPerEntry = 96;
// The end record of a part's central directory.
const ULONGLONG kEndRecordBytes = 22;

}  // namespace

UINT COneArchiveWorker::ThreadProc(LPVOID pParam)
{
    COneArchiveWorker worker(*static_cast<CJobControl*>(pParam));
    return worker.Run();
}

BOOL COneArchiveWorker::DoBackup()
{
    Job().Reset(0);
    Job().PostProgress(1);
    if (!CheckProtection(FALSE))
        return FALSE;
    GatherFiles();
    if (!PreparePath())
        return FALSE;
    Job().PostStatus(14, (LPARAM)m_nChosenFiles);
    StartFigures();
    Engine().GetCatalog().Reset();
    Engine().GetCatalog().SetRunId(DrawRunId());
    return WriteParts() && FinishBackup();
}

BOOL COneArchiveWorker::WriteParts()
{
    m_nPart = 0;
    INT_PTR nItem = 0;
    for (;;) {
        if (!StartPart())
            return FALSE;
        while (nItem < ItemCount() && m_nEntries < CPartPlan::maxEntriesInPart) {
            AddResult nResult = AddItem(nItem);
            if (nResult == jobFailed)
                return FALSE;
            if (nResult == partFull)
                break;
            ++nItem;
        }
        // A part that takes nothing would be followed by another like it without end.
        if (m_nEntries == 0 && nItem < ItemCount()) {
            ReportWriteFailure(IDS_REPORT_WRITE_FAILED, LoadText(IDS_DISK_FULL));
            return FALSE;
        }
        if (nItem >= ItemCount())
            return TRUE;
        if (!EndPart())
            return FALSE;
    }
}

COneArchiveWorker::AddResult COneArchiveWorker::AddItem(INT_PTR nItem)
{
    const CAddInfo& file = *static_cast<CAddInfo*>(m_files[nItem]);
    if (nItem != m_nAnnounced) {
        AnnounceFile(nItem);
        m_nAnnounced = nItem;
    }
    AddResult nResult = AddNext(file);
    if (nResult == fileDone && m_bFileAdded)
        CountAddedFile(nItem);
    return nResult;
}

BOOL COneArchiveWorker::PreparePath()
{
    CCurrentJob& project = Project();
    if (project.m_nMediaKind == CProjectData::mediaDisc && !project.m_bDiscIsFolder) {
        // The disc in the drive now, loaded: an earlier job may have left the tray open.
        project.ForgetMeasuredDisc();
        m_uFirstDiscRoom = project.GetDestinationFreeSpace();
        m_nFirstDiscState = project.GetMeasuredDiscState();
        if (m_nFirstDiscState == CCurrentJob::discNoWriter)
            return FALSE;
    }
    m_bTempBackup = project.WritesThroughTempImage();
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CAddInfo& file = *static_cast<CAddInfo*>(m_files[i]);
        ULONGLONG uSize = file.m_bDirectory ? 0 : file.m_nSize;
        m_uTotalCost += uSize + CPartPlan::EntryCost(EntryNameOf(file).GetLength(), uSize, TRUE);
    }
    if (!m_bTempBackup) {
        m_strBackupPath = project.GetBackupFilePath();
        // The parts are written beside what lies there and renamed when finished.
        m_strPartSuffix = CBackupAside::s_szNewSuffix;
        // A removable disk not in the drive yet is asked for with the first part: the backup's
        // place is taken on it once it is in.
        if (IsWrittenInPlace() && !IsPathRootReachable(m_strBackupPath))
            return TRUE;
        return TakeBackupPlace();
    }
    CString strFolder = CreateUniqueTempFolder(project.GetBackupTempDir());
    if (strFolder.IsEmpty()) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    m_strBackupPath = JoinPath(strFolder, GetFileNamePart(project.GetBackupFilePath()));
    project.m_strTempBackupPath = m_strBackupPath;
    return TRUE;
}

BOOL COneArchiveWorker::TakeBackupPlace()
{
    // A destination folder that is not there yet is made.
    int nSlash = m_strBackupPath.ReverseFind('\\');
    CString strFolder = nSlash > 0 ? m_strBackupPath.Left(nSlash) : CString();
    if (Project().m_nMediaKind == CProjectData::mediaRemovable)
        CreateFolderPath(strFolder);
    else if (!strFolder.IsEmpty() && !MakeDestinationFolder(strFolder))
        return FALSE;
    // Made just now, the folder may hold the lock only now.
    if (!LockBackup() || !BeginRecord())
        return FALSE;
    m_bPlaceTaken = TRUE;
    return !IsWrittenInPlace() || SetAsideOldBackup();
}

BOOL COneArchiveWorker::IsWrittenInPlace() const
{
    const CCurrentJob& project = Project();
    return !m_bTempBackup && project.m_nMediaKind != CProjectData::mediaFolder;
}

BOOL COneArchiveWorker::BeginRecord()
{
    CStringArray notices;
    CBackupAside::Recover(m_strBackupPath, &notices);
    Engine().ReportRecoveryNotices(notices);
    if (m_record.Begin(m_strBackupPath, &Engine().GetBackupLock()))
        return TRUE;
    Report(IDS_REPORT_CANNOT_CREATE);
    return FALSE;
}

BOOL COneArchiveWorker::SetAsideOldBackup()
{
    CString strWhy;
    if (CBackupAside::SetAside(m_strBackupPath, m_record, &strWhy))
        return TRUE;
    // A disk taken out is the reason, told as such; else the file that stays and why, in the
    // report, and in the run log as the cause the job ends with.
    if (!DestinationLost()) {
        ReportLine(strWhy);
        Engine().SetFailureCause(strWhy);
    }
    return FALSE;
}

BOOL COneArchiveWorker::GiveBackPlace()
{
    BOOL bEarlier = FALSE;
    for (const CRunRecord::Noted& noted : m_record.Files())
        bEarlier = bEarlier || noted.nRole == CRunRecord::roleOld;
    CStringArray notices;
    const BOOL bSettled = CBackupAside::Settle(m_record, &notices);
    Engine().ReportRecoveryNotices(notices);
    // The lock goes with the place: it is taken again on the disk that takes the new backup.
    Engine().UnlockBackup();
    m_bPlaceTaken = FALSE;
    if (!bSettled) {
        // The record's own sentence, in the report already, says what stays and why.
        if (notices.GetSize() > 0)
            NoteFailureReason(notices[notices.GetSize() - 1]);
        return FALSE;
    }
    if (bEarlier) {
        CString strLine;
        AfxFormatString2(strLine, IDS_REPORT_EARLIER_LEFT_ON_DISK, GetPathDrive(m_strBackupPath), m_strBackupPath);
        LogPrintf("%s", (LPCSTR)strLine);
        ReportLine("");
        ReportLine(strLine);
    }
    return TRUE;
}

void COneArchiveWorker::UndoFailedBackup()
{
    // The run's record knows each part and each earlier file, and what shows them the run's: a
    // disk changed meanwhile is never taken for the run's, and what cannot be reached now is
    // left to a later recovery with the record.
    CStringArray notices;
    if (m_record.IsOpen())
        CBackupAside::Settle(m_record, &notices);
    else
        m_newFiles.DeleteAll();
    Engine().ReportRecoveryNotices(notices);
}

ULONGLONG COneArchiveWorker::SplitSize() const
{
    const CCurrentJob& project = Project();
    return project.m_nMediaKind == CProjectData::mediaDisc && project.m_bCustomSplit ? project.m_nVolumeSize : 0;
}

ULONGLONG COneArchiveWorker::PartRoom() const
{
    ULONGLONG uUsed = Archive().GetClosedSize() + CPartPlan::trailerBytes;
    return m_uPartLimit > uUsed ? m_uPartLimit - uUsed : 0;
}

BOOL COneArchiveWorker::TakesWholeEntry(ULONGLONG uStored, int nNameLength) const
{
    return uStored + CPartPlan::EntryCost(nNameLength, uStored, FALSE) <= PartRoom();
}

BOOL COneArchiveWorker::FitsOnOneDisc(ULONGLONG uRoom) const
{
    ULONGLONG uPart = CPartPlan::DiscPart(uRoom, SplitSize());
    if (uPart == 0)
        return FALSE;
    // One part carries no catalog; several carry it in the last, and each takes its own blocks.
    if (m_uTotalCost + CPartPlan::trailerBytes + kEndRecordBytes <= uPart)
        return TRUE;
    ULONGLONG uCatalog = 0;
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i)
        uCatalog += kCatalogPerEntry + 2 * (ULONGLONG)static_cast<CAddInfo*>(m_files[i])->m_strPath.GetLength();
    ULONGLONG uParts = m_uTotalCost / uPart + 2;
    return m_uTotalCost + uCatalog + uParts * 2 * CPartPlan::discBlock <= uRoom;
}

BOOL COneArchiveWorker::ListDisc(CString& strOwnFile) const
{
    CString strName = GetFileNamePart(Project().GetBackupFilePath());
    CString strStem = RemoveExtension(strName);
    strOwnFile.Empty();
    BOOL bWritten = FALSE;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(JoinPath(Project().GetDestinationFolder(), "*"), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    do {
        CString strFile = data.cFileName;
        if (strFile == "." || strFile == "..")
            continue;
        // What the person sees on it: the drive's own hidden label is no writing.
        bWritten = bWritten || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0;
        CString strEnd = strFile.Mid(strStem.GetLength() + 1);
        BOOL bPart = strFile.GetLength() == strStem.GetLength() + 4 &&
                     strFile.Left(strStem.GetLength() + 1).CompareNoCase(strStem + ".") == 0 &&
                     strEnd.SpanIncluding("0123456789") == strEnd;
        if (strOwnFile.IsEmpty() && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            (bPart || strFile.CompareNoCase(strName) == 0))
            strOwnFile = strFile;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return bWritten;
}

COneArchiveWorker::DiscCheck COneArchiveWorker::CheckDisc(ULONGLONG uRoom, CCurrentJob::DiscState nState, BOOL bFirst,
                                                          CString& strTrouble)
{
    if (nState == CCurrentJob::discNoWriter)
        return discFailed;
    if (nState == CCurrentJob::discMissing) {
        strTrouble = LoadText(IDS_DISC_NOT_IN_DRIVE);
        return discRefused;
    }
    // A disc of an earlier run, or one written by this run, would mix two backups of one name:
    // the person has left it in the drive.
    CString strOwn;
    BOOL bWritten = ListDisc(strOwn);
    if (!bFirst && !strOwn.IsEmpty()) {
        // Named as what it is: a part this run wrote, or a file of an earlier run of the name.
        BOOL bThisRun = IsFileOfRun(JoinPath(Project().GetDestinationFolder(), strOwn), Engine().GetCatalog().GetRunId());
        strTrouble.Format(LoadText(bThisRun ? IDS_DISC_HOLDS_PART : IDS_DISC_HOLDS_EARLIER_RUN), (LPCSTR)strOwn);
        return discRefused;
    }
    ULONGLONG uLeast = CPartPlan::LeastPart(SplitSize());
    if (CPartPlan::DiscPart(uRoom, SplitSize()) < uLeast) {
        // A written disc without room is full; a blank one is too small for any part.
        if (bWritten)
            strTrouble = LoadText(IDS_DISC_FULL);
        else
            AfxFormatString2(strTrouble, IDS_DISC_TOO_SMALL_FOR_PART, FormatFileSize(uRoom),
                             FormatFileSize(CPartPlan::RoomOnDisc(uLeast)));
        return discRefused;
    }
    m_uDiscRoom = uRoom;
    m_uOnDisc = 0;
    m_bDiscTaken = TRUE;
    return discTaken;
}

BOOL COneArchiveWorker::AsksForMedium() const
{
    const RunOptions& options = GetRunOptions();
    return !(options.bUnattended && !options.bDiscPrompts);
}

BOOL COneArchiveWorker::AskForMedium(const CString& strTrouble, BOOL& bAsked)
{
    PlayDiskPromptSound();
    bAsked = AsksForMedium();
    if (!bAsked)
        return TRUE;
    CString strFormat, strText;
    strFormat.LoadString(IDS_INSERT_MEDIUM);
    // A medium given back is asked for again under the same number.
    strText.Format(strFormat, m_nMedium + 1);
    if (!strTrouble.IsEmpty())
        strText = strTrouble + "\n\n" + strText;
    // A disc is watched for in its drive; a removable disk is a plain question.
    if (Project().m_nMediaKind == CProjectData::mediaRemovable)
        return CPromptLayer::MessageBox(strText, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    return CEngineDialogs::AskInsertMedium(strText, Project().GetDestinationFolder()) == IDOK;
}

BOOL COneArchiveWorker::ReportMediumCancelled()
{
    CString strLine;
    strLine.Format(LoadText(IDS_REPORT_MEDIUM_CANCELLED), m_nMedium + 1);
    ReportLine(strLine);
    return FALSE;
}

BOOL COneArchiveWorker::TakeDisc()
{
    CString strTrouble;
    if (m_nMedium == 0) {
        // The disc in the drive at the start takes a backup that fits on it without a question;
        // a larger backup asks for its first disc, and a disc that cannot be written is asked for
        // with the reason.
        DiscCheck nCheck = CheckDisc(m_uFirstDiscRoom, m_nFirstDiscState, TRUE, strTrouble);
        if (nCheck == discFailed)
            return FALSE;
        if (nCheck == discTaken && !Project().m_bSpanDiscs && FitsOnOneDisc(m_uFirstDiscRoom)) {
            ++m_nMedium;
            return TRUE;
        }
        m_bDiscTaken = FALSE;
    }
    for (;;) {
        BOOL bAsked = FALSE;
        if (!AskForMedium(strTrouble, bAsked))
            return ReportMediumCancelled();
        // The disc just inserted is loaded and measured anew: the parts fill what it holds, and
        // never more.
        CCurrentJob& project = Project();
        project.ForgetMeasuredDisc();
        ULONGLONG uRoom = project.GetDestinationFreeSpace();
        strTrouble.Empty();
        DiscCheck nCheck = CheckDisc(uRoom, project.GetMeasuredDiscState(), FALSE, strTrouble);
        if (nCheck == discTaken) {
            ++m_nMedium;
            return TRUE;
        }
        if (nCheck == discRefused && bAsked) {
            // Out it comes again, and the person is told why.
            LogPrintf("The disc in the drive cannot take the next part: %s", (LPCSTR)strTrouble);
            project.EjectDisc();
            continue;
        }
        if (!strTrouble.IsEmpty())
            ReportLine(strTrouble);
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
}

BOOL COneArchiveWorker::PlanDiscPart()
{
    if (!m_bDiscTaken && !TakeDisc())
        return FALSE;
    ULONGLONG uLeft = m_uDiscRoom > m_uOnDisc ? m_uDiscRoom - m_uOnDisc : 0;
    m_uPartLimit = CPartPlan::DiscPart(uLeft, SplitSize());
    m_uMediumLimit = CPartPlan::DiscPart(uLeft, 0);
    return TRUE;
}

ULONGLONG COneArchiveWorker::MeasureMedium()
{
    m_uMediumLimit = CPartPlan::RemovablePart(GetDiskFreeSpaceMB(Project().GetDestinationFolder()));
    return SplitSize() != 0 && SplitSize() < m_uMediumLimit ? SplitSize() : m_uMediumLimit;
}

BOOL COneArchiveWorker::PlanMediumPart()
{
    // A drive without a disk has no room either: the disk is asked for as what it is.
    auto trouble = [this] {
        const CString strFolder = Project().GetDestinationFolder();
        return IsPathRootReachable(strFolder) ? LoadText(IDS_DISK_FULL) : NoDiskInDriveText(strFolder);
    };
    // A medium is asked for whenever the backup does not fit on the one in the drive, and for
    // every part after the first (the one before filled its medium), also one that goes on with
    // a cut file.
    m_uPartLimit = MeasureMedium();
    BOOL bAsk = m_nPart > 0 || m_uTotalCost > m_uPartLimit;
    CString strTrouble;
    if (m_uPartLimit < CPartPlan::leastPart) {
        strTrouble = trouble();
        bAsk = TRUE;
    }
    while (bAsk) {
        // Nothing of the new backup lies on the disk in the drive yet: before the person may put
        // another disk in its place, or end the run at the question, that disk gets its earlier
        // backup back under its name and keeps nothing of this run. The disk in the drive once
        // the person answers takes the place anew.
        if (m_bPlaceTaken && m_nPart == 0 && AsksForMedium() && !GiveBackPlace())
            return FALSE;
        BOOL bAsked = FALSE;
        if (!AskForMedium(strTrouble, bAsked))
            return ReportMediumCancelled();
        m_uPartLimit = MeasureMedium();
        if (m_uPartLimit >= CPartPlan::leastPart) {
            // The report's head told the room of whatever was in the drive before the question:
            // the first disk the run writes to is the one put in now.
            if (bAsked && m_nMedium == 0)
                Engine().ReportDestinationFreeSpace();
            break;
        }
        // Nobody changes the medium of a run that asks nothing: a full one, or none, ends it.
        strTrouble = trouble();
        if (!bAsked) {
            ReportLine(strTrouble);
            Report(IDS_REPORT_CANNOT_CREATE);
            return FALSE;
        }
    }
    // Every medium asked for, or skipped by a run that asks nothing, is counted.
    if (bAsk || m_nMedium == 0)
        ++m_nMedium;
    // What the run notes from here on lies on the medium now in the drive.
    if (bAsk && m_record.IsOpen() && !m_record.NoteMedium(m_nMedium)) {
        ReportWriteFailure(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    return TRUE;
}

BOOL COneArchiveWorker::StartPart()
{
    const CCurrentJob& project = Project();
    if (m_bTempBackup) {
        if (!PlanDiscPart())
            return FALSE;
    } else if (IsWrittenInPlace()) {
        if (!PlanMediumPart())
            return FALSE;
        if (!m_bPlaceTaken) {
            if (!TakeBackupPlace())
                return FALSE;
            // The lock taken with the place holds a text: the medium has that much less room.
            m_uPartLimit = MeasureMedium();
        }
    } else {
        m_uPartLimit = project.m_nMediaKind == CProjectData::mediaFolder
                           ? CPartPlan::FolderPart((DWORD)project.m_nVolumeSize0)
                           : CPartPlan::unlimitedPart;
        m_uMediumLimit = CPartPlan::unlimitedPart;
    }

    CString strPart;
    if (!CreatePart(strPart)) {
        ReportWriteFailure(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    CBackupArchive& archive = Archive();
    archive.SetAdvanced(1000000, 65536, 32768);
    try {
        archive.Open(strPart, CZipArchive::zipCreate);
    } catch (CException* e) {
        const CString strWhy = TakeExceptionMessage(e);
        // A destination gone is the reason, said once by the report's line.
        if (!DestinationLost())
            LogPrintf("Failed to create the part %s : %s", (LPCSTR)strPart, (LPCSTR)strWhy);
        ReportWriteFailure(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    if (!ApplyProtection(""))
        return FALSE;
    // Marked now, so that the comment counts in what the part's limit leaves for its entries.
    MarkPart();
    Engine().GetCatalog().NewVolume();
    // The run's files are listed under one heading, whatever number of parts they fill.
    if (m_nPart == 0) {
        ReportHeading(IDS_REPORT_ADDING_FILES);
        ReportLine("");
    }
    m_nEntries = 0;
    return TRUE;
}

COneArchiveWorker::AddResult COneArchiveWorker::AddNext(const CAddInfo& file)
{
    CString strName = EntryNameOf(file);
    ULONGLONG uSize = file.m_bDirectory ? 0 : file.m_nSize;
    ULONGLONG uLeft = uSize - m_uPieceOffset;
    // A piece's name has its number added.
    ULONGLONG uLength = CPartPlan::LengthInPart(PartRoom(), strName.GetLength() + 5, uLeft);
    if (m_uPieceOffset == 0 && uLength == uLeft)
        return AddWhole(file, strName);
    if (uLength == 0)
        return partFull;
    return AddPiece(file, strName, uLength);
}

BOOL COneArchiveWorker::HandleAddFault(CException* pException, const CAddInfo& file)
{
    Archive().CloseNewFile(true);
    CZipException* pZip = dynamic_cast<CZipException*>(pException);
    if (pZip != nullptr && (pZip->m_iCause == CZipException::abortedSafely || pZip->m_iCause == CZipException::abortedAction)) {
        // The user's stop, seen by the archive engine: the step after the add reports it.
        if (pZip->m_iCause == CZipException::abortedAction)
            Engine().SetArchiveDamaged();
        pException->Delete();
        return FALSE;
    }
    // The destination gone, nothing can be written any more: the file is not to blame.
    if (!DestinationLost() && IsSourceFault(pException, file)) {
        LogPrintf("Failed to read %s : %s", (LPCSTR)file.m_strPath, (LPCSTR)TakeExceptionMessage(pException));
        return FALSE;
    }
    Engine().SetArchiveDamaged();
    ArchiveFault(pException);
    return TRUE;
}

COneArchiveWorker::AddResult COneArchiveWorker::AddWhole(const CAddInfo& file, const CString& strName)
{
    CZipAddNewFileInfo info(file.m_strPath, strName);
    info.m_iComprLevel = Project().GetCompressionLevel();
    info.m_iSmartLevel = CZipAddNewFileInfo::smSafe;
    info.m_nBufSize = 65536;
    DescribeSource(info, file);
    BOOL bAdded = FALSE;
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    DWORD dwError = 0;
    try {
        bAdded = Archive().AddFile(info);
        dwError = bAdded ? 0 : ::GetLastError();
    } catch (CException* e) {
        if (HandleAddFault(e, file))
            return jobFailed;
    }
    m_bFileAdded = bAdded;
    if (bAdded) {
        Engine().GetCatalog().AddEntry(file.m_strPath, strName, (DWORD)Job().m_uTotalToDo, -1, "",
                                       CatalogTime(info.m_tModTime));
        ++m_nEntries;
    } else if (!Job().IsStopRequested()) {
        if (DestinationLost())
            return jobFailed;
        FileFailed(file, TRUE, 0, OpenFailure(file.m_strPath, dwError));
    }
    return StepFile() ? fileDone : jobFailed;
}

COneArchiveWorker::AddResult COneArchiveWorker::AddPiece(const CAddInfo& file, const CString& strName,
                                                         ULONGLONG uLength)
{
    // Named with the run's identity: no file of the user's has the name, nor the name of another run's piece.
    CString strPieceName = Engine().GetCatalog().PieceName(strName, m_nPiece);
    BOOL bAdded = FALSE;
    CZipRangeFile range;
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    try {
        if (range.Open(file.m_strPath, CFile::modeRead | CFile::shareDenyNone, false)) {
            range.SetRange((DWORD)m_uPieceOffset, (DWORD)(m_uPieceOffset + uLength));
            // Each piece carries the file's own time: the restore, and any zip tool, gives the
            // file the time of the piece written last.
            CZipAddNewFileInfo info(&range, strPieceName);
            info.m_iComprLevel = Project().GetCompressionLevel();
            info.m_iSmartLevel = CZipAddNewFileInfo::smSafe;
            info.m_nBufSize = 65536;
            DescribeSource(info, file);
            bAdded = Archive().AddFile(info);
        }
    } catch (CException* e) {
        range.Close();
        if (HandleAddFault(e, file))
            return jobFailed;
    }
    range.Close();
    m_bFileAdded = FALSE;
    if (!bAdded) {
        // A file that fails part-way is not in the backup at all.
        ForgetEntries(m_pieceNames);
        m_pieceNames.RemoveAll();
        if (!Job().IsStopRequested()) {
            if (DestinationLost())
                return jobFailed;
            FileFailed(file, TRUE, m_uPieceOffset);
        }
        m_uPieceOffset = 0;
        m_nPiece = 0;
        return StepFile() ? fileDone : jobFailed;
    }
    Engine().GetCatalog().AddEntry(file.m_strPath, strPieceName, (DWORD)uLength, -1, "", CatalogTime(file.m_tModified));
    m_pieceNames.Add(strPieceName);
    ++m_nEntries;
    m_uPieceOffset += uLength;
    ++m_nPiece;
    BOOL bLast = m_uPieceOffset >= file.m_nSize;
    m_bFileAdded = bLast;
    if (bLast) {
        m_uPieceOffset = 0;
        m_nPiece = 0;
        m_pieceNames.RemoveAll();
    }
    if (!StepFile())
        return jobFailed;
    return bLast ? fileDone : partFull;
}

void COneArchiveWorker::MarkPart()
{
    const CString strRunId = Engine().GetCatalog().GetRunId();
    Archive().SetGlobalComment(PartComment(strRunId, m_nPart));
    // The first entry carries the run's identity too: a part cut short by a kill still shows it.
    Archive().SetHeadMark(strRunId);
}

BOOL COneArchiveWorker::EndPart()
{
    Engine().CloseArchive();
    Job().SendStatus(27, m_nPart + 1);
    CString strFinished = m_partPaths[m_nPart];
    ++m_nPart;
    // On a removable disk the part takes its own name now: the next one may go onto another disk.
    if (IsWrittenInPlace())
        return MovePartInPlace(m_nPart - 1, CBackupAside::PartPath(m_strBackupPath, m_nPart - 1));
    if (!m_bTempBackup)
        return TRUE;
    // The parts go onto the disc in the drive while it has room for another; a full disc gets
    // them now, and the next part goes onto the next disc.
    m_discParts.Add(strFinished);
    m_discNames.Add(DiscName(m_nPart - 1, FALSE));
    m_uOnDisc += CPartPlan::RoomOnDisc(GetFileSize64(strFinished));
    ULONGLONG uLeft = m_uDiscRoom > m_uOnDisc ? m_uDiscRoom - m_uOnDisc : 0;
    if (CPartPlan::DiscTakesAnotherPart(uLeft, SplitSize()))
        return TRUE;
    m_bDiscTaken = FALSE;
    return CopyPartsToDisc();
}

BOOL COneArchiveWorker::AddCatalogFiles()
{
    CString strFolder = CreateUniqueTempFolder(Project().GetBackupTempDir());
    CStringArray files, names;
    BOOL bAdded = !strFolder.IsEmpty() && Engine().GetCatalog().StoreIndexFiles(strFolder, files, names);
    CString strFailed = "index.zdx";
    for (INT_PTR i = 0; i < files.GetSize() && bAdded; ++i) {
        bAdded = Archive().AddCatalogFile(files[i], names[i]);
        if (!bAdded) {
            LogPrintf("Fail to add %s to zip : %s", (LPCSTR)names[i], (LPCSTR)files[i]);
            strFailed = names[i];
        }
    }
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        ::DeleteFileA(files[i]);
    if (!strFolder.IsEmpty())
        ::RemoveDirectoryA(strFolder);
    if (!bAdded)
        ReportWriteFailure(IDS_REPORT_FINISH_FAILED, strFailed);
    return bAdded;
}

BOOL COneArchiveWorker::AddCatalog()
{
    // Added first and then measured, as it compresses; without room left in the last part it is
    // taken out again and goes into a part of its own (which it then lists too).
    int nBefore = Archive().GetCount();
    if (!AddCatalogFiles())
        return FALSE;
    if (Archive().GetClosedSize() + CPartPlan::trailerBytes <= m_uPartLimit)
        return TRUE;
    while (Archive().GetCount() > nBefore)
        Archive().RemoveLast(true);
    if (!EndPart() || !StartPart() || !AddCatalogFiles())
        return FALSE;
    ULONGLONG uSize = Archive().GetClosedSize() + CPartPlan::trailerBytes;
    if (uSize <= m_uPartLimit)
        return TRUE;
    // A catalog larger than a whole part of the chosen size still has to go into one: only the
    // medium's own room limits that part.
    CString strLine;
    AfxFormatString2(strLine, uSize <= m_uMediumLimit ? IDS_REPORT_CATALOG_OVER_VOLUME : IDS_REPORT_CATALOG_TOO_LARGE,
                     FormatFileSize(uSize), FormatFileSize(uSize <= m_uMediumLimit ? m_uPartLimit : m_uMediumLimit));
    ReportLine(strLine);
    return uSize <= m_uMediumLimit;
}

BOOL COneArchiveWorker::MovePartInPlace(int nPart, const CString& strTo)
{
    CString strFrom = m_partPaths[nPart];
    if (m_record.IsOpen() && !m_record.NoteMove(m_partNotes[(size_t)nPart], strTo)) {
        ReportFormatted(IDS_REPORT_FINISH_FAILED, strTo);
        return FALSE;
    }
    if (::MoveFileA(strFrom, strTo)) {
        m_newFiles.Renamed(strFrom, strTo);
        m_partPaths.SetAt(nPart, strTo);
        return TRUE;
    }
    DWORD dwError = ::GetLastError();
    // A file of the person's under the name is the reason: the report's line says it, and the run
    // log with the run's end.
    if (dwError == ERROR_ALREADY_EXISTS || dwError == ERROR_FILE_EXISTS) {
        ReportWriteFailure(IDS_REPORT_NAME_IN_THE_WAY, strTo);
    } else {
        if (!DestinationLost())
            LogPrintf("Failed to rename %s to %s : %s", (LPCSTR)strFrom, (LPCSTR)strTo,
                      (LPCSTR)SystemErrorText(dwError, false));
        ReportWriteFailure(IDS_REPORT_FINISH_FAILED, strTo);
    }
    return FALSE;
}

BOOL COneArchiveWorker::CompleteBackup(const CString& strTarget)
{
    // The catalog files are no files of the job: their bytes are not counted.
    Archive().SetCallback(nullptr, CZipActionCallback::cbAdd);
    if (m_nPart > 0 && !AddCatalog())
        return FALSE;
    Engine().CloseArchive();
    CString strLast = m_partPaths[m_nPart];
    return AppendTrailer(strLast) && (strTarget.IsEmpty() || MovePartInPlace(m_nPart, strTarget));
}

BOOL COneArchiveWorker::FinishBackup()
{
    if (!m_bTempBackup && !IsWrittenInPlace())
        return CompleteBackup(CString()) && PutInPlace();
    if (!CompleteBackup(m_strBackupPath))
        return FALSE;
    if (m_bTempBackup && !CopyToDisc())
        return FALSE;
    EndSwap();
    return TRUE;
}

void COneArchiveWorker::EndSwap()
{
    // The new backup is complete under its names: the old one may go now, and so may the record.
    m_record.NoteStep(CRunRecord::s_szPlacedStep);
    CStringArray notices;
    CBackupAside::Settle(m_record, &notices);
    Engine().ReportRecoveryNotices(notices);
}

BOOL COneArchiveWorker::CreatePart(CString& strPart)
{
    // The part's name is made new here: a file of the person's under it is never opened over, the
    // next free name is taken instead. The part is named in the run's record before it is made,
    // with the head mark it will carry, so that a kill at any moment leaves nothing unnamed.
    const CString strBase = CBackupAside::PartPath(m_strBackupPath, m_nPart) + m_strPartSuffix;
    const CString strRunId = Engine().GetCatalog().GetRunId();
    m_partNotes.resize((size_t)m_nPart + 1, -1);
    strPart = strBase;
    for (int n = 1;; ++n) {
        if (n > 100) {
            LogPrintf("No free name for the part %s", (LPCSTR)strBase);
            return FALSE;
        }
        if (n > 1)
            strPart.Format("%s%d", (LPCSTR)strBase, n - 1);
        if (::GetFileAttributesA(strPart) != INVALID_FILE_ATTRIBUTES)
            continue;
        const int nNoted = m_record.IsOpen() ? m_record.NoteMaking(strPart, CRunRecord::kindMarkedFile, strRunId) : -1;
        if (m_record.IsOpen() && nNoted < 0)
            return FALSE;
        CFileHandle part(::CreateFileA(strPart, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!part.IsOpen()) {
            const DWORD dwError = ::GetLastError();
            if (nNoted >= 0)
                m_record.NoteNotMade(nNoted);
            if (dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS)
                continue;
            if (!DestinationLost())
                LogPrintf("Failed to create the part %s : %s", (LPCSTR)strPart,
                          (LPCSTR)SystemErrorText(dwError, false));
            return FALSE;
        }
        CStepHold::Reach("part-made");
        if (nNoted >= 0 && !m_record.NoteMade(nNoted, part.Get()))
            return FALSE;
        m_partNotes[(size_t)m_nPart] = nNoted;
        break;
    }
    m_newFiles.Add(strPart);
    m_partPaths.SetAtGrow(m_nPart, strPart);
    return TRUE;
}

BOOL COneArchiveWorker::PutInPlace()
{
    // The earlier backup goes aside until the new parts are in; the backup's own name comes last,
    // so that a backup under it is always whole (CBackupAside::RecoverAside sorts out a run ended
    // in between).
    if (!SetAsideOldBackup())
        return FALSE;
    for (int nPart = 0; nPart <= m_nPart; ++nPart) {
        BOOL bLast = nPart == m_nPart;
        CString strTarget = bLast ? m_strBackupPath : CBackupAside::PartPath(m_strBackupPath, nPart);
        CStepHold::Reach("backup-rename");
        if (!MovePartInPlace(nPart, strTarget))
            return FALSE;
    }
    EndSwap();
    return TRUE;
}

BOOL COneArchiveWorker::AppendTrailer(LPCSTR pszPath)
{
    const CCurrentJob& project = Project();
    BYTE record[trailerSize];
    BuildTrailerRecord(m_nPart, project.m_nProtection == 2 ? project.GetPassword() : CString(), record);
    try {
        CFile file(pszPath, CFile::modeWrite | CFile::modeNoTruncate | CFile::shareExclusive);
        file.SeekToEnd();
        file.Write(record, sizeof(record));
        file.Close();
    } catch (CException* e) {
        LogPrintf("Failed to create or open current playlist file");
        ReportWriteFailure(IDS_REPORT_FINISH_FAILED, TakeExceptionMessage(e));
        return FALSE;
    }
    return TRUE;
}

CString COneArchiveWorker::DiscName(int nPart, BOOL bLast) const
{
    CString strName = GetFileNamePart(Project().GetBackupFilePath());
    if (bLast)
        return strName;
    CString strPart;
    strPart.Format("%s.%.3d", (LPCSTR)RemoveExtension(strName), nPart);
    return strPart;
}

BOOL COneArchiveWorker::CopyToDisc()
{
    Job().PostProgress(0);
    CString strDestination = Project().GetDestinationFolder();
    if (m_nPart == 0) {
        ULONGLONG uSize = GetFileSize64(m_strBackupPath);
        if (!CopyFileToDisc(m_strBackupPath, DiscName(0, TRUE), TRUE, strDestination, 0)) {
            NoteFailureReason(LoadText(IDS_BURN_FAILED));
            return FALSE;
        }
        m_uCopiedToDisc += uSize;
        return TRUE;
    }
    m_discParts.Add(m_strBackupPath);
    m_discNames.Add(DiscName(m_nPart, TRUE));
    return CopyPartsToDisc();
}

BOOL COneArchiveWorker::CopyPartsToDisc()
{
    ULONGLONG uSize = 0;
    for (INT_PTR i = 0; i < m_discParts.GetSize(); ++i)
        uSize += GetFileSize64(m_discParts[i]);
    BOOL bCopied = CopyFilesToDisc(m_discParts, m_discNames, TRUE, Project().GetDestinationFolder(), 0);
    if (bCopied)
        m_uCopiedToDisc += uSize;
    else
        NoteFailureReason(LoadText(IDS_BURN_FAILED));
    m_discParts.RemoveAll();
    m_discNames.RemoveAll();
    return bCopied;
}

BOOL COneArchiveWorker::CountedWrittenBytes(ULONGLONG& uBytes) const
{
    if (!m_bTempBackup)
        return FALSE;
    uBytes = m_uCopiedToDisc;
    return TRUE;
}
