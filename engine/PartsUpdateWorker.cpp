#include "engine/PartsUpdateWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/BackupParts.h"
#include "engine/BackupWorkingCopy.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/KeptRecords.h"
#include "engine/PartPlan.h"
#include "engine/PathChecks.h"
#include "engine/UpdateWorker.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"

#include <sys/stat.h>

CPartsUpdateWorker::CPartsUpdateWorker(CJobControl& job, BOOL bSynchronise)
    : COneArchiveWorker(job), m_bSynchronise(bSynchronise)
{
    m_strPartSuffix = CBackupAside::s_szNewSuffix;
}

CPartsUpdateWorker::~CPartsUpdateWorker()
{
    if (!m_reader.IsClosed())
        m_reader.Close(CZipArchive::afAfterException);
}

BOOL CPartsUpdateWorker::DoBackup()
{
    Job().Reset(0);
    Job().SetKind(CJobControl::kindVolumeSet);
    Job().PostProgress(1);
    if (!CheckProtection(FALSE))
        return FALSE;
    GatherFiles();
    m_strBackupPath = Project().GetBackupFilePath();
    StartFigures();
    if (!BeginRecord())
        return FALSE;
    if (!ReadBackup())
        return FALSE;
    DecideFiles();
    if (!HasRoom())
        return FALSE;
    Job().PostStatus(14, (LPARAM)m_nChosenFiles);
    Engine().GetCatalog().Reset();
    Engine().GetCatalog().SetRunId(DrawRunId(&m_stored));
    BOOL bWritten = WriteParts();
    ReportCounts();
    if (!bWritten)
        return FALSE;
    m_reader.Close();
    return CompleteBackup(CString()) && PutInPlace();
}

BOOL CPartsUpdateWorker::ReadBackup()
{
    const CCurrentJob& project = Project();
    // The other parts lie on other discs or disks, and discs cannot be written again.
    if (project.m_nMediaKind != CProjectData::mediaFolder) {
        Report(IDS_UPDATE_MEDIA_REFUSED);
        return FALSE;
    }
    if (!ListBackupParts(m_strBackupPath, m_parts)) {
        Report(IDS_REPORT_CANNOT_CREATE);
        return FALSE;
    }
    for (INT_PTR i = 0; i < m_parts.GetSize(); ++i) {
        if (!IsExistingFile(m_parts[i])) {
            CString strLine;
            AfxFormatString1(strLine, IDS_VOLUME_NOT_FOUND, GetFileNamePart(m_parts[i]));
            ReportLine(strLine);
            return FALSE;
        }
    }
    BOOL bRead = FALSE;
    if (OpenStoredForReading(m_strBackupPath)) {
        bRead = LoadStoredCatalog();
        if (!bRead)
            Report(IDS_CATALOG_UNREADABLE);
    }
    Engine().CloseArchive();
    if (bRead)
        GroupStoredFiles();
    return bRead;
}

BOOL CPartsUpdateWorker::LoadStoredCatalog()
{
    // The catalog files lie in the last part.
    return Archive().ReadPartsCatalog(m_stored, Project().GetBackupTempDir()) &&
           m_stored.GetVolumeCount() == m_parts.GetSize();
}

void CPartsUpdateWorker::GroupStoredFiles()
{
    // A cut file's pieces follow its first entry, from the same source, named as its pieces.
    m_fileOfEntry.assign((size_t)m_stored.GetCount(), -1);
    CCDObject first;
    for (int nNumber = 0; nNumber < m_stored.GetCount(); ++nNumber) {
        CCDObject entry;
        m_stored.GetEntry(nNumber, entry);
        if (!m_storedFiles.empty()) {
            StoredFile& last = m_storedFiles.back();
            if (entry.m_strSourcePath.CompareNoCase(first.m_strSourcePath) == 0 &&
                entry.m_strStoredName.CompareNoCase(m_stored.PieceName(last.strName, last.nCount)) == 0) {
                ++last.nCount;
                m_fileOfEntry[(size_t)nNumber] = (int)m_storedFiles.size() - 1;
                continue;
            }
        }
        first = entry;
        m_storedFiles.push_back({nNumber, 1, m_stored.FileNameOf(entry)});
        m_fileOfEntry[(size_t)nNumber] = (int)m_storedFiles.size() - 1;
    }
}

