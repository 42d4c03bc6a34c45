// COutlookItem: the data of Microsoft Outlook (Office 8.0 to 11.0): the files of the user's five
// Outlook folders, the PST stores of one mail profile, the profile's accounts and Outlook's option
// and category settings. It finds them, offers them in a check-box tree, lists the checked ones
// for a backup (registry parts exported as .reg files), sends every stored file back to the
// matching folder of the restoring user, and points the restored profile at its restored stores.
//
// Detection, the profile list, the tree and the restore list run on the user-interface thread;
// Backup runs on the thread that prepares the job and reads the tree through window messages;
// FixStorePath runs on the restore worker.
#pragma once

#include "engine/BackupItem.h"
#include "foundation/OwnedObArray.h"
#include "mfc/StringArray.h"
#include "mfc/StringList.h"

class CItemsTreeWnd;
class CRegistry;

class COutlookItem : public CBackupItem
{
public:
    // The item codes of the tree's rows and of the listed files.
    enum Code {
        codeLocalFile = 5, codeRoamingFile = 6, codeFormFile = 7, codeStationeryFile = 8, codeSignatureFile = 9,
        codeGroup = 14, codeAccounts = 26, codeOptions = 27, codeCategories = 28, codeStore = 50,
        codeProfileAccounts = 77
    };

    COutlookItem();
    ~COutlookItem() override;

    // Frees the tree's tags, the backup list, every entry and the store paths.
    void ClearData() override;
    // Forgets the tree and detects Outlook again: 0 found, 1 not.
    int Reset() override;
    // The folders, settings keys, Office version and profile names of this user: 0 when at least
    // one profile was found; 1 without both Outlook folders, for an Office older than 8.0, or
    // without a profile.
    virtual int Detect();
    BOOL IsFound() const { return m_bFound; }
    BOOL IsDataFound() override { return m_bFound; }

    // The profile names into the combo box (kept as the item's), the last one selected. 0.
    int FillProfileCombo(HWND hCombo);
    // Backup mode: the files of the folders and the stores of the profile chosen in the combo box
    // ("Outlook" when none is). Restore mode: the stored list out of the backup. 1 when Outlook was
    // not found, else 0 or the error code of the extraction.
    int LoadItemData();
    // The folder's plain files, leaving out ".xbak" files and numbered leftovers (".0..."). 1.
    int ListFolderFiles(LPCSTR pszFolder, COwnedObArray& entries);
    // Backup mode: the groups, files, stores and settings rows, everything checked, then the job's
    // saved selection. Restore mode: the stored records by their tree paths, everything checked. 0.
    using CBackupItem::FillTree;
    int FillTree(HWND hTree);
    // The tree's check states into the job's "Outlook2000.xsel", when anything was listed.
    void SaveTreeState();
    BOOL SaveSelection() override;

    // The checked rows' files and registry exports into the backup list, then the data file,
    // whose name comes back. 0; 12 when the run's cancel event is set and 7 when the user stops
    // at a file error (nothing is saved then).
    int Backup(CString* pDataFile);
    // The job's gathering asks every item through the base class.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    // One record of the file with the row's tree path: 0 added, 8 skipped, 7 stop.
    int AddFile(LPCSTR pszPath, int nCode, HTREEITEM hRow);

    // The checked rows of the restore tree into the restore list, each with its folder on this
    // system. 0.
    int BuildRestoreList();
    int PrepareRestore() override { return BuildRestoreList(); }
    // Points the profile's store entry of the restored PST at it; another profile that used the
    // replaced file is pointed at its old data, kept under a free name beside it.
    virtual void FixStorePath(LPCSTR pszProfile, LPCSTR pszRestoredPath);

    // The folder the restore sends stores from outside the Outlook folders to; the Outlook restore
    // page sets it (a folder that does not exist is made); empty gives Documents\My Restored Files\PST.
    static void SetPstRestoreFolder(LPCSTR pszFolder);
    static CString GetPstRestoreFolder();

    BOOL m_bFound = FALSE;
    CString m_strStationeryFolder;
    CString m_strSignaturesFolder;
    CString m_strFormsFolder;
    CString m_strLocalFolder;
    CString m_strRoamingFolder;
    CString m_strOptionsKey;
    CString m_strCategoriesKey;
    CString m_strOmiKey;
    CString m_strProfilesKey;
    CStringList m_lstStorePaths;
    CString m_strAccountsKey;
    int m_nOfficeVersion = 0;
    COwnedObArray m_arrLocalFiles;        // of COutlookFileEntry
    COwnedObArray m_arrRoamingFiles;
    COwnedObArray m_arrFormFiles;
    COwnedObArray m_arrSignatureFiles;
    COwnedObArray m_arrStationeryFiles;
    COwnedObArray m_arrStores;
    CItemsTreeWnd* m_pTree = nullptr;     // the page's tree, set by FillTree
    CString m_strProfile;
    CStringArray m_arrProfiles;
    HWND m_hProfileList = nullptr;

protected:
    // The part of the Outlook key of an Office version below "Software\Microsoft\Office"
    // ("\11.0\Outlook" for 8 to 11; nothing for a later one).
    virtual CString GetVersionKeyPart(int nVersion) const;
    // The profile names under m_strProfilesKey into m_arrProfiles: 0 when there is one, else 1.
    virtual int ListProfiles();
    // The folder of this system a restored record goes to (empty: it is left out).
    virtual CString GetRestoreFolder(const CAddInfo& record) const;

private:
    void ScanStores();
    // Rows of the backup tree.
    HTREEITEM InsertRow(HTREEITEM hParent, LPCSTR pszText, void* pEntry, int nCode, LPCSTR pszCheckName);
    void InsertFileRows(HTREEITEM hParent, const COwnedObArray& entries, int nCode, BOOL bLeaveOutStores);
    // A registry export of the key below HKEY_CURRENT_USER into a .reg file of that name, added
    // with the code; 0 also when nothing was exported.
    int AddRegistryExport(LPCSTR pszFileName, LPCSTR pszKey, int nCode, HTREEITEM hRow);
    // The stored name of a file of the code, made free among the list's names.
    CString MakeFreeStoredName(int nCode, LPCSTR pszPath) const;

    // The store path an entry key holds, as this Office version keeps it; FALSE when it holds none.
    BOOL ReadStorePath(CRegistry& entry, CString& strPath) const;
    BOOL WriteStorePath(CRegistry& entry, LPCSTR pszPath) const;
    // The keys of the profile's store entries.
    void ListStoreEntries(LPCSTR pszProfile, CStringArray& keys) const;
    // The keys a store repair looks at: the profile's own subkeys, then its store entries.
    void ListRepairEntries(LPCSTR pszProfile, CStringArray& keys) const;
    // Where the restored file came from on the machine of the backup; empty when unknown.
    CString GetOriginalPath(LPCSTR pszRestoredPath) const;
};
