// CWinSettingsItem: collecting the settings groups for a backup.
#include "items/WinSettingsItem.h"

#include "classlib/Registry.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ItemErrors.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "foundation/OwnedObArray.h"
#include "items/ItemFiles.h"
#include "items/RegFileItem.h"
#include "items/RegKeyEntry.h"
#include "items/WinSettingsGroups.h"

#include <shlobj.h>

namespace {

const char kPhoneBookFolder[] = "\\Microsoft\\Network\\Connections\\Pbk";

}  // namespace

CWinSettingsItem::CWinSettingsItem()
{
    m_strDataFile = "winsettings.zdat";
}

// The code matters only from Windows 2000 on. On the older systems both codes give the same
// folder, which is why BackupGroup leaves after the common phone books there. When the system
// names no application data folder the result stays empty, so the Pbk part is never used as a path
// of its own.
CString CWinSettingsItem::GetPhoneBookFolder(int nCode)
{
    CGlobals& globals = GetGlobals();
    if (globals.m_bWin9x)
        return GetSpecialFolder(CSIDL_WINDOWS);
    if (!globals.m_bNT5)
        return GetSpecialFolder(CSIDL_SYSTEM) + "\\ras";
    CString strBase = GetSpecialFolder(nCode == wsCodeCommonPhoneBook ? CSIDL_COMMON_APPDATA : CSIDL_APPDATA);
    return strBase.IsEmpty() ? CString() : strBase + kPhoneBookFolder;
}

int CWinSettingsItem::Backup(CString* pDataFile)
{
    // A second run starts from an empty list, otherwise the files of the first would be listed
    // again.
    m_backupList.RemoveAll();
    CCurrentJob& job = GetCurrentJob();
    for (const WinSettingsGroup& group : kWinSettingsGroups) {
        if (!job.GetItemOption(group.nOption))
            continue;
        // The first group that does not end with itemOk ends the whole backup, and SaveGathered is
        // then not reached.
        int nResult = BackupGroup(group);
        if (nResult != itemOk)
            return nResult;
    }
    return SaveGathered(pDataFile);
}

// Writes the keys of the group into one .reg file, adds that to the backup list, and then adds the
// plain files that belong to the group's code. Cancelling is tested at the start and again in the
// cursor and sound folders, file by file.
int CWinSettingsItem::BackupGroup(const WinSettingsGroup& group)
{
    if (GetBackupManager().m_evCancel.IsSet())
        return itemAbortScan;
    // Declared before the engine that gets its address, so it is destroyed after it.
    COwnedObArray keys;
    for (int nRow = group.nFirstRow; nRow <= group.nLastRow; ++nRow) {
        const WinSettingsKeyRow& row = kWinSettingsKeys[nRow];
        CRegKeyEntry* pEntry = new CRegKeyEntry(row.pszKey, row.bSubKeys);
        keys.Add(pEntry);
        for (LPCSTR pszValue : row.apszValues) {
            // The slots a row leaves unfilled are null. A row without values leaves m_arrValues
            // empty, which stands for all values of the key.
            if (pszValue != nullptr)
                pEntry->m_arrValues.Add(pszValue);
        }
    }
    CRegFileItem engine("", "", "");
    engine.SetFileName(group.pszFileName);
    engine.SetKeyList(&keys);
    CString strPath = engine.WriteKeysToFile(TRUE);
    keys.RemoveAll();
    // An empty path means that no .reg file was written. The group still goes on, so cursors,
    // sounds and phone books are collected without it.
    if (!strPath.IsEmpty()) {
        engine.ApplyPathMacros(strPath, "");
        if (AddFile(strPath, group.nCode, "") == itemCancel)
            return itemCancel;
    }
    switch (group.nCode) {
    case wsCodeWallpaper: {
        // Unlike the other plain files, the picture is taken only together with its .reg file.
        if (strPath.IsEmpty())
            break;
        CRegistry registry(HKEY_CURRENT_USER);
        CString strPicture;
        // A key that does not open, a missing value or a picture that is not on the disk just
        // leaves the picture out. Only the user's stop ends the backup.
        if (registry.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_READ) &&
            registry.Read("Wallpaper", strPicture) && IsExistingFile(strPicture) &&
            AddFile(strPicture, wsCodeWallpaperPicture, "DSFiles") == itemCancel)
            return itemCancel;
        break;
    }
    case wsCodeMouseCursors:
        return AddFolderFiles(GetSpecialFolder(CSIDL_WINDOWS) + "\\Cursors", "*.*", wsCodeCursorFile, "Cursors", TRUE);
    case wsCodeMultimedia:
        return AddFolderFiles(GetSpecialFolder(CSIDL_WINDOWS) + "\\Media", "*.*", wsCodeSoundFile, "Media", TRUE);
    case wsCodeDialup: {
        int nResult = AddFolderFiles(GetPhoneBookFolder(wsCodeCommonPhoneBook), "*.pbk", wsCodeCommonPhoneBook,
                                     "dialup\\common", FALSE);
        if (nResult != itemOk || !GetGlobals().m_bNT5)
            return nResult;
        return AddFolderFiles(GetPhoneBookFolder(wsCodeUserPhoneBook), "*.pbk", wsCodeUserPhoneBook, "dialup\\app", FALSE);
    }
    default:
        break;
    }
    return itemOk;
}

// Adds the listed files one by one. An empty folder name, as GetPhoneBookFolder can return, counts
// as nothing to do. A result of AddFile other than itemCancel, such as a missing file, does not
// stop the loop.
int CWinSettingsItem::AddFolderFiles(LPCSTR pszFolder, LPCSTR pszPattern, int nCode, LPCSTR pszSubFolder,
                                     BOOL bCancelTest)
{
    if (*pszFolder == '\0')
        return itemOk;
    CStringArray files;
    ListFiles(pszFolder, files, pszPattern, TRUE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        if (bCancelTest && GetBackupManager().m_evCancel.IsSet())
            return itemAbortScan;
        if (AddFile(files[i], nCode, pszSubFolder) == itemCancel)
            return itemCancel;
    }
    return itemOk;
}

int CWinSettingsItem::AddFile(LPCSTR pszPath, int nCode, LPCSTR pszSubFolder)
{
    return AddCheckedFile(*this, pszPath, nCode, MakeStoredName(nCode, pszSubFolder, pszPath), pszSubFolder);
}
