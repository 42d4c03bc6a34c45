#include "engine/SetStaging.h"

#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/PathChecks.h"
#include "engine/VolumeSetFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/RunLog.h"

namespace {

const char g_szStagingSuffix[] = ".zbnew";
const char g_szAsideSuffix[] = ".zbold";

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
        m_strFolder = strSetFolder + g_szStagingSuffix;
        // Left by a run that was killed: never a complete set.
        RemoveFolderTree(m_strFolder);
        CreateFolderPath(m_strFolder);
    }
    m_bActive = IsExistingFolder(m_strFolder);
    if (!m_bActive)
        LogPrintf("Failed to create the folder %s", (LPCSTR)m_strFolder);
    return m_bActive;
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

CString CSetStaging::FreeAsideName() const
{
    CString strAside = m_strSetFolder + g_szAsideSuffix;
    for (int n = 1; PathExists(strAside); ++n)
        strAside.Format("%s%s%d", (LPCSTR)m_strSetFolder, g_szAsideSuffix, n);
    return strAside;
}

BOOL CSetStaging::MoveIntoSet(const CString& strName)
{
    CString strFrom = JoinPath(m_strFolder, strName);
    CString strTo = JoinPath(m_strSetFolder, strName);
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

BOOL CSetStaging::CommitNewSet(CCDTOCItemManager& catalog)
{
    if (m_bInPlace) {
        m_bActive = FALSE;
        return catalog.WriteVolumeSetCatalog(m_strSetFolder, FALSE, FALSE);
    }
    if (!catalog.WriteVolumeSetCatalog(m_strFolder, FALSE, FALSE))
        return FALSE;
    if (IsExistingFolder(m_strSetFolder) && !HoldsVolumeSetCatalog(m_strSetFolder) && !IsFolderEmpty(m_strSetFolder)) {
        // A folder of other files (a user's, or the copies of a run that was stopped before
        // these were written safely): the new set joins them, and nothing of theirs goes.
        return CommitUpdate(catalog);
    }
    CString strAside;
    if (IsExistingFolder(m_strSetFolder)) {
        strAside = FreeAsideName();
        if (!::MoveFileA(m_strSetFolder, strAside)) {
            LogPrintf("Failed to put the old backup set aside : %s (system error %lu)", (LPCSTR)m_strSetFolder,
                      ::GetLastError());
            return FALSE;
        }
    }
    if (!::MoveFileA(m_strFolder, m_strSetFolder)) {
        LogPrintf("Failed to put the new backup set in place : %s (system error %lu)", (LPCSTR)m_strSetFolder,
                  ::GetLastError());
        if (!strAside.IsEmpty())
            ::MoveFileA(strAside, m_strSetFolder);
        return FALSE;
    }
    m_bActive = FALSE;
    if (!strAside.IsEmpty() && !(IsFolderEmpty(strAside) && ::RemoveDirectoryA(strAside)))
        DeleteVolumeSetFiles(strAside);
    return TRUE;
}

BOOL CSetStaging::CommitUpdate(CCDTOCItemManager& catalog)
{
    if (!catalog.WriteVolumeSetCatalog(m_strFolder, FALSE, FALSE))
        return FALSE;
    for (INT_PTR i = 0; i < m_staged.GetSize(); ++i) {
        if (!MoveIntoSet(m_staged[i]))
            return FALSE;
    }
    // The header last: until it is in place the set's own catalog files are those of one run.
    for (LPCSTR pszName : g_volumeSetCatalogFiles) {
        if (!MoveIntoSet(pszName))
            return FALSE;
    }
    m_bActive = FALSE;
    for (INT_PTR i = 0; i < m_dropped.GetSize(); ++i) {
        if (m_stagedKeys.count(Key(m_dropped[i])) != 0)
            continue;
        CString strCopy = JoinPath(m_strSetFolder, m_dropped[i]);
        for (const CString& strFile : {strCopy, strCopy + ".bf0"}) {
            if (!IsExistingFile(strFile))
                continue;
            ::SetFileAttributesA(strFile, FILE_ATTRIBUTE_NORMAL);
            LogPrintf("Delete File : %s", (LPCSTR)strFile);
            ::DeleteFileA(strFile);
        }
        CString strSub = GetFolderPart(strCopy);
        if (strSub.GetLength() > m_strSetFolder.GetLength() && IsFolderEmpty(strSub) && ::RemoveDirectoryA(strSub))
            LogPrintf("Remove Directory : %s", (LPCSTR)strSub);
    }
    RemoveFolderTree(m_strFolder);
    return TRUE;
}

void CSetStaging::Discard()
{
    if (!m_bActive)
        return;
    m_bActive = FALSE;
    if (!m_bInPlace)
        RemoveFolderTree(m_strFolder);
}
