/*
 * Backs up and restores the Outlook Express data of one identity, steered by the ticks in a tree
 * control. SetIdentity reads the registry keys and store paths the rest relies on; FillTree
 * remembers the tree window and fills it for the current mode. On backup, BackupChecked turns the
 * ticked rows into file records in m_backupList and saves them. On restore, PrepareRestore with a
 * target must run before BuildRestoreList, which turns the ticked records into m_restoreList. The
 * stored names and tree paths written on backup are how the restore finds its files again.
 */
#include "items/OEData.h"

#include "classlib/Registry.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/TreeItemPath.h"
#include "foundation/AppPaths.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "items/AttachedTree.h"
#include "items/ItemFiles.h"
#include "items/MailRegistry.h"
#include "items/PageTree.h"
#include "items/RegFileItem.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <set>
#include <stdlib.h>

namespace {

const char kFoldersDbx[] = "Folders.dbx";

// The settings rows under the identity's own row, in tree order.
struct OESettingsRow
{
    int nKind;
    UINT nLabel;
};
// Each kind becomes the tag code of its row, and BackupChecked switches on that code. A row added
// here without a case there would be shown and ticked but store nothing.
const OESettingsRow kSettingsRows[] = {
    {COEData::kindAccounts, IDS_OE_ACCOUNTS},           {COEData::kindRules, IDS_OE_RULES},
    {COEData::kindBlockedSenders, IDS_OE_BLOCKED_SENDERS}, {COEData::kindPreferences, IDS_OE_PREFERENCES},
    {COEData::kindSignatures, IDS_OE_SIGNATURES},
};

void LogAndReportLine(LPCSTR pszLine)
{
    LogPrintf("%s", pszLine);
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        pReport->AddLine(pszLine);
}

}  // namespace

COEData::COEData() = default;

int COEData::SetIdentity(LPCSTR pszGuid, LPCSTR pszName)
{
    m_strGuid = pszGuid;
    m_strName = pszName;
    m_strDataFile = m_strGuid + ".zdat";
    ReadOEData();
    return itemOk;
}

int COEData::FindVersionKey(LPCSTR pszGuid, CString& strKey, int& nVersion)
{
    CString strBase = CString("Identities\\") + pszGuid + "\\Software\\Microsoft\\Outlook Express";
    CStringArray versions;
    CRegistry registry(HKEY_CURRENT_USER);
    if (registry.VerifyKey(HKEY_CURRENT_USER, strBase, KEY_ALL_ACCESS) &&
        registry.Open(HKEY_CURRENT_USER, strBase, KEY_ALL_ACCESS))
        registry.EnumKeys(&versions);
    registry.Close();
    if (versions.GetSize() == 0)
        return itemNoOERegistry;
    nVersion = 0;
    CString strChosen;
    // Subkey names count by their leading number: of "4.0", "5.0" and a name without digits, atoi
    // gives 4, 5 and 0, so "5.0" is chosen. The strict comparison keeps the first of two names
    // with the same number and passes over a name that yields 0.
    for (INT_PTR i = 0; i < versions.GetSize(); ++i) {
        int n = atoi(versions[i]);
        if (n > nVersion) {
            nVersion = n;
            strChosen = versions[i];
        }
    }
    // Besides old versions this catches a key whose subkeys are all non-numeric, where nVersion is
    // still 0. strKey is left untouched on this path, so callers may use it only after itemOk.
    if (nVersion < 5)
        return itemOEUnsupported;
    strKey = strBase + "\\" + strChosen;
    return itemOk;
}

