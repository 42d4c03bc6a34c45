/*
 * Backs up and restores the mail data of MSN users, with the registry deciding who the users are.
 * Loading the users fills three arrays that share one index, and the current user's index picks
 * the name, GUID and store folder used elsewhere. Filling the page gives each row a code; backup
 * and restore read the codes of the ticked rows back and widen them to the parts they stand for.
 * Backup writes "user|GUID" into each record, which the restore later reads to learn where the
 * data came from. The page has to be filled before a backup, since the parts come from its rows.
 */
#include "items/MsnItem.h"

#include "classlib/Registry.h"
#include "engine/BackupManger.h"
#include "engine/CategoryFolderTable.h"
#include "engine/CurrentJob.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "items/CheckListRows.h"
#include "items/ItemFiles.h"
#include "items/MailRegistry.h"
#include "items/OEFolderFile.h"
#include "items/RegFileItem.h"
#include "resources/ResourceIds.h"

#include <set>
#include <shlobj.h>

namespace {

// Each key below this one is a user, and its name is used as the user's name throughout.
const char kUsersKey[] = "Software\\Microsoft\\MSN6\\Users";
// The image of the MSN rows in the pages' image list.
const int kMsnRowImage = 47;

// The codes a ticked row stands for: the store alone, or its code and every one after it.
std::set<int> CodesOfRow(int nRowCode)
{
    if (nRowCode == CMsnItem::codeStore)
        return {CMsnItem::codeStore};
    std::set<int> codes;
    // Row 74 gives 74, 75 and 76. A code outside the range, such as the 0 of the row shown without
    // a store, gives an empty set, so ticking that row does nothing.
    for (int nCode = nRowCode; nCode >= CMsnItem::codeSettings && nCode <= CMsnItem::codeAddressBook; ++nCode)
        codes.insert(nCode);
    return codes;
}

}  // namespace

CMsnItem::CMsnItem()
{
    // LoadItemDataForRestore asks the backup for this name, so changing it would cut off the lists
    // in existing backups.
    m_strDataFile = "msn8.zdat";
}

int CMsnItem::Reset()
{
    CBackupItem::Reset();
    // Until FillPage or Backup sets a page again, Gather finds no ticked rows.
    m_pList = nullptr;
    if (LoadUsers() == itemOk) {
        m_bFound = TRUE;
        m_bSelected = TRUE;
        return itemOk;
    }
    m_bFound = FALSE;
    return itemNoMsn;
}

BOOL CMsnItem::IsDataFound()
{
    // Once users are found they are not read again here, because LoadUsers would put the current
    // user back to the first one.
    if (!m_bFound && LoadUsers() == itemOk)
        m_bFound = m_bSelected = TRUE;
    return m_bFound;
}

CString CMsnItem::GetStoreFolder()
{
    // One folder serves all the users; their message files are told apart by StorePrefix.
    return GetSpecialFolder(CSIDL_LOCAL_APPDATA) + "\\Microsoft\\MSN\\db";
}

int CMsnItem::LoadUsers()
{
    m_users.RemoveAll();
    m_guids.RemoveAll();
    m_storeFolders.RemoveAll();
    CRegistry registry(HKEY_CURRENT_USER);
    if (!registry.Open(HKEY_CURRENT_USER, kUsersKey, KEY_ALL_ACCESS))
        return itemNoMsn;
    registry.EnumKeys(&m_users);
    registry.Close();
    if (m_users.GetSize() == 0)
        return itemNoMsn;
    CString strStore = GetStoreFolder();
    BOOL bStore = IsExistingFolder(strStore);
    for (INT_PTR i = 0; i < m_users.GetSize(); ++i) {
        // A missing GUID is added as an empty string, so that the index still means the same user
        // in all three arrays.
        m_guids.Add(ReadRegistryString(HKEY_CURRENT_USER, CString(kUsersKey) + "\\" + m_users[i], "GUID"));
        // An empty entry stands for a store folder that does not exist; FillPage and Gather test
        // for it.
        m_storeFolders.Add(bStore ? strStore : CString());
    }
    m_nCurrentUser = 0;
    return itemOk;
}

