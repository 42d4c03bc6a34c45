// COutlookItem: the backup list of the checked rows.
#include "items/OutlookItem.h"

#include "classlib/ItemsTreeWnd.h"
#include "classlib/Registry.h"
#include "engine/BackupManger.h"
#include "engine/CategoryFolderTable.h"
#include "engine/CurrentJob.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/PathChecks.h"
#include "engine/TreeItemPath.h"
#include "foundation/FileUtils.h"
#include "items/ItemFiles.h"
#include "items/OutlookFileEntry.h"
#include "items/RegFileItem.h"

namespace {

// Starts every stored name built by MakeFreeStoredName; the category folder, if the code has one,
// and the file name follow.
const char kStoredFolder[] = "OutlookData\\";

}  // namespace

// Walks the checked rows and turns each tag into records by its code. An early return skips
// SaveGathered and leaves the partial list in place; the next call clears it.
int COutlookItem::Backup(CString* pDataFile)
{
    m_backupList.RemoveAll();
    CManualEvent& cancel = GetBackupManager().m_evCancel;
    // The rows carry the tags of a backup-mode fill only.
    CItemsTreeWnd* pTree = GetMode() == 0 && m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr ? m_pTree : nullptr;
    for (HTREEITEM hRow = pTree != nullptr ? pTree->GetFirstCheckedItem() : nullptr; hRow != nullptr;
         hRow = pTree->GetNextCheckedItem(hRow)) {
        if (cancel.IsSet())
            return itemAbortScan;
        const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(pTree->GetItemData(hRow));
        if (pTag == nullptr)
            continue;
        int nResult = itemOk;
        switch (pTag->nCode) {
        case codeLocalFile:
        case codeRoamingFile:
        case codeFormFile:
        case codeStationeryFile:
        case codeSignatureFile:
        case codeStore: {
            // The cast holds because InsertFileRows gives rows of these six codes a
            // COutlookFileEntry.
            const COutlookFileEntry* pEntry = static_cast<const COutlookFileEntry*>(pTag->pEntry);
            if (pEntry == nullptr || pEntry->m_strPath.IsEmpty())
                break;
            if (cancel.IsSet())
                return itemAbortScan;
            // A store Outlook holds open goes in from a copy.
            CString strPath = pEntry->m_strPath;
            // strPath starts as the original, so AddFile gets that path unless the call replaces
            // it with the copy's.
            GetCurrentJob().CopyFileToTempForBackup(pEntry->m_strPath, strPath, TRUE);
            nResult = AddFile(strPath, pTag->nCode, hRow);
            break;
        }
        // One row yields two records. The profile's export has a code of its own and no row on
        // restore, where BuildRestoreList adds it along with the codeAccounts record.
        case codeAccounts: {
            CRegistry accounts(HKEY_CURRENT_USER);
            if (accounts.VerifyKey(HKEY_CURRENT_USER, m_strAccountsKey, KEY_READ))
                nResult = AddRegistryExport("OLAccountsP.reg", m_strAccountsKey, codeProfileAccounts, hRow);
            // The second export overwrites nResult, so a stop in the first must be caught before
            // it.
            if (nResult != itemCancel)
                nResult = AddRegistryExport("OLAccounts.reg", m_strOmiKey, codeAccounts, hRow);
            break;
        }
        case codeOptions:
            nResult = AddRegistryExport("OLOptions.reg", m_strOptionsKey, codeOptions, hRow);
            break;
        case codeCategories:
            nResult = AddRegistryExport("OLCate.reg", m_strCategoriesKey, codeCategories, hRow);
            break;
        default:
            break;
        }
        // Only a stop ends the walk; a skipped file lets the next row go on.
        if (nResult == itemCancel)
            return itemCancel;
    }
    return SaveGathered(pDataFile);
}

int COutlookItem::AddRegistryExport(LPCSTR pszFileName, LPCSTR pszKey, int nCode, HTREEITEM hRow)
{
    if (*pszKey == '\0')
        return itemOk;
    CRegFileItem engine(pszFileName, pszKey, "");
    CString strPath = engine.WriteRegistryFileToTemp();
    // An export that produced no file counts as done, so one absent key does not end the backup.
    return strPath.IsEmpty() ? itemOk : AddFile(strPath, nCode, hRow);
}

int COutlookItem::AddFile(LPCSTR pszPath, int nCode, HTREEITEM hRow)
{
    CString strTreePath = m_pTree != nullptr ? GetTreeItemPath(m_pTree->GetSafeHwnd(), hRow) : CString();
    CString strStored = MakeFreeStoredName(nCode, pszPath);
    // A file that took a free stored name shows under it on restore: two rows of one name would
    // make one row of the restore tree.
    CString strLeaf = GetFileNamePart(UnescapeEntryName(strStored));
    // The leaf is compared with the file's name, not with the row's text, so a registry export
    // that keeps its name also keeps the row's caption. Otherwise only the part after the last
    // backslash is replaced; without a backslash ReverseFind gives -1, Left(0) is empty and the
    // leaf becomes the whole path.
    if (!strTreePath.IsEmpty() && strLeaf.CompareNoCase(GetFileNamePart(pszPath)) != 0)
        strTreePath = strTreePath.Left(strTreePath.ReverseFind('\\') + 1) + strLeaf;
    return AddCheckedFile(*this, pszPath, nCode, strStored, strTreePath);
}

// Free means free among the records already in m_backupList, so files must be added one after
// another and the list cleared only at the start of a run.
CString COutlookItem::MakeFreeStoredName(int nCode, LPCSTR pszPath) const
{
    CString strName = kStoredFolder;
    if (*GetCategoryFolder(nCode) != '\0')
        strName += CString(GetCategoryFolder(nCode)) + "\\";
    strName += EscapeEntryName(GetFileNamePart(pszPath));
    // Two stores of one file name from two folders: the second takes a free name of its own,
    // which the restore keeps.
    CString strStem = RemoveExtension(strName);
    CString strExtension = strName.Mid(strStem.GetLength());
    CStringArray taken;
    // Only names with the same extension can collide, so just their stems are collected: "a.dat"
    // does not stop "a.pst" from keeping its name.
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        const CString& strTaken = static_cast<const CAddInfo*>(m_backupList.GetAt(i))->m_strEntryName;
        CString strTakenStem = RemoveExtension(strTaken);
        if (strTaken.Mid(strTakenStem.GetLength()).CompareNoCase(strExtension) == 0)
            taken.Add(strTakenStem);
    }
    // The stem alone is varied and the extension put back, so a renamed store still ends in its
    // own extension after the restore.
    return UniqueNameInList(strStem, taken) + strExtension;
}
