/*
 * Holds the file records of one backup item, checks files before they are recorded, and moves the
 * records between memory, data files and a tree view. CheckReadable fills a status from which
 * AppendFileRecord can build a record. SaveList writes the list out through SaveListWith, and
 * LoadList reads such a file back through LoadRecords. FillTree shows the records as nested tree
 * items that point straight at them, so the backup list has to outlive the tree's use of them. The
 * simpler virtual operations are neutral defaults that let a derived item override only what it
 * needs.
 */
#include "engine/BackupItem.h"

#include "engine/CatalogFiles.h"
#include "engine/FileErrorPrompt.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/OwnedArrayStream.h"
#include "foundation/LogText.h"
#include "foundation/RunLog.h"
#include "mfc/Exception.h"
#include "mfc/File.h"
#include "mfc/MemoryException.h"

#include <mbstring.h>
#include <stdlib.h>

CBackupItem::CBackupItem() = default;

CBackupItem::~CBackupItem()
{
    // By now the derived part of the object is gone, so an override of ClearData cannot run from
    // here; a derived item frees its own data in its own destructor.
    CBackupItem::ClearData();
    m_restoreList.RemoveAll();
}

int CBackupItem::GetCount()
{
    return (int)m_backupList.GetSize();
}

void CBackupItem::FreeAuxRecords()
{
    for (INT_PTR i = 0; i < m_auxRecords.GetSize(); ++i)
        ::free(m_auxRecords.GetAt(i));
    m_auxRecords.RemoveAll();
}

void* CBackupItem::AddAuxRecord(size_t nBytes)
{
    // A request for zero bytes is raised to one, because calloc may answer a zero size with null,
    // which the next line would take for lack of memory.
    void* pRecord = ::calloc(1, nBytes != 0 ? nBytes : 1);
    if (pRecord == nullptr)
        AfxThrowMemoryException();
    // Until Add succeeds nothing else knows the block, so it is freed here before the exception
    // goes on.
    try {
        m_auxRecords.Add(pRecord);
    } catch (...) {
        ::free(pRecord);
        throw;
    }
    return pRecord;
}

CTreeItemTag* CBackupItem::AddTreeItemTag(void* pEntry, int nCode)
{
    // The tag lives in zeroed raw memory with no constructor run, so CTreeItemTag has to stay a
    // plain structure.
    CTreeItemTag* pTag = static_cast<CTreeItemTag*>(AddAuxRecord(sizeof(CTreeItemTag)));
    pTag->pEntry = pEntry;
    pTag->nCode = nCode;
    return pTag;
}

void CBackupItem::ClearData()
{
    FreeAuxRecords();
    m_backupList.RemoveAll();
}

int CBackupItem::Reset()
{
    // This call is virtual, so a derived item that overrides ClearData has its own data emptied by
    // Reset as well.
    ClearData();
    return 0;
}

BOOL CBackupItem::SaveList(LPCSTR pszFileName, BOOL bToManager)
{
    // The data file lists what the backup will hold: never the job's own output.
    GetItemJobHost().LeaveOutOwnOutput(m_backupList);
    return SaveListWith(pszFileName, bToManager,
                        [this](CArchive& ar) { SerializeOwnedArray(ar, m_backupList, RUNTIME_CLASS(CAddInfo)); });
}

int CBackupItem::SaveGathered(CString* pDataFile)
{
    SaveList(m_strDataFile, TRUE);
    if (pDataFile != nullptr)
        *pDataFile = m_strDataFile;
    return itemOk;
}

