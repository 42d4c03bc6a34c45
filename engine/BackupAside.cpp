#include "engine/BackupAside.h"

#include "engine/BackupLock.h"
#include "engine/BackupParts.h"
#include "engine/HeldBackupText.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "mfc/StringArray.h"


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
    if (CRunRecord::SortOutEnded(strBackup, nullptr, SortOut, pNotices) < 0)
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
    SortOut(record);
    // A run that completed makes what earlier runs of the backup set aside the older backups: they
    // are marked so while its own record, which shows it completed, still stands.
    if (record.HasStep(CRunRecord::s_szPlacedStep))
        CRunRecord::SortOutEnded(record.GetTarget(), &record, SortOut, pNotices);
    return record.EndIfSettled(pNotices);
}

void CBackupAside::SortOut(CRunRecord& record)
{
    record.BeginSortOut();
    const BOOL bPlaced = record.HasStep(CRunRecord::s_szPlacedStep);
    const BOOL bReplacing = record.HasStep(s_szReplacingStep);
    const BOOL bSuperseded = !bPlaced && record.HasStep(CRunRecord::s_szSupersededStep);
    LogPrintf("Sorting out the run of %s: its %s backup stays", (LPCSTR)record.GetPath(),
              bPlaced ? "new" : bSuperseded ? "later" : "earlier");
    // The run's own files first: they may lie under the names the earlier ones take back.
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
        LogPrintf("Removing the unfinished backup file %s", (LPCSTR)strNow);
        record.RemoveFound(strNow);
    }
    for (const CRunRecord::Noted& noted : record.Files()) {
        if (noted.nRole != CRunRecord::roleOld)
            continue;
        const CString strNow = record.Locate(noted);
        if (strNow.IsEmpty() || strNow.CompareNoCase(noted.paths[0]) == 0)
            continue;
        if (bPlaced) {
            LogPrintf("Removing the earlier backup file %s", (LPCSTR)strNow);
            record.RemoveFound(strNow);
        } else if (bSuperseded) {
            record.KeepAside(noted, strNow);
        } else {
            record.PutBack(noted, strNow);
        }
    }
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