void CPartsUpdateWorker::DecideFiles()
{
    int nPolicy = Engine().GetVolumeSizeRecord().m_nUpdatePolicy;
    std::vector<BYTE> seen(m_storedFiles.size(), 0);
    m_match.assign((size_t)m_files.GetSize(), -1);
    m_index.assign((size_t)m_files.GetSize(), -1);
    m_write.assign((size_t)m_files.GetSize(), 0);
    m_keep.assign(m_storedFiles.size(), 1);
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        const CAddInfo& file = *static_cast<CAddInfo*>(m_files[i]);
        CString strName = EntryNameOf(file);
        int nNumber = -1, nVolume = -1, nFound = -1;
        time_t tStored = 0, tSource = (time_t)file.m_tModified;
        if (m_stored.FindPiece(strName, 0, nNumber, nVolume) &&
            m_storedFiles[(size_t)m_fileOfEntry[(size_t)nNumber]].nFirst == nNumber) {
            nFound = m_fileOfEntry[(size_t)nNumber];
            CCDObject entry;
            m_stored.GetEntry(nNumber, entry);
            tStored = (time_t)entry.m_nTime;
            struct _stat64 status;
            if (tSource == 0 && _stat64(file.m_strPath, &status) == 0)
                tSource = (time_t)status.st_mtime;
        }
        int nIndex = -1;
        // The job's own data files are written anew by every run: they always replace their entry.
        BOOL bWrite = CUpdateWorker::CheckUpdatePolicy(IsJobDataFile(file.m_strPath) ? 0 : nPolicy, FALSE, nFound,
                                                       tStored, tSource != 0, tSource, nIndex);
        m_match[(size_t)i] = nFound;
        m_index[(size_t)i] = nIndex;
        m_write[(size_t)i] = (BYTE)bWrite;
        if (nFound >= 0) {
            seen[(size_t)nFound] = 1;
            // The catalog holds one file of a name: a file written anew replaces the stored one.
            if (bWrite)
                m_keep[(size_t)nFound] = 0;
        }
        if (bWrite)
            m_uToWrite += (ULONGLONG)(file.m_bDirectory ? 0 : file.m_nSize) + 128 + 2 * (ULONGLONG)strName.GetLength();
    }
    for (size_t nFile = 0; nFile < m_storedFiles.size(); ++nFile) {
        CCDObject entry;
        m_stored.GetEntry(m_storedFiles[nFile].nFirst, entry);
        // What lies under a root the run could not read is not gone: it stays.
        if (m_bSynchronise && !seen[nFile] && !IsUnderUnreadRoot(entry.m_strStoredName)) {
            m_keep[nFile] = 0;
            ++m_nStale;
        }
    }
    for (size_t nFile = 0; nFile < m_storedFiles.size(); ++nFile) {
        for (int i = 0; m_keep[nFile] && i < m_storedFiles[nFile].nCount; ++i)
            m_kept.push_back(m_storedFiles[nFile].nFirst + i);
    }
}

BOOL CPartsUpdateWorker::HasRoom()
{
    // The new parts take at most what the earlier ones hold and the files written.
    ULONGLONG uOtherParts = 0;
    for (INT_PTR i = 0; i + 1 < m_parts.GetSize(); ++i)
        uOtherParts += GetFileSize64(m_parts[i]);
    CBackupWorkingCopy copy(m_strBackupPath);
    ULONGLONG uNeeded = 0, uFree = 0;
    if (copy.HasRoom(uOtherParts + m_uToWrite, uNeeded, uFree))
        return TRUE;
    CString strLine;
    AfxFormatString2(strLine, IDS_UPDATE_NO_ROOM, FormatFileSize(uNeeded), FormatFileSize(uFree));
    ReportLine(strLine);
    return FALSE;
}

INT_PTR CPartsUpdateWorker::ItemCount() const
{
    return m_files.GetSize() + (INT_PTR)m_kept.size();
}

COneArchiveWorker::AddResult CPartsUpdateWorker::AddItem(INT_PTR nItem)
{
    if (nItem < m_files.GetSize())
        return UpdateFile(nItem);
    ReportCounts();
    // The stored entries kept were counted with their files.
    Job().CountSteps(FALSE);
    return CopyStoredEntry(m_kept[(size_t)(nItem - m_files.GetSize())]);
}

