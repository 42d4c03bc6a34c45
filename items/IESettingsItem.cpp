/*
 * Gathers the Internet Explorer settings, history and cookies as three kinds of record and later
 * sends each kind back to its own folder. Backup runs the parts the job's options select; each
 * part finds its files and passes them to AddFile, which fixes the stored name and the text kept
 * with it. The kind code links the two directions: FillRestoreList makes one row per kind found
 * and puts the code in the row's item data, and BuildRestoreList uses it to choose the target
 * folder and the records. FillRestoreList must come before PrepareRestore, which works on the list
 * remembered there.
 */
#include "items/IESettingsItem.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/OwnedObArray.h"
#include "foundation/RunLog.h"
#include "items/CheckListRows.h"
#include "items/ItemFiles.h"
#include "items/RegFileItem.h"
#include "items/RegKeyEntry.h"
#include "items/RestoreTargets.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

// Each row becomes a CRegKeyEntry in BackupSettings, so a key is added or dropped here alone.
// Where a row holds FALSE, the keys wanted from below it have rows of their own, as Main and
// Toolbar have beside Internet Explorer itself.
const struct
{
    LPCSTR pszKey;
    BOOL bSubKeys;
} kIeKeys[] = {
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Ftp", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Connection Wizard", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Desktop\\Components", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Download", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\International\\Scripts", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Media", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Security", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Settings", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Java VM", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Radio\\Settings", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\RAS AutoDial\\Default", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Favorites\\Links", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Url History", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache\\Content", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\5.0\\Cache\\Content", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\ZoneMap", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\P3P\\History", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Webcheck", FALSE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\WinTrust\\Trust Providers\\Software Publishing", TRUE},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\CLSID\\{871C5380-42A0-1069-A2EA-08002B30309D}\\ShellFolder",
     FALSE},
};

const char kSettingsFile[] = "iesettings.reg";

}  // namespace

CIESettingsItem::CIESettingsItem()
{
    m_strDataFile = "iesettings.zdat";
}

int CIESettingsItem::Backup(CString* pDataFile)
{
    m_backupList.RemoveAll();
    const CCurrentJob& job = GetCurrentJob();
    const struct
    {
        CProjectData::ItemOption nOption;
        int (CIESettingsItem::*pfnPart)();
    } parts[] = {{CProjectData::ieSettings, &CIESettingsItem::BackupSettings},
                 {CProjectData::ieHistory, &CIESettingsItem::BackupHistory},
                 {CProjectData::ieCookies, &CIESettingsItem::BackupCookies}};
    for (const auto& part : parts) {
        // The event is looked at before each part, also one that is not selected. A result other
        // than 0 ends the run before SaveGathered, so no partial data file is written.
        if (GetBackupManager().m_evCancel.IsSet())
            return itemAbortScan;
        int nResult = job.GetItemOption(part.nOption) ? (this->*part.pfnPart)() : itemOk;
        if (nResult != itemOk)
            return nResult;
    }
    return SaveGathered(pDataFile);
}

int CIESettingsItem::BackupSettings()
{
    COwnedObArray keys;
    for (const auto& row : kIeKeys)
        keys.Add(new CRegKeyEntry(row.pszKey, row.bSubKeys));
    CRegFileItem engine("", "", "");
    engine.SetFileName(kSettingsFile);
    // The engine holds the address of the local list, so the entries must stay until
    // WriteKeysToFile has used them; only then is the list emptied.
    engine.SetKeyList(&keys);
    // ANSI text: the path macros are matched in it.
    CString strPath = engine.WriteKeysToFile(TRUE);
    keys.RemoveAll();
    // Without a settings file the part still counts as done, so that history and cookies are
    // gathered.
    if (strPath.IsEmpty())
        return itemOk;
    engine.ApplyPathMacros(strPath, "");
    // A skipped file gives a code other than 0, which Backup would take as a reason to stop; only
    // the user's stop is passed on.
    return AddFile(strPath, "", kindSettings) == itemCancel ? itemCancel : itemOk;
}

int CIESettingsItem::BackupHistory()
{
    CStringArray files;
    ListFilesRecursive(GetSpecialFolder(CSIDL_HISTORY), files, ".dat", TRUE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        if (GetBackupManager().m_evCancel.IsSet())
            return itemAbortScan;
        CString strText;
        // The index keeps the stored names apart, since files in different History sub-folders can
        // share a name: two index.dat files become "0_index.dat" and "1_index.dat".
        strText.Format("%d_%s", (int)i, (LPCSTR)GetFileNamePart(files[i]));
        if (AddFile(files[i], strText, kindHistory) == itemCancel)
            return itemCancel;
    }
    return itemOk;
}

