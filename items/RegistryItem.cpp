/*
 * Gathers exported .reg files into a backup and turns the rows ticked on the restore page back
 * into a list of files. Backup has a CRegFileItem make each export, passes the result through
 * AddFile into m_backupList and saves the list at the end. On a restore FillPage must run first:
 * it loads the records and ties each to a row, and BuildRestoreList reads them back from those
 * rows.
 */
#include "items/RegistryItem.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "items/CheckListRows.h"
#include "items/ItemFiles.h"
#include "items/RegFileItem.h"
#include "resources/ResourceIds.h"

namespace {

// The image of the registry rows in the page's image list.
const int kRowImage = 42;

}  // namespace

CRegistryItem::CRegistryItem()
{
    m_strDataFile = "regsitry.zdat";
}

int CRegistryItem::Backup(CString* pDataFile)
{
    m_backupList.RemoveAll();
    GetItemJobHost().PostLogLine(LoadText(IDS_REGISTRY_BACKUP_START), 0);
    CManualEvent& cancel = GetBackupManager().m_evCancel;
    CString strCaption = LoadText(IDS_REGISTRY_FILE_CAPTION);
    CCurrentJob& job = GetCurrentJob();
    if (job.GetRegistryMode() == 0) {
        if (cancel.IsSet())
            return itemAbortScan;
        // The engine runs even when the job names no keys; a mode other than 0 and 1 exports
        // nothing and goes straight to the save.
        CRegFileItem engine("allreg.reg", "", "");
        if (AddFile(engine.ExportKeys(TRUE, FALSE), itemCode, strCaption) == itemCancel)
            return itemCancel;
    } else if (job.GetRegistryMode() == 1) {
        CStringList& keys = job.GetRegistryKeys();
        int n = 1;
        // n counts the listed keys, not the files added: if the second of three cannot be
        // exported, the backup holds regfile1.reg and regfile3.reg.
        for (POSITION pos = keys.GetHeadPosition(); pos != nullptr; ++n) {
            CString strKey = keys.GetNext(pos);
            if (cancel.IsSet())
                return itemAbortScan;
            CString strName;
            strName.Format("regfile%d.reg", n);
            CRegFileItem engine(strName, strKey, "");
            if (AddFile(engine.ExportKeys(TRUE, FALSE), itemCode, strCaption) == itemCancel)
                return itemCancel;
        }
    }
    // Catches a cancel that came during the last export, before the data file is written.
    if (cancel.IsSet())
        return itemAbortScan;
    return SaveGathered(pDataFile);
}

int CRegistryItem::AddFile(LPCSTR pszPath, int nCode, LPCSTR pszText)
{
    return AddCheckedFile(*this, pszPath, nCode, MakeStoredName(nCode, nullptr, pszPath), pszText);
}

int CRegistryItem::FillPage(CCheckListRows* pList)
{
    // Set even when NULL, which detaches the page: BuildRestoreList then yields an empty list.
    m_pList = pList;
    if (pList == nullptr)
        return itemOk;
    pList->DeleteAllItems();
    if (GetMode() != 1)
        return itemOk;
    int nResult = LoadItemDataForRestore(*this);
    if (nResult != itemOk)
        return nResult;
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        CAddInfo* pRecord = static_cast<CAddInfo*>(m_backupList.GetAt(i));
        int nRow = pList->InsertItem(pRecord->m_strTreePath, kRowImage, 2);
        // The row holds the record's address, not a copy, so m_backupList must keep its records
        // until BuildRestoreList has read the rows.
        if (nRow >= 0)
            pList->SetItemData(nRow, (DWORD_PTR)pRecord);
    }
    pList->SetAllChecks(0);
    return itemOk;
}

int CRegistryItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    if (m_pList == nullptr || m_pList->GetItemCount() == 0)
        return itemOk;
    CString strFolder = CreateUniqueTempFolder(GetItemJobHost().GetBackupTempDir());
    if (strFolder.IsEmpty()) {
        // Without the folder the restore list stays empty and the result is still 0; only the run
        // log tells of it.
        LogPrintf("Failed to create a temporary folder for the registry files");
        return itemOk;
    }
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        const CAddInfo* pRecord = reinterpret_cast<const CAddInfo*>(m_pList->GetItemData(nRow));
        if (pRecord == nullptr || !CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            continue;
        AddRestoreRecord(*this, *pRecord, strFolder);
    }
    return itemOk;
}