COneArchiveWorker::AddResult CPartsUpdateWorker::UpdateFile(INT_PTR nFile)
{
    CAddInfo& file = *static_cast<CAddInfo*>(m_files[nFile]);
    int nIndex = m_index[(size_t)nFile];
    int nMatch = m_match[(size_t)nFile];
    // The job's own data files are written anew by every run and counted with none of these.
    const BOOL bChosen = IsChosenFile(nFile);
    if (nFile != m_nCurrent) {
        m_nCurrent = nFile;
        AnnounceFile(nFile);
        Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
        if (!m_write[(size_t)nFile]) {
            if (bChosen)
                Job().PostStatus(3, ++m_nUnchanged);
            return StepUnchangedFile(file) ? fileDone : jobFailed;
        }
        // A synchronising update keeps the records of what lies under a root it could not read.
        if (IsJobDataFile(file.m_strPath) && nMatch >= 0 && (!m_bSynchronise || m_unreadRoots.GetSize() > 0))
            KeepRecordsOfStoredFile(file, nMatch);
        if (m_bSynchronise)
            LogPrintf(nIndex >= 0 ? "Update File : %s" : "Add File : %s", (LPCSTR)file.m_strPath);
    }
    AddResult nResult = AddNext(file);
    if (nResult != fileDone)
        return nResult;
    if (!m_bFileAdded) {
        // The file failed: its stored version stays.
        if (nMatch >= 0 && !Job().IsStopRequested())
            KeepStoredFile(nMatch);
        return fileDone;
    }
    if (!bChosen)
        return fileDone;
    BOOL bCatalog = IsJobDataFile(file.m_strPath);
    if (nIndex >= 0 && bCatalog)
        Job().PostStatus(3, ++m_nUnchanged);
    else if (nIndex >= 0)
        Job().PostStatus(2, ++m_nUpdated);
    else
        Job().PostStatus(1, ++m_nAdded);
    return fileDone;
}

void CPartsUpdateWorker::KeepStoredFile(int nStoredFile)
{
    if (m_keep[(size_t)nStoredFile])
        return;
    m_keep[(size_t)nStoredFile] = 1;
    for (int i = 0; i < m_storedFiles[(size_t)nStoredFile].nCount; ++i)
        m_kept.push_back(m_storedFiles[(size_t)nStoredFile].nFirst + i);
}

void CPartsUpdateWorker::OpenStoredPart(int nVolume)
{
    if (nVolume == m_nReaderPart)
        return;
    if (!m_reader.IsClosed())
        m_reader.Close();
    m_nReaderPart = -1;
    m_reader.SetAdvanced(65536, 65536, 32768);
    m_reader.Open(m_parts[nVolume], CZipArchive::zipOpenReadOnly, 0);
    m_nReaderPart = nVolume;
    // Opening forgets the keys.
    const CCurrentJob& project = Project();
    if (project.m_nProtection == 1 && !project.GetPassword().IsEmpty())
        m_reader.SetPassword(project.GetPassword());
    m_reader.SetBlowfishMode(project.m_nProtection == 2, "");
    m_reader.SetBlowfishKey(project.m_nProtection == 2 ? (LPCSTR)project.GetPassword() : "");
}