int COEData::ReadOEData()
{
    LogPrintf("Enter : COEData::ReadOEData");
    // Cleared before the first early return, so that a failed read for a new identity cannot leave
    // the version or store paths of the previous one in place.
    m_nVersion = 0;
    m_strOEKey.Empty();
    m_strStoreRoot.Empty();
    m_strFoldersPath.Empty();
    if (m_strGuid.IsEmpty())
        return itemOk;
    LogPrintf("Start Getting Main Data");
    LogPrintf("Identity=%s", (LPCSTR)m_strGuid);
    CWaitCursor wait;
    CString strKey;
    int nResult = FindVersionKey(m_strGuid, strKey, m_nVersion);
    if (nResult != itemOk)
        return nResult;
    LogPrintf("Outlook Reg Keys  : %s", (LPCSTR)strKey);
    CRegistry registry(HKEY_CURRENT_USER);
    if (!registry.Open(HKEY_CURRENT_USER, strKey, KEY_ALL_ACCESS))
        return itemNoOERegistry;
    m_strOEKey = strKey;
    CString strRoot;
    registry.Read("Store Root", strRoot);
    registry.Close();
    strRoot = ExpandEnvironmentPath(strRoot);
    LogPrintf("Outlook Store path: %s", (LPCSTR)strRoot);
    // Without a store folder there is no Folders.dbx to look for (never one at a drive's root).
    if (!strRoot.IsEmpty()) {
        // The backslash is added only when missing: "D:\Mail" becomes "D:\Mail\" and gives
        // "D:\Mail\Folders.dbx".
        m_strStoreRoot = strRoot.Right(1) == "\\" ? strRoot : strRoot + "\\";
        m_strFoldersPath = m_strStoreRoot + kFoldersDbx;
    }
    LogPrintf("Outlook Folders.dbx path: %s", (LPCSTR)m_strFoldersPath);
    m_strRulesKey = m_strOEKey + "\\Rules";
    m_strBlockedSendersKey = m_strOEKey + "\\Block Senders";
    m_strPreferencesKey = m_strOEKey + "\\Mail";
    m_strSignaturesKey = m_strOEKey + "\\signatures";
    LogPrintf("Outlook Rules Reg Keys  : %s", (LPCSTR)m_strRulesKey);
    LogPrintf("Outlook BlockSenders Reg Keys  : %s", (LPCSTR)m_strBlockedSendersKey);
    LogPrintf("Outlook Preferences Reg Keys  : %s", (LPCSTR)m_strPreferencesKey);
    LogPrintf("Outlook Signatures Reg Keys  : %s", (LPCSTR)m_strSignaturesKey);
    m_strSharedAccountsKey = "Software\\Microsoft\\Internet Account Manager";
    m_strIdentityAccountsKey = CString("Identities\\") + m_strGuid + "\\Software\\Microsoft\\Internet Account Manager";
    LogPrintf("Outlook Accounts Reg Keys  : %s", (LPCSTR)m_strSharedAccountsKey);
    LogPrintf("Outlook Accounts Reg Keys  : %s", (LPCSTR)m_strIdentityAccountsKey);
    return itemOk;
}

int COEData::FillTree(HWND hTree)
{
    CItemsTreeWnd* pTree = GetPageTree(hTree);
    if (pTree == nullptr)
        return itemOk;
    m_hTree = hTree;
    pTree->DeleteAllItems();
    if (GetMode() == 1)
        return FillRestoreTree(*pTree);
    FillBackupTree(*pTree);
    return itemOk;
}

