/*
 * Measures what a job's backup takes on disk, as a folder total for a volume set and otherwise as
 * a sum over its files.
 */
#include "engine/JobOutputPath.h"

#include "engine/BackupParts.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"

ULONGLONG GetWrittenBackupSize(const CProjectData& project)
{
    if (project.m_nStorage == CProjectData::storageVolumeSet)
        return GetFolderSize(GetVolumeSetFolder(project));
    CString strBackup = project.GetBackupFilePath();
    CStringArray parts;
    // Without a list of parts, the backup file alone is measured.
    if (!ListBackupParts(strBackup, parts))
        return GetFileSize64(strBackup);
    ULONGLONG uSize = 0;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        uSize += GetFileSize64(parts[i]);
    return uSize;
}
