// CCurrentJob: the job's temporary working folder, the copy of a file in use and the restore
// record's path.
#include "engine/CurrentJob.h"

#include "engine/CatalogFiles.h"
#include "engine/DiskSpace.h"
#include "engine/DriveRoots.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/BusyGuard.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Globals.h"
#include "foundation/PathParts.h"
#include "foundation/RunLog.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

const char g_szTempBaseName[] = "ZBackupTempDir";
// Held open in the folder of each running copy of the program: the folders of killed runs carry
// it unheld.
const char g_szTempLockName[] = "Vaultra.lock";

CString SystemTempPath()
{
    char szTemp[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    CString strTemp = szTemp;
    AddSeparator(strTemp);
    return strTemp;
}

// The folder above the path ("" for a root).
CString ParentFolder(const CString& strPath)
{
    CString strTrimmed = strPath;
    strTrimmed.TrimRight('\\');
    int nSlash = strTrimmed.ReverseFind('\\');
    return nSlash > 0 ? strTrimmed.Left(nSlash) : CString();
}

CString LastComponent(const CString& strPath)
{
    CString strTrimmed = strPath;
    strTrimmed.TrimRight('\\');
    return GetFileNamePart(strTrimmed);
}

BOOL SamePath(const CString& strFirst, const CString& strSecond)
{
    CString a = strFirst, b = strSecond;
    a.TrimRight('\\');
    b.TrimRight('\\');
    return a.CompareNoCase(b) == 0;
}

// Removes the folder when it holds nothing.
void RemoveIfEmpty(const CString& strFolder)
{
    if (IsExistingFolder(strFolder) && IsFolderEmpty(strFolder))
        ::RemoveDirectoryA(strFolder);
}

}  // namespace

CString CCurrentJob::GetBackupTempDir()
{
    if (!m_strTempDir.IsEmpty() && IsExistingFolder(m_strTempDir))
        return m_strTempDir;
    CSettings& settings = GetGlobals().m_settings;
    CString strBase;
    if (settings.m_nTempType != 0) {
        strBase = settings.m_strTempLevel;
        if (!strBase.IsEmpty() && !IsExistingFolder(strBase))
            CreateFolderPath(strBase);
        if (strBase.IsEmpty() || !IsExistingFolder(strBase)) {
            strBase = SystemTempPath() + g_szTempBaseName;
            CreateFolderPath(strBase);
            settings.m_strTempLevel = strBase;
        }
    } else {
        strBase = ChooseAutomaticBase();
        CreateFolderPath(strBase);
        settings.m_strTempAuto = strBase;
    }
    m_strTempDir = CreateUniqueTempFolder(strBase);
    if (m_strTempDir.IsEmpty())
        LogPrintf("Failed to create the temporary folder in %s", (LPCSTR)strBase);
    else if (!m_tempLock.Take(m_strTempDir, g_szTempLockName))
        LogPrintf("Cannot lock the temporary folder %s (error %lu)", (LPCSTR)m_strTempDir, ::GetLastError());
    // Listed once locked: a start of another copy never takes a listed folder for a killed run's
    // before its lock is held.
    else if (m_workFolders.IsOn() && !m_workFolders.Add(m_strTempDir))
        LogPrintf("Cannot list the temporary folder %s", (LPCSTR)m_strTempDir);
    return m_strTempDir;
}

CString CCurrentJob::ChooseAutomaticBase()
{
    CString strSystemTemp = SystemTempPath();
    CStringArray drives;
    if (m_pDriveRoots != nullptr)
        m_pDriveRoots->GetFixedDrives(drives);
    CString strChosen;
    ULONGLONG uMost = 0;
    for (INT_PTR i = 0; i < drives.GetSize(); ++i) {
        ULONGLONG uFree = m_pDriveRoots->GetFreeBytes(drives[i]);
        if (uFree > uMost) {
            uMost = uFree;
            strChosen = drives[i];
        }
    }
    if (strChosen.IsEmpty() || GetPathRoot(strChosen).CompareNoCase(GetPathRoot(strSystemTemp)) == 0)
        return strSystemTemp + g_szTempBaseName;
    CString strRootTemp = GetPathRoot(strChosen) + "Temp";
    // Only a "Temp" folder made here is removed again by the cleanup.
    m_bMadeRootTemp = !IsExistingFolder(strRootTemp);
    return strRootTemp + "\\" + g_szTempBaseName;
}

CString CCurrentJob::GetTempSubPath(LPCSTR pszName)
{
    return JoinPath(GetBackupTempDir(), pszName);
}

