#include "engine/RestoreWorker.h"

#include "engine/AddInfo.h"
#include "engine/BackupManger.h"
#include "engine/CDObject.h"
#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/RestoreTargetCheck.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"
#include "zip/ZipPlatform.h"

#include <algorithm>
#include <string.h>
#include <vector>

namespace {

// The name the record's file is stored under (its own file name when it has none).
CString StoredNameOf(const CAddInfo& record)
{
    return record.m_strEntryName.IsEmpty() ? GetFileNamePart(record.m_strPath) : record.m_strEntryName;
}

// Where the record's file goes back to: the target its item chose, else its own path.
CString TargetOf(const CAddInfo& record)
{
    return record.m_strTargetPath.IsEmpty() ? record.m_strPath : record.m_strTargetPath;
}

const char kReplacementEnding[] = ".zrestore";

// A name beside the target for its replacement while it is extracted, unique to this run.
CString ReplacementPath(const CString& strTarget)
{
    static LONG s_nReplacement = 0;
    CString strPath;
    strPath.Format("%s.%lx-%lx%s", (LPCSTR)strTarget, (unsigned long)::GetCurrentProcessId(),
                   (unsigned long)::InterlockedIncrement(&s_nReplacement), kReplacementEnding);
    return strPath;
}

void RemoveFile(const CString& strPath)
{
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(strPath);
}

}  // namespace

CRestoreWorker::CRestoreWorker(CJobControl& job) : m_job(job), m_engine(*job.GetEngine())
{
}

CRestoreWorker::~CRestoreWorker()
{
    // The archive outlives the run; the record goes with it (Finish closed it already, unless the
    // run ended by an exception).
    m_engine.GetArchive().SetTargetObserver(nullptr);
}

UINT CRestoreWorker::ThreadProc(LPVOID pParam)
{
    CJobControl& job = *static_cast<CJobControl*>(pParam);
    try {
        CRestoreWorker worker(job);
        return worker.Run();
    } catch (CException* e) {
        LogPrintf("The restore failed : %s", (LPCSTR)TakeExceptionMessage(e));
    } catch (...) {
        LogPrintf("The restore failed");
    }
    job.JobFinished(1);
    job.PostStatus(9, 0);
    return 1;
}

void CRestoreWorker::Caption(const CString& strCaption)
{
    m_engine.m_report.AddLine("");
    m_engine.m_report.AddLine(strCaption);
    // Posted, so that it keeps its place among the other messages: a copy in a global memory
    // block, which the window frees.
    HWND hOwner = m_job.GetOwner();
    if (hOwner == nullptr)
        return;
    HGLOBAL hText = ::GlobalAlloc(GMEM_FIXED, (SIZE_T)strCaption.GetLength() + 1);
    if (hText == nullptr)
        return;
    memcpy((void*)hText, (LPCSTR)strCaption, (size_t)strCaption.GetLength() + 1);
    if (!::PostMessageA(hOwner, WM_JOB_STATUS, 4, (LPARAM)hText))
        ::GlobalFree(hText);
}

void CRestoreWorker::ReportFormatted(UINT nStringId, LPCSTR pszValue)
{
    CString strLine;
    AfxFormatString1(strLine, nStringId, pszValue);
    m_engine.m_report.AddLine(strLine);
}