// The stream's content comes from the callback, so an item with a different record layout can
// share the folder, error and record handling here. The record is added only after the file is
// written, so the data file does not list itself.
BOOL CBackupItem::SaveListWith(LPCSTR pszFileName, BOOL bToManager, const std::function<void(CArchive&)>& write)
{
    CItemJobHost& host = GetItemJobHost();
    CString strFolder = host.GetBackupTempDir();
    CBackupItem* pTarget = bToManager ? host.GetManagerItem() : this;
    // Both the folder and the receiving item are checked before writing, so no file is left behind
    // without a list to record it in.
    if (strFolder.IsEmpty() || pTarget == nullptr) {
        LogPrintf("%s", g_szPlaylistOpenFailed);
        return FALSE;
    }
    CString strPath = JoinPath(strFolder, pszFileName);
    if (!SaveDataFile(strPath, g_szPlaylistOpenFailed, write))
        return FALSE;
    CFileStatus status;
    if (!CFile::GetStatus(strPath, status))
        return TRUE;
    CAddInfo* pRecord = new CAddInfo;
    pRecord->m_strPath = strPath;
    pRecord->m_bDirectory = (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
    pRecord->m_nSize = pRecord->m_bDirectory ? 0 : (DWORD)status.m_size;
    try {
        // Inserting at the front moves the records already there up by one, so indexes into the
        // target list taken before a save no longer fit.
        pTarget->m_backupList.InsertAt(0, pRecord);
    } catch (...) {
        delete pRecord;
        throw;
    }
    return TRUE;
}

BOOL CBackupItem::LoadList(LPCSTR pszPath)
{
    return LoadRecords(pszPath, m_backupList, RUNTIME_CLASS(CAddInfo), g_szTreeObjOpenFailed,
                       CString("Failed to read ") + pszPath);
}

BOOL CBackupItem::LoadRecords(LPCSTR pszPath, COwnedObArray& target, const CRuntimeClass* pRecordClass,
                              LPCSTR pszOpenFailed, LPCSTR pszReadFailed)
{
    CFile file;
    if (!OpenDataFile(file, pszPath, FALSE, pszOpenFailed))
        return FALSE;
    // Records are read into a list of their own first: when the archive throws halfway, that list
    // goes away with the partial records and the target is unchanged.
    COwnedObArray loaded;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        SerializeOwnedArray(ar, loaded, pRecordClass);
        ar.Close();
    } catch (CException* e) {
        LogPrintf("%s : %s", pszReadFailed, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    target.Append(loaded);
    // CObArray's own RemoveAll is named because it only forgets the pointers; deleting the records
    // here would leave the target with dangling ones.
    loaded.CObArray::RemoveAll();   // the records belong to the target now
    return TRUE;
}

int CBackupItem::FillRestoreBranch(HWND hTree, HTREEITEM hRoot)
{
    return FillTree(hTree, hRoot);
}

int CBackupItem::FillTree(HWND hTree, HTREEITEM hParent)
{
    if (hParent == TVI_ROOT)
        TreeView_DeleteAllItems(hTree);
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        CAddInfo* pRecord = static_cast<CAddInfo*>(m_backupList.GetAt(i));
        if (pRecord->m_strTreePath.IsEmpty())
            continue;
        HTREEITEM hItem = InsertPath(hTree, pRecord->m_strTreePath, hParent, 0);
        if (hItem == nullptr)
            continue;
        TVITEMA item = {};
        item.mask = TVIF_PARAM;
        item.hItem = hItem;
        // The tree gets a bare pointer and no ownership: once the list is emptied, the item data
        // must not be used. When two records share a tree path they share one item, and the later
        // record replaces the earlier one there.
        item.lParam = (LPARAM)pRecord;
        ::SendMessageA(hTree, TVM_SETITEMA, 0, (LPARAM)&item);
    }
    return 0;
}

namespace {

// Part number nLevel of the backslash-separated path; FALSE when the path has fewer parts.
BOOL PathPart(const CString& strPath, int nLevel, CString& strPart)
{
    // Skips nLevel separators, then takes the text up to the next one. For "C:\Docs\a.txt" and
    // level 1, the start moves to 3 and the next separator is at 7, which gives "Docs"; level 3
    // finds no third separator and gives FALSE.
    int nStart = 0;
    for (int i = 0; i < nLevel; ++i) {
        int nSeparator = strPath.Find('\\', nStart);
        if (nSeparator < 0)
            return FALSE;
        nStart = nSeparator + 1;
    }
    int nEnd = strPath.Find('\\', nStart);
    strPart = nEnd < 0 ? strPath.Mid(nStart) : strPath.Mid(nStart, nEnd - nStart);
    return TRUE;
}

HTREEITEM FindChild(HWND hTree, HTREEITEM hParent, const CString& strText)
{
    char szText[1024];
    // TVI_ROOT is a marker for inserting, not a real item, so the top level is asked for with null
    // instead.
    for (HTREEITEM hChild = TreeView_GetChild(hTree, hParent == TVI_ROOT ? nullptr : hParent); hChild != nullptr;
         hChild = TreeView_GetNextSibling(hTree, hChild)) {
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hChild;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        szText[0] = '\0';
        if (::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item) &&
            _mbsicmp((const unsigned char*)szText, (const unsigned char*)(LPCSTR)strText) == 0)
            return hChild;
    }
    return nullptr;
}

}  // namespace

