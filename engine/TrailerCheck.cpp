/*
 * Prepares the current job for restoring from a backup file or from a volume set, and deciphers
 * stored copies. Both readers clear the job's restore state, let a backup left aside be recovered,
 * parse the trailer or header and ask for its password if it holds one. What they learn goes into
 * the job's restore fields, from which DecipherFileCopy later takes its key, so a reader has to
 * succeed before that call.
 */
#include "engine/TrailerCheck.h"

#include "engine/BackupAside.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiscServices.h"
#include "engine/EngineDialogs.h"
#include "engine/PathChecks.h"
#include "engine/RunOptions.h"
#include "engine/SetStaging.h"
#include "engine/TrailerRecord.h"
#include "engine/VolumeSetHeader.h"
#include "foundation/RunLog.h"
#include "mfc/File.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipArchive.h"

#include <memory>

namespace {

// The stored password, typed in any letter case; unattended runs offer the job's own password.
BOOL AskForStoredPassword(LPCSTR pszBackupPath, const CString& strStored)
{
    CCurrentJob& job = GetCurrentJob();
    if (GetRunOptions().bUnattended && job.GetPassword().CompareNoCase(strStored) == 0)
        return TRUE;
    CString strText;
    AfxFormatString1(strText, IDS_ENTER_PASSWORD, GetFileNamePart(pszBackupPath));
    // Only a match or a cancelled dialog ends the loop; a wrong password shows a message and asks
    // again.
    for (;;) {
        CString strTyped;
        if (CEngineDialogs::AskPassword(strText, strTyped) != IDOK)
            return FALSE;
        if (strTyped.CompareNoCase(strStored) == 0)
            return TRUE;
        CPromptLayer::MessageBox(LoadText(IDS_WRONG_PASSWORD), nullptr, MB_OK | MB_ICONSTOP);
    }
}

// Whether the backup lies on a disc of a kind the writer can write, in a writer drive.
BOOL IsOnWriterDisc(LPCSTR pszBackupPath)
{
    // For "D:\Backup\a.zip" the root is "D:\"; a network path fails the colon test and counts as
    // not on a disc.
    CString strRoot = CString(pszBackupPath).Left(3);
    if (strRoot.GetLength() < 3 || strRoot[1] != ':' || ::GetDriveTypeA(strRoot) != DRIVE_CDROM)
        return FALSE;
    std::unique_ptr<CDvdWriterControl> pWriter(GetDiscServices().CreateDvdWriter(GetWriterParentWindow()));
    if (!pWriter || !pWriter->InitDrives())
        return FALSE;
    int nDrives = pWriter->GetDriveCount();
    for (int i = 0; i < nDrives; ++i) {
        // The root ends in a backslash, so a drive named "D" is compared as "D:\".
        if ((pWriter->GetDriveName(i) + ":\\").CompareNoCase(strRoot) == 0)
            return pWriter->OpenDrive(i) && IsDvdMediaType(pWriter->GetMediaType());
    }
    return FALSE;
}

}  // namespace

BOOL ReadBackupTrailer(LPCSTR pszBackupPath, CStringArray* pNotices)
{
    CCurrentJob& job = GetCurrentJob();
    // Cleared before anything can fail, so that a refused backup leaves no key or part number of
    // an earlier one behind.
    job.ClearRestoreState();
    // What a run ended from outside left aside is the backup: it opens under its name.
    CBackupAside::RecoverAside(pszBackupPath, pNotices);
    BYTE record[trailerSize];
    if (!ReadTrailerOfFile(pszBackupPath, record)) {
        LogPrintf("%s", g_szTreeObjOpenFailed);
        return FALSE;
    }
    int nLastPart = 0;
    CString strStored;
    // A record that does not parse is no failure here: the function still returns TRUE, with no
    // key and no last part set.
    if (ParseTrailerRecord(record, nLastPart, strStored)) {
        if (!strStored.IsEmpty()) {
            if (!AskForStoredPassword(pszBackupPath, strStored))
                return FALSE;
            // The stored spelling becomes the key, as the accepted one may differ from it in
            // letter case.
            job.m_strRestoreKey = strStored;
            job.m_bRestoreBlowfish = TRUE;
        }
        job.m_nRestoreLastPart = nLastPart > 0 ? nLastPart : 0;
    }
    job.m_bRestoreOnDisc = IsOnWriterDisc(pszBackupPath);
    return TRUE;
}

