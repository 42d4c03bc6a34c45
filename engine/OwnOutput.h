// COwnOutput: the files a backup must never take in, wherever the user's choice of folders lies.
// Two kinds. The copies that restores write beside the files they replace are known from the
// restores' own records (CRestoreJournal), by path and identity: they are left out silently. The
// rest is known by name alone, and so every file left out for its name is handed back to be named
// in the job's report: the backup being written with its parts, this job's earlier backups,
// self-extractors and volume set in its destination, what its runs write or set aside there until
// they succeed (a killed run leaves them: "<backup>.new" and ".old" files, a self-extractor's
// unfinished "ZBM....tmp", the set's "<set>.zbnew" and "<set>.zbold" folders), the folders the
// program stages its work in (those of other runs; the current run's own folder holds the job's
// data files and the copies made for this run), and the lock files that runs keep beside the
// backups they write (CBackupLock), wherever they lie. A user's file that only ends like one of
// those is no output of the job.
// Built on the worker thread from the job's values and the restores' records; Holds asks the file
// system only about a path that a record names.
#pragma once

#include "engine/RestoreJournal.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"

#include <vector>

class CProjectData;
class COwnedObArray;

class COwnOutput
{
public:
    // pszRestoreRecords: the folder of the restores' records.
    COwnOutput(const CProjectData& project, const CString& strRunTempDir, LPCSTR pszRestoreRecords);

    BOOL Holds(const CString& strPath) const;
    // Removes (and deletes) the records of such files from the list; how many there were. The
    // paths of those left out for their names alone are added to leftOutByName.
    int LeaveOut(COwnedObArray& files, CStringArray& leftOutByName) const;

private:
    BOOL IsBackupName(const CString& strName) const;
    // A name the job's runs write or set a backup file aside under, or the self-extractor's
    // unfinished build.
    BOOL IsUnfinishedName(const CString& strName) const;
    // Below a folder beside the set that a run writes or sets the old set aside in.
    BOOL IsInSetRunFolder(const CString& strPath) const;
    BOOL IsStagingFolder(const CString& strPath) const;
    // Known by name: a backup's, a run's or a staging folder's (lower case).
    BOOL HoldsByName(const CString& strLower) const;
    // A copy that a restore's record names, still the file the restore made.
    BOOL IsRestoreCopy(const CString& strLower) const;

    // All lower case, without trailing backslashes.
    CString m_strDestination;
    CString m_strBackupName;
    CString m_strBaseName;
    CString m_strSetFolder;
    CString m_strRunTempDir;
    CString m_strTempParent;
    std::vector<CRestoreJournal::RecordedCopy> m_restoreCopies;   // paths in lower case
};