// Each call handles one part and recurses with the item found or added as the new parent. For
// "A\B" it settles A at level 0 and B at level 1; level 2 has no part and returns null, so B is
// handed back up as the result. Existing items are reused, so paths with a common beginning share
// their branch.
HTREEITEM CBackupItem::InsertPath(HWND hTree, CString strPath, HTREEITEM hParent, int nLevel)
{
    CString strPart;
    if (!PathPart(strPath, nLevel, strPart))
        return nullptr;
    HTREEITEM hItem = FindChild(hTree, hParent, strPart);
    if (hItem == nullptr) {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = hParent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_STATE;
        insert.item.pszText = const_cast<LPSTR>((LPCSTR)strPart);
        // State image 1 is the unticked box in a tree with check boxes; index 0 would mean no
        // state image at all.
        insert.item.state = INDEXTOSTATEIMAGEMASK(1);
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
        hItem = (HTREEITEM)::SendMessageA(hTree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
        if (hItem == nullptr)
            return nullptr;
    }
    HTREEITEM hLast = InsertPath(hTree, strPath, hItem, nLevel + 1);
    return hLast != nullptr ? hLast : hItem;
}

namespace {

// The total is 64 bits wide because 32-bit sizes soon overflow together: two files of 3 GB already
// make 6 GB.
LONGLONG SumSizes(const COwnedObArray& list)
{
    LONGLONG nTotal = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        nTotal += static_cast<CAddInfo*>(list.GetAt(i))->m_nSize;
    return nTotal;
}

// 0, or the error of opening the file for reading as the backup reads it.
DWORD OpenForBackup(LPCSTR pszPath)
{
    HANDLE hFile = ::CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        DWORD dwError = ::GetLastError();
        // Zero means success to the caller, so a failed open with no error code set is reported as
        // access denied.
        return dwError != 0 ? dwError : ERROR_ACCESS_DENIED;
    }
    ::CloseHandle(hFile);
    return 0;
}

}  // namespace

BOOL CBackupItem::SaveSelection()
{
    return TRUE;
}

int CBackupItem::Backup(CString& strDataFile)
{
    strDataFile.Empty();
    return 0;
}

BOOL CBackupItem::IsDataFound()
{
    return FALSE;
}

int CBackupItem::PrepareRestore()
{
    return 0;
}

void CBackupItem::GetRestoreTexts(CString& strFirst, CString& strSecond)
{
    strFirst.Empty();
    strSecond.Empty();
}

void CBackupItem::CopyBackupList(COwnedObArray& target) const
{
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        // The target gets clones, since both lists own their records and a shared one would be
        // deleted twice.
        CAddInfo* pCopy = static_cast<const CAddInfo*>(m_backupList.GetAt(i))->Clone();
        try {
            target.Add(pCopy);
        } catch (...) {
            delete pCopy;
            throw;
        }
    }
}

LONGLONG CBackupItem::GetBackupSize()
{
    return SumSizes(m_backupList);
}

LONGLONG CBackupItem::GetRestoreSize()
{
    return SumSizes(m_restoreList);
}