BOOL CRestoreWorker::TakeItemList(int nCode, CObArray& list)
{
    const CObArray* pRecords = nullptr;
    m_strText1.Empty();
    m_strText2.Empty();
    if (nCode == 2) {
        if (m_nIdentity >= m_engine.m_restoreIdentities.GetSize())
            return FALSE;
        CString strName = m_engine.m_restoreIdentities[m_nIdentity++];
        CBackupItem* pIdentity = m_engine.GetRestoreIdentity(strName);
        if (pIdentity == nullptr)
            return FALSE;
        CString strCaption;
        AfxFormatString1(strCaption, IDS_RESTORE_IDENTITY, strName);
        Caption(strCaption);
        pIdentity->GetRestoreTexts(m_strText1, m_strText2);
        pRecords = &pIdentity->m_restoreList;
    } else if (nCode == 22) {
        CProgramsCollector* pPrograms = m_engine.GetProgramsCollector();
        if (pPrograms == nullptr || m_nProgram >= pPrograms->GetRestoreProgramCount())
            return FALSE;
        int nProgram = m_nProgram++;
        m_engine.m_report.AddLine("");
        m_engine.m_report.AddLine(LoadText(IDS_RESTORE_PROGRAMS));
        CString strCaption;
        AfxFormatString1(strCaption, IDS_RESTORE_PROGRAM, pPrograms->GetRestoreProgramName(nProgram));
        Caption(strCaption);
        pPrograms->GetRestoreProgramRoots(nProgram, m_strText1, m_strText2);
        pRecords = pPrograms->GetRestoreProgramList(nProgram);
    } else {
        CBackupItem* pItem = m_engine.GetRestoreItem(nCode);
        if (pItem == nullptr)
            return FALSE;
        Caption(LoadText(CBackupManger::GetRestoreLine(nCode)));
        pItem->GetRestoreTexts(m_strText1, m_strText2);
        pRecords = &pItem->m_restoreList;
    }
    if (pRecords != nullptr)
        list.Append(*pRecords);
    return TRUE;
}

void CRestoreWorker::SortByVolume(CObArray& list)
{
    struct Placed
    {
        CObject* pRecord;
        int nVolume;
        BOOL bContinued;
    };
    const CCDTOCItemManager& catalog = m_engine.GetCatalog();
    std::vector<Placed> placed;
    placed.reserve((size_t)list.GetSize());
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        CString strName = StoredNameOf(*static_cast<CAddInfo*>(list[i]));
        int nNumber = -1, nVolume = -1, nNextNumber = -1, nNextVolume = -1;
        catalog.FindPiece(strName, 0, nNumber, nVolume);
        BOOL bContinued = catalog.FindPiece(strName, 1, nNextNumber, nNextVolume);
        placed.push_back({list[i], nVolume, bContinued});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.nVolume != b.nVolume ? a.nVolume < b.nVolume : (!a.bContinued && b.bContinued);
    });
    for (size_t i = 0; i < placed.size(); ++i)
        list[(INT_PTR)i] = placed[i].pRecord;
}

int CRestoreWorker::FindEntry(const CString& strName, int nPiece, int& nCatalogNumber)
{
    const CCurrentJob& job = GetCurrentJob();
    const CCDTOCItemManager& catalog = m_engine.GetCatalog();
    nCatalogNumber = -1;
    int nVolume = -1;
    if (job.m_nRestoreMode != 0)
        return catalog.FindPiece(strName, nPiece, nCatalogNumber, nVolume) ? nCatalogNumber : -1;
    if (job.m_nRestoreLastPart == 0)
        return nPiece == 0 ? m_engine.FindRestoreEntry(strName) : -1;
    CCDObject entry;
    if (!catalog.FindPiece(strName, nPiece, nCatalogNumber, nVolume) || !catalog.GetEntry(nCatalogNumber, entry))
        return -1;
    // A part that is missing, damaged or of another run holds nothing of this backup.
    if (m_engine.SwitchRestoreVolume(nVolume) != 0)
        return entryUnavailable;
    int nIndex = m_engine.FindRestoreEntry(entry.m_strStoredName);
    // A part whose directory is damaged may hold the name with other bytes.
    if (nIndex >= 0 && !CBackupArchive::HoldsCatalogSize(m_engine.GetArchive(), nIndex, entry.m_nSize))
        return entryDamaged;
    return nIndex;
}