CString CMsnItem::GetUserName(int nIndex) const
{
    int n = Current(nIndex);
    // Current turns only -1 into the current user, so -2 stays negative and gives an empty name.
    return n >= 0 && n < m_users.GetSize() ? m_users[n] : CString();
}

CString CMsnItem::GetStoreName(int nIndex) const
{
    int n = Current(nIndex);
    return n >= 0 && n < m_guids.GetSize() ? m_guids[n] : CString();
}

void CMsnItem::SetCurrentUser(int nIndex)
{
    // Here -1 does not mean the current user: it is ignored like any other index out of range.
    if (nIndex < 0 || nIndex >= m_users.GetSize())
        return;
    m_nCurrentUser = nIndex;
    // The old figures belong to the previous user; the next FillPage for a backup counts them
    // again.
    m_uSize = 0;
    m_nFileCount = 0;
}

CString CMsnItem::StorePrefix(LPCSTR pszUser)
{
    CString strPrefix = pszUser;
    strPrefix.Replace('@', '-');
    strPrefix.Replace('.', '-');
    return strPrefix;
}

void CMsnItem::ListStoreFiles(LPCSTR pszFolder, LPCSTR pszPrefix, CStringArray& files, BOOL bFullPaths)
{
    CString strPrefix = pszPrefix;
    strPrefix.MakeLower();
    CStringArray names;
    // Bare names are asked for, so that the prefix is compared with the start of the file name and
    // not with the folder.
    ListFiles(pszFolder, names, "*.sdf", FALSE);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString strName = names[i];
        strName.MakeLower();
        // Lower case serves the comparison only; the name is added as it was found. An empty
        // prefix matches every name.
        if (strName.Left(strPrefix.GetLength()) == strPrefix)
            files.Add(bFullPaths ? CString(pszFolder) + "\\" + names[i] : names[i]);
    }
}

void CMsnItem::SumStoreFiles(LPCSTR pszFolder, LPCSTR pszPrefix, ULONGLONG& uSize, DWORD& nCount)
{
    uSize = 0;
    nCount = 0;
    CStringArray files;
    ListStoreFiles(pszFolder, pszPrefix, files, TRUE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        uSize += GetFileSize64(files[i]);
        ++nCount;
    }
}

int CMsnItem::AddPageRow(LPCSTR pszCaption, int nCode)
{
    // Needs m_pList to be set, which FillPage does before it adds rows.
    int nRow = m_pList->InsertItem(pszCaption, kMsnRowImage, 2);
    // The code in the item data is the only link from a row to its part; Gather and
    // BuildRestoreList read it back.
    if (nRow >= 0)
        m_pList->SetItemData(nRow, (DWORD_PTR)nCode);
    return nRow;
}

int CMsnItem::FillPage(CCheckListRows* pList)
{
    m_pList = pList;
    if (pList == nullptr)
        return itemOk;
    pList->DeleteAllItems();
    if (GetMode() == 1) {
        int nResult = LoadItemDataForRestore(*this);
        if (nResult != itemOk)
            return nResult;
        BOOL bStore = FALSE, bSettings = FALSE;
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            int nCode = (int) static_cast<CAddInfo*>(m_backupList.GetAt(i))->m_nEntryKind;
            bStore = bStore || nCode == codeStore;
            // Codes 74 to 76 share one row, so a backup that holds only address books still offers
            // the settings row.
            bSettings = bSettings || (nCode >= codeSettings && nCode <= codeAddressBook);
        }
        if (bStore)
            AddPageRow(LoadText(IDS_MSN_STORE), codeStore);
        if (bSettings)
            AddPageRow(LoadText(IDS_MSN_SETTINGS), codeSettings);
        pList->SetAllChecks(0);
        return itemOk;
    }
    if (m_users.GetSize() == 0)
        return itemNoMsn;
    // Safe to index without a further test because LoadUsers adds one folder for each user and the
    // user count was tested above.
    CString strStore = m_storeFolders[m_nCurrentUser];
    if (strStore.IsEmpty()) {
        AddPageRow("Can't Find MSN Email User Data", 0);
        return itemOk;
    }
    AddPageRow(LoadText(IDS_MSN_STORE), codeStore);
    AddPageRow(LoadText(IDS_MSN_SETTINGS), codeSettings);
    pList->SetAllChecks(0);
    // Comes last because it reads the size of each store file; the page's rows do not depend on
    // it.
    SumStoreFiles(strStore, StorePrefix(GetUserName(-1)), m_uSize, m_nFileCount);
    return itemOk;
}

