#include "engine/OneArchiveWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiscCopy.h"
#include "engine/EngineDialogs.h"
#include "engine/DiskSpace.h"
#include "engine/PartPlan.h"
#include "engine/PathChecks.h"
#include "engine/RunOptions.h"
#include "engine/TrailerRecord.h"
#include "engine/VolumePrompts.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "mfc/File.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"
#include "zip/ZipRangeFile.h"

namespace {

BOOL IsLargeDisc(ULONGLONG uCapacity)
{
    return uCapacity > 0x7FFFFFFFull;
}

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
    return WriteParts() && FinishBackup();
}

BOOL COneArchiveWorker::WriteParts()
{
    m_nPart = 0;
    INT_PTR nItem = 0;
    for (;;) {
        if (!StartPart(m_uPieceOffset > 0))
            return FALSE;
        while (nItem < ItemCount() && m_nEntries < CPartPlan::maxEntriesInPart) {
            AddResult nResult = AddItem(nItem);
            if (nResult == jobFailed)
                return FALSE;
            if (nResult == partFull)
                break;
            ++nItem;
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
    m_bTempBackup = project.m_nMediaKind == CProjectData::mediaDisc && !project.m_bDiscIsFolder;
    if (project.m_nMediaKind == CProjectData::mediaDisc) {
        // The disc in the drive now, loaded: an earlier job may have left the tray open.
        project.ForgetMeasuredDisc();
        m_uDiscCapacity = project.GetDestinationFreeSpace();
        if (m_bTempBackup && project.GetMeasuredDiscState() == CCurrentJob::discNoWriter)
            return FALSE;
        m_uDiscRoom = m_uDiscCapacity;
        m_uNextPartSize = CPartPlan::PartSize(CProjectData::mediaDisc, 0, 0, m_uDiscCapacity);
    }
    if (!m_bTempBackup) {
        m_strBackupPath = project.GetBackupFilePath();
        // A destination folder that is not there yet is made. A removable disk may still have
        // to be put in: its failure shows when the first part cannot be created.
        int nSlash = m_strBackupPath.ReverseFind('\\');
        CString strFolder = nSlash > 0 ? m_strBackupPath.Left(nSlash) : CString();
        if (project.m_nMediaKind == CProjectData::mediaRemovable)
            CreateFolderPath(strFolder);
        else if (!strFolder.IsEmpty() && !MakeDestinationFolder(strFolder))
            return FALSE;
        if (project.m_nMediaKind != CProjectData::mediaFolder)
            return SetAsideOldBackup();
        CBackupAside::Recover(m_strBackupPath);
        m_strPartSuffix = CBackupAside::s_szNewSuffix;
        return TRUE;
    }
    CString strFolder = CreateUniqueTempFolder(project.GetBackupTempDir());
    if (strFolder.IsEmpty()) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    m_strBackupPath = JoinPath(strFolder, GetFileNamePart(project.GetBackupFilePath()));
    project.m_bBackupInTemp = TRUE;
    project.m_strTempBackupPath = m_strBackupPath;
    return TRUE;
}

CString COneArchiveWorker::PartPath(int nPart) const
{
    return CBackupAside::PartPath(m_strBackupPath, nPart) + m_strPartSuffix;
}

BOOL COneArchiveWorker::SetAsideOldBackup()
{
    CBackupAside::Recover(m_strBackupPath);
    m_pAside.reset(new CBackupAside(m_strBackupPath));
    if (!m_pAside->SetAside()) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    return TRUE;
}

void COneArchiveWorker::UndoFailedBackup()
{
    for (INT_PTR i = 0; i < m_newFiles.GetSize(); ++i) {
        ::SetFileAttributesA(m_newFiles[i], FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(m_newFiles[i]);
    }
    if (m_pAside)
        m_pAside->PutBack();
}

ULONGLONG COneArchiveWorker::MeasurePart() const
{
    const CCurrentJob& project = Project();
    switch (project.m_nMediaKind) {
    case CProjectData::mediaRemovable:
        return CPartPlan::PartSize(project.m_nMediaKind, 0, GetDiskFreeSpaceMB(project.GetDestinationFolder()), 0);
    case CProjectData::mediaDisc:
        // The volume size chosen for the discs cuts the backup into parts of that size, as many
        // on each disc as it holds.
        return SplitSize() != 0 && SplitSize() < m_uNextPartSize ? SplitSize() : m_uNextPartSize;
    default:
        return CPartPlan::PartSize(project.m_nMediaKind, (DWORD)project.m_nVolumeSize0, 0, 0);
    }
}

ULONGLONG COneArchiveWorker::SplitSize() const
{
    const CCurrentJob& project = Project();
    return project.m_bCustomSplit ? project.m_nVolumeSize : 0;
}

COneArchiveWorker::DiscCheck COneArchiveWorker::LoadNextDisc(CString& strTrouble)
{
    // The disc just inserted is loaded and measured anew: the next part fills what it holds, and
    // never more.
    CCurrentJob& project = Project();
    project.ForgetMeasuredDisc();
    ULONGLONG uCapacity = project.GetDestinationFreeSpace();
    CCurrentJob::DiscState nState = project.GetMeasuredDiscState();
    if (nState == CCurrentJob::discNoWriter)
        return discFailed;
    if (nState == CCurrentJob::discMissing) {
        strTrouble = LoadText(IDS_DISC_NOT_IN_DRIVE);
        return discRefused;
    }
    // A disc written before would be written over: the person has left it in the drive.
    for (int nPart = 0; nPart < m_nPart; ++nPart) {
        CString strName = DiscName(nPart, FALSE);
        if (::GetFileAttributesA(JoinPath(project.GetDestinationFolder(), strName)) != INVALID_FILE_ATTRIBUTES) {
            strTrouble.Format(LoadText(IDS_DISC_HOLDS_PART), (LPCSTR)strName);
            return discRefused;
        }
    }
    if (nState == CCurrentJob::discFull) {
        strTrouble = LoadText(IDS_DISC_FULL);
        return discRefused;
    }
    // The first disc decides how the backup goes onto discs.
    if (m_nPart == 0)
        m_uDiscCapacity = uCapacity;
    m_uDiscRoom = uCapacity;
    m_uOnDisc = 0;
    m_uNextPartSize = CPartPlan::PartSize(CProjectData::mediaDisc, 0, 0, uCapacity);
    return discTaken;
}

BOOL COneArchiveWorker::AskForMedium(const CString& strTrouble, BOOL& bAsked)
{
    const RunOptions& options = GetRunOptions();
    ++m_nMedium;
    PlayDiskPromptSound();
    bAsked = !(options.bUnattended && !options.bDiscPrompts);
    if (!bAsked)
        return TRUE;
    CString strFormat, strText;
    strFormat.LoadString(IDS_INSERT_MEDIUM);
    strText.Format(strFormat, m_nMedium);
    if (!strTrouble.IsEmpty())
        strText = strTrouble + "\n\n" + strText;
    // A disc is watched for in its drive; a removable disk is a plain question.
    if (Project().m_nMediaKind == CProjectData::mediaRemovable)
        return CPromptLayer::MessageBox(strText, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    return CEngineDialogs::AskInsertMedium(strText, Project().GetDestinationFolder()) == IDOK;
}

BOOL COneArchiveWorker::StartPart(BOOL bContinuesFile)
{
    const CCurrentJob& project = Project();
    m_uPartSize = MeasurePart();
    BOOL bRemovable = project.m_nMediaKind == CProjectData::mediaRemovable;
    BOOL bDisc = project.m_nMediaKind == CProjectData::mediaDisc;
    // A removable medium is asked for whenever the backup does not fit on the one in the drive,
    // and for every part after the first (the one before filled its medium), also one that goes on
    // with a cut file. So is a disc that takes one part: the part before went onto the disc in
    // the drive.
    BOOL bOnePartDiscs = bDisc && m_bTempBackup && !IsLargeDisc(m_uDiscCapacity);
    // A disc that cannot take the first part (none in the drive, or a full one) is asked for
    // with the reason; a disc of a few parts is asked for once they have filled the one before.
    CString strTrouble;
    if (bOnePartDiscs && m_nPart == 0 && Project().GetMeasuredDiscState() != CCurrentJob::discReady)
        strTrouble = LoadText(Project().GetMeasuredDiscState() == CCurrentJob::discMissing ? IDS_DISC_NOT_IN_DRIVE
                                                                                           : IDS_DISC_FULL);
    BOOL bAsk = bRemovable ? m_uTotal > m_uPartSize || m_nPart > 0
                : bOnePartDiscs ? (m_nPart == 0 ? m_uTotal > m_uNextPartSize || !strTrouble.IsEmpty() : m_bDiscDone)
                                : !bContinuesFile && bDisc && m_uTotal > m_uDiscCapacity;
    while (bAsk || (bRemovable && m_uPartSize == 0)) {
        BOOL bAsked = FALSE;
        if (!AskForMedium(strTrouble, bAsked)) {
            CString strLine;
            strLine.Format(LoadText(IDS_REPORT_MEDIUM_CANCELLED), m_nMedium);
            ReportLine(strLine);
            return FALSE;
        }
        if (bOnePartDiscs) {
            strTrouble.Empty();
            DiscCheck nCheck = LoadNextDisc(strTrouble);
            if (nCheck == discRefused && bAsked) {
                // Out it comes again, and the person is told why.
                LogPrintf("The disc in the drive cannot take the next part: %s", (LPCSTR)strTrouble);
                Project().EjectDisc();
                continue;
            }
            if (nCheck != discTaken) {
                if (!strTrouble.IsEmpty())
                    ReportLine(strTrouble);
                Report(IDS_REPORT_CANNOT_CREATE);
                return FALSE;
            }
            m_bDiscDone = FALSE;
        }
        m_uPartSize = MeasurePart();
        bAsk = FALSE;
    }
    m_nOverhead = CPartPlan::EntryOverhead(m_uPartSize, m_files.GetSize());

    CString strPart = PartPath(m_nPart);
    ::SetFileAttributesA(strPart, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(strPart);
    CBackupArchive& archive = Archive();
    archive.SetAdvanced(1000000, 65536, 32768);
    try {
        archive.Open(strPart, CZipArchive::zipCreate);
    } catch (CException* e) {
        LogPrintf("Failed to create the part %s : %s", (LPCSTR)strPart, (LPCSTR)TakeExceptionMessage(e));
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    m_newFiles.Add(strPart);
    if (!ApplyProtection(""))
        return FALSE;
    Engine().GetCatalog().NewVolume();
    // The run's files are listed under one heading, whatever number of parts they fill.
    if (m_nPart == 0) {
        Report(IDS_REPORT_ADDING_FILES);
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
    ULONGLONG uLength = CPartPlan::LengthInPart(m_uPartSize, m_nOverhead, m_nEntries, Archive().GetWrittenSize(), uLeft);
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
    if (IsSourceFault(pException, file)) {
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
        FileFailed(file, TRUE, 0, OpenFailure(dwError));
    }
    return StepFile() ? fileDone : jobFailed;
}

COneArchiveWorker::AddResult COneArchiveWorker::AddPiece(const CAddInfo& file, const CString& strName,
                                                         ULONGLONG uLength)
{
    CString strPieceName = strName;
    if (m_nPiece > 0)
        strPieceName.Format("%s.%.3d", (LPCSTR)strName, m_nPiece);
    BOOL bAdded = FALSE;
    CZipRangeFile range;
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    try {
        if (range.Open(file.m_strPath, CFile::modeRead | CFile::shareDenyNone, false)) {
            range.SetRange((DWORD)m_uPieceOffset, (DWORD)(m_uPieceOffset + uLength));
            bAdded = Archive().AddFileFromObject(range, strPieceName, Project().GetCompressionLevel(),
                                                 CZipAddNewFileInfo::smSafe, 65536);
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
        if (!Job().IsStopRequested())
            FileFailed(file, TRUE, m_uPieceOffset);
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

BOOL COneArchiveWorker::EndPart()
{
    Engine().CloseArchive();
    Job().SendStatus(27, m_nPart + 1);
    CString strFinished = PartPath(m_nPart);
    ++m_nPart;
    if (!m_bTempBackup)
        return TRUE;
    m_discParts.Add(strFinished);
    m_discNames.Add(DiscName(m_nPart - 1, FALSE));
    if (!IsLargeDisc(m_uDiscCapacity)) {
        // A part of the chosen volume size leaves room on the disc for the next one; a part that
        // fills its disc goes onto it now with the parts before it, and the next part onto the
        // next disc.
        m_uOnDisc += GetFileSize64(strFinished);
        ULONGLONG uLeft = m_uDiscRoom > m_uOnDisc ? m_uDiscRoom - m_uOnDisc : 0;
        ULONGLONG uNext = uLeft > 0 ? CPartPlan::PartSize(CProjectData::mediaDisc, 0, 0, uLeft) : 0;
        if (SplitSize() != 0 && uNext >= SplitSize()) {
            m_uNextPartSize = uNext;
            return TRUE;
        }
        m_bDiscDone = TRUE;
        return CopyPartsToDisc();
    }
    // A large disc takes several parts: they are copied when it is full, and the next part fills
    // what is left of it.
    m_uOnDisc += m_uPartSize;
    if (m_uOnDisc < m_uDiscCapacity) {
        ULONGLONG uLeft = m_uDiscCapacity - m_uOnDisc;
        m_uNextPartSize = uLeft < 0x80000000ull ? uLeft : CPartPlan::largeDiscPart;
        return TRUE;
    }
    if (!Project().m_bDiscIsFolder && !CopyPartsToDisc())
        return FALSE;
    m_discParts.RemoveAll();
    m_discNames.RemoveAll();
    m_uOnDisc = 0;
    m_uNextPartSize = CPartPlan::largeDiscPart;
    return TRUE;
}

BOOL COneArchiveWorker::CompleteBackup(const CString& strTarget)
{
    CBackupArchive& archive = Archive();
    // The catalog files are no files of the job: their bytes are not counted.
    archive.SetCallback(nullptr, CZipActionCallback::cbAdd);
    if (m_nPart > 0 && !Engine().GetCatalog().WriteIndexToZip(archive)) {
        ReportFormatted(IDS_REPORT_FINISH_FAILED, "index.zdx");
        return FALSE;
    }
    Engine().CloseArchive();
    CString strLast = PartPath(m_nPart);
    if (!AppendTrailer(strLast))
        return FALSE;
    if (!::MoveFileA(strLast, strTarget)) {
        LogPrintf("Failed to rename %s to %s", (LPCSTR)strLast, (LPCSTR)strTarget);
        ReportFormatted(IDS_REPORT_FINISH_FAILED, strTarget);
        return FALSE;
    }
    m_newFiles.Add(strTarget);
    return TRUE;
}

BOOL COneArchiveWorker::FinishBackup()
{
    if (!m_strPartSuffix.IsEmpty())
        return CompleteBackup(m_strBackupPath + m_strPartSuffix) && PutInPlace();
    if (!CompleteBackup(m_strBackupPath))
        return FALSE;
    if (m_bTempBackup && !CopyToDisc())
        return FALSE;
    // The new backup is complete: the old one may go now.
    if (m_pAside)
        m_pAside->Discard();
    return TRUE;
}

BOOL COneArchiveWorker::PutInPlace()
{
    // The earlier backup goes aside until the new parts are in; the backup's own name comes last,
    // so that a backup under it is always whole (CBackupAside::RecoverAside sorts out a run ended
    // in between).
    m_pAside.reset(new CBackupAside(m_strBackupPath));
    if (!m_pAside->SetAside()) {
        ReportFormatted(IDS_REPORT_FINISH_FAILED, m_strBackupPath);
        return FALSE;
    }
    for (int nPart = 0; nPart <= m_nPart; ++nPart) {
        BOOL bLast = nPart == m_nPart;
        CString strTarget = bLast ? m_strBackupPath : CBackupAside::PartPath(m_strBackupPath, nPart);
        CString strNew = bLast ? m_strBackupPath + m_strPartSuffix : PartPath(nPart);
        if (!::MoveFileA(strNew, strTarget)) {
            LogPrintf("Failed to rename %s to %s : error %lu", (LPCSTR)strNew, (LPCSTR)strTarget, ::GetLastError());
            ReportFormatted(IDS_REPORT_FINISH_FAILED, strTarget);
            return FALSE;
        }
        m_newFiles.Add(strTarget);
    }
    m_pAside->Discard();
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
        ReportFormatted(IDS_REPORT_FINISH_FAILED, TakeExceptionMessage(e));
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
        if (!CopyFileToDisc(m_strBackupPath, DiscName(0, TRUE), TRUE, strDestination, 0))
            return FALSE;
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