BOOL CRestoreWorker::ExtractPiece(int nEntry, int nCatalogNumber, const CAddInfo& record, const CString& strWritePath,
                                  FileResult& result)
{
    CBackupArchive& archive = m_engine.GetArchive();
    const CCurrentJob& job = GetCurrentJob();
    // A .bf0 entry is cut to the file's own size: the catalog's, or for a backup of one part the record's.
    DWORD nOwnSize = nCatalogNumber >= 0 ? m_engine.GetCatalog().GetEntrySize(nCatalogNumber) : record.m_nSize;
    int nNumber = job.m_nRestoreMode != 0 ? nCatalogNumber : nEntry;
    BOOL bExtracted = FALSE;
    try {
        bExtracted = archive.ExtractFile(nNumber, GetFolderPart(strWritePath), false, GetFileNamePart(strWritePath),
                                         CRestoreJournal::kChunk, nOwnSize);
    } catch (CException* e) {
        CZipException* pZip = dynamic_cast<CZipException*>(e);
        int iCause = pZip != nullptr ? pZip->m_iCause : 0;
        LogPrintf("Failed to restore %s : %s", (LPCSTR)strWritePath, (LPCSTR)TakeExceptionMessage(e));
        // Abort at a volume prompt ends the run; the file is not counted as failed.
        if (iCause == CZipException::volumeNotFound) {
            result = fileStop;
            m_bStopped = TRUE;
            return FALSE;
        }
        if (iCause != CZipException::abortedSafely)
            m_engine.SetArchiveDamaged();
        if (iCause == CZipException::abortedSafely || iCause == CZipException::aborted)
            m_bStopped = TRUE;
    }
    m_uCounted += m_job.m_uTotalSoFar;
    if (!bExtracted)
        result = fileFailed;
    return bExtracted;
}

void CRestoreWorker::DiscardOutput(const CString& strWritePath, BOOL bMadeHere)
{
    if (bMadeHere)
        RemoveFile(strWritePath);
    m_journal.FileEnded();
}

void CRestoreWorker::StampOwnTime(const CString& strPath, int nCatalogNumber)
{
    CCDObject entry;
    if (!m_engine.GetCatalog().GetEntry(nCatalogNumber, entry) || entry.m_nTime == 0)
        return;
    if (!ZipPlatform::SetFileModTime(strPath, (time_t)entry.m_nTime))
        LogPrintf("Failed to set the time of %s (error %lu)", (LPCSTR)strPath, ::GetLastError());
}