CString SetFolderOfPath(LPCSTR pszPath)
{
    CString strPath = pszPath;
    strPath.TrimRight('\\');
    // "C:\Set\main.zbm" gives "C:\Set", while an existing folder that is itself named main.zbm is
    // returned unchanged.
    if (!IsExistingFolder(strPath) && GetFileNamePart(strPath).CompareNoCase("main.zbm") == 0)
        return GetFolderPart(strPath);
    return strPath;
}

// TRUE only when the header was missing and the recovery brought it back; a header already in
// place gives FALSE.
BOOL IsSetHeaderToOpen(LPCSTR pszPath, CStringArray* pNotices)
{
    CString strPath = pszPath;
    if (GetFileNamePart(strPath).CompareNoCase("main.zbm") != 0 || IsExistingFile(strPath))
        return FALSE;
    CSetStaging::RecoverAside(GetFolderPart(strPath), pNotices);
    return IsExistingFile(strPath);
}

BOOL ReadVolumeSetHeader(LPCSTR pszPath, CStringArray* pNotices)
{
    CCurrentJob& job = GetCurrentJob();
    job.ClearRestoreState();
    // Sorted out first: a set killed between the renames of its commit has no folder under its
    // name until then.
    CString strSetFolder = SetFolderOfPath(pszPath);
    CSetStaging::RecoverAside(strSetFolder, pNotices);
    CString strHeader = JoinPath(strSetFolder, "main.zbm");
    BYTE header[volumeSetHeaderSize] = {};
    CFile file;
    if (!OpenDataFile(file, strHeader, FALSE, g_szTreeObjOpenFailed))
        return FALSE;
    try {
        UINT nRead = file.Read(header, sizeof(header));
        file.Close();
        // A header cut short is refused before parsing, since the rest of the buffer would be
        // zeros.
        if (nRead != sizeof(header))
            return FALSE;
    } catch (CException* e) {
        LogPrintf("%s : %s", g_szTreeObjOpenFailed, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
    CString strStored;
    if (!ParseVolumeSetHeader(header, strStored))
        return FALSE;
    if (!strStored.IsEmpty()) {
        if (!AskForStoredPassword(strHeader, strStored))
            return FALSE;
        job.m_strRestoreKey = strStored;
        job.m_bRestoreBlowfish = TRUE;
    }
    // Reached only once the header has parsed and any password was accepted, so a refused set
    // leaves the mode as cleared.
    job.m_nRestoreMode = 1;
    job.m_bRestoreOnDisc = IsOnWriterDisc(strHeader);
    return TRUE;
}

BOOL CheckFileFlagByte(LPCSTR pszPath)
{
    if (!IsExistingFile(pszPath))
        return FALSE;
    CFile file;
    if (!OpenDataFile(file, pszPath, FALSE, g_szTreeObjOpenFailed))
        return FALSE;
    BYTE header[128] = {};
    try {
        UINT nRead = file.Read(header, sizeof(header));
        file.Close();
        // The flag is the fourth byte, so a file of three bytes or fewer gives FALSE.
        return nRead > 3 && header[3] == 1;
    } catch (CException* e) {
        LogPrintf("%s : %s", g_szTreeObjOpenFailed, (LPCSTR)TakeExceptionMessage(e));
        return FALSE;
    }
}

BOOL DecipherFileCopy(LPCSTR pszSource, LPCSTR pszDestination, DWORD nOwnSize)
{
    return DecipherFileCopyWithKey(pszSource, pszDestination, nOwnSize, GetCurrentJob().m_strRestoreKey);
}

// Takes the key from the caller, so it works without a restore being prepared. A refusal and an
// exception both end in a log line and FALSE.
BOOL DecipherFileCopyWithKey(LPCSTR pszSource, LPCSTR pszDestination, DWORD nOwnSize, LPCSTR pszKey)
{
    CString strDestination = pszDestination;
    int nSlash = strDestination.ReverseFind('\\');
    CZipArchive cipher;
    cipher.SetBlowfishMode(true, "");
    cipher.SetBlowfishKey(pszKey);
    try {
        // The destination is split at its last backslash, which it must therefore contain:
        // "C:\Temp\a.txt" becomes folder "C:\Temp" and name "a.txt".
        if (cipher.ExtractFolderFile(0, strDestination.Left(nSlash), false, strDestination.Mid(nSlash + 1), 65536,
                                     pszSource, nOwnSize))
            return TRUE;
        LogPrintf("Unable to open source file (fopen). %s", pszSource);
    } catch (CException* e) {
        LogPrintf("Unable to decipher %s : %s", pszSource, (LPCSTR)TakeExceptionMessage(e));
    }
    return FALSE;
}
