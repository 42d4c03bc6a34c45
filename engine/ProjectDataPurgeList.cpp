// CProjectData: the purge list of a job's backups and the deletion of old backups.
#include "engine/ProjectData.h"

#include "engine/BackupParts.h"
#include "engine/JobFolders.h"
#include "engine/OwnedArrayStream.h"
#include "engine/PathChecks.h"
#include "engine/ProjectDataPurge.h"
#include "engine/VolumeSetFiles.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/FileLists.h"
#include "foundation/OwnedObArray.h"
#include "foundation/RunLog.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/Exception.h"
#include "mfc/File.h"

namespace {

const char kVolumeSetHeader[] = "main.zbm";
const double kSecondsPerDay = 86400.0;

// Modification time in seconds since 1970; -1 when the file is not there.
LONG GetModifiedTime(const CString& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(strPath, GetFileExInfoStandard, &data))
        return -1;
    ULONGLONG nTicks = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    const ULONGLONG kTicksTo1970 = 116444736000000000ULL;
    if (nTicks < kTicksTo1970)
        return -1;
    return (LONG)((nTicks - kTicksTo1970) / 10000000ULL);
}

// The folder of a volume set named by its folder or by the header file in it.
CString VolumeSetFolder(const CString& strPath)
{
    if (GetFileNamePart(strPath).CompareNoCase(kVolumeSetHeader) == 0)
        return strPath.Left(strPath.ReverseFind('\\'));
    return strPath;
}

// A folder that a purge may take away: a full path below a drive or share root.
bool IsDeletableFolder(const CString& strFolder)
{
    int nSlash = strFolder.ReverseFind('\\');
    return nSlash > 2 && nSlash < strFolder.GetLength() - 1 && IsExistingFolder(strFolder);
}

void DeleteFileForced(const CString& strPath)
{
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(strPath);
}

}  // namespace

BOOL CProjectData::DeleteOldBackup(LPCSTR pszPath, BOOL bIsFile) const
{
    CString strPath = pszPath;
    CString strOwn = GetOwnBackupPath();
    if (strPath.IsEmpty() || strPath.CompareNoCase(strOwn) == 0)
        return FALSE;
    if (!bIsFile) {
        CString strFolder = VolumeSetFolder(strPath);
        if (strFolder.CompareNoCase(strOwn) == 0 || strFolder.CompareNoCase(VolumeSetFolder(strOwn)) == 0)
            return FALSE;
        // Only the files of a set go: a folder of anything else is left, with a run-log line.
        if (IsDeletableFolder(strFolder))
            DeleteVolumeSetFiles(strFolder);
        return TRUE;
    }
    // Only the parts the backup's trailer lists are its own (up to the first one missing): files
    // of the same names that no backup wrote stay.
    CStringArray parts;
    ListBackupParts(strPath, parts);
    DeleteFileForced(strPath);
    for (INT_PTR i = 0; i + 1 < parts.GetSize() && IsExistingFile(parts[i]); i++)
        DeleteFileForced(parts[i]);
    return TRUE;
}

BOOL CProjectData::WritePurgeList()
{
    if (m_nPurgeMode == purgeOff || m_nMediaKind != mediaFolder)
        return FALSE;
    CString strPath = GetProjectFolderPath(*this, "purge.dat");
    bool bExists = IsExistingFile(strPath);
    CFile file;
    UINT nFlags = CFile::modeReadWrite | CFile::shareExclusive | (bExists ? 0 : CFile::modeCreate);
    if (!file.Open(strPath, nFlags)) {
        LogPrintf("Failed to create or open purge.dat file");
        return FALSE;
    }
    COwnedObArray records;
    // An empty file holds no list yet (a run that ended before writing it).
    if (bExists && file.GetLength() > 0) {
        CArchive ar(&file, CArchive::load, 4096);
        SerializeOwnedArray(ar, records, RUNTIME_CLASS(CProjectDataPurge));
    }

    CProjectDataPurge* pNew = new CProjectDataPurge;
    pNew->m_strPath = m_bSelfExtracting ? GetSelfExtractorPath() : m_strBackupPath;
    pNew->m_bIsFile = TRUE;
    if (m_nStorage == storageVolumeSet) {
        // The set lies in the folder named after the job, whatever the backup's name.
        pNew->m_strPath = GetVolumeSetFolder(*this) + "\\" + kVolumeSetHeader;
        pNew->m_bIsFile = FALSE;
    }
    pNew->m_tModified = GetModifiedTime(pNew->m_strPath);

    // An earlier record of the same path names the backup just written over: it is not an older one.
    for (INT_PTR i = records.GetSize() - 1; i >= 0; i--) {
        if (static_cast<const CProjectDataPurge*>(records[i])->m_strPath.CompareNoCase(pNew->m_strPath) == 0)
            records.RemoveAt(i);
    }

    INT_PTR nCount = records.GetSize();
    auto purge = [&](INT_PTR i) {
        const CProjectDataPurge* pOld = static_cast<const CProjectDataPurge*>(records[i]);
        DeleteOldBackup(pOld->m_strPath, pOld->m_bIsFile);
        records.RemoveAt(i);
    };
    if (m_nPurgeMode == purgeKeepCount) {
        // The new backup is one of those kept: at least one is always kept.
        INT_PTR nKeep = m_nPurgeKeep < 1 ? 1 : m_nPurgeKeep;
        if (nCount + 1 > nKeep) {
            for (INT_PTR i = nCount - nKeep; i >= 0; i--)
                purge(i);
        }
    } else if (m_nPurgeMode == purgeByAge) {
        for (INT_PTR i = nCount - 1; i >= 0; i--) {
            const CProjectDataPurge* pOld = static_cast<const CProjectDataPurge*>(records[i]);
            if (pOld->m_tModified <= 0 || pNew->m_tModified <= 0)
                continue;
            double dDays = ((double)pNew->m_tModified - (double)pOld->m_tModified) / kSecondsPerDay;
            if (dDays >= m_nPurgeDays)
                purge(i);
        }
    }
    records.Add(pNew);

    try {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::store, 4096);
        records.Serialize(ar);
        ar.Close();
        // A shorter list must not leave the end of the longer one behind it.
        file.SetLength(file.GetPosition());
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        LogPrintf("Failed to create or open purge.dat file");
        return FALSE;
    }
    return TRUE;
}
