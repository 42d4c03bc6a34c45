// COutlookItem: the restore list and the repair of the restored profile's store entries.
#include "items/OutlookItem.h"

#include "classlib/ItemsTreeWnd.h"
#include "classlib/Registry.h"
#include "engine/EntryNames.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "items/ItemFiles.h"
#include "items/RestoreTargets.h"

namespace {

const char kItemName[] = "Outlook";

// The folder part of a path, upper-cased, without a trailing backslash.
CString UpperFolderOf(LPCSTR pszPath)
{
    CString strFolder = pszPath;
    strFolder = strFolder.Left(strFolder.ReverseFind('\\') >= 0 ? strFolder.ReverseFind('\\') : 0);
    strFolder.MakeUpper();
    return strFolder;
}

// The file a restore record writes: the last part of the stored name, which is free among the
// item's stored names.
CString RestoredName(const CAddInfo& record)
{
    return GetFileNamePart(UnescapeEntryName(record.m_strEntryName));
}

}  // namespace

CString COutlookItem::GetRestoreFolder(const CAddInfo& record) const
{
    switch (record.m_nEntryKind) {
    case codeLocalFile:
        return m_strLocalFolder;
    case codeRoamingFile:
        return m_strRoamingFolder;
    case codeFormFile:
        return m_strFormsFolder;
    case codeStationeryFile:
        return m_strStationeryFolder;
    case codeSignatureFile:
        return m_strSignaturesFolder;
    case codeStore: {
        // A store that lay in an Outlook folder goes back to this user's; later layouts keep it in
        // "AppData\Local\Microsoft\Outlook", which the older name does not match.
        CString strFolder = UpperFolderOf(record.m_strPath);
        if (strFolder.Find("APPLICATION DATA\\MICROSOFT\\OUTLOOK") >= 0 || strFolder.Right(18) == "\\MICROSOFT\\OUTLOOK")
            return m_strLocalFolder;
        CString strPstFolder = GetPstRestoreFolder();
        if (!IsExistingFolder(strPstFolder))
            CreateFolderPath(strPstFolder);
        return strPstFolder;
    }
    case codeAccounts:
    case codeOptions:
    case codeCategories:
    case codeProfileAccounts:
        return GetItemJobHost().GetBackupTempDir();
    default:
        return CString();
    }
}

int COutlookItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    // The rows carry the stored records of a restore-mode fill only.
    if (m_pTree == nullptr || m_pTree->GetSafeHwnd() == nullptr || GetMode() != 1)
        return 0;
    auto add = [this](const CAddInfo& record) {
        CString strName = RestoredName(record);
        CString strFolder = GetRestoreFolder(record);
        if (!IsPlainFileName(strName)) {
            ReportRefusedRecord(kItemName, record.m_strEntryName);
            return;
        }
        if (!strFolder.IsEmpty())
            AddRestoreRecord(*this, record, strFolder, strFolder + "\\" + strName);
    };
    for (HTREEITEM hRow = m_pTree->GetFirstCheckedItem(); hRow != nullptr; hRow = m_pTree->GetNextCheckedItem(hRow)) {
        const CAddInfo* pRecord = reinterpret_cast<const CAddInfo*>(m_pTree->GetItemData(hRow));
        if (pRecord == nullptr || GetFileNamePart(pRecord->m_strPath).IsEmpty())
            continue;
        // The profile's own export has no row: it comes with the accounts.
        if (pRecord->m_nEntryKind == codeAccounts) {
            for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
                const CAddInfo* pExport = static_cast<const CAddInfo*>(m_backupList.GetAt(i));
                if (pExport->m_nEntryKind == codeProfileAccounts && !GetFileNamePart(pExport->m_strPath).IsEmpty())
                    add(*pExport);
            }
        }
        add(*pRecord);
    }
    return 0;
}

