#include "items/MyFilesItem.h"

#include "controls/ShellFolderRecord.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/SummaryWindow.h"
#include "foundation/RunLog.h"
#include "items/AttachedTree.h"
#include "items/WideFolderWalk.h"
#include "mfc/WinApp.h"
#include "mfc/Wnd.h"

#include <string.h>

CMyFilesItem::CMyFilesItem()
    : m_stopEvent(FALSE), m_runningEvent(FALSE), m_filter(GetCurrentJob()), m_sizeFilter(GetCurrentJob())
{
    m_strDataFile = "MyFiles.zdat";
    m_rootMapping.InitHashTable(17);
}

CMyFilesItem::~CMyFilesItem()
{
    StopSizeThread();
}

int CMyFilesItem::Reset()
{
    m_pSummaryWindow = dynamic_cast<CSummaryWindow*>(AfxGetMainWnd());
    return 0;
}

BOOL CMyFilesItem::IsCancelled()
{
    return GetBackupManager().m_evCancel.IsSet();
}

CString CMyFilesItem::StoredNameOf(LPCSTR pszPath)
{
    CString strStored = pszPath;
    if (strStored.GetLength() >= 2 && strStored[1] == ':')
        strStored.Remove(':');
    else if (strStored.Left(2) == "\\\\")
        strStored.TrimLeft('\\');
    return EscapeEntryName(strStored);
}

void CMyFilesItem::LeaveOutRoot(LPCSTR pszPath, LPCSTR pszReason)
{
    m_bRootLeftOut = TRUE;
    if (pszReason != nullptr)
        GetItemJobHost().FileLeftOut(pszPath, pszReason);
    GetItemJobHost().KeepUnreadRoot(StoredNameOf(pszPath));
}

