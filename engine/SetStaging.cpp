#include "engine/SetStaging.h"

#include "engine/BackupLock.h"
#include "engine/CDObject.h"
#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/PartIdentity.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"
#include "resources/ResourceIds.h"

#include <vector>

const char CSetStaging::s_szStagingSuffix[] = ".zbnew";
const char CSetStaging::s_szAsideSuffix[] = ".zbold";
const char CSetStaging::s_szReadyStep[] = "ready";

namespace {

// Inside the folder beside the set: what an update moves out of the set while it puts its own in.
const char g_szAsideFolder[] = "zbaside";

std::string Key(const CString& strName)
{
    CString strUpper = strName;
    strUpper.MakeUpper();
    return (LPCSTR)strUpper;
}

// Whether anything lies beside the set under a name a run of it would give its folders.
BOOL HasNamesOfRunFolders(const CString& strSetFolder)
{
    for (LPCSTR pszSuffix : {CSetStaging::s_szStagingSuffix, CSetStaging::s_szAsideSuffix}) {
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA(strSetFolder + pszSuffix + "*", &data);
        if (hFind != INVALID_HANDLE_VALUE) {
            ::FindClose(hFind);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

BOOL CSetStaging::Begin(const CString& strSetFolder, BOOL bInPlace, BOOL bBlowfish, const CBackupLock* pLock)
{
    m_strSetFolder = strSetFolder;
    m_bInPlace = bInPlace;
    m_bBlowfish = bBlowfish;
    m_staged.RemoveAll();
    m_dropped.RemoveAll();
    m_notices.RemoveAll();
    m_stagedKeys.clear();
    m_nStaging = -1;
    if (bInPlace) {
        m_strFolder = strSetFolder;
        CreateFolderPath(m_strFolder);
        for (LPCSTR pszName : g_volumeSetCatalogFiles) {
            CString strPath = JoinPath(m_strFolder, pszName);
            ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(strPath);
        }
    } else {
        // Left by a run that was killed, as its record names it.
        Recover(strSetFolder, &m_notices);
        m_strFolder = MakeStagingFolder(strSetFolder, pLock);
        if (m_strFolder.IsEmpty())
            return FALSE;
    }
    m_bActive = IsExistingFolder(m_strFolder);
    if (!m_bActive)
        LogPrintf("Failed to create the folder %s", (LPCSTR)m_strFolder);
    return m_bActive;
}

CString CSetStaging::MakeStagingFolder(const CString& strSetFolder, const CBackupLock* pLock)
{
    if (!m_record.Begin(strSetFolder, pLock))
        return CString();
    // Made new: a folder of the person's under the name is never written into or removed, the
    // next free name is taken. It is named in the record before it is made, and holds the run's
    // mark before anything else goes into it.
    const CString strRunId = NewRunId();
    CString strFolder = strSetFolder + s_szStagingSuffix;
    for (int n = 1; n <= 100; ++n, strFolder.Format("%s%s%d", (LPCSTR)strSetFolder, s_szStagingSuffix, n - 1)) {
        if (::GetFileAttributesA(strFolder) != INVALID_FILE_ATTRIBUTES)
            continue;
        m_nStaging = m_record.NoteMaking(strFolder, CRunRecord::kindMarkedFolder, strRunId);
        if (m_nStaging < 0)
            break;
        if (!::CreateDirectoryA(strFolder, nullptr)) {
            const DWORD dwError = ::GetLastError();
            m_record.NoteNotMade(m_nStaging);
            m_nStaging = -1;
            if (dwError == ERROR_ALREADY_EXISTS || dwError == ERROR_FILE_EXISTS)
                continue;
            ::SetLastError(dwError);
            break;
        }
        CStepHold::Reach("staging-made");
        if (m_record.NoteMade(m_nStaging) && m_record.MarkFolder(m_nStaging))
            return strFolder;
        // Made a moment ago, empty or holding no more than its mark: it goes again by the record.
        m_nStaging = -1;
        Settle(m_record, strSetFolder, &m_notices);
        return CString();
    }
    LogPrintf("Failed to create a folder beside the set %s (system error %lu)", (LPCSTR)strSetFolder, ::GetLastError());
    m_record.End();
    return CString();
}

CString CSetStaging::CopyName(const CString& strStoredName) const
{
    return m_bBlowfish ? strStoredName + ".bf0" : strStoredName;
}

BOOL CSetStaging::Staging(const CString& strStoredName)
{
    if (m_bInPlace || m_nStaging < 0)
        return TRUE;
    if (m_record.NoteInside(m_nStaging, CopyName(strStoredName)))
        return TRUE;
    LogPrintf("Failed to note the copy %s in the run's record", (LPCSTR)strStoredName);
    return FALSE;
}

BOOL CSetStaging::StagingCatalog()
{
    for (LPCSTR pszName : g_volumeSetCatalogFiles) {
        if (!m_record.NoteInside(m_nStaging, pszName))
            return FALSE;
    }
    return TRUE;
}

void CSetStaging::Staged(const CString& strStoredName)
{
    if (m_stagedKeys.insert(Key(strStoredName)).second)
        m_staged.Add(CopyName(strStoredName));
}

void CSetStaging::DropLater(const CString& strStoredName)
{
    m_dropped.Add(strStoredName);
}

BOOL CSetStaging::CommitNewSet(CCDTOCItemManager& catalog)
{
    if (m_bInPlace) {
        m_bActive = FALSE;
        return catalog.WriteVolumeSetCatalog(m_strSetFolder, FALSE, FALSE);
    }
    CStepHold::Reach("set-swap");
    if (!StagingCatalog() || !catalog.WriteVolumeSetCatalog(m_strFolder, FALSE, FALSE) || !SwapIn())
        return FALSE;
    m_bActive = FALSE;
    CStepHold::Reach("set-swap");
    // The earlier set aside and the run's mark go as a recovery would take them.
    Settle(m_record, m_strSetFolder, &m_notices);
    return TRUE;
}

BOOL CSetStaging::SwapIn()
{
    if (IsExistingFolder(m_strSetFolder) && !IsFolderEmpty(m_strSetFolder)) {
        // A folder of other files (a user's, or the copies of a run that was stopped before
        // these were written safely): the new set joins them, and nothing of theirs goes. A set
        // with files of the person's among its own gives way the same way, file by file: the
        // earlier set's copies go, the person's stay where they are.
        if (!HoldsVolumeSetCatalog(m_strSetFolder))
            return SwapFiles();
        CStringArray copies;
        if (!HoldsOnlyItsOwnFiles(m_strSetFolder, copies)) {
            for (INT_PTR i = 0; i < copies.GetSize(); ++i)
                DropLater(copies[i]);
            return SwapFiles();
        }
    }
    int nOld = -1;
    if (IsExistingFolder(m_strSetFolder) && (nOld = m_record.Note(m_strSetFolder, CRunRecord::roleOld)) < 0)
        return FALSE;
    // A kill from here on leaves the new set to take the set's place (Recover).
    return m_record.NoteStep(s_szReadyStep) && PlaceNewSet(m_record, m_nStaging, nOld, m_strSetFolder, "set-swap");
}

BOOL CSetStaging::PlaceNewSet(CRunRecord& record, int nNew, int nOld, const CString& strSetFolder, LPCSTR pszStep)
{
    CStepHold::Reach(pszStep);
    CString strAside;
    if (nOld >= 0 && record.Locate(record.Files()[(size_t)nOld]).CompareNoCase(strSetFolder) == 0) {
        // A name of the person's is never taken: the next one is tried.
        CString strName = strSetFolder + s_szAsideSuffix;
        for (int n = 1; n <= 100 && record.NoteMove(nOld, strName); ++n) {
            if (::MoveFileA(strSetFolder, strName)) {
                strAside = strName;
                break;
            }
            if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS)
                break;
            strName.Format("%s%s%d", (LPCSTR)strSetFolder, s_szAsideSuffix, n);
        }
        if (strAside.IsEmpty()) {
            LogPrintf("Failed to put the old backup set aside : %s (system error %lu)", (LPCSTR)strSetFolder,
                      ::GetLastError());
            return FALSE;
        }
    }
    CStepHold::Reach(pszStep);
    CString strNew = record.Locate(record.Files()[(size_t)nNew]);
    // An empty folder that came under the set's name after the old set was put aside holds
    // nothing to keep, and would refuse the rename: the new set takes its place, as a run does.
    if (strAside.IsEmpty() && strNew.CompareNoCase(strSetFolder) != 0 && IsExistingFolder(strSetFolder) &&
        IsFolderEmpty(strSetFolder) && ::RemoveDirectoryA(strSetFolder))
        LogPrintf("Remove Directory : %s", (LPCSTR)strSetFolder);
    if (strNew.CompareNoCase(strSetFolder) != 0 &&
        (strNew.IsEmpty() || !record.NoteMove(nNew, strSetFolder) || !::MoveFileA(strNew, strSetFolder))) {
        LogPrintf("Failed to put the new backup set in place : %s (system error %lu)", (LPCSTR)strSetFolder,
                  ::GetLastError());
        if (!strAside.IsEmpty())
            ::MoveFileA(strAside, strSetFolder);
        return FALSE;
    }
    return record.NoteStep(CRunRecord::s_szPlacedStep);
}

BOOL CSetStaging::CommitUpdate(CCDTOCItemManager& catalog)
{
    if (!StagingCatalog() || !catalog.WriteVolumeSetCatalog(m_strFolder, FALSE, FALSE) || !SwapFiles())
        return FALSE;
    // What was put aside goes with the folder beside the set, as a recovery would take them.
    Settle(m_record, m_strSetFolder, &m_notices);
    return TRUE;
}

BOOL CSetStaging::SwapFiles()
{
    // Every file of the set that is replaced or given up is first moved aside: one that cannot
    // be moved (another program holds it open) fails the run before the set has changed.
    // The header last: until it is in place the set's own catalog files are those of one run.
    CStringArray incoming, outgoing, given;
    incoming.Append(m_staged);
    for (LPCSTR pszName : g_volumeSetCatalogFiles)
        incoming.Add(pszName);
    outgoing.Append(incoming);
    const INT_PTR nFirstGiven = outgoing.GetSize();
    for (INT_PTR i = 0; i < m_dropped.GetSize(); ++i) {
        if (m_stagedKeys.count(Key(m_dropped[i])) == 0) {
            outgoing.Add(m_dropped[i]);
            outgoing.Add(m_dropped[i] + ".bf0");
        }
    }
    BOOL bDone = TRUE;
    for (INT_PTR i = 0; i < outgoing.GetSize() && bDone; ++i) {
        if (!IsExistingFile(JoinPath(m_strSetFolder, outgoing[i])))
            continue;
        CStepHold::Reach("set-commit");
        // The aside folder is inside the run's own folder: its sub-folders need no note.
        CreateFolderPath(GetFolderPart(AsidePath(outgoing[i])));
        bDone = MoveNoted(JoinPath(m_strSetFolder, outgoing[i]), AsidePath(outgoing[i]), CRunRecord::roleOld);
        if (bDone && i >= nFirstGiven)
            given.Add(outgoing[i]);
    }
    for (INT_PTR i = 0; i < incoming.GetSize() && bDone; ++i) {
        CStepHold::Reach("set-commit");
        const CString strTo = JoinPath(m_strSetFolder, incoming[i]);
        bDone = MakeSetFolders(GetFolderPart(strTo)) &&
                MoveNoted(JoinPath(m_strFolder, incoming[i]), strTo, CRunRecord::roleNew);
    }
    // A move that failed leaves the set to the run's undo (Discard), which puts back what went
    // aside and takes out what came in, as a recovery would.
    if (!bDone)
        return FALSE;
    if (!m_record.NoteStep(CRunRecord::s_szPlacedStep))
        LogPrintf("The backup set %s is updated; its run's record lacks its last step", (LPCSTR)m_strSetFolder);
    m_bActive = FALSE;
    CStepHold::Reach("set-committed");
    for (INT_PTR i = 0; i < given.GetSize(); ++i)
        LogPrintf("Delete File : %s", (LPCSTR)JoinPath(m_strSetFolder, given[i]));
    return TRUE;
}

CString CSetStaging::AsidePath(const CString& strName) const
{
    return JoinPath(JoinPath(m_strFolder, g_szAsideFolder), strName);
}

BOOL CSetStaging::MoveNoted(const CString& strFrom, const CString& strTo, CRunRecord::Role nRole)
{
    int nNoted = m_record.Note(strFrom, nRole);
    if (nNoted < 0 || !m_record.NoteMove(nNoted, strTo))
        return FALSE;
    if (::MoveFileA(strFrom, strTo))
        return TRUE;
    LogPrintf("Failed to move %s to %s (system error %lu)", (LPCSTR)strFrom, (LPCSTR)strTo, ::GetLastError());
    return FALSE;
}

BOOL CSetStaging::MakeSetFolders(const CString& strSub)
{
    if (strSub.GetLength() <= m_strSetFolder.GetLength() || IsExistingFolder(strSub))
        return TRUE;
    if (!MakeSetFolders(GetFolderPart(strSub)))
        return FALSE;
    const int nNoted = m_record.NoteMaking(strSub, CRunRecord::kindFolder, "");
    if (nNoted < 0)
        return FALSE;
    if (!::CreateDirectoryA(strSub, nullptr)) {
        LogPrintf("Failed to create the folder %s (system error %lu)", (LPCSTR)strSub, ::GetLastError());
        m_record.NoteNotMade(nNoted);
        return FALSE;
    }
    return m_record.NoteMade(nNoted);
}

void CSetStaging::Recover(const CString& strSetFolder, CStringArray* pNotices)
{
    const int nRecords = CRunRecord::SortOutEnded(
        strSetFolder, nullptr, [&strSetFolder](CRunRecord& record) { SortOut(record, strSetFolder, TRUE, FALSE); },
        pNotices);
    if (nRecords < 0)
        LogPrintf("The backup set %s is being written by a run: left as it lies", (LPCSTR)strSetFolder);
    else if (nRecords == 0 && HasNamesOfRunFolders(strSetFolder))
        LogOnce("No record of an ended run of the backup set %s: nothing beside it is touched", (LPCSTR)strSetFolder);
}

BOOL CSetStaging::Settle(CRunRecord& record, const CString& strSetFolder, CStringArray* pNotices)
{
    SortOut(record, strSetFolder, TRUE, TRUE);
    // A run that completed makes what earlier runs of the set put aside the older sets: they are
    // marked so while its own record, which shows it completed, still stands.
    if (record.HasStep(CRunRecord::s_szPlacedStep))
        CRunRecord::SortOutEnded(
            strSetFolder, &record, [&strSetFolder](CRunRecord& earlier) { SortOut(earlier, strSetFolder, TRUE, FALSE); },
            pNotices);
    return record.EndIfSettled(pNotices);
}

int CSetStaging::StagingOf(const CRunRecord& record)
{
    // The run's folder beside the set is the first folder it makes with its mark.
    const std::vector<CRunRecord::Noted>& files = record.Files();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].nKind == CRunRecord::kindMarkedFolder && !files[i].paths.empty())
            return (int)i;
    }
    return -1;
}

