// CBackupItem: the common base of every backup item, of the program definitions and of the
// backup manager: the item's data-file name, the list of files it will back up, the list it found
// in a backup for restore, and the operation mode the manager sets into every item. The workers
// drive each item through the virtual operations below; a derived item overrides those whose
// base behaviour does not fit it.
//
// Called on the user-interface thread while a job is prepared and on the worker thread while it
// runs, never on both at once.
#pragma once

#include "engine/AddInfo.h"
#include "engine/TreeItemTag.h"
#include "foundation/OwnedObArray.h"
#include "mfc/FileStatus.h"
#include "mfc/PtrArray.h"

#include <commctrl.h>
#include <functional>

class CBackupItem
{
public:
    CBackupItem();
    virtual ~CBackupItem();
    CBackupItem(const CBackupItem&) = delete;
    CBackupItem& operator=(const CBackupItem&) = delete;

    // Records in the backup list.
    virtual int GetCount();
    // Frees the auxiliary records and empties the backup list; the restore list stays.
    virtual void ClearData();
    // ClearData; always 0.
    virtual int Reset();
    // Writes the backup list, without the job's own output (CItemJobHost::LeaveOutOwnOutput),
    // into the file of that name in the job's temporary folder, then puts a record of the file
    // itself first in this item's list or, with bToManager, in the backup manager's. FALSE when
    // the file cannot be written.
    virtual BOOL SaveList(LPCSTR pszFileName, BOOL bToManager);
    // The end of an item's gathering: the backup list saved as the item's data file, whose record
    // goes to the manager's list and whose name to pDataFile when given. itemOk.
    int SaveGathered(CString* pDataFile);
    // Appends the records of the item data file at the path to the backup list. FALSE when the
    // file cannot be opened or read; what was read before a failure is dropped.
    virtual BOOL LoadList(LPCSTR pszPath);
    // Shows the records that have a tree path under hParent (TVI_ROOT empties the tree first),
    // each leaf carrying its record as item data. Always 0.
    virtual int FillTree(HWND hTree, HTREEITEM hParent);
    // Finds or adds, under hParent, the items of the backslash-separated parts of the path from
    // part nLevel on (texts compared without regard to case); the item of the last part, or NULL.
    virtual HTREEITEM InsertPath(HWND hTree, CString strPath, HTREEITEM hParent, int nLevel);
    // Restore side: the item's branch of a restore tree below hRoot, from the backup opened for
    // restore; an item that builds its restore list from the tree's ticks keeps the tree. The
    // base shows its list (FillTree). 0, or an item error code.
    virtual int FillRestoreBranch(HWND hTree, HTREEITEM hRoot);
    // Sums of the lists' sizes, each an unsigned 32-bit size.
    virtual LONGLONG GetBackupSize();
    virtual LONGLONG GetRestoreSize();
    // Saves what the user chose of this item into its selection file in the job's folder, before
    // a backup starts. The base has nothing to save: TRUE.
    virtual BOOL SaveSelection();
    // The gathering of a backup: what the user chose of this item goes into its backup list,
    // which is saved as the item's data file, whose name goes to strDataFile. 0, or an item error
    // code (7 cancelled, 12 stopped, the item's own codes). The base gathers nothing: 0 and no
    // data file.
    virtual int Backup(CString& strDataFile);
    // Whether the item's program keeps data on this machine (Outlook, Eudora, MSN: their
    // categories start locked without it). The base finds none.
    virtual BOOL IsDataFound();
    // Restore side, before the restore run starts (user-interface thread): fills the restore list
    // with the records of what the user chose of the backup opened for restore, each with its
    // restore target in m_strTargetPath (the full path of the file the restore run writes, its
    // folder made when missing; m_strTargetName is the item's own). 0, or an item error code
    // that stops the restore before it starts. The base keeps its list: 0.
    virtual int PrepareRestore();
    // The two texts the restore run hands, with each restored file of this item, to the restore
    // of registry files (an identity's or user's paths); the base has none.
    virtual void GetRestoreTexts(CString& strFirst, CString& strSecond);

    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }

    // Whether the file can be backed up: 0 (readable; its status is filled and, with
    // bPostToLog, its path goes to the job's log window), 1016 (skip: no path, a missing file, a
    // file of 4 GiB or more, or the user's choice), 1021 (the user asks to retry) or the code the
    // file dialog was closed with (cancel). A file that exists but cannot be opened for reading
    // the way the backup reads it brings up the file dialog.
    int CheckFileReadable(LPCSTR pszPath, CFileStatus& status, BOOL bPostToLog);
    // CheckFileReadable, asked again while the user chooses to retry: itemOk, itemSkipFile or
    // itemCancel.
    int CheckReadable(LPCSTR pszPath, CFileStatus& status, BOOL bPostToLog);
    // A file of 4 GiB or more: its report line, and it is left out of the job.
    static void LeaveOutTooLarge(LPCSTR pszPath);
    // A file the ANSI calls cannot name (its path holds "?" for characters outside the code page,
    // or is MAX_PATH long or longer) is left out of the job with the reason.
    static void LeaveOutUnnamed(LPCSTR pszPath);
    // The answer of the file error dialog; a skip counts the file as left out of the job.
    static int SkipReported(LPCSTR pszPath, int nAnswer, LPCSTR pszReason);
    // Appends to the backup list, which owns it, a record of the checked file (path, folder flag,
    // size) and gives it back for the caller's further fields.
    CAddInfo* AppendFileRecord(LPCSTR pszPath, const CFileStatus& status);

    // A zeroed block the base keeps and frees with ClearData; no destructor runs on it.
    void* AddAuxRecord(size_t nBytes);
    // A new selection-tree tag of the entry and item code, owned like the other blocks above.
    CTreeItemTag* AddTreeItemTag(void* pEntry, int nCode);
    // Appends copies of the backup list's records to the target, which owns them.
    void CopyBackupList(COwnedObArray& target) const;

    CString m_strDataFile;        // the item's data file in the backup, "Desktop.zdat" and such
    CPtrArray m_auxRecords;       // plain memory blocks of the derived item
    COwnedObArray m_backupList;   // of CAddInfo
    COwnedObArray m_restoreList;  // of CAddInfo
    int m_nMode = -1;             // -1 none yet, 0 backup, 1 restore

protected:
    // SaveList with the stream written by `write`: the file in the job's temporary folder, then
    // the record of the file first in this item's list or, with bToManager, in the manager's.
    BOOL SaveListWith(LPCSTR pszFileName, BOOL bToManager, const std::function<void(CArchive&)>& write);
    // Appends to the target the records, all of the record class, of the list file at the path:
    // FALSE, with pszOpenFailed or "<pszReadFailed> : <reason>" in the run log, when the file
    // cannot be opened or read; what was read before a failure is dropped.
    static BOOL LoadRecords(LPCSTR pszPath, COwnedObArray& target, const CRuntimeClass* pRecordClass,
                            LPCSTR pszOpenFailed, LPCSTR pszReadFailed);

private:
    void FreeAuxRecords();
};