CRestoreWorker::FileResult CRestoreWorker::RestoreFile(int nCode, const CAddInfo& record)
{
    const CCurrentJob& job = GetCurrentJob();
    CString strName = StoredNameOf(record);
    CString strTarget = TargetOf(record);
    BOOL bCatalogued = job.m_nRestoreMode != 0 || job.m_nRestoreLastPart > 0;
    CString strWritePath;
    // Only a file this run made is ever removed again: whatever was at the target before stays.
    BOOL bMadeHere = FALSE;
    int nPieces = 0;
    int nFirstNumber = -1;
    for (int nPiece = 0;; ++nPiece) {
        int nCatalogNumber = -1;
        int nEntry = FindEntry(strName, nPiece, nCatalogNumber);
        if (nPiece == 0)
            nFirstNumber = nCatalogNumber;
        if (nEntry < 0) {
            if (nPiece == 0 && nEntry == -1) {
                ReportFormatted(IDS_RESTORE_NOT_IN_BACKUP, strName);
                return fileFailed;
            }
            // A piece the catalog lists is missing from its part, is not of the catalog's size, or
            // lies in a part that is missing, damaged or of another run: the file would come back
            // short or mixed, so none of it stays.
            LogPrintf("The piece %d of %s is not whole in the backup", nPiece, (LPCSTR)strTarget);
            DiscardOutput(strWritePath, bMadeHere);
            ReportFormatted(IDS_RESTORE_FILE_FAILED, strTarget);
            return fileFailed;
        }
        FileResult result = fileRestored;
        BOOL bExtracted = FALSE;
        if (nPiece == 0) {
            m_job.PostStatus(5, (LPARAM)(LPCSTR)record.m_strTargetPath);
            // A device, a part of dots, a relative target or one outside the chosen folder
            // would put the data where nobody asked for it (or swallow it).
            RestoreTargetCheck check = CheckRestoreTarget(strTarget, record.m_strTargetRoot);
            if (check != targetOk) {
                LogPrintf("Refused to restore %s to %s : the target is not safe to write (%d)", (LPCSTR)strName,
                          (LPCSTR)strTarget, (int)check);
                ReportFormatted(IDS_RESTORE_TARGET_REFUSED, strTarget.IsEmpty() ? strName : strTarget);
                return fileFailed;
            }
            // One question to the file system per file: the target is created only when nothing
            // is in its place (the usual case), and the extraction makes its folder.
            CBackupArchive& archive = m_engine.GetArchive();
            archive.SetAppendOnExtract(1);
            archive.SetExtractToNewOnly(true);
            strWritePath = strTarget;
            m_journal.NextTarget(record.m_nSize, FALSE);
            bExtracted = ExtractPiece(nEntry, nCatalogNumber, record, strWritePath, result);
            bMadeHere = archive.WasTargetCreated();
            archive.SetExtractToNewOnly(false);
            if (!bExtracted && archive.WasTargetInTheWay() && !m_bStopped) {
                // What an ended run left unfinished there is no file of the person's to keep or
                // ask about: it goes, or is replaced, unless another program holds it open.
                const CRestoreJournal::EndedRunsFile ended = m_journal.TakeEndedRunsFile(strTarget);
                if (ended == CRestoreJournal::endedRunsFileOpen) {
                    LogPrintf("%s, which an ended restore left unfinished, is open in another program",
                              (LPCSTR)strTarget);
                    ReportFormatted(IDS_RESTORE_FILE_OPEN, strTarget);
                    return fileFailed;
                }
                if (ended == CRestoreJournal::notEndedRunsFile &&
                    !m_engine.PrepareRestoreTarget(strTarget, nCode, nEntry, (int)record.m_nEntryKind))
                    return fileSkipped;
                // A file in the way is replaced only by a stored copy that came out whole (an
                // Outlook store renamed aside is in the way no more). The copy goes to a name of
                // this run's own, created only where nothing is: a user's file of that name stays.
                BOOL bInTheWay = PathExists(strTarget);
                archive.SetExtractToNewOnly(true);
                for (int nTry = 0; nTry < 100; ++nTry) {
                    strWritePath = bInTheWay ? ReplacementPath(strTarget) : strTarget;
                    archive.SetAppendOnExtract(1);
                    m_journal.NextTarget(record.m_nSize, bInTheWay);
                    result = fileRestored;
                    bExtracted = ExtractPiece(nEntry, nCatalogNumber, record, strWritePath, result);
                    bMadeHere = archive.WasTargetCreated();
                    if (bExtracted || !bInTheWay || !archive.WasTargetInTheWay() || m_bStopped)
                        break;
                }
                archive.SetExtractToNewOnly(false);
            }
        } else {
            // Opening the part of this piece forgot the file begun in the part before.
            m_engine.GetArchive().ContinueAppendTarget(strWritePath);
            bExtracted = ExtractPiece(nEntry, nCatalogNumber, record, strWritePath, result);
        }
        if (!bExtracted) {
            // A failure before the target was opened (a damaged entry, a copy of a set that is
            // missing) made nothing: what is at the target is not this run's to remove.
            DiscardOutput(strWritePath, bMadeHere);
            if (result == fileFailed)
                ReportFormatted(IDS_RESTORE_FILE_FAILED, strTarget);
            return result;
        }
        ++nPieces;
        int nNext = -1, nNextVolume = -1;
        if (!bCatalogued || !m_engine.GetCatalog().FindPiece(strName, nPiece + 1, nNext, nNextVolume))
            break;
        CStepHold::Reach("restore-piece");
    }
    // Every piece passed its check of the stored CRC: only now may the file stay should the run
    // be ended.
    m_journal.FileChecked();
    // Each piece gave the file the time it carries, and the pieces of backups written before
    // carry the time they were written at: a joined file takes its own, which the catalog keeps.
    if (nPieces > 1)
        StampOwnTime(strWritePath, nFirstNumber);
    if (strWritePath != strTarget) {
        // A read-only file is replaced only with its attribute off; a replacement that fails (the
        // file held open by another program) leaves the file with the attributes it had.
        DWORD dwAttributes = ::GetFileAttributesA(strTarget);
        ::SetFileAttributesA(strTarget, FILE_ATTRIBUTE_NORMAL);
        CStepHold::Reach("restore-replace");
        if (!MoveReplacing(strWritePath, strTarget)) {
            if (dwAttributes != INVALID_FILE_ATTRIBUTES)
                ZipPlatform::SetFileAttr(strTarget, dwAttributes);
            DiscardOutput(strWritePath, TRUE);
            ReportFormatted(IDS_RESTORE_FILE_FAILED, strTarget);
            return fileFailed;
        }
    }
    m_journal.FileEnded();
    // Registry data is restored only once it went into the registry.
    if (nCode != 4 && !m_engine.RestoreRegFile(strTarget, (int)record.m_nEntryKind, m_strText1, m_strText2)) {
        ReportFormatted(IDS_RESTORE_FILE_FAILED, strTarget);
        return fileFailed;
    }
    return fileRestored;
}

