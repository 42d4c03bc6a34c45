// COutlookItem: finding Outlook, its profiles, folders and stores, and the selection tree.
#include "items/OutlookItem.h"

#include "classlib/ItemsTreeWnd.h"
#include "classlib/Registry.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/WideString.h"
#include "items/ItemFiles.h"
#include "items/OutlookFileEntry.h"
#include "items/RestoreTargets.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

// All of these paths are opened below HKEY_CURRENT_USER. Detect builds the option and category
// keys from the first and picks one of the two profile roots. A profile's store entries lie under
// root, profile name and kAccountsSubKey.
const char kOfficeKey[] = "Software\\Microsoft\\Office";
const char kOmiKey[] = "Software\\Microsoft\\Office\\Outlook\\OMI Account Manager";
const char kProfilesKeyNT[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
const char kProfilesKey9x[] = "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles";
const char kAccountsSubKey[] = "9375CFF0413111d3B88A00104B2A6676";
const char kTreeStateFile[] = "Outlook2000.xsel";
// The store path as Outlook 2002 and older keep it (a string), and as Outlook 2003 keeps it
// (UTF-16 in a binary value); the store's cached entry identifier, stale once the path changes.
const char kStoreValueAnsi[] = "001e6700";
const char kStoreValueWide[] = "001f6700";
const char kStoreEntryId[] = "01020fff";

// The number a key name begins with ("10.0" gives 10, "Common" 0).
int LeadingNumber(LPCSTR pszText)
{
    int nValue = 0;
    // The bound on nValue ends the loop before a long run of digits can overflow an int: the last
    // value that still takes a digit is 99999, so the result is at most 999999. For "11.0" the
    // value goes 1, 11 and stops at the dot.
    for (const char* p = pszText; *p >= '0' && *p <= '9' && nValue < 100000; ++p)
        nValue = nValue * 10 + (*p - '0');
    return nValue;
}

BOOL KeyExists(LPCSTR pszKey)
{
    CRegistry key(HKEY_CURRENT_USER);
    return key.VerifyKey(HKEY_CURRENT_USER, pszKey, KEY_READ);
}

// One string for the whole process, behind the two static accessors at the end of this file. It is
// built on first use, so it does not depend on the order in which globals are initialised.
CString& PstRestoreFolder()
{
    static CString s_strFolder;
    return s_strFolder;
}

// Appends the path of every subkey of the key below HKEY_CURRENT_USER (none when it is missing).
void AppendSubkeyPaths(const CString& strKey, CStringArray& keys)
{
    CStringArray names;
    CRegistry key(HKEY_CURRENT_USER);
    if (key.Open(HKEY_CURRENT_USER, strKey, KEY_READ))
        key.EnumKeys(&names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        keys.Add(strKey + "\\" + names[i]);
}

}  // namespace

COutlookItem::COutlookItem()
{
    m_strDataFile = "Outlook.zdat";
}

COutlookItem::~COutlookItem()
{
    // The qualified name states which version runs: in a destructor, virtual dispatch no longer
    // reaches a derived class.
    COutlookItem::ClearData();
}

// The tags of a filled tree point at the entries removed here without owning them. After this call
// the rows of such a tree must not be read until FillTree has run again.
void COutlookItem::ClearData()
{
    CBackupItem::ClearData();
    for (COwnedObArray* pEntries :
         {&m_arrLocalFiles, &m_arrRoamingFiles, &m_arrFormFiles, &m_arrSignatureFiles, &m_arrStationeryFiles, &m_arrStores})
        pEntries->RemoveAll();
    m_lstStorePaths.RemoveAll();
}

int COutlookItem::Reset()
{
    CBackupItem::Reset();
    // With no tree, SaveTreeState writes nothing and Backup and BuildRestoreList gather no rows
    // until FillTree sets the pointer again.
    m_pTree = nullptr;
    m_bFound = Detect() == 0;
    return m_bFound ? 0 : 1;
}

// The steps depend on each other: the version decides where the settings keys are looked for, and
// m_strProfilesKey must be set before ListProfiles reads it. An early return leaves the members
// set so far in place, so callers go by the result and not by the folders.
int COutlookItem::Detect()
{
    CString strAppData = GetSpecialFolder(CSIDL_APPDATA);
    CString strLocalAppData = GetSpecialFolder(CSIDL_LOCAL_APPDATA);
    if (strAppData.IsEmpty() || strLocalAppData.IsEmpty())
        return 1;
    m_strRoamingFolder = strAppData + "\\Microsoft\\Outlook";
    if (!IsExistingFolder(m_strRoamingFolder))
        return 1;
    m_strLocalFolder = strLocalAppData + "\\Microsoft\\Outlook";
    if (!IsExistingFolder(m_strLocalFolder))
        return 1;
    m_strFormsFolder = strLocalAppData + "\\Microsoft\\FORMS";
    m_strSignaturesFolder = strAppData + "\\Microsoft\\Signatures";
    m_strStationeryFolder = strAppData + "\\Microsoft\\Stationery";
    // Unlike the two Outlook folders, these may be missing without failing the detection. They are
    // made now because GetRestoreFolder later hands them out as targets without checking them.
    for (const CString* pFolder : {&m_strFormsFolder, &m_strSignaturesFolder, &m_strStationeryFolder}) {
        if (!IsExistingFolder(*pFolder))
            CreateFolderPath(*pFolder);
    }

    CStringArray versions;
    CRegistry office(HKEY_CURRENT_USER);
    if (office.Open(HKEY_CURRENT_USER, kOfficeKey, KEY_READ))
        office.EnumKeys(&versions);
    office.Close();
    // Without any subkey the version and the settings keys keep the values they had, and the
    // profile list alone decides the result.
    if (versions.GetSize() > 0) {
        int nVersion = 0;
        // The highest number wins, compared as a number because "9.0" would sort above "11.0" as
        // text. Subkeys "9.0", "11.0" and "Common" give 9, 11 and 0, hence 11.
        for (INT_PTR i = 0; i < versions.GetSize(); ++i)
            nVersion = LeadingNumber(versions[i]) > nVersion ? LeadingNumber(versions[i]) : nVersion;
        m_nOfficeVersion = nVersion;
        if (nVersion < 8)
            return 1;
        CString strBase = CString(kOfficeKey) + GetVersionKeyPart(nVersion);
        // An empty key string means "not there" from here on: FillTree leaves the row out and
        // AddRegistryExport writes nothing for it.
        m_strOptionsKey = KeyExists(strBase + "\\Options") ? strBase + "\\Options" : CString();
        m_strCategoriesKey = KeyExists(strBase + "\\Categories") ? strBase + "\\Categories" : CString();
        m_strOmiKey = KeyExists(kOmiKey) ? CString(kOmiKey) : CString();
    }

    m_strProfilesKey = GetGlobals().m_bNT ? kProfilesKeyNT : kProfilesKey9x;
    return ListProfiles();
}

CString COutlookItem::GetVersionKeyPart(int nVersion) const
{
    // The caller appends the result to the Office key, so for a later version the settings are
    // looked for directly below that key.
    if (nVersion > 11)
        return CString();
    CString strVersion;
    strVersion.Format("\\%d.0\\Outlook", nVersion);
    return strVersion;
}

int COutlookItem::ListProfiles()
{
    m_arrProfiles.RemoveAll();
    CRegistry profiles(HKEY_CURRENT_USER);
    if (profiles.Open(HKEY_CURRENT_USER, m_strProfilesKey, KEY_READ))
        profiles.EnumKeys(&m_arrProfiles);
    return m_arrProfiles.GetSize() > 0 ? 0 : 1;
}

int COutlookItem::FillProfileCombo(HWND hCombo)
{
    // LoadItemData asks this window for the selection, so the combo box must be filled before the
    // data is loaded. With no profiles the index sent below is -1, which clears the selection and
    // leads to the default name there.
    m_hProfileList = hCombo;
    ::SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    for (INT_PTR i = 0; i < m_arrProfiles.GetSize(); ++i)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_arrProfiles[i]);
    ::SendMessageA(hCombo, CB_SETCURSEL, (WPARAM)(m_arrProfiles.GetSize() - 1), 0);
    return 0;
}