BOOL CCurrentJob::CleanupBackupTempDir()
{
    if (m_strTempDir.IsEmpty())
        return TRUE;
    CString strFolder = m_strTempDir;
    m_strTempDir.Empty();
    m_tempLock.Release();
    // The folder is this job's own, made and locked here: it goes wherever it lies, whatever the
    // preferences name by now. Then those that killed runs left; other copies of the program that
    // run keep theirs.
    RemoveWorkFolder(strFolder);
    RemoveAbandonedTempFolders();
    CString strBase = ParentFolder(strFolder);
    if (LastComponent(strBase).CompareNoCase(g_szTempBaseName) != 0)
        return TRUE;
    RemoveIfEmpty(strBase);
    CString strParent = ParentFolder(strBase);
    BOOL bRootTemp = LastComponent(strParent).CompareNoCase("Temp") == 0 &&
                     SamePath(ParentFolder(strParent), GetPathRoot(strParent));
    if (bRootTemp && m_bMadeRootTemp && !SamePath(strParent, SystemTempPath()))
        RemoveIfEmpty(strParent);
    return TRUE;
}

void CCurrentJob::SetWorkFolderKey(LPCSTR pszKey)
{
    m_workFolders.SetKey(pszKey);
}

void CCurrentJob::RemoveAbandonedTempFolders()
{
    CStringArray folders;
    m_workFolders.GetFolders(folders);
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
        const CString& strFolder = folders[i];
        if (SamePath(strFolder, m_strTempDir))
            continue;
        if (!IsExistingFolder(strFolder)) {
            // Gone by other hands; a folder on a drive that is not there now is looked for again.
            if (IsExistingFolder(ParentFolder(strFolder)))
                m_workFolders.Remove(strFolder);
            continue;
        }
        // Only a folder whose lock carries its mark and that no running copy holds.
        if (!CFolderLock::IsAbandoned(strFolder, g_szTempLockName))
            continue;
        LogPrintf("Removing the temporary folder %s of an earlier run", (LPCSTR)strFolder);
        RemoveWorkFolder(strFolder);
        CString strBase = ParentFolder(strFolder);
        if (LastComponent(strBase).CompareNoCase(g_szTempBaseName) == 0)
            RemoveIfEmpty(strBase);
    }
}

void CCurrentJob::RemoveWorkFolder(const CString& strFolder)
{
    DeleteTree(strFolder, TRUE, TRUE);
    const BOOL bRemoved = ::RemoveDirectoryA(strFolder);
    const DWORD dwError = ::GetLastError();
    if (bRemoved || !IsExistingFolder(strFolder)) {
        m_workFolders.Remove(strFolder);
        return;
    }
    // Something in it is still open: marked again as the program's own, it goes at a later start.
    LogPrintf("Cannot remove the temporary folder %s (error %lu)", (LPCSTR)strFolder, dwError);
    CFolderLock().Take(strFolder, g_szTempLockName);
}

BOOL CCurrentJob::CopyFileToTempForBackup(LPCSTR pszSource, CString& strCopy, BOOL bAnnounce)
{
    CBusyGuard busy;
    if (!IsFileInUse(pszSource))
        return FALSE;
    CString strFolder = CreateUniqueTempFolder(GetBackupTempDir());
    if (strFolder.IsEmpty())
        return FALSE;
    ULONGLONG uFree = GetDiskFreeSpaceMB(strFolder);
    ULONGLONG uSize = GetFileSize64(pszSource);
    CString strTarget = JoinPath(strFolder, GetFileNamePart(pszSource));
    if (uFree > uSize) {
        if (bAnnounce) {
            CString strLine;
            AfxFormatString1(strLine, IDS_COPIED_FILE_IN_USE, strTarget);
            GetItemJobHost().PostLogLine(strLine, 0);
        }
        if (::CopyFileA(pszSource, strTarget, TRUE)) {
            strCopy = strTarget;
            return TRUE;
        }
    }
    ::RemoveDirectoryA(strFolder);
    return FALSE;
}

CString CCurrentJob::GetRestoreInfoFolder()
{
    return GetSpecialFolder(CSIDL_APPDATA) + "\\Zelvo-Soft\\ZBMData\\Restore";
}

CString CCurrentJob::GetRestoreInfoFile()
{
    CString strFolder = GetRestoreInfoFolder();
    CreateFolderPath(strFolder);
    return strFolder + "\\restored.dat";
}
