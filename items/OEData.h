// COEData: the mail of one Outlook Express identity as a backup item: its .dbx mail folders with
// Folders.dbx, and as .reg files its accounts, rules, blocked senders, preferences and signatures.
// The identity's page fills a check-box tree through it; the backup takes the ticked parts (and
// Folders.dbx always); on restore it offers what the backup holds for the identity and sends the
// chosen files into the store folder of a target identity, the .reg files into the temporary
// folder for the restore of registry files.
//
// The tree is filled, the selection saved and the restore list built on the user-interface thread;
// BackupChecked runs on the thread that prepares the job and reads the tree through its window.
#pragma once

#include "engine/BackupItem.h"
#include "items/OEFolderFile.h"

class COEData : public CBackupItem
{
public:
    // The kinds of the tree's rows and of the files' records.
    enum Kind
    {
        kindAccounts = 10,
        kindIdentityRoot = 14,
        kindRules = 16,
        kindSignatures = 17,
        kindPreferences = 18,
        kindBlockedSenders = 19,
        kindAccountsOld = 20,
        kindFolder = 21,
    };

    COEData();

    // Stores the identity and reads its keys (ReadOEData). 0.
    int SetIdentity(LPCSTR pszGuid, LPCSTR pszName);
    // The identity's keys and store paths from its highest Outlook Express version: 0 (also for
    // no identity), 3 (a version below 5) or 4 (keys missing).
    int ReadOEData();

    using CBackupItem::FillTree;
    // Backup: the folders of Folders.dbx (0 without a readable one, the tree then left without
    // them), the identity's settings rows, all ticked, then the saved selection. Restore: what the
    // backup holds for the identity, all ticked. 0, or the error of taking the list out of the
    // backup.
    int FillTree(HWND hTree);
    // The ticked folders' .dbx files (a copy for a file in use), the ticked settings as .reg files,
    // and Folders.dbx, into the list and the data file "<GUID>.zdat". 0, 7 (stopped at a file the
    // user would not skip) or 12 (cancelled).
    int BackupChecked(CString* pDataFile);
    // The backup's gathering of this identity: the ticked rows of its tree, as above.
    int Backup(CString& strDataFile) override { return BackupChecked(&strDataFile); }
    // The tree's ticks into "<GUID>.xsel" in the job's folder.
    BOOL SaveSelection() override;
    // A record of the file under the stored name, with the tree item's path: 0, 7 or 8.
    int AddFileRecord(LPCSTR pszPath, int nKind, HTREEITEM hItem, LPCSTR pszStoredName);

    // The identity the data goes to, and its store folder (empty without one). 0.
    int PrepareRestore(LPCSTR pszTargetGuid, int nValue);
    // Before the restore run starts: the restore list (4 stops the restore: see BuildRestoreList).
    int PrepareRestore() override { return BuildRestoreList(); }
    // The identity the data came from and the one it goes to, for the restored .reg files.
    void GetRestoreTexts(CString& strFirst, CString& strSecond) override
    {
        strFirst = m_strGuid;
        strSecond = m_strTargetGuid;
    }
    // The chosen files: .dbx files (and then Folders.dbx) into the target store folder, .reg files
    // into a temporary folder. 0, or 4 when .dbx files were chosen and the target has no store folder.
    int BuildRestoreList();
    // The store folder of an identity (its highest version's "Store Root", expanded); empty when it
    // has none or no version of 5 or more.
    static CString FindTargetStoreRoot(LPCSTR pszGuid);

    const CString& GetGuid() const { return m_strGuid; }
    const CString& GetName() const { return m_strName; }
    const CString& GetTargetGuid() const { return m_strTargetGuid; }
    const CString& GetTargetStoreRoot() const { return m_strTargetStoreRoot; }
    const CString& GetStoreRoot() const { return m_strStoreRoot; }
    const CString& GetFoldersPath() const { return m_strFoldersPath; }
    COEFolderFile& GetFolderFile() { return m_folderFile; }
    int GetVersion() const { return m_nVersion; }

private:
    // The Outlook Express key of the identity with the highest version below it: 0, 3 or 4.
    static int FindVersionKey(LPCSTR pszGuid, CString& strKey, int& nVersion);
    void FillBackupTree(CItemsTreeWnd& tree);
    int FillRestoreTree(CItemsTreeWnd& tree);
    // A store file (its copy when another program holds it) under "OE\<GUID>\dbx\<name>".
    int AddStoreFile(LPCSTR pszPath, HTREEITEM hItem);
    // The key exported into a .reg file of that name, in a folder of its own.
    int AddRegFile(LPCSTR pszKey, LPCSTR pszFileName, int nKind, HTREEITEM hItem);
    // Adds the record to the restore list into the folder, under the file name its stored name
    // carries; FALSE when that is no plain file name.
    BOOL AddRestoreFile(const CAddInfo& record, LPCSTR pszFolder);

    CString m_strGuid;
    CString m_strName;
    CString m_strTargetGuid;
    int m_nRestoreValue = 0;
    COEFolderFile m_folderFile;
    CString m_strTargetStoreRoot;
    CString m_strOEKey;
    CString m_strStoreRoot;     // with a trailing backslash; empty without one
    CString m_strFoldersPath;
    CString m_strRulesKey;
    CString m_strBlockedSendersKey;
    CString m_strPreferencesKey;
    CString m_strSignaturesKey;
    CString m_strSharedAccountsKey;
    CString m_strIdentityAccountsKey;
    int m_nVersion = 0;
    HWND m_hTree = nullptr;
};
