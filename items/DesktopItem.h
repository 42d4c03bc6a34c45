// CDesktopItem: the files on the user's desktop, its sub-folders included. It shows them in a
// check-box tree, turns the checked files into its backup list, and on restore puts the chosen
// files back into the desktop of the restoring user or into a folder chosen on the restore page,
// keeping their sub-folders.
//
// The tree, the restore target, the selection and the restore list are used on the
// user-interface thread; BackupChecked runs on the thread that prepares the job and reads the
// tree through window messages.
#pragma once

#include "engine/BackupItem.h"
#include "mfc/StringArray.h"

class CItemsTreeWnd;

class CDesktopItem : public CBackupItem
{
public:
    enum { itemCode = 30, groupCode = 14 };
    // The images of the page's image list.
    enum { imageRoot = 32, imageFolder = 26, imageFile = 33 };

    CDesktopItem();

    // Forgets the tree and the total. 0.
    int Reset() override;
    // The desktop folder of this user, and no alternate target; in restore mode the stored list
    // out of the backup. 0, or the error code of the extraction.
    int LoadRestoreData();
    // Backup mode: the desktop's folders and files (shortcuts left out when asked), then the job's
    // saved selection, or everything checked when there is none. Restore mode: the stored files
    // by their tree paths, everything checked. 0.
    using CBackupItem::FillTree;
    int FillTree(HWND hTree, BOOL bNoShortcuts);
    // Bytes of the files the last fill listed, checked or not.
    ULONGLONG GetListedSize() const { return m_nTotalSize; }
    // The checked files into the backup list and the data file, whose name comes back. 0, 7 when
    // the user stops at a file error, 12 when the run's cancel event is set (nothing is saved
    // then).
    int BackupChecked(CString* pDataFile);
    // The job's gathering asks every item through the base class.
    int Backup(CString& strDataFile) override { return BackupChecked(&strDataFile); }
    // The tree's check states into the job's "desktop.xsel", when anything was listed.
    BOOL SaveSelection() override;
    // With bUseAlternate the restore goes into the folder (an empty folder: the desktop).
    void SetTarget(BOOL bUseAlternate, LPCSTR pszFolder);
    // The checked stored files into the restore list, below the target root. 0.
    int BuildRestoreList();
    int PrepareRestore() override { return BuildRestoreList(); }
    HTREEITEM InsertPath(HWND hTree, CString strPath, HTREEITEM hParent, int nLevel) override;

    CString m_strAlternateFolder;
    BOOL m_bUseAlternate = FALSE;
    ULONGLONG m_nTotalSize = 0;
    CStringArray m_arrPaths;            // every file the last fill listed; a row's tag holds its index
    CString m_strDesktopFolder;
    CItemsTreeWnd* m_pTree = nullptr;

private:
    void ScanFolder(HTREEITEM hParent, LPCSTR pszFolder, BOOL bNoShortcuts);
    int AddFile(LPCSTR pszPath, int nCode, HTREEITEM hRow);
};
