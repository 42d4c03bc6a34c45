// CUpdateWorker: brings an existing one-file backup up to date with the job's selection: new files
// are added, files whose stored copy is out of date (by the update policy) are replaced; the
// synchronising form (backup type 2) then deletes every entry no selected file matched, and names
// each added or replaced file in the run log. The backup's 80-byte trailer is read first and
// appended again after the archive is closed, also after a stop: the backup stays whole.
// Refused, with the backup untouched (report line, status 11): a backup of several parts, and a
// protection or password other than the one the backup was made with.
#pragma once

#include "engine/BackupWorker.h"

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
    // A stopped update closes the archive whole and puts the trailer back.
    void UndoFailedBackup() override;

private:
    static UINT RunFor(CJobControl& job, BOOL bSynchronise);
    // The stored protection against the job's; FALSE (report line) when they differ.
    BOOL CheckStoredProtection(int nLastPart, const CString& strStored);
    // Writes one file; FALSE when the job fails or stops.
    BOOL UpdateFile(CAddInfo& file, int nNumber);
    // Type 1 keeps every entry: the data file that replaces the stored one keeps its records.
    void KeepRecordsOfStoredEntries(CAddInfo& dataFile, int nStored);
    BOOL DeleteStaleEntries();
    // Closes the archive and appends the trailer again. FALSE when that fails.
    BOOL CloseWithTrailer();

    BOOL m_bSynchronise;
    std::vector<BYTE> m_seen;
    int m_nAdded = 0;
    int m_nUpdated = 0;
    int m_nUnchanged = 0;
    BOOL m_bOpen = FALSE;
};