int COutlookItem::LoadItemData()
{
    if (!m_bFound)
        return 1;
    // ScanStores and ListFolderFiles only append, so a second load without this would list
    // everything twice.
    ClearData();
    if (GetMode() == 1)
        return LoadItemDataForRestore(*this);
    if (GetMode() != 0)
        return 0;
    ListFolderFiles(m_strLocalFolder, m_arrLocalFiles);
    ListFolderFiles(m_strRoamingFolder, m_arrRoamingFiles);
    ListFolderFiles(m_strFormsFolder, m_arrFormFiles);
    ListFolderFiles(m_strSignaturesFolder, m_arrSignatureFiles);
    ListFolderFiles(m_strStationeryFolder, m_arrStationeryFiles);

    // Stays in force when there is no combo box, no selection or an empty text.
    m_strProfile = "Outlook";
    int nSelected = m_hProfileList != nullptr ? (int)::SendMessageA(m_hProfileList, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (nSelected != CB_ERR) {
        int nLength = (int)::SendMessageA(m_hProfileList, CB_GETLBTEXTLEN, (WPARAM)nSelected, 0);
        // CB_ERR is -1, so this test covers a failed query as well as an empty text. The buffer
        // takes one character more for the terminator.
        if (nLength > 0) {
            CString strText;
            ::SendMessageA(m_hProfileList, CB_GETLBTEXT, (WPARAM)nSelected, (LPARAM)strText.GetBuffer(nLength + 1));
            strText.ReleaseBuffer();
            m_strProfile = strText;
        }
    }
    // Follows the chosen profile; Backup exports this key when the accounts row is checked.
    m_strAccountsKey = m_strProfilesKey + "\\" + m_strProfile + "\\" + kAccountsSubKey;
    ScanStores();
    return 0;
}

// Turns the registry entries of m_strProfile into store entries, so the profile must have been
// chosen first. An entry that cannot be opened or holds no path is passed over, and the rest are
// still read.
void COutlookItem::ScanStores()
{
    CStringArray entries;
    ListStoreEntries(m_strProfile, entries);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CRegistry entry(HKEY_CURRENT_USER);
        CString strPath;
        if (!entry.Open(HKEY_CURRENT_USER, entries[i], KEY_READ) || !ReadStorePath(entry, strPath))
            continue;
        // Outlook 2003 keeps only stores that are there; older versions list what the profile names.
        if (m_nOfficeVersion == 11 && !IsExistingFile(strPath))
            continue;
        // Two entries of one file make one store.
        BOOL bListed = FALSE;
        // Compared without case, as Windows file names are: "C:\Mail\a.pst" and "c:\mail\A.PST"
        // are one store.
        for (POSITION pos = m_lstStorePaths.GetHeadPosition(); pos != nullptr && !bListed;)
            bListed = m_lstStorePaths.GetNext(pos).CompareNoCase(strPath) == 0;
        if (bListed)
            continue;
        // Both lists grow together: the entries become rows, and the paths let InsertFileRows
        // recognise a store among the files of a folder.
        m_lstStorePaths.AddTail(strPath);
        m_arrStores.Add(new COutlookFileEntry(GetFileNamePart(strPath), strPath, GetFileSize64(strPath)));
    }
}

