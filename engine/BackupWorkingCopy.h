// CBackupWorkingCopy: the copy of a one-file backup that an update writes into. It lies beside
// the backup, under a name made new (the backup's name with ".new" added, or ".new1", ".new2",
// ... when a file of the person's has that name), so that the backup itself stays byte for byte
// as it was until the update is complete: only then does the copy take the backup's place by one
// rename. The copy is noted in a run record of the backup (CRunRecord) with its identity as soon
// as it is made, and its rename before it is made: a run ended from outside leaves that record,
// and the next recovery of the backup (CBackupAside::Recover) removes the copy by it alone, or
// keeps it when it had taken the backup's place. A copy not put in place is removed (also by the
// destructor), and only while it is still the file noted. Used by the update's worker thread,
// which holds the backup's lock.
#pragma once

#include "engine/RunRecord.h"
#include "mfc/String.h"

class CBackupWorkingCopy
{
public:
    explicit CBackupWorkingCopy(const CString& strBackup);
    ~CBackupWorkingCopy();
    CBackupWorkingCopy(const CBackupWorkingCopy&) = delete;
    CBackupWorkingCopy& operator=(const CBackupWorkingCopy&) = delete;

    // Empty until the copy is made.
    const CString& GetPath() const { return m_strCopy; }
    // The bytes a copy of the backup and uMore bytes written to it need beside the backup, and
    // the bytes free there; FALSE when they do not fit.
    BOOL HasRoom(ULONGLONG uMore, ULONGLONG& uNeeded, ULONGLONG& uFree) const;
    // Copies the backup (its entries as they are stored, nothing compressed again). FALSE, with
    // the system's error, when the copy cannot be made whole; nothing is left then.
    BOOL Make(DWORD& dwError);
    // The complete, closed copy replaces the backup. FALSE, with the system's error, when it
    // cannot: the backup stays as it was.
    BOOL PutInPlace(DWORD& dwError);
    // Removes the copy unless it was put in place, and ends the run's record.
    void Discard();

private:
    // Makes the copy's file under the first free name and notes it; its handle, open for writing.
    HANDLE CreateCopy(DWORD& dwError);
    BOOL CopyBytes(HANDLE hCopy, DWORD& dwError) const;

    CString m_strBackup;
    CString m_strCopy;
    CRunRecord m_record;
    int m_nNoted = -1;
    BOOL m_bMade = FALSE;
};
