// CBackupLock: the mark of a run on the backup it writes, for as long as it may change its files:
// a lock file beside it ("<backup file>.zblock" beside a one-file backup and its parts, "<set
// folder>.zblock" beside a volume set), held open without sharing and deleted when the lock is
// given up, also by the system when the run's process ends in any way (CFolderLock). Whoever opens
// a backup tests the mark before sorting out what a run ended from outside left: files aside while
// a live run swaps them are that run's. A second run of the backup (the same job started twice)
// cannot take it and changes nothing.
// The manager's lock is taken on the user-interface thread by StartBackup, or by the worker once
// it has made the backup's folder, and given up by the worker before its final status: one
// thread at a time.
#pragma once

#include "foundation/FolderLock.h"
#include "mfc/String.h"

class CBackupLock
{
public:
    static const char s_szSuffix[];

    enum State { lockTaken, lockBusy, lockUnavailable };

    // The lock of the backup file or set folder strTarget (kept when this object holds it
    // already): lockBusy while another run holds it, lockUnavailable when the lock file cannot be
    // made (the folder is not there yet, or cannot be written).
    State Take(const CString& strTarget);
    void Release();
    BOOL IsHeld() const { return m_lock.IsHeld(); }

    // Whether a run holds the lock of the backup file or set folder strTarget.
    static BOOL IsTaken(const CString& strTarget);
    // Whether the file is one of the lock files (by its name and its size: empty).
    static BOOL IsLockFile(const CString& strPath, ULONGLONG uSize);

private:
    CFolderLock m_lock;
    CString m_strTarget;
};
