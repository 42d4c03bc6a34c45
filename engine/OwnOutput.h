// COwnOutput: the files a backup must never take in, wherever the user's choice of folders lies:
// the backup being written with its parts, this job's earlier backups, self-extractors and volume
// set in its destination, what its runs write or set aside there until they succeed (a killed
// run leaves them: "<backup>.new" and ".old" files, a self-extractor's unfinished "ZBM....tmp",
// the set's "<set>.zbnew" and "<set>.zbold" folders), the restore's unfinished replacements of
// files ("*.zrestore", RestoreWorker), the folders the program stages its work in (those of
// other runs; the current run's own folder holds the job's data files and the copies made for
// this run), and the lock files that runs keep beside the backups they write (CBackupLock),
// wherever they lie. A user's file that only ends like one of those is no output of the job.
// Built on the worker thread from the job's values; Holds asks nothing of the file system.
#pragma once

#include "mfc/String.h"

class CProjectData;
class COwnedObArray;

class COwnOutput
{
public:
    COwnOutput(const CProjectData& project, const CString& strRunTempDir);

    BOOL Holds(const CString& strPath) const;
    // Removes (and deletes) the records of such files from the list; how many there were.
    int LeaveOut(COwnedObArray& files) const;

private:
    BOOL IsBackupName(const CString& strName) const;
    // A name the job's runs write or set a backup file aside under, or the self-extractor's
    // unfinished build.
    BOOL IsUnfinishedName(const CString& strName) const;
    // Below a folder beside the set that a run writes or sets the old set aside in.
    BOOL IsInSetRunFolder(const CString& strPath) const;
    BOOL IsStagingFolder(const CString& strPath) const;

    // All lower case, without trailing backslashes.
    CString m_strDestination;
    CString m_strBackupName;
    CString m_strBaseName;
    CString m_strSetFolder;
    CString m_strRunTempDir;
    CString m_strTempParent;
};
