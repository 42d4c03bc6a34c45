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
        // Left by a run that was killed: its copies the set had put aside go back, a new set
        // complete there takes the set's place, and the folders its record names go.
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

void CSetStaging::RemoveEndedStaging(const CString& strSetFolder)
{
    std::vector<std::unique_ptr<CRunRecord>> ended;
    BOOL bLive = FALSE;
    CRunRecord::FindEnded(strSetFolder, ended, bLive);
    if (bLive)
        return;
    for (const std::unique_ptr<CRunRecord>& pRecord : ended) {
        // Only where the run made it: a folder it made that took the set's name is the set.
        for (const CRunRecord::Noted& noted : pRecord->Files()) {
            CString strNow = CRunRecord::Locate(noted);
            if (noted.nRole == CRunRecord::roleNew && !strNow.IsEmpty() && strNow.CompareNoCase(noted.paths[0]) == 0) {
                LogPrintf("Removing the folder %s of an ended run", (LPCSTR)strNow);
                RemoveFolderTree(strNow);
            }
        }
        pRecord->End();
    }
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

CString CSetStaging::FreeAsideName(const CString& strSetFolder)
{
    CString strAside = strSetFolder + s_szAsideSuffix;
    for (int n = 1; PathExists(strAside); ++n)
        strAside.Format("%s%s%d", (LPCSTR)strSetFolder, s_szAsideSuffix, n);
    return strAside;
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
    CStepHold::Reach(m_pszSwapStep);
    CString strAside;
    if (IsExistingFolder(m_strSetFolder)) {
        strAside = FreeAsideName(m_strSetFolder);
        if (!::MoveFileA(m_strSetFolder, strAside)) {
            LogPrintf("Failed to put the old backup set aside : %s (system error %lu)", (LPCSTR)m_strSetFolder,
                      ::GetLastError());
            return FALSE;
        }
    }
    // A kill from here on leaves the new set complete beside the set's name: Recover puts it in.
    CStepHold::Reach(m_pszSwapStep);
    if (!::MoveFileA(m_strFolder, m_strSetFolder)) {
        LogPrintf("Failed to put the new backup set in place : %s (system error %lu)", (LPCSTR)m_strSetFolder,
                  ::GetLastError());
        if (!strAside.IsEmpty())
            ::MoveFileA(strAside, m_strSetFolder);
        return FALSE;
    }
    m_bActive = FALSE;
    CStepHold::Reach(m_pszSwapStep);
    if (!strAside.IsEmpty())
        RemoveSetAside(strAside);
    return TRUE;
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
    BOOL bDone = TRUE;
    for (INT_PTR i = 0; i < outgoing.GetSize() && bDone; ++i) {
        if (!IsExistingFile(JoinPath(m_strSetFolder, outgoing[i])))
            continue;
        CStepHold::Reach("set-commit");
        bDone = MoveOne(JoinPath(m_strSetFolder, outgoing[i]), AsidePath(outgoing[i]));
        if (bDone)
            aside.Add(outgoing[i]);
        if (bDone && i >= nFirstGiven)
            given.Add(outgoing[i]);
    }
    for (INT_PTR i = 0; i < incoming.GetSize() && bDone; ++i) {
        CStepHold::Reach("set-commit");
        bDone = MoveOne(JoinPath(m_strFolder, incoming[i]), JoinPath(m_strSetFolder, incoming[i]));
        if (bDone)
            moved.Add(incoming[i]);
    }
    if (!bDone) {
        for (INT_PTR i = moved.GetSize() - 1; i >= 0; --i)
            MoveOne(JoinPath(m_strSetFolder, moved[i]), JoinPath(m_strFolder, moved[i]));
        for (INT_PTR i = aside.GetSize() - 1; i >= 0; --i)
            MoveOne(AsidePath(aside[i]), JoinPath(m_strSetFolder, aside[i]));
        return FALSE;
    }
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

BOOL CSetStaging::MoveOne(const CString& strFrom, const CString& strTo)
{
    CString strSub = GetFolderPart(strTo);
    if (!strSub.IsEmpty() && !IsExistingFolder(strSub))
        CreateFolderPath(strSub);
    if (IsExistingFile(strTo))
        ::SetFileAttributesA(strTo, FILE_ATTRIBUTE_NORMAL);
    if (MoveReplacing(strFrom, strTo))
        return TRUE;
    LogPrintf("Failed to move %s to %s (system error %lu)", (LPCSTR)strFrom, (LPCSTR)strTo, ::GetLastError());
    return FALSE;
}

void CSetStaging::Recover(const CString& strSetFolder)
{
    CString strStaging = strSetFolder + s_szStagingSuffix;
    CString strAside = JoinPath(strStaging, g_szAsideFolder);
    BOOL bHeaderBeside = IsExistingFile(JoinPath(strStaging, "main.zbm"));
    if (IsExistingFolder(strAside)) {
        // An update's commit was under way. The header still waiting beside the set: the update
        // never finished, and what it had put aside goes back over anything it had moved in.
        if (bHeaderBeside) {
            CStepHold::Reach("set-recover");
            CStringArray paths;
            ListFilesRecursive(strAside, paths, "", TRUE);
            for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
                LogPrintf("Putting back the backup file %s", (LPCSTR)paths[i]);
                MoveOne(paths[i], JoinPath(strSetFolder, paths[i].Mid(strAside.GetLength() + 1)));
            }
        }
    } else if (bHeaderBeside && IsCompleteSet(strStaging)) {
        // A full run was killed once its new set was complete: it is the newest, and takes the
        // set's place as that run would have put it.
        LogPrintf("Putting the complete new backup set in place : %s", (LPCSTR)strSetFolder);
        CSetStaging staging;
        staging.m_pszSwapStep = "set-recover-swap";
        staging.m_strSetFolder = strSetFolder;
        staging.m_strFolder = strStaging;
        CStringArray paths;
        ListFilesRecursive(strStaging, paths, "", TRUE);
        for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
            CString strName = paths[i].Mid(strStaging.GetLength() + 1);
            BOOL bCatalog = FALSE;
            for (LPCSTR pszName : g_volumeSetCatalogFiles)
                bCatalog = bCatalog || strName.CompareNoCase(pszName) == 0;
            if (!bCatalog)
                staging.m_staged.Add(strName);
        }
        staging.SwapIn();
    }
    SortOutSetsAside(strSetFolder);
    RemoveEndedStaging(strSetFolder);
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

void CSetStaging::SortOutSetsAside(const CString& strSetFolder)
{
    // The names FreeAsideName gives: "<set>.zbold", "<set>.zbold1", ...
    CString strStem = GetFileNamePart(strSetFolder) + s_szAsideSuffix;
    CString strParent = GetFolderPart(strSetFolder);
    CStringArray names, asides;
    if (!ListFolderEntries(names, strParent, strStem + "*", FALSE))
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString strRest = names[i].Mid(strStem.GetLength());
        if (strRest.SpanIncluding("0123456789").GetLength() == strRest.GetLength())
            asides.Add(JoinPath(strParent, names[i]));
    }
    if (asides.GetSize() == 0)
        return;
    if (IsCompleteSet(strSetFolder)) {
        for (INT_PTR i = 0; i < asides.GetSize(); ++i) {
            LogPrintf("Removing the older backup set %s", (LPCSTR)asides[i]);
            RemoveSetAside(asides[i]);
        }
        return;
    }
    // Something other than an empty folder under the set's name is left as it is.
    if (PathExists(strSetFolder) && !(IsExistingFolder(strSetFolder) && IsFolderEmpty(strSetFolder)))
        return;
    CString strNewest;
    ULONGLONG uNewest = 0;
    for (INT_PTR i = 0; i < asides.GetSize(); ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (!IsCompleteSet(asides[i]) ||
            !::GetFileAttributesExA(JoinPath(asides[i], "main.zbm"), GetFileExInfoStandard, &data))
            continue;
        ULONGLONG uTime = (ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
        if (strNewest.IsEmpty() || uTime > uNewest) {
            strNewest = asides[i];
            uNewest = uTime;
        }
    }
    if (strNewest.IsEmpty())
        return;
    LogPrintf("Putting back the backup set %s", (LPCSTR)strNewest);
    ::RemoveDirectoryA(strSetFolder);
    if (!::MoveFileA(strNewest, strSetFolder))
        LogPrintf("Failed to put the backup set back : %s (system error %lu)", (LPCSTR)strSetFolder, ::GetLastError());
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
