/*
 * Gives one run a uniquely named folder under a shared base in the system's temporary folder and
 * clears it away again. Acquire makes and locks the folder, Empty clears its contents while the
 * lock stays held, and Release unlocks and deletes it. A run that was killed does not get to
 * Release, so a later run calls SweepAbandoned, which uses the lock file to tell such leftovers
 * from folders in use.
 */
#include "extractor/RunFolder.h"

#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/PathParts.h"
#include "foundation/RunLog.h"

const char CRunFolder::kLockName[] = "Vaultrex.lock";

namespace {

void RemoveFolder(LPCSTR pszFolder)
{
    DeleteTree(pszFolder, TRUE, TRUE);
    ::RemoveDirectoryA(pszFolder);
}

}  // namespace

CString CRunFolder::SystemTempFolder()
{
    char szTemp[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    CString strTemp = szTemp;
    AddSeparator(strTemp);
    return strTemp;
}

BOOL CRunFolder::IsInside(LPCSTR pszPath, LPCSTR pszFolder)
{
    CString strFolder = pszFolder;
    if (strFolder.IsEmpty())
        return FALSE;
    AddSeparator(strFolder);
    CString strPath = pszPath;
    // The added backslash makes the prefix end at a whole component: C:\Temp becomes C:\Temp\,
    // which C:\Temperature\x does not start with. The length test keeps the folder itself from
    // counting as inside.
    return strPath.GetLength() > strFolder.GetLength() &&
           strPath.Left(strFolder.GetLength()).CompareNoCase(strFolder) == 0;
}

CString CRunFolder::Base()
{
    return SystemTempFolder() + "ZBMEXETempDir";
}

BOOL CRunFolder::Acquire(LPCSTR pszBase)
{
    CString strBase = pszBase != nullptr ? CString(pszBase) : Base();
    CreateFolderPath(strBase);
    m_strPath = CreateUniqueTempFolder(strBase);
    if (m_strPath.IsEmpty()) {
        LogPrintf("Cannot make a temporary folder in %s", (LPCSTR)strBase);
        return FALSE;
    }
    if (!m_lock.Take(m_strPath, kLockName)) {
        LogPrintf("Cannot lock the temporary folder %s (error %lu)", (LPCSTR)m_strPath, ::GetLastError());
        return FALSE;
    }
    return TRUE;
}

void CRunFolder::Empty()
{
    if (m_strPath.IsEmpty())
        return;
    CStringArray names;
    if (ListFolderEntries(names, m_strPath, "*", TRUE)) {
        for (INT_PTR i = 0; i < names.GetSize(); i++) {
            // The lock stays because the run goes on using the folder, and a later sweep needs it
            // to recognise the folder if this run is killed.
            if (names[i].CompareNoCase(kLockName) != 0)
                ::DeleteFileA(m_strPath + "\\" + names[i]);
        }
    }
    names.RemoveAll();
    if (ListFolderEntries(names, m_strPath, "*", FALSE)) {
        for (INT_PTR i = 0; i < names.GetSize(); i++)
            RemoveFolder(m_strPath + "\\" + names[i]);
    }
}

void CRunFolder::Release()
{
    // Unlocked first, because the lock file lies inside the folder and cannot be deleted while it
    // is held open.
    m_lock.Release();
    if (m_strPath.IsEmpty())
        return;
    RemoveFolder(m_strPath);
    // The base goes with the last run's folder; while other runs hold theirs it stays.
    int nSlash = m_strPath.ReverseFind('\\');
    if (nSlash > 0)
        ::RemoveDirectoryA(m_strPath.Left(nSlash));
    m_strPath.Empty();
}

int CRunFolder::SweepAbandoned(LPCSTR pszBase)
{
    CString strBase = pszBase;
    // A base outside the temporary folder, or an empty one, is refused before anything is listed,
    // because what follows deletes whole trees.
    if (!IsInside(strBase, SystemTempFolder()))
        return 0;
    CStringArray folders;
    if (!ListFolderEntries(folders, strBase, "*", FALSE))
        return 0;
    int nRemoved = 0;
    for (INT_PTR i = 0; i < folders.GetSize(); i++) {
        CString strFolder = strBase + "\\" + folders[i];
        if (!CFolderLock::IsAbandoned(strFolder, kLockName))
            continue;   // held by a live run, or not a folder of this program
        LogPrintf("Removing the temporary folder %s of an earlier run", (LPCSTR)strFolder);
        RemoveFolder(strFolder);
        nRemoved++;
    }
    return nRemoved;
}
