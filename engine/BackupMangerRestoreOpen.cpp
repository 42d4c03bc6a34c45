// CBackupManger: opening a backup for restore, fetching its stored files for the restore pages, and
// opening the parts of a one-file backup of several parts.
#include "engine/BackupManger.h"

#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/DiskSpace.h"
#include "engine/EngineDialogs.h"
#include "engine/PartIdentity.h"
#include "engine/PathChecks.h"
#include "engine/RestoreWaitDlg.h"
#include "engine/RunOptions.h"
#include "engine/VolumePrompts.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

namespace {

enum { openOk = 0, openNoBackup = 9, openCancelled = 10, openBadPassword = 11, openNoCatalog = 17, openOtherRun = 18 };
// A stored file that did not come out whole: it is left out, and the others are still fetched.
const int openNotWhole = -1;

// The result of an archive fault while a backup is opened for restore: a wrong password asks
// again, anything else is told in a box.
int RestoreFaultResult(CException* pException, CZipArchive& archive)
{
    CZipException* pZip = dynamic_cast<CZipException*>(pException);
    if (pZip != nullptr && archive.IsWrongPasswordFault(pZip->m_iCause)) {
        pException->Delete();
        return openBadPassword;
    }
    CString strMessage = TakeExceptionMessage(pException);
    LogPrintf("Opening the backup for restore failed : %s", (LPCSTR)strMessage);
    CPromptLayer::MessageBox(strMessage, LoadText(IDS_STOP_CAPTION), MB_OK | MB_ICONSTOP);
    return openCancelled;
}

}  // namespace

BOOL CBackupManger::LoadRestoreCatalog(LPCSTR pszFolder)
{
    m_catalog.Reset();
    if (!m_catalog.LoadIndex(pszFolder)) {
        m_catalog.Reset();
        return FALSE;
    }
    m_catalog.RebuildNameMap();
    m_catalog.LoadCrcIndex(pszFolder);
    return TRUE;
}

int CBackupManger::OpenBackupForRestore(LPCSTR pszPath)
{
    CCurrentJob& job = GetCurrentJob();
    if (pszPath == nullptr || *pszPath == '\0' || !PathExists(pszPath))
        return openNoBackup;
    // A stop asked of an earlier run is over once its worker has ended: left set, it would cancel
    // every extraction of this opening ("Action aborted safely"), and the backup would seem damaged.
    if (!IsWorkerRunning())
        m_jobControl.ClearStop();
    job.CleanupBackupTempDir();
    job.m_strRestoreArchivePath = pszPath;
    m_nRestoreVolume = -1;
    m_unavailableParts.clear();
    m_catalog.Reset();
    CRestoreWaitDlg wait;
    wait.ShowWhileWorking();
    if (job.m_nRestoreMode == CBackupArchive::modeOneArchive) {
        // An unattended restore may only use the job's own password; a person is asked for it.
        if (!GetRunOptions().bUnattended)
            job.SetPassword("");
        int nResult = OpenArchiveForRestore(pszPath);
        if (nResult != openOk)
            return nResult;
        // The path names the last part, which holds the catalog.
        if (job.m_nRestoreLastPart > 0)
            m_nRestoreVolume = job.m_nRestoreLastPart;
    } else {
        CloseArchive();
        m_archive.SetMode(CBackupArchive::modeVolumeSet);
        CString strFolder = IsExistingFolder(pszPath) ? CString(pszPath) : GetFolderPart(pszPath);
        if (!LoadRestoreCatalog(strFolder))
            return openNoCatalog;
        job.SetRestoreSource(strFolder);
        m_archive.SetBlowfishMode(job.m_bRestoreBlowfish != FALSE, "");
        m_archive.SetBlowfishKey(job.m_bRestoreBlowfish ? (LPCSTR)job.m_strRestoreKey : "");
    }
    CStringArray catalogNames, names;
    catalogNames.Add("indexq.zdx");
    catalogNames.Add("index.zdx");
    names.Add("maindata.ini");
    names.Add("treeobj.zdat");
    // A backup of several parts is read through its catalog, which tells where the pieces of the
    // project files lie: it is loaded before them.
    auto fetch = [this, &job, &catalogNames, &names] {
        int nFetched = openOk;
        if (job.m_nRestoreLastPart > 0) {
            nFetched = ExtractItemForRestore(catalogNames, "");
            // A catalog that did not come out may be one under a password not yet given.
            if (nFetched == openOk && !LoadRestoreCatalog(job.GetBackupTempDir())) {
                int nPassword = CheckRestorePassword();
                return nPassword != openOk ? nPassword : (int)openNoCatalog;
            }
        }
        if (nFetched == openOk)
            nFetched = ExtractItemForRestore(names, "");
        return nFetched == openOk ? CheckRestorePassword() : nFetched;
    };
    int nResult = fetch();
    for (int nTry = 0; nResult == openBadPassword; ++nTry) {
        if (nTry > 0)
            CPromptLayer::MessageBox(LoadText(IDS_WRONG_PASSWORD), nullptr, MB_OK | MB_ICONSTOP);
        CString strPassword, strText;
        AfxFormatString1(strText, IDS_ENTER_PASSWORD, GetFileNamePart(pszPath));
        if (CEngineDialogs::AskPassword(strText, strPassword) != IDOK) {
            job.SetPassword("");
            break;
        }
        job.SetPassword(strPassword);
        nResult = fetch();
    }
    return nResult;
}