void COutlookItem::ListStoreEntries(LPCSTR pszProfile, CStringArray& keys) const
{
    AppendSubkeyPaths(m_strProfilesKey + "\\" + pszProfile + "\\" + kAccountsSubKey, keys);
}

void COutlookItem::ListRepairEntries(LPCSTR pszProfile, CStringArray& keys) const
{
    // Outlook itself opens the store named in the profile's own sections; the account entries
    // name it too.
    AppendSubkeyPaths(m_strProfilesKey + "\\" + pszProfile, keys);
    // The order counts: FixStorePath takes the first entry that names the original file, so a
    // section of the profile wins over an account entry.
    ListStoreEntries(pszProfile, keys);
}

BOOL COutlookItem::ReadStorePath(CRegistry& entry, CString& strPath) const
{
    // A version of 0, when none was detected, also takes this branch. Above 11 no format is known,
    // so the method returns FALSE and ScanStores finds no stores.
    if (m_nOfficeVersion <= 10) {
        return entry.VerifyValue(kStoreValueAnsi) && entry.Read(kStoreValueAnsi, strPath) && !strPath.IsEmpty();
    }
    if (m_nOfficeVersion != 11 || !entry.VerifyValue(kStoreValueWide))
        return FALSE;
    CByteArray bytes;
    if (!entry.Read(kStoreValueWide, bytes))
        return FALSE;
    std::wstring strWide;
    // Each character is two bytes, low byte first: 0x43 0x00 gives 0x0043, "C". An odd byte at the
    // end is ignored, and data without a terminator ends with the array.
    for (INT_PTR i = 0; i + 1 < bytes.GetSize(); i += 2) {
        wchar_t ch = (wchar_t)(bytes[i] | (bytes[i + 1] << 8));
        if (ch == L'\0')
            break;
        strWide += ch;
    }
    CWideString text(strWide.c_str());
    strPath = text.GetAnsi();
    return !strPath.IsEmpty();
}

