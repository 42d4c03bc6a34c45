/*
 * Lists files for the backup and, on restore, turns stored records back into page rows and files,
 * for the items that share these steps. On backup, a file that can be read becomes a record in the
 * item's backup list. On restore, the item's list is first taken out of the backup, rows are built
 * from it, and chosen records go to the restore list with a target path. The lists belong to the
 * item passed in; nothing is kept here between calls.
 */
#include "items/ItemFiles.h"

#include "engine/BackupManger.h"
#include "engine/CategoryFolderTable.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "items/AttachedTree.h"
#include "items/CheckListRows.h"
#include "mfc/StringArray.h"

int AddCheckedFile(CBackupItem& item, LPCSTR pszPath, int nCode, LPCSTR pszStoredName, LPCSTR pszText)
{
    CFileStatus status;
    int nResult = item.CheckReadable(pszPath, status, TRUE);
    // Returned before a record is appended, so a file that is skipped or stopped adds nothing to
    // the list.
    if (nResult != itemOk)
        return nResult;
    CAddInfo* pRecord = item.AppendFileRecord(pszPath, status);
    pRecord->m_strEntryName = pszStoredName;
    pRecord->m_strTreePath = pszText;
    pRecord->m_nEntryKind = (DWORD)nCode;
    pRecord->m_nIndex = -1;
    return itemOk;
}

CString MakeStoredName(int nCode, LPCSTR pszSubFolder, LPCSTR pszPath)
{
    // With the sub-folder "Sub" and the path "C:\Data\a.txt" the result is the code's folder
    // followed by "\Sub\a.txt".
    CString strName = CString(GetCategoryFolder(nCode)) + "\\";
    if (pszSubFolder != nullptr && *pszSubFolder != '\0')
        strName += CString(pszSubFolder) + "\\";
    return strName + GetFileNamePart(pszPath);
}

int LoadItemDataForRestore(CBackupItem& item)
{
    // Emptied first, so that records of an earlier load do not remain when the extraction fails.
    item.m_backupList.RemoveAll();
    CItemJobHost& host = GetItemJobHost();
    CStringArray names;
    names.Add(item.m_strDataFile);
    int nResult = host.ExtractItemForRestore(names, "");
    if (nResult != itemOk)
        return nResult;
    CString strPath = host.ExtractBackupFileToTemp(item.m_strDataFile, "", TRUE);
    // Only logged: the caller still gets itemOk and has to cope with a list without records.
    if (strPath.IsEmpty() || !item.LoadList(strPath))
        LogPrintf("Failed to load the item list %s of the backup", (LPCSTR)item.m_strDataFile);
    return itemOk;
}

CString GetStoredFileCopy(LPCSTR pszStoredName)
{
    CItemJobHost& host = GetItemJobHost();
    CString strPath = host.ExtractBackupFileToTemp(pszStoredName, "", TRUE);
    if (!strPath.IsEmpty() && IsExistingFile(strPath))
        return strPath;
    CStringArray names;
    names.Add(pszStoredName);
    if (host.ExtractItemForRestore(names, "") != itemOk)
        return CString();
    strPath = host.ExtractBackupFileToTemp(pszStoredName, "", TRUE);
    return !strPath.IsEmpty() && IsExistingFile(strPath) ? strPath : CString();
}

void AddRestoreRecord(CBackupItem& item, const CAddInfo& record, LPCSTR pszFolder, LPCSTR pszTargetPath)
{
    CAddInfo* pRestore = new CAddInfo;
    pRestore->m_strPath = pszFolder;
    pRestore->m_strEntryName = record.m_strEntryName;
    pRestore->m_nSize = record.m_nSize;
    pRestore->m_bDirectory = record.m_bDirectory;
    pRestore->m_nEntryKind = record.m_nEntryKind;
    pRestore->m_nIndex = -1;
    pRestore->m_strTargetPath = pszTargetPath != nullptr && *pszTargetPath != '\0'
                                    ? CString(pszTargetPath)
                                    : CString(pszFolder) + "\\" + GetFileNamePart(record.m_strPath);
    try {
        // Nothing else holds the record until Add has succeeded, so a throw has to free it here.
        item.m_restoreList.Add(pRestore);
    } catch (...) {
        delete pRestore;
        throw;
    }
}

int ForEachCheckedTag(HWND hTree, const std::function<int(HTREEITEM, const CTreeItemTag&)>& onRow)
{
    if (hTree == nullptr || !::IsWindow(hTree))
        return itemOk;
    CManualEvent& cancel = GetBackupManager().m_evCancel;
    CAttachedTree tree(hTree);
    for (HTREEITEM hItem = tree->GetFirstCheckedItem(); hItem != nullptr; hItem = tree->GetNextCheckedItem(hItem)) {
        if (cancel.IsSet())
            return itemAbortScan;
        // The item data is taken as a tag pointer without a check, so the rows may hold only such
        // pointers or zero.
        auto pTag = reinterpret_cast<const CTreeItemTag*>(tree->GetItemData(hItem));
        if (pTag == nullptr)
            continue;
        // The next row is looked up from hItem after this call, so onRow must leave the row in the
        // tree.
        int nResult = onRow(hItem, *pTag);
        if (nResult == itemCancel || nResult == itemAbortScan)
            return nResult;
    }
    return itemOk;
}

int FillRestoreRows(CBackupItem& item, CCheckListRows* pList, const std::function<void()>& addRows)
{
    if (pList == nullptr)
        return itemOk;
    pList->DeleteAllItems();
    if (item.GetMode() != 1)
        return itemOk;
    // Loaded before addRows runs, so that it can build its rows from m_backupList; a failure
    // leaves the page empty.
    int nResult = LoadItemDataForRestore(item);
    if (nResult != itemOk)
        return nResult;
    addRows();
    pList->SetAllChecks(0);
    return itemOk;
}