void CSetStaging::SortOut(CRunRecord& record, const CString& strSetFolder, BOOL bFinishReady, BOOL bOwn)
{
    record.BeginSortOut();
    const std::vector<CRunRecord::Noted>& files = record.Files();
    const int nNew = StagingOf(record);
    BOOL bPlaced = record.HasStep(CRunRecord::s_szPlacedStep);
    // A later run made what this one put aside the older set: nothing of it takes the set's
    // place, neither its new set nor what it put aside.
    const BOOL bSuperseded = !bPlaced && record.HasStep(CRunRecord::s_szSupersededStep);
    if (bFinishReady && !bPlaced && !bSuperseded && record.HasStep(s_szReadyStep) && nNew >= 0) {
        // A full run killed once its new set was complete beside the set: it is the newest, and
        // takes the set's place as that run would have put it, the renames noted in its record.
        CString strNew = record.Locate(files[(size_t)nNew]);
        if (!strNew.IsEmpty() && IsCompleteSet(strNew)) {
            int nOld = -1;
            for (size_t i = 0; i < files.size(); ++i) {
                if (files[i].nRole == CRunRecord::roleOld && files[i].paths[0].CompareNoCase(strSetFolder) == 0)
                    nOld = (int)i;
            }
            LogPrintf("Putting the complete new backup set in place : %s", (LPCSTR)strSetFolder);
            if (!PlaceNewSet(record, nNew, nOld, strSetFolder, "set-recover-swap")) {
                LogPrintf("A run of %s that did not end is left for a later run to sort out", (LPCSTR)strSetFolder);
                CString strWhy;
                AfxFormatString2(strWhy, IDS_RECOVERY_NOT_PLACED, strNew, strSetFolder);
                record.Failed(strWhy);
                return;
            }
            bPlaced = TRUE;
        }
    }
    // A record that waits is met at each step of a run that sorts out the set's records.
    LogOnce(bOwn ? "Sorting out this run of %s: its %s backup set stays"
                 : "Sorting out a run of %s that did not end: its %s backup set stays",
            (LPCSTR)strSetFolder, bPlaced ? "new" : bSuperseded ? "later" : "earlier");
    CStepHold::Reach("set-recover");
    if (bPlaced) {
        // What the run had put aside goes; then its folder beside the set, when it is still there
        // (an update's, which held what it put aside), or its mark in the new set that took the
        // set's name. The files it moved into the set stay, and show the run's place.
        std::vector<CString> removed;
        for (size_t i = 0; i < files.size(); ++i) {
            if (files[i].nRole != CRunRecord::roleOld) {
                if (files[i].nKind == CRunRecord::kindWhole)
                    record.Locate(files[i]);
                continue;
            }
            const CString strNow = record.Locate(files[i]);
            if (strNow.IsEmpty() || strNow.CompareNoCase(files[i].paths[0]) == 0)
                continue;
            if (files[i].bFolder) {
                LogPrintf(bOwn ? "Removing the older backup set %s, set aside by this run"
                               : "Removing the older backup set %s",
                          (LPCSTR)strNow);
                RemoveSetAside(strNow);
            } else if (record.RemoveFound(strNow)) {
                removed.push_back(strNow);
            }
        }
        LogFiles("Removed the earlier backup file %s", "Removed %d earlier backup files, %s to %s", removed);
        const CString strNew = nNew >= 0 ? record.Locate(files[(size_t)nNew]) : CString();
        if (strNew.IsEmpty())
            return;
        if (strNew.CompareNoCase(files[(size_t)nNew].paths[0]) == 0) {
            LogPrintf("Removing the folder %s of an ended run", (LPCSTR)strNew);
            if (!CRunRecord::RemoveFolderContents(record, files[(size_t)nNew], strNew, TRUE))
                record.FailedToRemove(strNew);
        } else if (!CRunRecord::RemoveFolderMark(files[(size_t)nNew], strNew)) {
            record.FailedToRemove(JoinPath(strNew, CRunRecord::s_szFolderMark));
        }
        return;
    }
    // The run's own files first: they may lie under the names the earlier ones take back. So may
    // a new set it had renamed into the set's place, unfinished: its files go too.
    std::vector<CString> removed;
    for (size_t i = 0; i < files.size(); ++i) {
        const CRunRecord::Noted& noted = files[i];
        if (noted.nRole != CRunRecord::roleNew || (noted.bFolder && (int)i != nNew))
            continue;
        const CString strNow = record.Locate(noted);
        if (strNow.IsEmpty() || (noted.bFolder && strNow.CompareNoCase(noted.paths[0]) == 0))
            continue;
        if (!noted.bFolder) {
            if (record.RemoveFound(strNow))
                removed.push_back(strNow);
            continue;
        }
        LogPrintf("Removing the unfinished backup set %s", (LPCSTR)strNow);
        if (!CRunRecord::RemoveFolderContents(record, noted, strNow, TRUE))
            record.FailedToRemove(strNow);
    }
    LogFiles("Removed the unfinished backup file %s", "Removed %d unfinished backup files, %s to %s", removed);
    std::vector<CString> kept, back;
    for (const CRunRecord::Noted& noted : files) {
        if (noted.nRole != CRunRecord::roleOld)
            continue;
        const CString strNow = record.Locate(noted);
        if (strNow.IsEmpty() || strNow.CompareNoCase(noted.paths[0]) == 0)
            continue;
        if (bSuperseded) {
            record.KeepAside(noted, strNow);
            kept.push_back(strNow);
        } else if (record.PutBack(noted, strNow)) {
            back.push_back(noted.paths[0]);
        }
    }
    LogFiles("The earlier backup %s stays as it lies: a later backup took its place",
             "%d things of the earlier backup stay as they lie, %s to %s: a later backup took their place", kept);
    LogFiles("The earlier backup's %s took its name back",
             "%d things of the earlier backup took their names back, %s to %s", back);
    // The folders it made: in the set once empty, the deepest first; its own beside the set with
    // the files it named there, and once it holds nothing else.
    for (size_t i = files.size(); i-- > 0;) {
        if (files[i].nRole != CRunRecord::roleNew || !files[i].bFolder)
            continue;
        const CString strNow = record.Locate(files[i]);
        if (strNow.IsEmpty() || ((int)i == nNew && strNow.CompareNoCase(files[i].paths[0]) != 0))
            continue;
        if ((int)i == nNew) {
            LogPrintf("Removing the folder %s of an ended run", (LPCSTR)strNow);
            if (!CRunRecord::RemoveFolderContents(record, files[i], strNow, TRUE))
                record.FailedToRemove(strNow);
        } else {
            ::RemoveDirectoryA(strNow);
        }
    }
}

