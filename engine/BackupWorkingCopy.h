// CBackupWorkingCopy: the copy of a one-file backup that an update writes into. It lies beside
// the backup, under a name made new (the backup's name with ".new" added, or ".new1", ".new2",
// ... when a file of the person's has that name), so that the backup itself stays byte for byte
// as it was until the update is complete: only then does the copy take the backup's place by one
// rename. The copy is the run's by what only the run writes into it: its first entry's head mark
// is the run's own identity from the first byte written (the backup's bytes, the mark of the run
// that wrote them made this run's; a backup whose first entry carries no mark is copied entry by
// entry, the first one marked), and the update's archive keeps it on whichever entry comes first
// (CZipArchive::SetHeadMark). Any copy of the backup the person makes carries another run's
// mark. The copy is named in a run record of the backup (CRunRecord) before it is made, with that
// mark, its identity once it is made, and its rename before it is made: a run ended from outside
// leaves that record, and the next recovery of the backup (CBackupAside::Recover) removes the copy
// by it alone, or keeps it when it had taken the backup's place. A copy not put in place is
// removed (also by the destructor), and only while it is still the file noted and carries the
// run's mark. Used by the update's worker thread, which holds the backup's lock.
#pragma once

#include "engine/RunRecord.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"

class CBackupWorkingCopy
{
public:
    // pLock: the backup's lock the run holds, which its record notes.
    explicit CBackupWorkingCopy(const CString& strBackup, const CBackupLock* pLock = nullptr);
    ~CBackupWorkingCopy();
    CBackupWorkingCopy(const CBackupWorkingCopy&) = delete;
    CBackupWorkingCopy& operator=(const CBackupWorkingCopy&) = delete;

    // Empty until the copy is made.
    const CString& GetPath() const { return m_strCopy; }
    // The head mark the copy's first entry carries: the run's identity.
    const CString& GetRunId() const { return m_strRunId; }
    // The bytes a copy of the backup and uMore bytes written to it need beside the backup, and
    // the bytes free there; FALSE when they do not fit.
    BOOL HasRoom(ULONGLONG uMore, ULONGLONG& uNeeded, ULONGLONG& uFree) const;
    // Copies the backup (its entries as they are stored, nothing compressed again), once what
    // ended runs left beside the backup is sorted out (what the person must know of that goes to
    // pNotices). FALSE, with the system's error, when the copy cannot be made whole; nothing is
    // left then.
    BOOL Make(DWORD& dwError, CStringArray* pNotices);
    // The complete, closed copy replaces the backup. FALSE, with the system's error, when it
    // cannot: the backup stays as it was.
    BOOL PutInPlace(DWORD& dwError, CStringArray* pNotices);
    // Removes the copy unless it was put in place, and ends the run's record once settled.
    void Discard(CStringArray* pNotices = nullptr);

private:
    // Makes the copy's file under the first free name and notes it; its handle, open for writing.
    HANDLE CreateCopy(DWORD& dwError);
    // Copies the backup's bytes, the first entry's head mark made the run's in the first ones
    // written. FALSE with bNoMark and nothing written when the first entry carries no head mark
    // of that length.
    BOOL CopyBytes(HANDLE hCopy, DWORD& dwError, BOOL& bNoMark) const;
    // Copies the backup entry by entry, as they are stored, into the copy's file; the first one
    // carries the run's mark.
    BOOL CopyEntries(DWORD& dwError) const;

    CString m_strBackup;
    CString m_strCopy;
    CString m_strRunId;
    const CBackupLock* m_pLock;
    CRunRecord m_record;
    int m_nNoted = -1;
    BOOL m_bMade = FALSE;
};
