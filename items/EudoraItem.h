// CEudoraItem: the mail of Eudora: its data folder (found through Eudora's program key and its
// deudora.ini), the data files in twelve fixed groups (codes 31 to 42) and the mailboxes (.mbx, in
// a tree of .fol folders, code 43), shown in a check-box tree; the ticked entries become the
// backup list, and on restore the chosen files go back into the Eudora data folder of this machine
// under the same relative paths.
//
// The tree is filled, the selection saved and the restore list built on the user-interface thread;
// BackupChecked runs on the thread that prepares the job and reads the tree through its window.
#pragma once

#include "engine/BackupItem.h"
#include "items/EudoraFileRecord.h"

#include <initializer_list>
#include <memory>
#include <vector>

class CItemsTreeWnd;

class CEudoraItem : public CBackupItem
{
public:
    enum
    {
        itemCode = 29,
        groupCode = 14,
        firstSubItem = 31,
        lastSubItem = 42,
        mailboxCode = 43,
        subItemCount = lastSubItem - firstSubItem + 1,
    };

    CEudoraItem();
    ~CEudoraItem() override;

    // The base's clearing, then every record of every array.
    void ClearData() override;
    // The base's reset; the tree is forgotten, the data folder found stays known.
    int Reset() override;

    // Eudora's data folder: the "DataFolder" of deudora.ini in the program folder that Eudora's
    // App Paths key names, or with "UseAppData" 1 the application data's "Qualcomm\Eudora". Empty
    // when Eudora is not there; once found it is kept.
    CString FindDataFolder();
    BOOL IsInstalled() { return !FindDataFolder().IsEmpty(); }
    BOOL IsDataFound() override { return IsInstalled(); }

    // Backup: the data files of the folder the preference "EudoraStorePath" names when it holds
    // in.mbx, else of the folder found. Restore: the item's list out of the backup. 0, or the
    // error of the extraction. (The restore run's own preparation, PrepareRestore, is the restore
    // list: the two share no name.)
    int PrepareData();
    // Empties the arrays and fills the twelve groups from the folder, which becomes the folder in
    // use and the preference "EudoraStorePath". 0.
    int CollectDataFiles(LPCSTR pszFolder);
    // Backup: the data group with its non-empty groups and the mailbox tree, all ticked, then the
    // saved selection. Restore: what the backup holds, all ticked. 0.
    using CBackupItem::FillTree;
    int FillTree(HWND hTree);
    // The files of the ticked groups and mailboxes (a copy of a mailbox in use, under its own
    // name), then the data file. 0, 7 (stopped at a file the user would not skip) or 12.
    int BackupChecked(CString* pDataFile);
    // The backup's gathering of this item: the ticked rows of its tree, as above.
    int Backup(CString& strDataFile) override { return BackupChecked(&strDataFile); }
    // The tree's ticks into "Eudora.xsel" in the job's folder, when Eudora is there and the list
    // holds records.
    BOOL SaveSelection() override;
    // Every file of the ticked groups and the ticked mailboxes, each under the Eudora data folder of
    // this machine; nothing, with a report line, when this machine has none. 0.
    int BuildRestoreList();
    // Before the restore run starts: the restore list.
    int PrepareRestore() override { return BuildRestoreList(); }
    // The number of files of a group (31 to 42) and the bytes of those that exist now; any other
    // code gives 0 and leaves the count.
    ULONGLONG GetSubItemSize(int nCode, int& nCount);

    // A record of the file under "Eudora\" and its path below the data folder (of pszNamePath, when
    // given, instead of the file's own): 0, 7 or 8.
    int AddFile(LPCSTR pszPath, int nCode, HTREEITEM hItem, LPCSTR pszNamePath = nullptr);

    const CString& GetFolderInUse() const { return m_strFolderInUse; }
    const CString& GetProgramFolder() const { return m_strProgramFolder; }
    const CString& GetPluginsFolder() const { return m_strPluginsFolder; }
    const CString& GetEmbeddedFolder() const { return m_strEmbeddedFolder; }
    const std::vector<std::unique_ptr<CEudoraFileRecord>>& GetSubItemFiles(int nCode) const;

    // The label string of a group (31 to 42), or 0.
    static UINT GetSubItemLabel(int nCode);

private:
    typedef std::vector<std::unique_ptr<CEudoraFileRecord>> RecordArray;

    void AddFileRecord(LPCSTR pszPath, RecordArray& records);
    void AddFileList(const CStringArray& paths, RecordArray& records);
    void AddFolderFiles(LPCSTR pszFolder, RecordArray& records, LPCSTR pszPattern);
    void AddFolderTree(LPCSTR pszFolder, RecordArray& records, LPCSTR pszPattern);
    // Each named file of the data folder that exists, as one group's list.
    void AddExistingFiles(std::initializer_list<LPCSTR> names, RecordArray& records);
    void ScanMailboxFolder(CItemsTreeWnd& tree, HTREEITEM hParent, LPCSTR pszFolder);
    void AddSubItemToRestoreList(int nCode, const CString& strDataFolder);
    // A restore record of the stored file under the data folder; FALSE for a name that would
    // leave it.
    BOOL AddRestoreFile(const CAddInfo& record, const CString& strDataFolder);
    // The path below the data folder in use (case-insensitive, trailing backslash or not); the file
    // name for a path outside it.
    CString RelativeName(LPCSTR pszPath) const;
    CString DataPath(LPCSTR pszName) const;

    CString m_strPluginsFolder;
    CString m_strEmbeddedFolder;
    CString m_strFolderInUse;      // no trailing backslash
    CString m_strProgramFolder;
    HWND m_hTree = nullptr;
    RecordArray m_subItems[subItemCount];
    RecordArray m_mailboxes;
    CString m_strDataFolder;       // found by FindDataFolder
};
