/*
 * Backs up the Windows address book file and works out where a stored one goes on a restore.
 * Detect reads the registered path into m_strWabPath, which Backup and BuildRestoreList both rely
 * on, so Reset has to run before them. Only the first record of m_backupList is used on a restore.
 */
#include "items/WabItem.h"

#include "classlib/Registry.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "items/ItemFiles.h"
#include "items/RestoreTargets.h"
#include "mfc/StringArray.h"

#include <shlobj.h>

CWabItem::CWabItem()
{
    m_strDataFile = "wab.zdat";
}

int CWabItem::Reset()
{
    CBackupItem::Reset();
    m_strWabPath.Empty();
    m_strWabName.Empty();
    return Detect();
}

int CWabItem::Detect()
{
    for (LPCSTR pszKey : {"Software\\Microsoft\\WAB\\WAB5\\Wab File Name", "Software\\Microsoft\\WAB\\WAB4\\Wab File Name"}) {
        // A key that names no book leaves the choice to the older one.
        CRegistry key(HKEY_CURRENT_USER);
        if (key.Open(HKEY_CURRENT_USER, pszKey, KEY_READ) && key.Read("", m_strWabPath) && !m_strWabPath.IsEmpty())
            break;
        // Clears what a failed or empty read may have left, so that the path is empty when neither
        // key names a book.
        m_strWabPath.Empty();
    }
    m_strWabName = GetFileNamePart(m_strWabPath);
    return 0;
}

int CWabItem::Backup(CString* pDataFile)
{
    m_backupList.RemoveAll();
    int nResult = AddCheckedFile(*this, m_strWabPath, 0, MakeStoredName(15, nullptr, EscapeEntryName(m_strWabPath)), "");
    // A missing book is no error: the result is 0, but no data file is made and pDataFile is left
    // alone.
    if (nResult == itemSkipFile)
        return itemOk;
    if (nResult != itemOk)
        return nResult;
    return SaveGathered(pDataFile);
}

int CWabItem::FillRestorePage()
{
    if (GetMode() != 1)
        return itemOk;
    int nResult = LoadItemDataForRestore(*this);
    if (nResult == itemOk && m_backupList.GetSize() > 0)
        m_strRestoredName = GetFileNamePart(static_cast<CAddInfo*>(m_backupList.GetAt(0))->m_strPath);
    return nResult;
}

int CWabItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    if (m_backupList.GetSize() == 0)
        return itemOk;
    const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(0));
    // The book registered on this machine decides the target; the stored name counts only when
    // there is none.
    CString strTarget = m_strWabPath;
    if (strTarget.IsEmpty()) {
        CString strName = GetFileNamePart(UnescapeEntryName(record.m_strEntryName));
        // Only this branch builds the target from a name in the backup, so the check stands here;
        // it stops an empty name or "..".
        if (!IsPlainFileName(strName)) {
            ReportRefusedRecord("Address Book", record.m_strEntryName);
            return itemOk;
        }
        CString strFolder = GetSpecialFolder(CSIDL_APPDATA) + "\\Microsoft\\Address Book";
        CreateFolderPath(strFolder);
        strTarget = strFolder + "\\" + strName;
        LogPrintf("No address book is registered here: the stored one goes to %s", (LPCSTR)strTarget);
    }
    AddRestoreRecord(*this, record, strTarget.Left(strTarget.ReverseFind('\\')), strTarget);
    // The record just added takes the target's file name, which may differ from the stored one:
    // with "C:\Books\new.wab" registered, a stored "old.wab" is restored as "new.wab".
    static_cast<CAddInfo*>(m_restoreList.GetAt(m_restoreList.GetSize() - 1))->m_strTargetName = GetFileNamePart(strTarget);
    return itemOk;
}

CString CWabItem::GetRestoredFilePath(CString* pPath)
{
    pPath->Empty();
    if (m_backupList.GetSize() != 0)
        *pPath = GetStoredFileCopy(static_cast<CAddInfo*>(m_backupList.GetAt(0))->m_strEntryName);
    return *pPath;
}
