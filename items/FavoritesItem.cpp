/*
 * Backs up the files the favourites manager lists and puts them back under the Favorites folder
 * with their sub-folders. Load fills the manager's list and Backup walks it, so nothing is
 * gathered that was not loaded before. A record carries its place as "Fav\" plus a relative path,
 * either in the entry name itself or, when that name is a GUID, in the text stored beside it.
 * BuildRestoreList reads the place back from whichever of the two holds it, once LoadRestoreData
 * has brought in the backup's list.
 */
#include "items/FavoritesItem.h"

#include "classlib/Registry.h"
#include "engine/EntryNames.h"
#include "engine/ItemErrors.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/Identifiers.h"
#include "foundation/RunLog.h"
#include "items/ItemFiles.h"
#include "items/RestoreTargets.h"
#include "mfc/WaitCursor.h"

#include <shlobj.h>

#include <vector>

namespace {

const char kFavoritesFolder[] = "Fav\\";
// Longer relative paths, and paths the OEM code page of the archive cannot hold, are stored
// under a GUID name.
const int kLongestStoredPath = 60;

// True only when the conversion leaves the bytes unchanged. Plain ASCII passes; an e with acute
// accent is E9 in code page 1252 but 82 in 437, so a path with it gets a GUID name there.
BOOL SurvivesOemCodePage(const CString& strText)
{
    std::vector<char> oem(strText.GetLength() + 1);
    ::CharToOemA(strText, oem.data());
    return strText == oem.data();
}

// The folder with its environment variables expanded, whatever its length.
CString ExpandFolder(const CString& strFolder)
{
    // The first call only asks for the length; 0 means failure, and the text is then used
    // unexpanded.
    DWORD nLength = ::ExpandEnvironmentStringsA(strFolder, nullptr, 0);
    if (nLength == 0)
        return strFolder;
    std::vector<char> expanded(nLength + 1);
    ::ExpandEnvironmentStringsA(strFolder, expanded.data(), nLength + 1);
    return expanded.data();
}

}  // namespace

CFavoritesItem::CFavoritesItem()
{
    m_strDataFile = "favorites.zdat";
}

int CFavoritesItem::Reset()
{
    CBackupItem::Reset();
    m_bLoaded = FALSE;
    GetFavoritesFolder();
    return 0;
}

int CFavoritesItem::Load()
{
    if (m_bLoaded)
        return 1;
    CWaitCursor wait;
    int nResult = m_favorites.Load();
    // Set whatever the manager returned, so a further call answers 1 without loading until Reset
    // clears the flag.
    m_bLoaded = TRUE;
    return nResult;
}

ULONGLONG CFavoritesItem::GetFavoritesSize()
{
    ULONGLONG uTotal = 0;
    const CStringArray& paths = *m_favorites.GetFavoritesArray();
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        uTotal += GetFileSize64(paths[i]);
    return uTotal;
}

int CFavoritesItem::Backup(CString* pDataFile)
{
    m_backupList.RemoveAll();
    const CStringArray& favorites = *m_favorites.GetFavoritesArray();
    CString strPrefix = GetSpecialFolder(CSIDL_FAVORITES) + "\\";
    for (INT_PTR i = 0; i < favorites.GetSize(); ++i) {
        const CString& strPath = favorites[i];
        // Without a Favorites folder the prefix is a lone backslash, and the first test then puts
        // every favourite outside. The second test leaves at least one character for the relative
        // path.
        BOOL bBelow = strPrefix.GetLength() > 1 && strPath.GetLength() > strPrefix.GetLength() &&
                      strPath.Left(strPrefix.GetLength()).CompareNoCase(strPrefix) == 0;
        // A favourite outside the folder goes back directly into it.
        CString strRelative = bBelow ? strPath.Mid(strPrefix.GetLength()) : GetFileNamePart(strPath);
        CString strStored = kFavoritesFolder + EscapeEntryName(strRelative);
        CString strSelection;
        if (!bBelow || strRelative.GetLength() > kLongestStoredPath || !SurvivesOemCodePage(strRelative)) {
            strSelection = kFavoritesFolder + strRelative;
            strStored = kFavoritesFolder + NewGuidString(FALSE) + ".lnk";
        }
        if (AddCheckedFile(*this, strPath, 0, strStored, strSelection) == itemCancel)
            return itemCancel;
    }
    return SaveGathered(pDataFile);
}

int CFavoritesItem::LoadRestoreData()
{
    return GetMode() == 1 ? LoadItemDataForRestore(*this) : itemOk;
}

int CFavoritesItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    CString strRoot = m_strFavoritesFolder.IsEmpty() ? GetSpecialFolder(CSIDL_FAVORITES) : m_strFavoritesFolder;
    if (strRoot.IsEmpty())
        return itemOk;
    for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
        const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(i));
        // The file name comes from the original path, as a GUID entry name says nothing of it.
        CString strName = GetFileNamePart(record.m_strPath);
        CString strPlace = record.m_strTreePath.IsEmpty() ? UnescapeEntryName(record.m_strEntryName) : record.m_strTreePath;
        int nSlash = strPlace.ReverseFind('\\');
        // For "Fav\Links\a.url" the last backslash is at 9, so the five characters from 4 on give
        // "Links"; for "Fav\a.url" it is at 3 and the file goes into the root.
        CString strSub = nSlash > 4 ? strPlace.Mid(4, nSlash - 4) : CString();
        if (!IsPlainFileName(strName) || strPlace.Left(4).CompareNoCase(kFavoritesFolder) != 0 ||
            (!strSub.IsEmpty() && !IsContainedPath(strSub))) {
            ReportRefusedRecord("Favorites", record.m_strEntryName);
            continue;
        }
        CString strFolder = strSub.IsEmpty() ? strRoot : strRoot + "\\" + strSub;
        CreateFolderPath(strFolder);
        AddRestoreRecord(*this, record, strFolder, strFolder + "\\" + strName);
    }
    return itemOk;
}

int CFavoritesItem::GetFavoritesFolder()
{
    CRegistry folders(HKEY_CURRENT_USER);
    if (!folders.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", KEY_READ)) {
        LogPrintf("Favorites folder not found\n");
        return 0;
    }
    CString strFolder;
    folders.Read("Favorites", strFolder);
    m_strFavoritesFolder = strFolder.IsEmpty() ? GetSpecialFolder(CSIDL_FAVORITES) : ExpandFolder(strFolder);
    return 1;
}