CString COutlookItem::GetOriginalPath(LPCSTR pszRestoredPath) const
{
    for (INT_PTR i = 0; i < m_restoreList.GetSize(); ++i) {
        const CAddInfo* pRestore = static_cast<const CAddInfo*>(m_restoreList.GetAt(i));
        if (pRestore->m_strTargetPath.CompareNoCase(pszRestoredPath) != 0)
            continue;
        for (INT_PTR j = 0; j < m_backupList.GetSize(); ++j) {
            const CAddInfo* pStored = static_cast<const CAddInfo*>(m_backupList.GetAt(j));
            if (pStored->m_strEntryName == pRestore->m_strEntryName)
                return pStored->m_strPath;
        }
    }
    return CString();
}

void COutlookItem::FixStorePath(LPCSTR pszProfile, LPCSTR pszRestoredPath)
{
    if (pszProfile == nullptr || *pszProfile == '\0' || pszRestoredPath == nullptr || *pszRestoredPath == '\0' ||
        m_nOfficeVersion > 11)
        return;
    // The entry of the restored store: the one that named the file it came from, else the one of
    // its file name, else the profile's only store.
    CStringArray entries, paths;
    ListRepairEntries(pszProfile, entries);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CRegistry entry(HKEY_CURRENT_USER);
        CString strPath;
        if (entry.Open(HKEY_CURRENT_USER, entries[i], KEY_READ) && ReadStorePath(entry, strPath)) {
            paths.Add(strPath);
        } else {
            entries.RemoveAt(i--);
        }
    }
    CString strOriginal = GetOriginalPath(pszRestoredPath);
    CString strName = GetFileNamePart(strOriginal.IsEmpty() ? CString(pszRestoredPath) : strOriginal);
    INT_PTR nChosen = -1;
    for (INT_PTR i = 0; i < paths.GetSize() && nChosen < 0; ++i) {
        if (!strOriginal.IsEmpty() && paths[i].CompareNoCase(strOriginal) == 0)
            nChosen = i;
    }
    if (nChosen < 0) {
        // Two stores of the name: which one is meant cannot be told.
        INT_PTR nMatches = 0;
        for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
            if (GetFileNamePart(paths[i]).CompareNoCase(strName) == 0) {
                ++nMatches;
                nChosen = i;
            }
        }
        if (nMatches != 1)
            nChosen = -1;
    }
    if (nChosen < 0 && paths.GetSize() == 1)
        nChosen = 0;
    CRegistry chosen(HKEY_CURRENT_USER);
    if (nChosen < 0 || !chosen.Open(HKEY_CURRENT_USER, entries[nChosen], KEY_READ | KEY_WRITE) ||
        !WriteStorePath(chosen, pszRestoredPath)) {
        LogPrintf("The profile %s has no store entry of %s : left as it is", pszProfile, pszRestoredPath);
        return;
    }
    chosen.Close();

    // Another profile that used the replaced file keeps its old data, kept beside it as ".xbak"
    // by the restore: that copy takes a free name and the profile is pointed at it.
    CString strKept = CString(pszRestoredPath) + ".xbak";
    if (!IsExistingFile(strKept))
        return;
    CStringArray profiles;
    CRegistry profilesKey(HKEY_CURRENT_USER);
    if (profilesKey.Open(HKEY_CURRENT_USER, m_strProfilesKey, KEY_READ))
        profilesKey.EnumKeys(&profiles);
    profilesKey.Close();
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) {
        if (profiles[i].CompareNoCase(pszProfile) == 0)
            continue;
        CStringArray others;
        ListRepairEntries(profiles[i], others);
        for (INT_PTR j = 0; j < others.GetSize(); ++j) {
            CRegistry other(HKEY_CURRENT_USER);
            CString strPath;
            if (!other.Open(HKEY_CURRENT_USER, others[j], KEY_READ | KEY_WRITE) || !ReadStorePath(other, strPath) ||
                strPath.CompareNoCase(pszRestoredPath) != 0)
                continue;
            CString strFree = UniqueFileName(pszRestoredPath);
            if (RenameFile(strKept, strFree))
                WriteStorePath(other, strFree);
            // Only one kept copy exists to give to a profile.
            return;
        }
    }
}
