// CUpdateWorker: brings an existing one-file backup up to date with the job's selection: new files
// are added, files whose stored copy is out of date (by the update policy) are replaced; the
// synchronising form (backup type 2) then deletes every entry no selected file matched, and names
// each added or replaced file in the run log.
//
// The backup itself is only read: the update writes into a copy beside it (CBackupWorkingCopy),
// whose kept entries are the stored bytes as they are, and which takes the backup's place only
// when it is complete, closed and has its trailer. A replaced file's new version is added as a
// new entry and its old entry goes, with the stale ones, at the end, so a file that fails keeps
// its earlier version and the entries' numbers stay as they were read. After a failure or a stop
// the backup is byte for byte as it was.
// Refused, with the backup untouched (report line, status 11): a protection or password other
// than the one the backup was made with, and a drive without room for the copy and the files to
// write. A backup of several parts is updated by CPartsUpdateWorker.
#pragma once

#include "engine/BackupWorker.h"
#include "engine/BackupWorkingCopy.h"

#include <memory>

#include <vector>

class CUpdateWorker : public CBackupWorker
{
public:
    CUpdateWorker(CJobControl& job, BOOL bSynchronise);

    // The threads of both forms; a volume set is updated by CSetUpdateWorker.
    static UINT ThreadProcUpdate(LPVOID pParam);
    static UINT ThreadProcSynchronise(LPVOID pParam);

    // The decision for one file: whether it is written, and the entry it matches (-1: none).
    // Policies 0 and 2 act as 1 in an archive of several volumes.
    static BOOL CheckUpdatePolicy(int nPolicy, BOOL bSplit, int nFound, time_t tStored, BOOL bSourceTimeKnown,
                                  time_t tSource, int& nIndex);

protected:
    BOOL DoBackup() override;
    // The copy is removed: the backup was never written.
    void UndoFailedBackup() override;

private:
    static UINT RunFor(CJobControl& job, BOOL bSynchronise);
    // Reads the backup (never writing it): its protection, then the policy's answer for every
    // file. FALSE (report line) when it cannot be updated.
    BOOL ReadBackup(const CString& strPath);
    void DecideFiles();
    // The copy made (after its room was checked) and opened for writing.
    BOOL OpenWorkingCopy(const CString& strPath);
    // Writes one file; FALSE when the job fails or stops.
    BOOL UpdateFile(CAddInfo& file, int nNumber, int nIndex, BOOL bWrite);
    // Type 1 keeps every entry: the data file that replaces the stored one keeps its records.
    void KeepRecordsOfStoredEntries(CAddInfo& dataFile, int nStored);
    // The stale entries (type 2) and those whose file was written anew; FALSE when that fails.
    BOOL DeleteOldEntries();
    // Closes the copy, appends the trailer and puts the copy in the backup's place.
    BOOL PutInPlace();

    BOOL m_bSynchronise;
    std::unique_ptr<CBackupWorkingCopy> m_pCopy;
    std::vector<BYTE> m_seen;       // entries of the backup a selected file matched
    std::vector<BYTE> m_replaced;   // entries whose file was written anew
    std::vector<int> m_index;       // per file: the entry it matches (-1: none)
    std::vector<BYTE> m_write;      // per file: whether it is written
    ULONGLONG m_uToWrite = 0;       // bytes the written files may take in the archive
    int m_nAdded = 0;
    int m_nUpdated = 0;
    int m_nUnchanged = 0;
};
