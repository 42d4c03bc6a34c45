// COwnOutput: the files a backup must never take in, wherever the user's choice of folders lies:
// the backup being written with its parts, this job's earlier backups, self-extractors and volume
// set in its destination, the folders the program stages its work in (those of other runs;
// the current run's own folder holds the job's data files and the copies made for this run), and
// the lock files that runs keep beside the backups they write (CBackupLock), wherever they lie.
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
    BOOL IsStagingFolder(const CString& strPath) const;

    // All lower case, without trailing backslashes.
    CString m_strDestination;
    CString m_strBackupName;
    CString m_strBaseName;
    CString m_strSetFolder;
    CString m_strRunTempDir;
    CString m_strTempParent;
};
