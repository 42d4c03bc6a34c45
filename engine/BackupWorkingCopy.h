// CBackupWorkingCopy: the copy of a one-file backup that an update writes into. It lies beside
// the backup (its name with ".new" added), so that the backup itself stays byte for byte as it
// was until the update is complete: only then does the copy take the backup's place by a rename.
// A copy not put in place is removed (also by the destructor). Used by the update's worker thread.
#pragma once

#include "mfc/String.h"

class CBackupWorkingCopy
{
public:
    explicit CBackupWorkingCopy(const CString& strBackup);
    ~CBackupWorkingCopy();
    CBackupWorkingCopy(const CBackupWorkingCopy&) = delete;
    CBackupWorkingCopy& operator=(const CBackupWorkingCopy&) = delete;

    const CString& GetPath() const { return m_strCopy; }
    // The bytes the copy and uMore bytes written to it need beside the backup, and the bytes free
    // there; FALSE when they do not fit.
    BOOL HasRoom(ULONGLONG uMore, ULONGLONG& uNeeded, ULONGLONG& uFree) const;
    // Copies the backup (its entries as they are stored, nothing compressed again). FALSE, with
    // the system's error, when the copy cannot be made whole; nothing is left then.
    BOOL Make(DWORD& dwError);
    // The complete, closed copy replaces the backup. FALSE, with the system's error, when it
    // cannot: the backup stays as it was.
    BOOL PutInPlace(DWORD& dwError);
    // Removes the copy unless it was put in place.
    void Discard();

private:
    CString m_strBackup;
    CString m_strCopy;
    BOOL m_bMade = FALSE;
};