void CSetStaging::RecoverAside(const CString& strSetFolder, CStringArray* pNotices)
{
    if (CBackupLock::IsTaken(strSetFolder)) {
        LogPrintf("The backup set %s is being written by a run: left as it lies", (LPCSTR)strSetFolder);
        return;
    }
    Recover(strSetFolder, pNotices);
}

BOOL CSetStaging::HoldsOnlyItsOwnFiles(const CString& strFolder, CStringArray& copies)
{
    CCDTOCItemManager catalog;
    if (!catalog.LoadIndex(strFolder))
        return FALSE;
    std::set<std::string> own;
    for (int n = 0; n < catalog.GetCount(); ++n) {
        CCDObject entry;
        if (!catalog.GetEntry(n, entry))
            return FALSE;
        copies.Add(entry.m_strStoredName);
        own.insert(Key(entry.m_strStoredName));
        own.insert(Key(entry.m_strStoredName + ".bf0"));
    }
    for (LPCSTR pszName : g_volumeSetCatalogFiles)
        own.insert(Key(pszName));
    CStringArray paths;
    ListFilesRecursive(strFolder, paths, "", TRUE);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        if (own.count(Key(paths[i].Mid(strFolder.GetLength() + 1))) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CSetStaging::IsCompleteSet(const CString& strFolder)
{
    if (!IsExistingFile(JoinPath(strFolder, "main.zbm")))
        return FALSE;
    CCDTOCItemManager catalog;
    if (!catalog.LoadIndex(strFolder))
        return FALSE;
    for (int n = 0; n < catalog.GetCount(); ++n) {
        CCDObject entry;
        if (!catalog.GetEntry(n, entry))
            return FALSE;
        CString strCopy = JoinPath(strFolder, entry.m_strStoredName);
        if (!IsExistingFile(strCopy) && !IsExistingFile(strCopy + ".bf0"))
            return FALSE;
    }
    return TRUE;
}

void CSetStaging::RemoveSetAside(const CString& strAside)
{
    if (!(IsFolderEmpty(strAside) && ::RemoveDirectoryA(strAside)))
        DeleteVolumeSetFiles(strAside);
}

void CSetStaging::Discard()
{
    // What the run wrote goes by its record, as a recovery would take it, but a failed run never
    // puts its new set in place.
    if (m_bActive && !m_bInPlace) {
        SortOut(m_record, m_strSetFolder, FALSE, TRUE);
        m_record.EndIfSettled(&m_notices);
    }
    m_bActive = FALSE;
}