int CIESettingsItem::BackupCookies()
{
    CStringArray files;
    ListFiles(GetSpecialFolder(CSIDL_COOKIES), files, "*.*", TRUE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        if (GetBackupManager().m_evCancel.IsSet())
            return itemAbortScan;
        if (AddFile(files[i], "", kindCookie) == itemCancel)
            return itemCancel;
    }
    return itemOk;
}

int CIESettingsItem::AddFile(LPCSTR pszPath, LPCSTR pszText, int nKind)
{
    CString strName = GetFileNamePart(pszPath);
    CString strText = pszText;
    // For history the text argument is the numbered name and replaces the file name, while the
    // stored text becomes the path below the History folder. With "C:\H" as that folder the prefix
    // has 5 characters, and "C:\H\Week\index.dat" gives "Week\index.dat". The cut goes by length
    // alone, so the path must lie below that folder, as those from BackupHistory do.
    if (nKind == kindHistory) {
        strName = pszText;
        CString strHistory = GetSpecialFolder(CSIDL_HISTORY) + "\\";
        strText = CString(pszPath).Mid(strHistory.GetLength());
    }
    CString strStored = MakeStoredName(nKind, nullptr, EscapeEntryName(strName));
    return AddCheckedFile(*this, pszPath, nKind, strStored, strText);
}

int CIESettingsItem::AddRow(CCheckListRows* pList, LPCSTR pszText)
{
    return pList != nullptr ? pList->InsertItem(pszText, rowImage, 2) : -1;
}

int CIESettingsItem::FillRestoreList(CCheckListRows* pList)
{
    // Remembered for PrepareRestore, which is given no list; ReleaseList has to clear it when the
    // page's list goes.
    m_pList = pList;
    return FillRestoreRows(*this, pList, [this, pList] {
        const struct
        {
            int nKind;
            UINT nText;
        } rows[] = {{kindSettings, IDS_IE_SETTINGS_ROW}, {kindCookie, IDS_IE_COOKIES_ROW}, {kindHistory, IDS_IE_HISTORY_ROW}};
        for (const auto& row : rows) {
            // The first record of a kind is enough for its row; the break keeps a hundred cookies
            // from making a hundred rows.
            for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
                if (static_cast<CAddInfo*>(m_backupList.GetAt(i))->m_nEntryKind != (DWORD)row.nKind)
                    continue;
                int nRow = AddRow(pList, LoadText(row.nText));
                if (nRow >= 0)
                    pList->SetItemData(nRow, (DWORD_PTR)row.nKind);
                break;
            }
        }
    });
}

int CIESettingsItem::BuildRestoreList(CCheckListRows* pList)
{
    m_restoreList.RemoveAll();
    if (pList == nullptr)
        return itemOk;
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
        if (!CCheckListRows::IsChecked(pList->GetCheckState(nRow)))
            continue;
        int nKind = (int)pList->GetItemData(nRow);
        CString strFolder;
        if (nKind == kindSettings)
            strFolder = CreateUniqueTempFolder(GetItemJobHost().GetBackupTempDir());
        else if (nKind == kindHistory)
            strFolder = GetSpecialFolder(CSIDL_HISTORY);
        else if (nKind == kindCookie)
            strFolder = GetSpecialFolder(CSIDL_COOKIES);
        // This also catches a row whose item data is none of the three kinds; the remaining rows
        // are still worked through.
        if (strFolder.IsEmpty()) {
            LogPrintf("Internet Explorer: no folder for the restored files of kind %d", nKind);
            continue;
        }
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(i));
            if (record.m_nEntryKind != (DWORD)nKind)
                continue;
            // History files go back to their own sub-folders, named by the data file's text.
            CString strRelative = nKind == kindHistory ? record.m_strTreePath : GetFileNamePart(record.m_strPath);
            // The relative path comes out of the backup, so one that would leave the target folder
            // is reported and left out; the other records go on.
            if (!IsContainedPath(strRelative)) {
                ReportRefusedRecord("Internet Explorer", record.m_strEntryName);
                continue;
            }
            CString strTarget = strFolder + "\\" + strRelative;
            // A history path can contain folders: "C:\H\Week\index.dat" needs "C:\H\Week", which
            // is created before the record is added. The backslash joined in above means that
            // ReverseFind finds one.
            CString strTargetFolder = strTarget.Left(strTarget.ReverseFind('\\'));
            CreateFolderPath(strTargetFolder);
            AddRestoreRecord(*this, record, strTargetFolder, strTarget);
        }
    }
    return itemOk;
}