void COEData::FillBackupTree(CItemsTreeWnd& tree)
{
    // The rows of an earlier fill are gone with the tree's items.
    CBackupItem::ClearData();
    // ReadFolders appends to the list, so without this a second fill would show each folder twice.
    // The tags of the folder rows point into this list, which therefore has to live as long as the
    // rows do.
    m_folderFile.FreeEntries();
    m_folderFile.SetPaths(m_strFoldersPath, m_strStoreRoot, this);
    // FALSE ends the method before the settings rows are added, so the tree stays empty. A damaged
    // file gives TRUE and is handled below.
    if (!m_folderFile.ReadFolders(&tree, TVI_ROOT, TRUE)) {
        LogPrintf("Failed to read folders.dbx file");
        LogPrintf("Path : %s", (LPCSTR)m_strStoreRoot);
        return;
    }
    if (!m_folderFile.GetDamage().IsEmpty()) {
        CString strLine;
        strLine.Format("The folder file of the Outlook Express identity %s is damaged (%s); only the folders before "
                       "the damage are offered : %s",
                       (LPCSTR)m_strName, (LPCSTR)m_folderFile.GetDamage(), (LPCSTR)m_strFoldersPath);
        LogAndReportLine(strLine);
    }
    HTREEITEM hRoot = tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, LoadText(IDS_OE_IDENTITY_ROOT), 0, 0,
                                      INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK,
                                      (LPARAM)AddTreeItemTag(nullptr, kindIdentityRoot), TVI_ROOT, TVI_LAST);
    if (hRoot == nullptr)
        return;
    tree.SetItemBold(hRoot, TRUE);
    for (const OESettingsRow& row : kSettingsRows)
        tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, LoadText(row.nLabel), 0, 0, INDEXTOSTATEIMAGEMASK(1),
                        TVIS_STATEIMAGEMASK, (LPARAM)AddTreeItemTag(nullptr, row.nKind), hRoot, TVI_LAST);
    tree.Expand(hRoot, TVE_EXPAND);
    tree.CheckItem(hRoot, CItemsTreeWnd::TOGGLE);
    tree.CheckItemChildern(hRoot);
    // Loaded last, so that the selection saved by SaveSelection under the same file name is
    // applied over the default of everything ticked.
    tree.LoadCheckStateFromFile(GetProjectFolderPath(m_strGuid + ".xsel"));
}

int COEData::FillRestoreTree(CItemsTreeWnd& tree)
{
    int nResult = LoadItemDataForRestore(*this);
    if (nResult != itemOk)
        return nResult;
    CBackupItem::FillTree(tree.GetSafeHwnd(), TVI_ROOT);
    for (HTREEITEM hItem = tree.GetRootItem(); hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        tree.Expand(hItem, TVE_EXPAND);
        tree.CheckItem(hItem, CItemsTreeWnd::TOGGLE);
        tree.CheckItemChildern(hItem);
    }
    return itemOk;
}

int COEData::AddFileRecord(LPCSTR pszPath, int nKind, HTREEITEM hItem, LPCSTR pszStoredName)
{
    // BuildRestoreList later matches records by this path together with the kind. A file without a
    // row of its own, such as Folders.dbx, gets an empty path.
    CString strTreePath = hItem != nullptr ? GetTreeItemPath(m_hTree, hItem) : CString();
    return AddCheckedFile(*this, pszPath, nKind, pszStoredName, strTreePath);
}

int COEData::AddStoreFile(LPCSTR pszPath, HTREEITEM hItem)
{
    CString strSource = pszPath;
    CString strCopy;
    if (GetCurrentJob().CopyFileToTempForBackup(pszPath, strCopy, TRUE))
        strSource = strCopy;
    CString strStored = "OE\\" + m_strGuid + "\\dbx\\" + EscapeEntryName(GetFileNamePart(pszPath));
    return AddFileRecord(strSource, kindFolder, hItem, strStored);
}

int COEData::AddRegFile(LPCSTR pszKey, LPCSTR pszFileName, int nKind, HTREEITEM hItem)
{
    // A folder of its own: another identity's file of the same name stays apart until stored.
    CRegFileItem engine(pszFileName, pszKey, "");
    CString strPath = engine.WriteRegistryFileToTemp();
    return AddFileRecord(strPath, nKind, hItem, "OE\\" + m_strGuid + "\\" + pszFileName);
}