void CBackupManger::LetGoOfRestoreBackup()
{
    if (!IsWorkerRunning())
        CloseArchive();
}

int CBackupManger::OpenArchiveForRestore(LPCSTR pszPath)
{
    CCurrentJob& job = GetCurrentJob();
    CloseArchive();
    m_archive.SetMode(CBackupArchive::modeOneArchive);
    m_archive.SetSpanCallback(m_pVolumeChange);
    m_jobControl.Bind(this, nullptr);
    m_jobControl.SetRunning();
    int nResult = openOk;
    try {
        m_archive.SetAdvanced(1500000, 65536, 32768);
        m_archive.Open(pszPath, CZipArchive::zipOpenReadOnly, 0);
        if (!job.GetPassword().IsEmpty())
            m_archive.SetPassword(job.GetPassword());
        m_archive.SetBlowfishMode(job.m_bRestoreBlowfish != FALSE, "");
        m_archive.SetBlowfishKey(job.m_bRestoreBlowfish ? (LPCSTR)job.m_strRestoreKey : "");
    } catch (CException* e) {
        nResult = RestoreFaultResult(e, m_archive);
    }
    m_jobControl.JobFinished(nResult == openOk ? 0 : 1);
    return nResult;
}

int CBackupManger::FindRestoreEntry(LPCSTR pszName)
{
    return CBackupArchive::FindEntryOf(m_archive, pszName);
}

int CBackupManger::CheckRestorePassword()
{
    if (GetCurrentJob().m_nRestoreMode != CBackupArchive::modeOneArchive || m_archive.IsClosed())
        return openOk;
    // The smallest entry under the zip password tells whether the password is the right one.
    int nProbe = -1;
    DWORD nProbeSize = 0;
    for (WORD i = 0; i < m_archive.GetCount(); ++i) {
        CZipFileHeader header;
        if (m_archive.CZipArchive::GetFileInfo(header, i) && header.IsEncrypted() &&
            (nProbe < 0 || header.m_uComprSize < nProbeSize)) {
            nProbe = i;
            nProbeSize = header.m_uComprSize;
        }
    }
    if (nProbe < 0)
        return openOk;
    try {
        m_archive.SetPassword(GetCurrentJob().GetPassword());
        m_archive.CZipArchive::TestFile((WORD)nProbe);
    } catch (CException* e) {
        return RestoreFaultResult(e, m_archive);
    }
    return openOk;
}

int CBackupManger::SwitchRestoreVolume(int nVolume)
{
    if (nVolume < 0)
        return openOk;
    // A part that could not be had is not asked for again: the files it holds fail.
    auto unavailable = m_unavailableParts.find(nVolume);
    if (unavailable != m_unavailableParts.end())
        return unavailable->second;
    if (nVolume == m_nRestoreVolume)
        return openOk;
    CString strPath;
    m_catalog.GetPartName(strPath, GetCurrentJob().m_strRestoreArchivePath, nVolume);
    int nResult = OpenVolumeForRestore(strPath);
    // The part's directory says which run wrote it (backups written before runs had an identity
    // say nothing, and are read as they always were).
    const CString& strRunId = m_catalog.GetRunId();
    if (nResult == openOk && !strRunId.IsEmpty() && !IsPartOfRun(m_archive, strRunId, nVolume)) {
        CString strLine;
        AfxFormatString1(strLine, IDS_PART_OF_OTHER_RUN, strPath);
        m_report.AddLine(strLine);
        LogPrintf("%s", (LPCSTR)strLine);
        CloseArchive();
        nResult = openOtherRun;
    }
    m_nRestoreVolume = nResult == openOk ? nVolume : -1;
    if (nResult != openOk)
        m_unavailableParts[nVolume] = nResult;
    return nResult;
}

int CBackupManger::ExtractItemForRestore(const CStringArray& names, LPCSTR pszTarget)
{
    CCurrentJob& job = GetCurrentJob();
    if (job.m_nRestoreMode != CBackupArchive::modeOneArchive)
        return openOk;
    if (m_archive.IsClosed())
        return openNoBackup;
    CWaitCursor wait;
    CString strTarget = pszTarget != nullptr && *pszTarget != '\0' ? CString(pszTarget) : job.GetBackupTempDir();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString strFile;
        int nResult = openOk;
        try {
            nResult = ExtractStoredFile(names[i], strTarget, strFile);
        } catch (CException* e) {
            nResult = RestoreFaultResult(e, m_archive);
        }
        m_archive.SetAppendOnExtract(0);
        if (nResult != openOk) {
            // Part of a stored file is no file: the reader would take it for the whole.
            if (!strFile.IsEmpty())
                ::DeleteFileA(strFile);
            if (nResult != openNotWhole)
                return nResult;
            LogPrintf("Failed to extract %s into %s", (LPCSTR)names[i], (LPCSTR)strTarget);
        }
    }
    return openOk;
}

