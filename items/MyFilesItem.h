// CMyFilesItem: the backup item of the user's own files and folders. For a backup the user ticks
// folders in the shell folder tree and files in its file list (each folder item carries a
// CShellFolderRecord); the item turns the ticks into its backup list, every file through the
// job's filters and exclusions, and saves the list as "MyFiles.zdat". It also totals the size of
// what is ticked on a worker thread for the selection summary (category 7). For a restore it shows
// the stored files as a folder tree and turns the ticked ones into its restore list, asking for a
// new place when a file's drive no longer exists.
//
// Results: 0 done, 7 stopped by the user, 8 a file skipped, 12 the run was cancelled.
// Threads: Backup runs on the job's preparation thread, the size worker on its own; both read the
// tree through window messages, so the tree's thread must keep handling its messages.
#pragma once

#include "engine/BackupItem.h"
#include "foundation/ManualEvent.h"
#include "items/MyFilesFilter.h"
#include "mfc/MapStringToString.h"
#include "mfc/StringList.h"

#include <memory>
#include <string>
#include <vector>

class CShellFolderRecord;
class CWideFolderWalk;
class CSummaryWindow;
class CWinThread;

class CMyFilesItem : public CBackupItem
{
public:
    enum { summaryCategory = 7, entryKind = 4 };

    CMyFilesItem();
    ~CMyFilesItem() override;

    // Takes the application's main window as the summary window (none when it is not one).
    int Reset() override;
    // The summary window the size worker reports to (NULL: none, no worker starts).
    void SetSummaryWindow(CSummaryWindow* pWindow) { m_pSummaryWindow = pWindow; }
    // The tree the item works on (not owned): the shell folder tree for a backup, the restore tree
    // for a restore.
    void SetTreeWnd(HWND hTree) { m_hTree = hTree; }

    // ---- Backup ----
    // Builds the backup list from the ticks and writes the data file when the list is not empty
    // (strDataFile names it then). 0, 7 or 12.
    int Backup(CString& strDataFile) override;
    // 0 added or filtered out, 8 skipped by the user, 7 stop.
    int AddFile(LPCSTR pszPath);
    // Every file of the folder and its sub-folders (folder links and other reparse points are not
    // followed). A file whose name or path the ANSI calls cannot name, a file of 4 GB or more and
    // a folder that cannot be read are reported as left out (CItemJobHost::FileLeftOut). 0 or 12.
    int AddFolder(LPCSTR pszFolder);
    // 1 back it up, 0 leave it out; what the built-in exclusions leave out is named in the run
    // log.
    int IsIncluded(LPCSTR pszPath);
    // The record of a file as the backup stores it: the stored name is the path without the
    // drive's colon (or a network path's leading backslashes), its characters made safe for the
    // archive; the tree path is the path without leading and trailing backslashes.
    static CAddInfo* MakeRecord(LPCSTR pszPath, DWORD dwAttributes, ULONGLONG uSize);
    // The name a file or folder of the path is stored under (the record's entry name).
    static CString StoredNameOf(LPCSTR pszPath);

    // ---- Shell.xsel ----
    // What is ticked in the shell tree, kept in "Shell.xsel" of the current job's folder, and put
    // back into the tree. FALSE when nothing was written or read (the file, and the tree, keep
    // what they held); without a tree there is nothing to keep, and SaveShellSelection is TRUE.
    BOOL SaveShellSelection();
    BOOL LoadShellSelection();
    BOOL SaveSelection() override;

    // ---- Restore ----
    // Fetches the data file from the backup opened for restore, loads it and shows it under the
    // root item (expanded). 0 or an item error code.
    int FillPage(HWND hTree, HTREEITEM hRoot);
    // The restore folders tree's branch: the item keeps the tree, then FillPage.
    int FillRestoreBranch(HWND hTree, HTREEITEM hRoot) override;
    // Folder items per component of each record's tree path (TVI_ROOT empties the tree first),
    // the record itself a file entry of its folder's record, unchecked. Always 0.
    int FillTree(HWND hTree, HTREEITEM hParent) override;
    // The folder items of all but the last component; the item of the file's folder.
    HTREEITEM InsertPath(HWND hTree, CString strPath, HTREEITEM hParent, int nLevel) override;
    // The restore list from the ticked entries of the restore tree. 0, or 7 when the user would
    // not choose a place for a missing drive.
    int BuildRestoreList();
    // Before the restore run: the restore list from the ticks (BuildRestoreList).
    int PrepareRestore() override { return BuildRestoreList(); }
    // The folder to restore a stored file into, by the preferences (its own place, the restore
    // folder with the folders below the drive root, or the restore folder alone). 0 or 7.
    int GetRestoreFolder(LPCSTR pszStoredPath, CString& strFolder);

    // ---- Size of the selection ----
    // Starts totalling (a running worker is stopped first). 0 (also when no worker may start now),
    // 12 when no worker could be made.
    int StartSizeThread();
    // Stops the worker and waits, handling messages, until it ended.
    void StopSizeThread();
    ULONGLONG GetSizeTotal() const { return m_uSizeTotal; }
    DWORD GetSizeCount() const { return m_nSizeCount; }

private:
    // The entries of one folder, sub-folders included; pWideFolder NULL: strFolder names it.
    int AddFolderEntries(const CString& strFolder, const std::wstring* pWideFolder, BOOL bFits);
    // A file the folder walk found: added with what the walk saw, or reported as left out.
    int AddWalkedFile(const CWideFolderWalk& walk);
    // A ticked folder or file that could not be read: left out with the reason (none: it was
    // reported already), and its entries in the backup kept by the run.
    void LeaveOutRoot(LPCSTR pszPath, LPCSTR pszReason);
    static UINT SizeThreadProc(LPVOID pParam);
    void RunSizeWorker();
    // FALSE when the stop event was set.
    BOOL AddFolderSize(const CString& strFolder);
    void CountFile(const CString& strPath, ULONGLONG uSize);
    void UpdateSummary(BOOL bForce);
    static BOOL IsCancelled();
    CShellFolderRecord* NewTreeRecord();
    // The folder items a fill of the restore tree found or made (FillTree only).
    struct FillIndex;

    HWND m_hTree = nullptr;
    CStringList m_knownRoots;
    CMapStringToString m_rootMapping;
    CManualEvent m_stopEvent;
    CManualEvent m_runningEvent;
    CWinThread* m_pWorker = nullptr;
    CSummaryWindow* m_pSummaryWindow = nullptr;
    DWORD m_dwLastUpdate = 0;
    CMyFilesFilter m_filter;
    BOOL m_bRootLeftOut = FALSE;   // by the last Backup
    CMyFilesFilter m_sizeFilter;
    ULONGLONG m_uSizeTotal = 0;
    DWORD m_nSizeCount = 0;
    // The folder records of the restore tree, which the item made.
    std::vector<std::unique_ptr<CShellFolderRecord>> m_treeRecords;
    FillIndex* m_pFillIndex = nullptr;
};