int COEData::BackupChecked(CString* pDataFile)
{
    m_backupList.RemoveAll();
    int nResult = ForEachCheckedTag(m_hTree, [this](HTREEITEM hItem, const CTreeItemTag& tag) -> int {
        switch (tag.nCode) {
        case kindFolder: {
            auto pEntry = static_cast<const COEFolderEntry*>(tag.pEntry);
            if (pEntry != nullptr && !pEntry->m_strFullPath.IsEmpty() && IsExistingFile(pEntry->m_strFullPath))
                return AddStoreFile(pEntry->m_strFullPath, hItem);
            return itemOk;
        }
        case kindAccounts:
            // Only itemCancel from the first file skips the second. After any other result the
            // second key is still exported, and its result is the one reported for the row.
            if (AddRegFile(m_strSharedAccountsKey, "OEAccounts.reg", kindAccounts, hItem) == itemCancel)
                return itemCancel;
            return AddRegFile(m_strIdentityAccountsKey, "OEAccounts1.reg", kindAccounts, hItem);
        case kindRules:
            return AddRegFile(m_strRulesKey, "OERules.reg", kindRules, hItem);
        case kindBlockedSenders:
            return AddRegFile(m_strBlockedSendersKey, "OEBSenders.reg", kindBlockedSenders, hItem);
        case kindPreferences:
            return AddRegFile(m_strPreferencesKey, "OEPref.reg", kindPreferences, hItem);
        case kindSignatures:
            return AddRegFile(m_strSignaturesKey, "OESig.reg", kindSignatures, hItem);
        default:
            return itemOk;
        }
    });
    if (nResult != itemOk)
        return nResult;
    if (GetBackupManager().m_evCancel.IsSet())
        return itemAbortScan;
    // Folders.dbx has no row of its own, so it is added after the walk, with a null item, even
    // when no folder was ticked. Only itemCancel ends the backup here; after another result the
    // gathered files are still saved.
    if (!m_strFoldersPath.IsEmpty() && AddStoreFile(m_strFoldersPath, nullptr) == itemCancel)
        return itemCancel;
    return SaveGathered(pDataFile);
}

BOOL COEData::SaveSelection()
{
    if (m_hTree == nullptr || !::IsWindow(m_hTree))
        return TRUE;
    CString strPath = GetProjectFolderPath(m_strGuid + ".xsel");
    if (CItemsTreeWnd* pTree = GetPageTree(m_hTree))
        return pTree->SaveCheckStateToFile(strPath);
    CAttachedTree tree(m_hTree);
    return tree->SaveCheckStateToFile(strPath);
}

CString COEData::FindTargetStoreRoot(LPCSTR pszGuid)
{
    CString strKey;
    int nVersion = 0;
    if (pszGuid == nullptr || *pszGuid == '\0' || FindVersionKey(pszGuid, strKey, nVersion) != itemOk)
        return CString();
    return ExpandEnvironmentPath(ReadRegistryString(HKEY_CURRENT_USER, strKey, "Store Root"));
}

int COEData::PrepareRestore(LPCSTR pszTargetGuid, int nValue)
{
    m_strTargetGuid = pszTargetGuid;
    m_nRestoreValue = nValue;
    // An empty store root is no error at this point, as a restore of settings alone does not need
    // one. BuildRestoreList refuses later if mail folders were chosen.
    m_strTargetStoreRoot = FindTargetStoreRoot(pszTargetGuid);
    return itemOk;
}

BOOL COEData::AddRestoreFile(const CAddInfo& record, LPCSTR pszFolder)
{
    // The name is checked after unescaping, because unescaping could bring back characters such as
    // a backslash that the escaped form hides. For a target folder "D:\Mail", a stored name ending
    // in "\dbx\Inbox.dbx" gives "D:\Mail\Inbox.dbx"; a name that fails the check is logged and
    // left out.
    CString strName = UnescapeEntryName(GetFileNamePart(record.m_strEntryName));
    if (!COEFolderFile::IsPlainFileName(strName)) {
        LogPrintf("No plain file name in the stored name %s", (LPCSTR)record.m_strEntryName);
        return FALSE;
    }
    AddRestoreRecord(*this, record, pszFolder, CString(pszFolder) + "\\" + strName);
    return TRUE;
}