CAddInfo* CMyFilesItem::MakeRecord(LPCSTR pszPath, DWORD dwAttributes, ULONGLONG uSize)
{
    CString strPath = pszPath;
    CString strTree = strPath;
    strTree.Trim('\\');
    CAddInfo* pRecord = new CAddInfo;
    pRecord->m_strPath = strPath;
    pRecord->m_strEntryName = StoredNameOf(strPath);
    pRecord->m_strTreePath = strTree;
    pRecord->m_bDirectory = (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
    pRecord->m_nSize = pRecord->m_bDirectory ? 0 : (DWORD)uSize;
    pRecord->m_nEntryKind = entryKind;
    pRecord->m_nIndex = -1;
    pRecord->m_dwAttributes = dwAttributes;
    return pRecord;
}

int CMyFilesItem::IsIncluded(LPCSTR pszPath)
{
    int nResult = m_filter.IsIncluded(pszPath);
    if (nResult == 0 && m_filter.IsLeftOutByExclusions())
        LogPrintf("Left out by the built-in exclusions: %s", pszPath);
    return nResult;
}

int CMyFilesItem::AddFile(LPCSTR pszPath)
{
    if (IsIncluded(pszPath) == 0)
        return itemOk;
    CFileStatus status;
    int nCheck = CheckReadable(pszPath, status, FALSE);
    if (nCheck == itemSkipFile) {
        // A ticked file that is not there is left out like one that cannot be read (which the
        // check reported already); the backup's copy of either stays.
        DWORD dwError = ::GetFileAttributesA(pszPath) == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : 0;
        BOOL bGone = (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) &&
                     strchr(pszPath, '?') == nullptr && strlen(pszPath) < MAX_PATH;
        LeaveOutRoot(pszPath, bGone ? "the file is not there (its disk or folder may be gone)" : nullptr);
    }
    if (nCheck != itemOk)
        return nCheck;
    CAddInfo* pRecord = MakeRecord(pszPath, status.m_attribute, status.m_size);
    pRecord->m_tModified = status.m_mtime.GetTime();
    try {
        m_backupList.Add(pRecord);
    } catch (...) {
        delete pRecord;
        throw;
    }
    return itemOk;
}

int CMyFilesItem::AddFolder(LPCSTR pszFolder)
{
    return AddFolderEntries(pszFolder, nullptr, TRUE);
}

int CMyFilesItem::AddFolderEntries(const CString& strFolder, const std::wstring* pWideFolder, BOOL bFits)
{
    // One walk per folder, in wide characters: a name the code page cannot hold or a path past
    // MAX_PATH is seen and reported instead of missing in silence.
    CWideFolderWalk walk;
    if (!(pWideFolder != nullptr ? walk.Open(strFolder, *pWideFolder, bFits) : walk.Open(strFolder))) {
        DWORD dwError = ::GetLastError();
        BOOL bGone = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
        CString strReason;
        if (bGone)
            strReason = "the folder is not there (its disk or drive may be gone)";
        else
            strReason.Format("the folder cannot be read (system error %lu)", dwError);
        // A ticked folder (no walk led to it) that is gone, an unplugged disk or a drive no
        // longer mapped, is left out and its files in the backup stay; a folder below it that
        // went while it was walked has nothing to leave out.
        if (pWideFolder == nullptr)
            LeaveOutRoot(strFolder, strReason);
        else if (!bGone)
            GetItemJobHost().FileLeftOut(strFolder, strReason);
        return itemOk;
    }
    while (walk.Next()) {
        if (IsCancelled())
            return itemAbortScan;
        if (walk.IsDirectory()) {
            // A folder link or junction leads elsewhere (or back up the tree): not followed.
            if (walk.IsReparsePoint())
                continue;
            GetItemJobHost().PostLogLine(walk.GetPath(), 0);
            int nResult = AddFolderEntries(walk.GetPath(), &walk.GetWidePath(), walk.AnsiPathFits());
            if (nResult == itemCancel || nResult == itemAbortScan)
                return nResult;
            continue;
        }
        AddWalkedFile(walk);
    }
    return itemOk;
}

int CMyFilesItem::AddWalkedFile(const CWideFolderWalk& walk)
{
    const CString& strPath = walk.GetPath();
    if (IsIncluded(strPath) == 0)
        return itemOk;
    // The attributes, size and time come from the walk; whether the file can be read is learnt
    // when the worker opens it, which reports it when it cannot.
    if (!walk.AnsiPathFits()) {
        // Never through its short name: restored, the file would come back under another name.
        LeaveOutUnnamed(strPath);
        return itemSkipFile;
    }
    if (walk.GetLength() > 0xFFFFFFFFull) {
        LeaveOutTooLarge(strPath);
        return itemSkipFile;
    }
    CAddInfo* pRecord = MakeRecord(strPath, walk.GetAttributes(), walk.GetLength());
    pRecord->m_tModified = walk.GetWriteTime();
    try {
        m_backupList.Add(pRecord);
    } catch (...) {
        delete pRecord;
        throw;
    }
    return itemOk;
}

int CMyFilesItem::Backup(CString& strDataFile)
{
    m_filter.Clear();
    m_backupList.RemoveAll();
    m_bRootLeftOut = FALSE;
    if (m_hTree != nullptr) {
        CAttachedTree tree(m_hTree);
        for (HTREEITEM hItem = tree->GetRootItem(); hItem != nullptr; hItem = tree->GetNextItemEx(hItem)) {
            if (IsCancelled())
                return itemAbortScan;
            auto pRecord = reinterpret_cast<CShellFolderRecord*>(tree->GetItemData(hItem));
            if (!tree->IsItemCheckedOrSubChecked(hItem) || pRecord == nullptr)
                continue;
            int nResult = itemOk;
            if (pRecord->GetFileCount() == 0 && tree->GetChildItem(hItem) == nullptr) {
                nResult = AddFolder(pRecord->GetPath());
            } else {
                for (int i = 0; i < pRecord->GetFileCount() && (nResult == itemOk || nResult == itemSkipFile); ++i) {
                    if (IsCancelled())
                        return itemAbortScan;
                    CShellFileEntry* pEntry = pRecord->GetFileEntry(i);
                    if (pEntry->IsChecked())
                        nResult = AddFile(pEntry->m_strPath);
                }
            }
            if (nResult != itemOk && nResult != itemSkipFile)
                return nResult;
        }
    }
    // A folder that holds nothing but the job's own output gives no data file. With a ticked root
    // left out the data file is written even when it lists nothing: an update takes the records of
    // the root's files, which it keeps, into it from the backup.
    GetItemJobHost().LeaveOutOwnOutput(m_backupList);
    if ((m_backupList.GetSize() > 0 || m_bRootLeftOut) && SaveList(m_strDataFile, TRUE))
        strDataFile = m_strDataFile;
    return itemOk;
}
