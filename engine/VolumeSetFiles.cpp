/*
 * Deletes a volume set by following its own catalog instead of emptying the folder. The index is
 * loaded first, then the listed copies go, then the catalog files, and last the folders, as far as
 * they are empty. Stored names are checked before use, because they are joined to the set folder
 * and then deleted.
 */
#include "engine/VolumeSetFiles.h"

#include "engine/CDTOCItemManager.h"
#include "engine/CatalogFiles.h"
#include "engine/PathChecks.h"
#include "foundation/RunLog.h"

#include <algorithm>
#include <vector>

const char* const g_volumeSetCatalogFiles[4] = {"index.zdx", "indexq.zdx", "indexcrc.zdx", "main.zbm"};

namespace {

// A stored name that stays inside the set folder: relative, no drive, no "." or ".." step.
bool IsNameInsideFolder(const CString& strName)
{
    if (strName.IsEmpty() || strName[0] == '\\' || strName[0] == '/' || strName.Find(':') >= 0)
        return false;
    CString strRest = strName;
    strRest.Replace('/', '\\');
    for (;;) {
        int nSlash = strRest.Find('\\');
        CString strPart = nSlash < 0 ? strRest : strRest.Left(nSlash);
        // An empty step also rejects doubled and trailing separators.
        if (strPart.IsEmpty() || strPart == "." || strPart == "..")
            return false;
        if (nSlash < 0)
            return true;
        strRest = strRest.Mid(nSlash + 1);
    }
}

void DeleteSetFile(const CString& strPath)
{
    if (!IsExistingFile(strPath))
        return;
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(strPath);
}

}  // namespace

BOOL HoldsVolumeSetCatalog(LPCSTR pszFolder)
{
    return IsExistingFile(JoinPath(pszFolder, "main.zbm")) || IsExistingFile(JoinPath(pszFolder, "index.zdx"));
}

BOOL DeleteVolumeSetFiles(LPCSTR pszFolder)
{
    CString strFolder = pszFolder;
    if (!HoldsVolumeSetCatalog(strFolder)) {
        LogPrintf("Not deleted, it holds no backup set : %s", (LPCSTR)strFolder);
        return FALSE;
    }
    CCDTOCItemManager catalog;
    // A folder with main.zbm but no index.zdx gets past this with an empty catalog, so the loop
    // finds no copies and just the catalog files are deleted.
    if (IsExistingFile(JoinPath(strFolder, "index.zdx")) && !catalog.LoadIndex(strFolder)) {
        LogPrintf("Not deleted, its catalog cannot be read : %s", (LPCSTR)strFolder);
        return FALSE;
    }
    // Sub-folders the copies lay in, removed deepest first once empty.
    std::vector<CString> folders;
    for (int n = 0; n < catalog.GetCount(); ++n) {
        CCDObject entry;
        if (!catalog.GetEntry(n, entry) || !IsNameInsideFolder(entry.m_strStoredName))
            continue;
        CString strCopy = JoinPath(strFolder, entry.m_strStoredName);
        DeleteSetFile(strCopy);
        // The enciphered form of a copy has .bf0 added to its stored name; DeleteSetFile skips
        // whichever form is absent.
        DeleteSetFile(strCopy + ".bf0");
        // A copy stored as a/b/c.txt adds both a/b and a, stopping at the set folder.
        for (CString strSub = GetFolderPart(strCopy); strSub.GetLength() > strFolder.GetLength();
             strSub = GetFolderPart(strSub))
            folders.push_back(strSub);
    }
    // Deleted after the copies, so a run cut short among them still leaves the index that lists
    // them.
    for (LPCSTR pszName : g_volumeSetCatalogFiles)
        DeleteSetFile(JoinPath(strFolder, pszName));
    // A sub-folder's path is longer than its parent's, so sorting by length empties parents in
    // time. Repeated folders do no harm, and RemoveDirectoryA refuses one that still holds files.
    std::sort(folders.begin(), folders.end(),
              [](const CString& a, const CString& b) { return a.GetLength() > b.GetLength(); });
    for (const CString& strSub : folders)
        ::RemoveDirectoryA(strSub);
    if (::RemoveDirectoryA(strFolder) || !IsExistingFolder(strFolder))
        return TRUE;
    LogPrintf("Files that are not part of the backup set were left in %s", (LPCSTR)strFolder);
    return FALSE;
}