COneArchiveWorker::AddResult CPartsUpdateWorker::CopyStoredEntry(int nNumber)
{
    CCDObject entry;
    m_stored.GetEntry(nNumber, entry);
    // A later piece of a cut file never lies in the first part, as in a new backup: a backup of
    // one part carries no catalog, and its readers would take each piece for a whole file. In the
    // parts after it the catalog tells where each piece lies.
    const StoredFile& stored = m_storedFiles[(size_t)m_fileOfEntry[(size_t)nNumber]];
    BOOL bLaterPiece = stored.nFirst != nNumber;
    if (bLaterPiece && m_nPart == 0)
        return partFull;
    // A piece takes this run's name of it: the earlier run's names would be of another run.
    CString strName = stored.nCount > 1 ? Engine().GetCatalog().PieceName(stored.strName, nNumber - stored.nFirst)
                                        : entry.m_strStoredName;
    Job().m_uTotalToDo = Job().m_uTotalSoFar = 0;
    try {
        OpenStoredPart(entry.m_nVolume);
        int nIndex = CBackupArchive::FindEntryOf(m_reader, entry.m_strStoredName);
        CZipFileHeader header;
        if (nIndex < 0 || !m_reader.GetFileInfo(header, (WORD)nIndex)) {
            CString strWhy;
            strWhy.Format("%s is not in %s", (LPCSTR)entry.m_strStoredName, (LPCSTR)m_parts[entry.m_nVolume]);
            ReportFormatted(IDS_REPORT_WRITE_FAILED, strWhy);
            return jobFailed;
        }
        // An entry is copied whole: it goes into the next part when this one has no room for it.
        ULONGLONG uStored = header.m_uComprSize;
        if (m_nEntries > 0 && !TakesWholeEntry(uStored, entry.m_strStoredName.GetLength()))
            return partFull;
        // An enciphered entry keeps the ".bf0" its name in the archive has beyond the catalog's.
        CString strInArchive = header.GetFileName();
        CString strNewName = strName + strInArchive.Mid(entry.m_strStoredName.GetLength());
        if (!Archive().GetFromArchive(m_reader, (WORD)nIndex, -1, false, nullptr, strNewName)) {
            ReportFormatted(IDS_REPORT_WRITE_FAILED, entry.m_strStoredName);
            return jobFailed;
        }
    } catch (CException* e) {
        Engine().SetArchiveDamaged();
        ArchiveFault(e);
        return jobFailed;
    }
    Engine().GetCatalog().AddEntry(entry.m_strSourcePath, strName, entry.m_nSize, -1, "", entry.m_nTime);
    ++m_nEntries;
    return StepFile() ? fileDone : jobFailed;
}

void CPartsUpdateWorker::KeepRecordsOfStoredFile(CAddInfo& dataFile, int nStoredFile)
{
    CString strFolder = Project().GetBackupTempDir();
    CString strStored = JoinPath(strFolder, g_szStoredDataCopy);
    const StoredFile& stored = m_storedFiles[(size_t)nStoredFile];
    BOOL bExtracted = TRUE;
    try {
        // The pieces of a cut data file join into one copy.
        for (int i = 0; i < stored.nCount && bExtracted; ++i) {
            CCDObject entry;
            m_stored.GetEntry(stored.nFirst + i, entry);
            OpenStoredPart(entry.m_nVolume);
            if (i > 0)
                m_reader.ContinueAppendTarget(strStored);
            int nIndex = CBackupArchive::FindEntryOf(m_reader, entry.m_strStoredName);
            bExtracted = nIndex >= 0 &&
                         m_reader.ExtractFile((WORD)nIndex, strFolder, false, g_szStoredDataCopy, 65536, entry.m_nSize);
        }
    } catch (CException* e) {
        bExtracted = FALSE;
        LogPrintf("%s", (LPCSTR)TakeExceptionMessage(e));
    }
    m_reader.SetAppendOnExtract(0);
    // Without the stored copy the new data file goes in as written.
    if (bExtracted)
        KeepStoredRecords(strStored, dataFile, &EntryNameOf, [this](const CAddInfo& record) {
            int nNumber = -1, nVolume = -1;
            return m_stored.FindPiece(EntryNameOf(record), 0, nNumber, nVolume) &&
                   (!m_bSynchronise || IsUnderUnreadRoot(EntryNameOf(record)));
        });
    else
        LogPrintf("Failed to extract the stored copy of %s", (LPCSTR)dataFile.m_strPath);
    ::DeleteFileA(strStored);
}

void CPartsUpdateWorker::ReportCounts()
{
    if (m_bCounted)
        return;
    m_bCounted = TRUE;
    ReportCount(IDS_UPDATE_ADDED, m_nAdded);
    ReportCount(IDS_UPDATE_UPDATED, m_nUpdated);
    ReportCount(IDS_UPDATE_UNCHANGED, m_nUnchanged);
    if (m_bSynchronise && !m_storedFiles.empty()) {
        ReportCount(IDS_UPDATE_DELETED, m_nStale);
        Job().PostStatus(0, m_nStale);
    }
}