BOOL COutlookItem::WriteStorePath(CRegistry& entry, LPCSTR pszPath) const
{
    CWideString wide;
    wide.Append(pszPath);
    // The format must match what ReadStorePath expects for the same version. The key must be open
    // for writing; FixStorePath turns away versions above 11 before it gets here.
    BOOL bWritten = m_nOfficeVersion <= 10 ? entry.Write(kStoreValueAnsi, pszPath)
                                           : entry.Write(kStoreValueWide, wide.GetBuffer());
    // Removed only after the new path is in, so a failed write leaves the old path together with
    // its identifier.
    if (bWritten)
        entry.DeleteValue(kStoreEntryId);
    return bWritten;
}

int COutlookItem::ListFolderFiles(LPCSTR pszFolder, COwnedObArray& entries)
{
    if (*pszFolder == '\0')
        return 1;
    CStringArray names;
    ListFiles(pszFolder, names, "*.*", FALSE);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // The extension is what follows the stem, dot included, so "mail.001" gives ".001" and is
        // left out below.
        CString strExtension = names[i].Mid(RemoveExtension(names[i]).GetLength());
        if (strExtension.CompareNoCase(".xbak") == 0 || strExtension.Left(2) == ".0")
            continue;
        CString strPath = CString(pszFolder) + "\\" + names[i];
        entries.Add(new COutlookFileEntry(names[i], strPath, GetFileSize64(strPath)));
    }
    return 1;
}

HTREEITEM COutlookItem::InsertRow(HTREEITEM hParent, LPCSTR pszText, void* pEntry, int nCode, LPCSTR pszCheckName)
{
    // The tag travels as the row's item data, and Backup reads the code and the entry back from
    // it. State image 1 is the empty check box, the state the toggling in FillTree starts from.
    CTreeItemTag* pTag = AddTreeItemTag(pEntry, nCode);
    HTREEITEM hItem = m_pTree->InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, pszText, 0, 0, INDEXTOSTATEIMAGEMASK(1),
                                          TVIS_STATEIMAGEMASK, (LPARAM)pTag, hParent, TVI_LAST);
    if (hItem != nullptr)
        m_pTree->SetCheckStringState(hItem, pszCheckName);
    return hItem;
}

// A store inside the local Outlook folder is found twice, as a file of the folder and as a store
// of the profile. With bLeaveOutStores it gets a row only among the stores, so it is not backed up
// twice.
void COutlookItem::InsertFileRows(HTREEITEM hParent, const COwnedObArray& entries, int nCode, BOOL bLeaveOutStores)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        COutlookFileEntry* pEntry = static_cast<COutlookFileEntry*>(entries.GetAt(i));
        BOOL bStore = FALSE;
        for (POSITION pos = m_lstStorePaths.GetHeadPosition(); bLeaveOutStores && pos != nullptr && !bStore;)
            bStore = m_lstStorePaths.GetNext(pos).CompareNoCase(pEntry->m_strPath) == 0;
        // The full path serves as the check name because two rows can show the same file name.
        if (!bStore)
            InsertRow(hParent, pEntry->m_strName, pEntry, nCode, pEntry->m_strPath);
    }
}

