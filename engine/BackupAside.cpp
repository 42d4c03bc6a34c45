#include "engine/BackupAside.h"

#include "engine/BackupLock.h"
#include "engine/BackupParts.h"
#include "engine/HeldBackupText.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "mfc/StringArray.h"

#include <vector>

namespace {

// The most names tried for one file set aside.
const int g_nMaxAsideNames = 100;

}  // namespace

const char CBackupAside::s_szAsideSuffix[] = ".old";
const char CBackupAside::s_szNewSuffix[] = ".new";
const char CBackupAside::s_szReplacingStep[] = "replacing";

CString CBackupAside::PartPath(const CString& strBackup, int nPart)
{
    CString strPath;
    strPath.Format("%s.%.3d", (LPCSTR)RemoveExtension(strBackup), nPart);
    return strPath;
}

void CBackupAside::Recover(const CString& strBackup, CStringArray* pNotices)
{
    const int nRecords =
        CRunRecord::SortOutEnded(strBackup, nullptr, [](CRunRecord& record) { SortOut(record, FALSE); }, pNotices);
    if (nRecords < 0)
        LogPrintf("The backup %s is being written by a run: left as it lies", (LPCSTR)strBackup);
}

void CBackupAside::RecoverAside(const CString& strBackup, CStringArray* pNotices)
{
    if (CBackupLock::IsTaken(strBackup)) {
        LogPrintf("The backup %s is being written by a run: left as it lies", (LPCSTR)strBackup);
        return;
    }
    Recover(strBackup, pNotices);
}

BOOL CBackupAside::Settle(CRunRecord& record, CStringArray* pNotices)
{
    SortOut(record, TRUE);
    // A run that completed makes what earlier runs of the backup set aside the older backups: they
    // are marked so while its own record, which shows it completed, still stands.
    if (record.HasStep(CRunRecord::s_szPlacedStep))
        CRunRecord::SortOutEnded(record.GetTarget(), &record, [](CRunRecord& earlier) { SortOut(earlier, FALSE); },
                                 pNotices);
    return record.EndIfSettled(pNotices);
}

void CBackupAside::SortOut(CRunRecord& record, BOOL bOwn)
{
    record.BeginSortOut();
    const BOOL bPlaced = record.HasStep(CRunRecord::s_szPlacedStep);
    const BOOL bReplacing = record.HasStep(s_szReplacingStep);
    const BOOL bSuperseded = !bPlaced && record.HasStep(CRunRecord::s_szSupersededStep);
    // A record that waits is met at each step of a run that sorts out the backup's records.
    LogOnce(bOwn ? "Sorting out this run of %s: its %s backup stays"
                 : "Sorting out a run of %s that did not end: its %s backup stays",
            (LPCSTR)record.GetTarget(), bPlaced ? "new" : bSuperseded ? "later" : "earlier");
    // The run's own files first: they may lie under the names the earlier ones take back.
    std::vector<CString> unfinished;
    for (const CRunRecord::Noted& noted : record.Files()) {
        if (noted.nRole != CRunRecord::roleNew)
            continue;
        const CString strNow = record.Locate(noted);
        if (strNow.IsEmpty() || bPlaced)
            continue;
        // A copy that replaced the backup by one rename is whole under the name it took.
        if (bReplacing && noted.paths.size() > 1 && strNow.CompareNoCase(noted.paths.back()) == 0) {
            LogPrintf("The updated backup %s took its place whole: it stays", (LPCSTR)strNow);
            continue;
        }
        unfinished.push_back(strNow);
    }
    LogFiles("Removing the unfinished backup file %s", "Removing %d unfinished backup files, %s to %s", unfinished);
    for (const CString& strNow : unfinished)
        record.RemoveFound(strNow);
    std::vector<CString> earlier, kept, back;
    for (const CRunRecord::Noted& noted : record.Files()) {
        if (noted.nRole != CRunRecord::roleOld)
            continue;
        const CString strNow = record.Locate(noted);
        if (strNow.IsEmpty() || strNow.CompareNoCase(noted.paths[0]) == 0)
            continue;
        if (bPlaced) {
            earlier.push_back(strNow);
        } else if (bSuperseded) {
            record.KeepAside(noted, strNow);
            kept.push_back(strNow);
        } else if (record.PutBack(noted, strNow)) {
            back.push_back(noted.paths[0]);
        }
    }
    LogFiles("Removing the earlier backup file %s", "Removing %d earlier backup files, %s to %s", earlier);
    for (const CString& strNow : earlier)
        record.RemoveFound(strNow);
    LogFiles("The earlier backup file %s stays as it lies: a later backup took its place",
             "%d earlier backup files stay as they lie, %s to %s: a later backup took their place", kept);
    LogFiles("The earlier backup file %s took its name back",
             "%d earlier backup files took their names back, %s to %s", back);
}

BOOL CBackupAside::SetAside(const CString& strBackup, CRunRecord& record, CString* pWhy)
{
    // Only the parts the backup's trailer lists are its own: files of the same names that no
    // backup wrote are left alone. A file without a trailer is set aside alone.
    CStringArray old;
    if (IsExistingFile(strBackup) && !ListBackupParts(strBackup, old))
        old.Add(strBackup);
    // The backup's own file first: a run ended while parts go aside leaves no backup under its
    // name that lacks them.
    if (old.GetSize() > 1) {
        CString strLast = old[old.GetSize() - 1];
        old.RemoveAt(old.GetSize() - 1);
        old.InsertAt(0, strLast);
    }
    for (INT_PTR i = 0; i < old.GetSize(); ++i) {
        // A part a damaged backup lacks is not waited for.
        if (!IsExistingFile(old[i]))
            continue;
        CStepHold::Reach("backup-rename");
        int nNoted = record.Note(old[i], CRunRecord::roleOld);
        BOOL bMoved = FALSE;
        DWORD dwError = 0;
        CString strAside = old[i] + s_szAsideSuffix;
        // A name of the person's is never taken: the next one is tried.
        for (int n = 1; nNoted >= 0 && !bMoved && n <= g_nMaxAsideNames; ++n) {
            if (!record.NoteMove(nNoted, strAside))
                break;
            bMoved = ::MoveFileA(old[i], strAside);
            dwError = bMoved ? 0 : ::GetLastError();
            if (!bMoved && dwError != ERROR_ALREADY_EXISTS && dwError != ERROR_FILE_EXISTS)
                break;
            if (!bMoved)
                strAside.Format("%s%s%d", (LPCSTR)old[i], s_szAsideSuffix, n);
        }
        if (!bMoved) {
            // The caller says it, once, where the run's reasons are said.
            if (pWhy != nullptr)
                *pWhy = BackupInTheWayText(old[i], dwError);
            return FALSE;
        }
    }
    return TRUE;
}
