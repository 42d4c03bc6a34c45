// CBackupWorkingCopy: the copy of a one-file backup that an update writes into. It lies beside
// the backup, under a name made new (the backup's name with ".new" added, or ".new1", ".new2",
// ... when a file of the person's has that name), so that the backup itself stays byte for byte
// as it was until the update is complete: only then does the copy take the backup's place by one
// rename. The copy is named in a run record of the backup (CRunRecord) before it is made, with
// the head it starts with (the backup's first local header), its identity once it is made, each
// other head it may take (the update's deletions move its entries) before it can, and its rename
// before it is made: a run ended from outside leaves that record, and the next recovery of the
// backup (CBackupAside::Recover) removes the copy by it alone, or keeps it when it had taken the
// backup's place. A copy not put in place is removed (also by the destructor), and only while it
// is still the file noted and starts with a head noted. Used by the update's worker thread, which
// holds the backup's lock.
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
    // Before the update's deletions may move the entry whose local header starts at the offset
    // to the copy's start: that head is noted. FALSE (a run-log line) when it cannot be.
    BOOL NoteNextHead(ULONGLONG uAt);
    // Removes the copy unless it was put in place, and ends the run's record once settled.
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