int CBackupItem::CheckReadable(LPCSTR pszPath, CFileStatus& status, BOOL bPostToLog)
{
    // Starting from fileRetry makes the loop run at least once.
    int nCheck = fileRetry;
    while (nCheck == fileRetry)
        nCheck = CheckFileReadable(pszPath, status, bPostToLog);
    if (nCheck == fileReadable)
        return itemOk;
    // Any answer other than readable or skip counts as cancel, whichever code the dialog was
    // closed with.
    return nCheck == fileSkip ? itemSkipFile : itemCancel;
}

void CBackupItem::LeaveOutTooLarge(LPCSTR pszPath)
{
    LogPrintf("File too large for the backup (4 GB or more) : %s", pszPath);
    if (CLogText* pReport = GetItemJobHost().GetReportLog())
        pReport->Printf("File too large for the backup (4 GB or more) : %s", pszPath);
    GetItemJobHost().FileLeftOut(pszPath, "it is 4 GB or larger, more than a backup can hold");
}

void CBackupItem::LeaveOutUnnamed(LPCSTR pszPath)
{
    // "?" stands for what the code page lacks; it is no character a name may hold.
    GetItemJobHost().FileLeftOut(pszPath, strchr(pszPath, '?') != nullptr
                                              ? "its name holds characters outside the system's code page"
                                              : "its path is longer than the 259 characters a backup can name");
}

int CBackupItem::SkipReported(LPCSTR pszPath, int nAnswer, LPCSTR pszReason)
{
    if (nAnswer == fileSkip)
        GetItemJobHost().FileLeftOut(pszPath, pszReason);
    return nAnswer;
}

CAddInfo* CBackupItem::AppendFileRecord(LPCSTR pszPath, const CFileStatus& status)
{
    CAddInfo* pRecord = new CAddInfo;
    pRecord->m_strPath = pszPath;
    pRecord->m_bDirectory = (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
    // The cast keeps only the low 32 bits, so the status should come from a file that passed
    // CheckFileReadable, which turns larger files away.
    pRecord->m_nSize = pRecord->m_bDirectory ? 0 : (DWORD)status.m_size;
    try {
        m_backupList.Add(pRecord);
    } catch (...) {
        delete pRecord;
        throw;
    }
    return pRecord;
}

// The checks run from cheap to costly: path, status, size, then a trial open. The status is only
// dependable when the result is fileReadable.
int CBackupItem::CheckFileReadable(LPCSTR pszPath, CFileStatus& status, BOOL bPostToLog)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return fileSkip;
    if (!CFile::GetStatus(pszPath, status)) {
        // The file has attributes although its status could not be read, so it exists and the user
        // is asked; without attributes it is treated as missing or unnameable.
        if (::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES)
            return SkipReported(pszPath, ShowFileError(pszPath, itemReadError), "it cannot be read");
        // A file gone since it was chosen is skipped silently; one the ANSI calls cannot name is not.
        if (strchr(pszPath, '?') != nullptr || strlen(pszPath) >= MAX_PATH)
            LeaveOutUnnamed(pszPath);
        return fileSkip;
    }
    // Folders skip the size and open checks: CreateFileA cannot open a folder with the flags
    // OpenForBackup uses.
    if ((status.m_attribute & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // The limit is what a record's 32-bit size can hold: 4,294,967,295 bytes still pass, one
        // byte more is left out.
        if (status.m_size > 0xFFFFFFFFull) {
            LeaveOutTooLarge(pszPath);
            return fileSkip;
        }
        DWORD dwError = OpenForBackup(pszPath);
        if (dwError != 0) {
            // Both codes mean that another program has the file or a part of it in use, which gets
            // its own message because closing that program and retrying can help.
            BOOL bLocked = dwError == ERROR_SHARING_VIOLATION || dwError == ERROR_LOCK_VIOLATION;
            return SkipReported(pszPath, ShowFileError(pszPath, bLocked ? itemFileLocked : itemReadError),
                                bLocked ? "another program holds it open" : "it cannot be read");
        }
    }
    if (bPostToLog)
        GetItemJobHost().PostLogLine(pszPath, 1);
    return fileReadable;
}
