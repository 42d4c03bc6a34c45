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
    CSettings& settings = GetGlobals().m_settings;
    CString strBase = settings.m_nTempType != 0 ? settings.m_strTempLevel : settings.m_strTempAuto;
    CString strFolder = m_strTempDir;
    m_strTempDir.Empty();
    m_tempLock.Release();
    if (strBase.IsEmpty() || !SamePath(ParentFolder(strFolder), strBase))
        return TRUE;
    // This job's folder goes, and those that killed runs left: other copies of the program that
    // run keep theirs in the same base.
    DeleteTree(strFolder, TRUE, TRUE);
    ::RemoveDirectoryA(strFolder);
    RemoveAbandonedTempFolders(strBase);
    if (LastComponent(strBase).CompareNoCase(g_szTempBaseName) != 0)
        return TRUE;
    CString strParent = ParentFolder(strBase);
    BOOL bRootTemp = LastComponent(strParent).CompareNoCase("Temp") == 0 &&
                     SamePath(ParentFolder(strParent), GetPathRoot(strParent));
    if (bRootTemp && m_bMadeRootTemp && !SamePath(strParent, SystemTempPath()))
        RemoveIfEmpty(strParent);
    return TRUE;
}

void CCurrentJob::RemoveAbandonedTempFolders()
{
    const CSettings& settings = GetGlobals().m_settings;
    for (const CString& strBase : {settings.m_strTempAuto, settings.m_strTempLevel}) {
        if (!strBase.IsEmpty())
            RemoveAbandonedTempFolders(strBase);
    }
}

void CCurrentJob::RemoveAbandonedTempFolders(const CString& strBase)
{
    CStringArray folders;
    if (ListFolderEntries(folders, strBase, "*", FALSE)) {
        for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
            CString strFolder = JoinPath(strBase, folders[i]);
            if (!CFolderLock::IsAbandoned(strFolder, g_szTempLockName))
                continue;
            LogPrintf("Removing the temporary folder %s of an earlier run", (LPCSTR)strFolder);
            DeleteTree(strFolder, TRUE, TRUE);
            ::RemoveDirectoryA(strFolder);
        }
    }
    if (LastComponent(strBase).CompareNoCase(g_szTempBaseName) == 0)
        RemoveIfEmpty(strBase);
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