int CMsnItem::AddFileRecord(LPCSTR pszPath, int nCode, LPCSTR pszText)
{
    // The escaped name is turned back by UnescapeEntryName in BuildRestoreList, so the two must
    // stay a pair.
    CString strStored = CString(GetCategoryFolder(nCode)) + "\\" + EscapeEntryName(GetFileNamePart(pszPath));
    return AddCheckedFile(*this, pszPath, nCode, strStored, pszText);
}

CString CMsnItem::UserMailKey(LPCSTR pszPart) const
{
    // Starts with the root key's full name, as CRegFileItem gets the key as text and not as a
    // handle.
    return CString("HKEY_CURRENT_USER\\") + kUsersKey + "\\" + GetUserName(-1) + "\\MSMail\\Software\\Microsoft\\MSMail\\" +
           pszPart;
}

int CMsnItem::AddRegFile(LPCSTR pszPart, LPCSTR pszFileName, int nCode, LPCSTR pszText)
{
    CRegFileItem engine(pszFileName, UserMailKey(pszPart), "");
    // The export gives the path of the .reg file, which is then recorded like any other file under
    // its code.
    return AddFileRecord(engine.ExportKeys(TRUE, FALSE), nCode, pszText);
}

int CMsnItem::Backup(CCheckListRows* pList)
{
    // A null list keeps the page that was set before.
    if (pList != nullptr)
        m_pList = pList;
    return Gather(nullptr);
}

int CMsnItem::Backup(CString& strDataFile)
{
    return Gather(&strDataFile);
}

int CMsnItem::Gather(CString* pDataFile)
{
    m_backupList.RemoveAll();
    CManualEvent& cancel = GetBackupManager().m_evCancel;
    // Each part once, however many ticked rows ask for it.
    std::set<int> codes;
    for (int nRow = 0; m_pList != nullptr && nRow < m_pList->GetItemCount(); ++nRow) {
        if (CCheckListRows::IsChecked(m_pList->GetCheckState(nRow))) {
            std::set<int> rowCodes = CodesOfRow((int)m_pList->GetItemData(nRow));
            // Ticking rows 73 and 74 gives 73, 74, 75 and 76, and the set hands them out in that
            // order.
            codes.insert(rowCodes.begin(), rowCodes.end());
        }
    }
    CString strUser = GetUserName(-1);
    // Goes into the tree path of each record, where GetRestoreSource finds it again.
    CString strText = strUser + "|" + GetStoreName(-1);
    // Without users the array is empty while the index may be 0, hence the test.
    CString strStore = m_nCurrentUser < m_storeFolders.GetSize() ? m_storeFolders[m_nCurrentUser] : CString();
    for (int nCode : codes) {
        // A stop returns before SaveGathered, so no data file is written for a part-filled list.
        if (cancel.IsSet())
            return itemAbortScan;
        int nResult = itemOk;
        CStringArray files;
        switch (nCode) {
        case codeStore:
            if (!strStore.IsEmpty())
                ListStoreFiles(strStore, StorePrefix(strUser), files, TRUE);
            // Only itemCancel ends the loop; a file that was skipped does not keep the others out.
            for (INT_PTR i = 0; i < files.GetSize() && nResult != itemCancel; ++i) {
                if (cancel.IsSet())
                    return itemAbortScan;
                CString strSource = files[i];
                CString strCopy;
                // The copy is recorded when one could be made, otherwise the file itself.
                // AddFileRecord takes the stored name from the path it gets, so the copy's own
                // file name goes into the backup.
                if (GetCurrentJob().CopyFileToTempForBackup(files[i], strCopy, TRUE))
                    strSource = strCopy;
                nResult = AddFileRecord(strSource, codeStore, strText);
            }
            break;
        case codeSettings:
            nResult = AddRegFile("1.0", "MSNSettings.reg", codeSettings, strText);
            break;
        case codeAccounts:
            nResult = AddRegFile("Accounts", "MSNAccounts.reg", codeAccounts, strText);
            break;
        case codeAddressBook:
            // Address books are taken for the whole folder, without the user's prefix.
            if (!strStore.IsEmpty())
                ListFiles(strStore, files, "*.wab", TRUE);
            for (INT_PTR i = 0; i < files.GetSize() && nResult != itemCancel; ++i)
                nResult = AddFileRecord(files[i], codeAddressBook, strText);
            break;
        default:
            break;
        }
        if (nResult == itemCancel)
            return itemCancel;
    }
    return SaveGathered(pDataFile);
}

int CMsnItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    std::set<int> codes;
    if (m_bSelected) {
        // The page's first choice: everything the backup holds, every row ticked.
        for (int nCode = codeStore; nCode <= codeAddressBook; ++nCode)
            codes.insert(nCode);
        if (m_pList != nullptr)
            m_pList->SetAllChecks(0);
    }
    // Runs only when the ticked rows decide; with m_bSelected set the codes are complete already.
    for (int nRow = 0; !m_bSelected && m_pList != nullptr && nRow < m_pList->GetItemCount(); ++nRow) {
        if (CCheckListRows::IsChecked(m_pList->GetCheckState(nRow))) {
            std::set<int> rowCodes = CodesOfRow((int)m_pList->GetItemData(nRow));
            codes.insert(rowCodes.begin(), rowCodes.end());
        }
    }
    CString strStore = GetStoreFolder();
    CString strTempFolder;
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(i));
        int nCode = (int)record.m_nEntryKind;
        if (codes.count(nCode) == 0)
            continue;
        CString strName = UnescapeEntryName(GetFileNamePart(record.m_strEntryName));
        // The name is joined to a folder below, so one that carried a path could point outside it.
        // Such a record is logged and left out, and the rest go on.
        if (!COEFolderFile::IsPlainFileName(strName)) {
            LogPrintf("No plain file name in the stored name %s", (LPCSTR)record.m_strEntryName);
            continue;
        }
        CString strFolder;
        if (nCode == codeStore || nCode == codeAddressBook) {
            // The address books go back beside the store, where the backup found them.
            CreateFolderPath(strStore);
            strFolder = strStore;
        } else {
            // Made when the first .reg record needs it and shared by the later ones. If that fails
            // the string stays empty and the next record tries again.
            if (strTempFolder.IsEmpty())
                strTempFolder = CreateUniqueTempFolder(GetItemJobHost().GetBackupTempDir());
            strFolder = strTempFolder;
        }
        if (strFolder.IsEmpty()) {
            LogPrintf("Failed to create a temporary folder for %s", (LPCSTR)record.m_strEntryName);
            continue;
        }
        // The target is given in full because the default would take the file name from the
        // record's path instead of the unescaped stored name.
        AddRestoreRecord(*this, record, strFolder, strFolder + "\\" + strName);
    }
    return itemOk;
}

CString CMsnItem::GetRestoreSource() const
{
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(i));
        // Gather gives all records the same text, so the first match is enough. A backup without
        // settings or accounts gives an empty string.
        if (record.m_nEntryKind == codeSettings || record.m_nEntryKind == codeAccounts)
            return record.m_strTreePath;
    }
    return CString();
}

CString CMsnItem::GetRestoreTarget() const
{
    CString strUser = GetUserName(-1);
    return strUser.IsEmpty() ? CString() : strUser + "|" + GetStoreName(-1);
}

BOOL CMsnItem::DeleteStoreRootOf(LPCSTR pszUser)
{
    // Without a name the key path would lack its user part. GetUserName returns an empty string
    // for a bad index, so DeleteStoreRoot ends here too.
    if (pszUser == nullptr || *pszUser == '\0')
        return FALSE;
    CRegistry registry(HKEY_CURRENT_USER);
    CString strKey = CString(kUsersKey) + "\\" + pszUser + "\\MSMail\\Software\\Microsoft\\MSMail\\1.0";
    if (!registry.Open(HKEY_CURRENT_USER, strKey, KEY_ALL_ACCESS))
        return FALSE;
    return registry.DeleteValue("Store Root");
}

BOOL CMsnItem::DeleteStoreRoot(int nIndex)
{
    return DeleteStoreRootOf(GetUserName(nIndex));
}
