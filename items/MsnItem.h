// CMsnItem: the mail of the MSN users of the current Windows user: each user's message store
// (.sdf files whose names begin with the user's name), the MSMail settings and accounts as .reg
// files, and the address book files of the store folder. The pages list the parts as check list
// rows (73 the store, 74 the settings and accounts, the codes after 74 following it); the restore
// puts the store and address book files into this machine's MSN store folder and hands the .reg
// files to the restore of registry files with the user they came from and go to ("user|GUID").
//
// User-interface thread, but for Backup, which runs on the thread that prepares the job.
#pragma once

#include "engine/BackupItem.h"
#include "mfc/StringArray.h"

class CCheckListRows;

class CMsnItem : public CBackupItem
{
public:
    enum
    {
        pageCode = 72,
        codeStore = 73,
        codeSettings = 74,
        codeAccounts = 75,
        codeAddressBook = 76,
    };

    CMsnItem();

    // The base's reset, the page forgotten, the users read again: 0 (found and selected) when there
    // are users, else 19.
    int Reset() override;
    // The users' key names and GUIDs, and the store folder each would use. 0, or 19 without users.
    int LoadUsers();
    // The user's key name and GUID text (-1: the current user); empty for an index not below the
    // user count.
    CString GetUserName(int nIndex) const;
    CString GetStoreName(int nIndex) const;
    int GetUserCount() const { return (int)m_users.GetSize(); }
    // Takes an index below the user count; the store's size and file count start again.
    void SetCurrentUser(int nIndex);
    ULONGLONG GetTotalSize() const { return m_uSize; }
    DWORD GetFileCount() const { return m_nFileCount; }
    // On restore: TRUE restores everything the backup holds, FALSE the ticked rows only.
    void SetSelected(BOOL bSelected) { m_bSelected = bSelected; }
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsFound() const { return m_bFound; }
    // Whether this Windows user has MSN users; looked for again while none were found.
    BOOL IsDataFound() override;

    // Backup: the rows of the current user, ticked, and the store's size (19 without users); a
    // single row "Can't Find MSN Email User Data" without a store folder. Restore: one ticked row
    // per part the backup holds. 0, or the error of taking the list out of the backup.
    int FillPage(CCheckListRows* pList);
    // The files of the ticked rows into the list and "msn8.zdat". 0, 7 or 12.
    int Backup(CCheckListRows* pList);
    // The backup's gathering of this item: the ticked rows of the page last filled, as above.
    int Backup(CString& strDataFile) override;
    // The files of the ticked rows: store and address book files into this machine's MSN store
    // folder, .reg files into a temporary folder. 0.
    int BuildRestoreList();
    // The user and GUID the backup came from, and those of this machine's current user, as
    // "user|GUID" (the second empty without an MSN user here).
    CString GetRestoreSource() const;
    CString GetRestoreTarget() const;
    // Before the restore run starts: the restore list; and the two texts above for the run.
    int PrepareRestore() override { return BuildRestoreList(); }
    void GetRestoreTexts(CString& strFirst, CString& strSecond) override
    {
        strFirst = GetRestoreSource();
        strSecond = GetRestoreTarget();
    }

    // Deletes "Store Root" of the user's MSMail 1.0 key (-1: the current user); FALSE when there is
    // no such user or key.
    BOOL DeleteStoreRoot(int nIndex);
    static BOOL DeleteStoreRootOf(LPCSTR pszUser);

    int AddPageRow(LPCSTR pszCaption, int nCode);
    // A record of the file under the archive folder of its code: 0, 7 or 8.
    int AddFileRecord(LPCSTR pszPath, int nCode, LPCSTR pszText);
    // The folder's .sdf files whose names begin (in any case) with the prefix, as names or paths.
    void ListStoreFiles(LPCSTR pszFolder, LPCSTR pszPrefix, CStringArray& files, BOOL bFullPaths);
    void SumStoreFiles(LPCSTR pszFolder, LPCSTR pszPrefix, ULONGLONG& uSize, DWORD& nCount);
    // The user's name with every "@" and "." made "-", as the store files begin.
    static CString StorePrefix(LPCSTR pszUser);
    // This machine's MSN store folder: the local application data's "Microsoft\MSN\db".
    static CString GetStoreFolder();

    CCheckListRows* m_pList = nullptr;

private:
    // The files of the ticked rows of m_pList, then the data file.
    int Gather(CString* pDataFile);
    int Current(int nIndex) const { return nIndex == -1 ? m_nCurrentUser : nIndex; }
    // The key below the user's, "MSMail\Software\Microsoft\MSMail\<part>".
    CString UserMailKey(LPCSTR pszPart) const;
    int AddRegFile(LPCSTR pszPart, LPCSTR pszFileName, int nCode, LPCSTR pszText);

    int m_nCurrentUser = 0;
    CStringArray m_guids;
    CStringArray m_storeFolders;
    CStringArray m_users;
    BOOL m_bSelected = FALSE;
    BOOL m_bFound = FALSE;
    ULONGLONG m_uSize = 0;
    DWORD m_nFileCount = 0;
};
