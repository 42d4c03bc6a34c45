#include "engine/SetStaging.h"

#include "engine/BackupLock.h"
#include "engine/CDObject.h"
#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"
#include "foundation/StepHold.h"

#include <memory>
#include <vector>

const char CSetStaging::s_szStagingSuffix[] = ".zbnew";
const char CSetStaging::s_szAsideSuffix[] = ".zbold";
const char CSetStaging::s_szReadyStep[] = "ready";
const char CSetStaging::s_szPlacedStep[] = "placed";

namespace {

// Inside the folder beside the set: what an update moves out of the set while it puts its own in.
const char g_szAsideFolder[] = "zbaside";

std::string Key(const CString& strName)
{
    CString strUpper = strName;
    strUpper.MakeUpper();
    return (LPCSTR)strUpper;
}

void RemoveFolderTree(const CString& strFolder)
{
    if (!IsExistingFolder(strFolder))
        return;
    DeleteTree(strFolder, TRUE, TRUE);
    ::RemoveDirectoryA(strFolder);
}

BOOL IsFolderPath(const CString& strPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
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

BOOL CSetStaging::Begin(const CString& strSetFolder, BOOL bInPlace, BOOL bBlowfish)
{
    m_strSetFolder = strSetFolder;
    m_bInPlace = bInPlace;
    m_bBlowfish = bBlowfish;
    m_staged.RemoveAll();
    m_dropped.RemoveAll();
    m_stagedKeys.clear();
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
        Recover(strSetFolder);
        m_strFolder = MakeStagingFolder(strSetFolder);
        if (m_strFolder.IsEmpty())
            return FALSE;
    }
    m_bActive = IsExistingFolder(m_strFolder);
    if (!m_bActive)
        LogPrintf("Failed to create the folder %s", (LPCSTR)m_strFolder);
    return m_bActive;
}

CString CSetStaging::MakeStagingFolder(const CString& strSetFolder)
{
    if (!m_record.Begin(strSetFolder))
        return CString();
    // Made new: a folder of the person's under the name is never written into or removed, the
    // next free name is taken.
    CString strFolder = strSetFolder + s_szStagingSuffix;
    for (int n = 1; n <= 100; ++n) {
        if (::CreateDirectoryA(strFolder, nullptr)) {
            if (m_record.Note(strFolder, CRunRecord::roleNew) >= 0)
                return strFolder;
            ::RemoveDirectoryA(strFolder);
            break;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
        strFolder.Format("%s%s%d", (LPCSTR)strSetFolder, s_szStagingSuffix, n);
    }
    LogPrintf("Failed to create a folder beside the set %s (system error %lu)", (LPCSTR)strSetFolder, ::GetLastError());
    m_record.End();
    return CString();
}

CString CSetStaging::CopyName(const CString& strStoredName) const
{
    return m_bBlowfish ? strStoredName + ".bf0" : strStoredName;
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
    if (!catalog.WriteVolumeSetCatalog(m_strFolder, FALSE, FALSE) || !SwapIn())
        return FALSE;
    m_record.End();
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
    if (!m_record.NoteStep(s_szReadyStep) || !PlaceNewSet(m_record, 0, nOld, m_strSetFolder, "set-swap"))
        return FALSE;
    m_bActive = FALSE;
    CStepHold::Reach("set-swap");
    if (nOld >= 0) {
        CString strAside = CRunRecord::Locate(m_record.Files()[(size_t)nOld]);
        if (!strAside.IsEmpty() && strAside.CompareNoCase(m_strSetFolder) != 0)
            RemoveSetAside(strAside);
    }
    return TRUE;
}

BOOL CSetStaging::PlaceNewSet(CRunRecord& record, int nNew, int nOld, const CString& strSetFolder, LPCSTR pszStep)
{
    CStepHold::Reach(pszStep);
    CString strAside;
    if (nOld >= 0 && CRunRecord::Locate(record.Files()[(size_t)nOld]).CompareNoCase(strSetFolder) == 0) {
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
    CString strNew = CRunRecord::Locate(record.Files()[(size_t)nNew]);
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
    return record.NoteStep(s_szPlacedStep);
}

BOOL CSetStaging::CommitUpdate(CCDTOCItemManager& catalog)
{
    if (!catalog.WriteVolumeSetCatalog(m_strFolder, FALSE, FALSE) || !SwapFiles())
        return FALSE;
    m_record.End();
    return TRUE;
}

BOOL CSetStaging::SwapFiles()
{
    // Every file of the set that is replaced or given up is first moved aside: one that cannot
    // be moved (another program holds it open) fails the run before the set has changed, and a
    // failure after it puts each one back.
    // The header last: until it is in place the set's own catalog files are those of one run.
    CStringArray incoming, outgoing, aside, moved, given;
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
    m_setFolders.RemoveAll();
    BOOL bDone = TRUE;
    for (INT_PTR i = 0; i < outgoing.GetSize() && bDone; ++i) {
        if (!IsExistingFile(JoinPath(m_strSetFolder, outgoing[i])))
            continue;
        CStepHold::Reach("set-commit");
        // The aside folder is inside the run's own folder: its sub-folders need no note.
        CreateFolderPath(GetFolderPart(AsidePath(outgoing[i])));
        bDone = MoveNoted(JoinPath(m_strSetFolder, outgoing[i]), AsidePath(outgoing[i]), CRunRecord::roleOld);
        if (bDone)
            aside.Add(outgoing[i]);
        if (bDone && i >= nFirstGiven)
            given.Add(outgoing[i]);
    }
    for (INT_PTR i = 0; i < incoming.GetSize() && bDone; ++i) {
        CStepHold::Reach("set-commit");
        const CString strTo = JoinPath(m_strSetFolder, incoming[i]);
        bDone = MakeSetFolders(GetFolderPart(strTo)) &&
                MoveNoted(JoinPath(m_strFolder, incoming[i]), strTo, CRunRecord::roleNew);
        if (bDone)
            moved.Add(incoming[i]);
    }
    if (!bDone) {
        for (INT_PTR i = moved.GetSize() - 1; i >= 0; --i)
            ::MoveFileA(JoinPath(m_strSetFolder, moved[i]), JoinPath(m_strFolder, moved[i]));
        for (INT_PTR i = aside.GetSize() - 1; i >= 0; --i) {
            if (!::MoveFileA(AsidePath(aside[i]), JoinPath(m_strSetFolder, aside[i])))
                LogPrintf("Failed to put the backup file back : %s (system error %lu)",
                          (LPCSTR)JoinPath(m_strSetFolder, aside[i]), ::GetLastError());
        }
        for (INT_PTR i = m_setFolders.GetSize() - 1; i >= 0; --i)
            ::RemoveDirectoryA(m_setFolders[i]);
        return FALSE;
    }
    if (!m_record.NoteStep(s_szPlacedStep))
        LogPrintf("The backup set %s is updated; its run's record lacks its last step", (LPCSTR)m_strSetFolder);
    m_bActive = FALSE;
    CStepHold::Reach("set-committed");
    // What was put aside goes with the folder beside the set.
    for (INT_PTR i = 0; i < given.GetSize(); ++i) {
        LogPrintf("Delete File : %s", (LPCSTR)JoinPath(m_strSetFolder, given[i]));
        CString strSub = GetFolderPart(JoinPath(m_strSetFolder, given[i]));
        if (strSub.GetLength() > m_strSetFolder.GetLength() && IsFolderEmpty(strSub) && ::RemoveDirectoryA(strSub))
            LogPrintf("Remove Directory : %s", (LPCSTR)strSub);
    }
    RemoveFolderTree(m_strFolder);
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
    if (!::CreateDirectoryA(strSub, nullptr)) {
        LogPrintf("Failed to create the folder %s (system error %lu)", (LPCSTR)strSub, ::GetLastError());
        return FALSE;
    }
    m_setFolders.Add(strSub);
    return m_record.Note(strSub, CRunRecord::roleNew) >= 0;
}

void CSetStaging::Recover(const CString& strSetFolder)
{
    std::vector<std::unique_ptr<CRunRecord>> ended;
    BOOL bLive = FALSE;
    CRunRecord::FindEnded(strSetFolder, ended, bLive);
    if (bLive) {
        LogPrintf("The backup set %s is being written by a run: left as it lies", (LPCSTR)strSetFolder);
        return;
    }
    if (ended.empty() && HasNamesOfRunFolders(strSetFolder))
        LogPrintf("No record of an ended run of the backup set %s: nothing beside it is touched",
                  (LPCSTR)strSetFolder);
    for (const std::unique_ptr<CRunRecord>& pRecord : ended) {
        if (SortOut(*pRecord, strSetFolder))
            pRecord->End();
    }
}

BOOL CSetStaging::SortOut(CRunRecord& record, const CString& strSetFolder)
{
    // The run's folder beside the set is the first thing it notes.
    const std::vector<CRunRecord::Noted>& files = record.Files();
    BOOL bPlaced = record.HasStep(s_szPlacedStep);
    if (!bPlaced && record.HasStep(s_szReadyStep) && !files.empty()) {
        // A full run killed once its new set was complete beside the set: it is the newest, and
        // takes the set's place as that run would have put it, the renames noted in its record.
        CString strNew = CRunRecord::Locate(files[0]);
        if (!strNew.IsEmpty() && IsCompleteSet(strNew)) {
            int nOld = -1;
            for (size_t i = 1; i < files.size(); ++i) {
                if (files[i].nRole == CRunRecord::roleOld && files[i].paths[0].CompareNoCase(strSetFolder) == 0)
                    nOld = (int)i;
            }
            LogPrintf("Putting the complete new backup set in place : %s", (LPCSTR)strSetFolder);
            if (!PlaceNewSet(record, 0, nOld, strSetFolder, "set-recover-swap")) {
                LogPrintf("The ended run of %s is left for a later run to sort out", (LPCSTR)record.GetPath());
                return FALSE;
            }
            bPlaced = TRUE;
        }
    }
    LogPrintf("Sorting out the ended run of %s: its %s backup set stays", (LPCSTR)record.GetPath(),
              bPlaced ? "new" : "earlier");
    CStepHold::Reach("set-recover");
    if (bPlaced) {
        // What the run had put aside goes; its folder beside the set, when it is still there.
        for (size_t i = 0; i < files.size(); ++i) {
            CString strNow = CRunRecord::Locate(files[i]);
            const BOOL bWhereMade = strNow.CompareNoCase(files[i].paths[0]) == 0;
            if (strNow.IsEmpty()) {
                continue;
            } else if (i == 0 && bWhereMade) {
                LogPrintf("Removing the folder %s of an ended run", (LPCSTR)strNow);
                RemoveFolderTree(strNow);
            } else if (files[i].nRole == CRunRecord::roleOld && !bWhereMade && IsFolderPath(strNow)) {
                LogPrintf("Removing the older backup set %s", (LPCSTR)strNow);
                RemoveSetAside(strNow);
            } else if (files[i].nRole == CRunRecord::roleOld && !bWhereMade) {
                LogPrintf("Removing the earlier backup file %s", (LPCSTR)strNow);
                CRunRecord::Remove(strNow);
            }
        }
        return TRUE;
    }
    // The run's own files first: they may lie under the names the earlier ones take back. A new
    // set the run had renamed into the set's place, unfinished, goes too.
    for (size_t i = 0; i < files.size(); ++i) {
        CString strNow = CRunRecord::Locate(files[i]);
        if (files[i].nRole != CRunRecord::roleNew || strNow.IsEmpty())
            continue;
        if (!IsFolderPath(strNow)) {
            LogPrintf("Removing the unfinished backup file %s", (LPCSTR)strNow);
            CRunRecord::Remove(strNow);
        } else if (i == 0 && strNow.CompareNoCase(files[i].paths[0]) != 0) {
            LogPrintf("Removing the unfinished backup set %s", (LPCSTR)strNow);
            RemoveFolderTree(strNow);
        }
    }
    for (const CRunRecord::Noted& noted : files) {
        CString strNow = CRunRecord::Locate(noted);
        if (noted.nRole != CRunRecord::roleOld || strNow.IsEmpty() || strNow.CompareNoCase(noted.paths[0]) == 0)
            continue;
        if (::MoveFileA(strNow, noted.paths[0]))
            LogPrintf("Putting back the backup file %s", (LPCSTR)noted.paths[0]);
        else
            LogPrintf("Failed to put the backup file back : %s (system error %lu)", (LPCSTR)noted.paths[0],
                      ::GetLastError());
    }
    // The folders it made: in the set once empty, the deepest first; its own beside the set.
    for (size_t i = files.size(); i-- > 0;) {
        CString strNow = CRunRecord::Locate(files[i]);
        if (files[i].nRole != CRunRecord::roleNew || strNow.IsEmpty() || strNow.CompareNoCase(files[i].paths[0]) != 0)
            continue;
        if (i == 0) {
            LogPrintf("Removing the folder %s of an ended run", (LPCSTR)strNow);
            RemoveFolderTree(strNow);
        } else if (IsFolderPath(strNow) && IsFolderEmpty(strNow)) {
            ::RemoveDirectoryA(strNow);
        }
    }
    return TRUE;
}

void CSetStaging::RecoverAside(const CString& strSetFolder)
{
    if (CBackupLock::IsTaken(strSetFolder)) {
        LogPrintf("The backup set %s is being written by a run: left as it lies", (LPCSTR)strSetFolder);
        return;
    }
    Recover(strSetFolder);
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
    if (m_bActive) {
        m_bActive = FALSE;
        if (!m_bInPlace)
            RemoveFolderTree(m_strFolder);
    }
    m_record.End();
}