int COutlookItem::FillTree(HWND hTree)
{
    m_pTree = TreeForFill(hTree, m_pTree);
    if (m_pTree == nullptr)
        return 0;
    if (GetMode() == 0) {
        auto group = [this](HTREEITEM hParent, UINT nText) {
            CString strText = LoadText(nText);
            // Group rows have no entry and a code that Backup passes over, so checking one adds
            // nothing by itself.
            return InsertRow(hParent, strText, nullptr, codeGroup, strText);
        };
        HTREEITEM hRoot = group(TVI_ROOT, IDS_OUTLOOK_ROOT);
        InsertFileRows(group(hRoot, IDS_OUTLOOK_STORES), m_arrStores, codeStore, FALSE);
        InsertFileRows(group(hRoot, IDS_OUTLOOK_PERSONAL), m_arrLocalFiles, codeLocalFile, TRUE);
        InsertFileRows(group(hRoot, IDS_OUTLOOK_SETTING_FILES), m_arrRoamingFiles, codeRoamingFile, FALSE);
        InsertFileRows(group(hRoot, IDS_OUTLOOK_SIGNATURES), m_arrSignatureFiles, codeSignatureFile, FALSE);
        InsertFileRows(group(hRoot, IDS_OUTLOOK_STATIONERY), m_arrStationeryFiles, codeStationeryFile, FALSE);
        InsertFileRows(group(hRoot, IDS_OUTLOOK_FORMS), m_arrFormFiles, codeFormFile, FALSE);
        HTREEITEM hSettings = group(TVI_ROOT, IDS_OUTLOOK_SETTINGS_ROOT);
        const struct {
            const CString* pKey;
            UINT nText;
            int nCode;
        } settings[] = {{&m_strOmiKey, IDS_OUTLOOK_ACCOUNTS, codeAccounts},
                        {&m_strOptionsKey, IDS_OUTLOOK_OPTIONS, codeOptions},
                        {&m_strCategoriesKey, IDS_OUTLOOK_CATEGORIES, codeCategories}};
        for (const auto& row : settings) {
            if (!row.pKey->IsEmpty()) {
                CString strText = LoadText(row.nText);
                InsertRow(hSettings, strText, nullptr, row.nCode, strText);
            }
        }
        // The rows were inserted unchecked, so one toggle checks each top row, and its children
        // follow.
        for (HTREEITEM hTop : {hRoot, hSettings}) {
            m_pTree->Expand(hTop, TVE_EXPAND);
            m_pTree->CheckItem(hTop, CItemsTreeWnd::TOGGLE);
            m_pTree->CheckItemChildern(hTop);
        }
        // Comes after the checking above, which would otherwise overwrite the job's saved
        // selection.
        m_pTree->LoadCheckStateFromFile(GetProjectFolderPath(kTreeStateFile));
    } else if (GetMode() == 1) {
        // These rows carry CAddInfo records as item data, not tags. Backup and BuildRestoreList
        // therefore test the mode before they cast it.
        CBackupItem::FillTree(hTree, TVI_ROOT);
        for (HTREEITEM hTop = m_pTree->GetRootItem(); hTop != nullptr; hTop = m_pTree->GetNextSiblingItem(hTop)) {
            m_pTree->Expand(hTop, TVE_EXPAND);
            m_pTree->CheckItem(hTop, CItemsTreeWnd::TOGGLE);
            m_pTree->CheckItemChildern(hTop);
        }
    }
    return 0;
}

void COutlookItem::SaveTreeState()
{
    // The tree belongs to the page and its window may be gone while the item lives on. The file
    // saved earlier then stays as it is.
    if (GetCount() > 0 && m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr)
        m_pTree->SaveCheckStateToFile(GetProjectFolderPath(kTreeStateFile));
}

BOOL COutlookItem::SaveSelection()
{
    SaveTreeState();
    return TRUE;
}

void COutlookItem::SetPstRestoreFolder(LPCSTR pszFolder)
{
    PstRestoreFolder() = pszFolder;
}

CString COutlookItem::GetPstRestoreFolder()
{
    // The default is worked out on each call and not stored, so setting an empty folder brings it
    // back. The folder is not made here; GetRestoreFolder does that when a store needs it.
    CString strFolder = PstRestoreFolder();
    if (strFolder.IsEmpty())
        strFolder = GetSpecialFolder(CSIDL_PERSONAL) + "\\My Restored Files\\PST";
    return strFolder;
}