int COEData::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    CString strStatus = LoadText(IDS_OE_PREPARING) + " : " + m_strName;
    LogPrintf("%s", (LPCSTR)strStatus);
    GetItemJobHost().PostLogLine(strStatus, 0);
    if (m_hTree == nullptr || !::IsWindow(m_hTree))
        return itemOk;

    // The records of the ticked items; the files that share an item (the two account files) come
    // with it.
    std::vector<const CAddInfo*> chosen;
    std::set<const CAddInfo*> taken;
    auto choose = [&](const CAddInfo* pRecord) {
        if (taken.insert(pRecord).second)
            chosen.push_back(pRecord);
    };
    CAttachedTree tree(m_hTree);
    for (HTREEITEM hItem = tree->GetFirstCheckedItem(); hItem != nullptr; hItem = tree->GetNextCheckedItem(hItem)) {
        // In the restore tree the item data is the record itself, not a CTreeItemTag as on backup.
        // Rows without a record are passed over.
        auto pItemRecord = reinterpret_cast<const CAddInfo*>(tree->GetItemData(hItem));
        if (pItemRecord == nullptr)
            continue;
        // A row of this kind also brings the file OEAccounts.reg, which is looked up by name
        // because its record can carry another kind or tree path. It is chosen ahead of the row's
        // own record.
        if (pItemRecord->m_nEntryKind == kindAccountsOld) {
            for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
                auto pRecord = static_cast<const CAddInfo*>(m_backupList.GetAt(i));
                if (GetFileNamePart(pRecord->m_strEntryName).CompareNoCase("OEAccounts.reg") == 0)
                    choose(pRecord);
            }
            choose(pItemRecord);
            continue;
        }
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            auto pRecord = static_cast<const CAddInfo*>(m_backupList.GetAt(i));
            // Both the kind and the path must agree. BackupChecked records OEAccounts.reg and
            // OEAccounts1.reg with the same kind and tree item, so a single tick selects both.
            if (pRecord->m_nEntryKind == pItemRecord->m_nEntryKind &&
                pRecord->m_strTreePath.CompareNoCase(pItemRecord->m_strTreePath) == 0)
                choose(pRecord);
        }
    }

    BOOL bMailFolders = FALSE;
    for (const CAddInfo* pRecord : chosen)
        bMailFolders = bMailFolders || pRecord->m_nEntryKind == kindFolder;
    // Tested before anything is added to m_restoreList, so a refusal leaves that list empty
    // instead of half filled. A selection of settings only passes without a store folder.
    if (bMailFolders && m_strTargetStoreRoot.IsEmpty()) {
        CString strLine;
        strLine.Format("The Outlook Express identity %s has no store folder to restore the mail folders of %s into",
                       (LPCSTR)m_strTargetGuid, (LPCSTR)m_strName);
        LogAndReportLine(strLine);
        return itemNoOERegistry;
    }
    CString strTempFolder;
    for (const CAddInfo* pRecord : chosen) {
        switch (pRecord->m_nEntryKind) {
        case kindFolder:
            AddRestoreFile(*pRecord, m_strTargetStoreRoot);
            break;
        case kindAccounts:
        case kindRules:
        case kindSignatures:
        case kindPreferences:
        case kindBlockedSenders:
        case kindAccountsOld:
            // One temporary folder serves all .reg files of this run and is created when the first
            // one needs it. If that fails, the record is left out and the next one tries again.
            if (strTempFolder.IsEmpty())
                strTempFolder = CreateUniqueTempFolder(GetItemJobHost().GetBackupTempDir());
            if (strTempFolder.IsEmpty()) {
                LogPrintf("Failed to create a temporary folder for %s", (LPCSTR)pRecord->m_strEntryName);
                break;
            }
            AddRestoreFile(*pRecord, strTempFolder);
            break;
        default:
            break;
        }
    }
    // The restored .dbx files go together with the folder list that names them, whether or not its
    // own record was chosen. That record is found by kind and file name, and the search ends at
    // the first match.
    if (bMailFolders) {
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            auto pRecord = static_cast<const CAddInfo*>(m_backupList.GetAt(i));
            if (pRecord->m_nEntryKind == kindFolder &&
                GetFileNamePart(pRecord->m_strEntryName).CompareNoCase(kFoldersDbx) == 0) {
                AddRestoreFile(*pRecord, m_strTargetStoreRoot);
                break;
            }
        }
    }
    return itemOk;
}