UINT CRestoreWorker::Run()
{
    const CCurrentJob& job = GetCurrentJob();
    // What restores ended from outside left half written goes before this one writes anything.
    m_journal.Open(CCurrentJob::GetRestoreInfoFolder());
    m_engine.GetArchive().SetTargetObserver(&m_journal);
    m_bSorted = job.m_nRestoreMode != 0 || job.m_nRestoreLastPart > 0;
    m_job.ClearFinished();
    m_job.PostStatus(7, 0);
    const CWordArray& codes = m_engine.m_restoreCodes;
    for (INT_PTR c = 0; c < codes.GetSize() && !m_bStopped; ++c) {
        int nCode = codes[c];
        CObArray list;
        if (!TakeItemList(nCode, list) || list.GetSize() == 0)
            continue;
        if (m_bSorted)
            SortByVolume(list);
        ULONGLONG uTotal = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            uTotal += static_cast<CAddInfo*>(list[i])->m_nSize;
        m_job.Reset(uTotal);
        m_job.PostProgress(1);
        for (INT_PTR i = 0; i < list.GetSize() && !m_bStopped; ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(list[i]);
            m_uCounted = 0;
            FileResult result = RestoreFile(nCode, record);
            if (result == fileFailed)
                ++m_nFailures;
            if (!m_job.Step(record.m_nSize > m_uCounted ? (LONGLONG)(record.m_nSize - m_uCounted) : 0))
                m_bStopped = TRUE;
        }
        if (nCode == 22 && !m_bStopped) {
            CProgramsCollector* pPrograms = m_engine.GetProgramsCollector();
            CString strCaption;
            AfxFormatString1(strCaption, IDS_RESTORE_PROGRAM_LINKS, pPrograms->GetRestoreProgramName(m_nProgram - 1));
            Caption(strCaption);
            pPrograms->FinishProgramRestore(m_nProgram - 1);
        }
        if (m_engine.m_bCursorRestored)
            ::SystemParametersInfoA(SPI_SETCURSORS, 0, nullptr, SPIF_SENDCHANGE);
        m_job.AddFinished(uTotal);
        m_job.PostStatus(8, 0);
    }
    return Finish();
}

UINT CRestoreWorker::Finish()
{
    m_engine.GetArchive().SetTargetObserver(nullptr);
    m_journal.Close();
    m_engine.GetArchive().SetAppendOnExtract(0);
    m_engine.CloseArchive();
    m_engine.SetRestoreFailures(m_nFailures);
    if (!m_bStopped) {
        m_engine.m_report.AddLine("");
        if (m_nFailures == 0) {
            m_engine.m_report.AddLine(LoadText(IDS_RESTORE_DONE));
        } else {
            CString strCount;
            strCount.Format("%d", m_nFailures);
            ReportFormatted(IDS_RESTORE_FAILED_COUNT, strCount);
            m_engine.m_report.AddLine(LoadText(IDS_RESTORE_FAILED));
        }
    }
    WriteRestoreSkinFile(m_engine.m_report.GetText());
    m_job.JobFinished(m_bStopped || m_nFailures > 0 ? 1 : 0);
    if (m_bStopped)
        return 1;
    m_job.PostStatus(6, m_nFailures);
    return m_nFailures > 0 ? 1 : 0;
}