int CBackupManger::ExtractStoredFile(const CString& strName, const CString& strTarget, CString& strFile)
{
    CCurrentJob& job = GetCurrentJob();
    // In a backup of several parts a file may be cut: its pieces follow in the next parts, under
    // the names the catalog lists, each of the size it gives.
    CString strEntryName;
    for (int nPiece = 0;; ++nPiece) {
        CString strPiece = strName;
        int nNumber = -1, nVolume = -1;
        CCDObject entry;
        BOOL bCatalogued = job.m_nRestoreLastPart > 0 && m_catalog.FindPiece(strName, nPiece, nNumber, nVolume) &&
                           m_catalog.GetEntry(nNumber, entry);
        if (nPiece > 0 && !bCatalogued)
            return openOk;
        if (bCatalogued) {
            strPiece = entry.m_strStoredName;
            int nResult = SwitchRestoreVolume(nVolume);
            // What lies in a part of another run is not this backup's.
            if (nResult == openOtherRun)
                return openNotWhole;
            if (nResult != openOk)
                return nResult;
        }
        if (!job.GetPassword().IsEmpty())
            m_archive.SetPassword(job.GetPassword());
        int nIndex = FindRestoreEntry(strPiece);
        if (nIndex < 0 && nPiece == 0)
            return openOk;
        DWORD nOwnSize = bCatalogued ? entry.m_nSize : 0;
        if (nIndex < 0 || (bCatalogued && !CBackupArchive::HoldsCatalogSize(m_archive, nIndex, nOwnSize)))
            return openNotWhole;
        if (nPiece == 0) {
            // The file takes the name it was stored under, not its first piece's.
            CZipFileHeader header;
            m_archive.CZipArchive::GetFileInfo(header, (WORD)nIndex);
            strEntryName = header.GetFileName();
            strEntryName = strName + strEntryName.Mid(strPiece.GetLength());
            strFile = m_archive.PredictExtractedFileName(strEntryName, strTarget, true, nullptr);
        } else {
            // Opening the piece's part forgot the file begun in the part before.
            m_archive.ContinueAppendTarget(strFile);
        }
        if (!m_archive.ExtractFile(nIndex, strTarget, true, strEntryName, 65536, nOwnSize))
            return openNotWhole;
    }
}

BOOL CBackupManger::FindVolumeFile(CString& strPath)
{
    const CCurrentJob& job = GetCurrentJob();
    CString strName = GetFileNamePart(strPath);
    while (!IsExistingFile(strPath)) {
        PlayDiskPromptSound();
        CString strChosen;
        UINT nDrive = ::GetDriveTypeA(GetPathRoot(strPath));
        // Several parts may share a disc: a disc is asked for by the part it holds, not by a number.
        BOOL bOnDisc = job.m_bRestoreOnDisc || nDrive == DRIVE_CDROM;
        int nAnswer = nDrive == DRIVE_REMOVABLE || bOnDisc
                          ? CEngineDialogs::AskDiskPrompt(MissingVolumeText(strName, bOnDisc), strName,
                                                          GetFolderPart(strPath), strChosen)
                          : CEngineDialogs::AskFolderSelection(strName, strChosen);
        if (nAnswer != IDOK) {
            CString strLine;
            AfxFormatString1(strLine, IDS_VOLUME_NOT_FOUND, strName);
            m_report.AddLine(strLine);
            LogPrintf("%s", (LPCSTR)strLine);
            return FALSE;
        }
        strPath = JoinPath(strChosen, strName);
    }
    return TRUE;
}

int CBackupManger::OpenVolumeForRestore(CString& strPath)
{
    CCurrentJob& job = GetCurrentJob();
    // The part open now is let go first: its disc may be the one that comes out of the drive.
    CloseArchive();
    if (!FindVolumeFile(strPath))
        return openCancelled;
    m_archive.SetMode(CBackupArchive::modeOneArchive);
    try {
        m_archive.Open(strPath, CZipArchive::zipOpenReadOnly, 0);
        if (!job.GetPassword().IsEmpty())
            m_archive.SetPassword(job.GetPassword());
        m_archive.SetBlowfishMode(job.m_bRestoreBlowfish != FALSE, "");
        m_archive.SetBlowfishKey(job.m_bRestoreBlowfish ? (LPCSTR)job.m_strRestoreKey : "");
    } catch (CException* e) {
        return RestoreFaultResult(e, m_archive);
    }
    return openOk;
}
