// CBackupLock: the mark of a run on the backup it writes, for as long as it may change its files:
// a lock file beside it, held open without sharing and deleted when the lock is given up, also by
// the system when the run's process ends in any way (CFolderLock). Every run walks the same names
// beside the backup ("<backup file>.zblock" beside a one-file backup and its parts, "<set
// folder>.zblock" beside a volume set, then "<name>.1.zblock", "<name>.2.zblock" ...): the first
// name under which nothing lies is made, as a new file; a name that a live run holds means the
// backup is busy; anything else under a name (the person's file or folder, a lock an ended run
// left) is left as it is and the walk goes on. Whoever opens a backup tests the same names before
// sorting out what a run ended from outside left: files aside while a live run swaps them are that
// run's. A second run of the backup (the same job started twice) cannot take it and changes
// nothing.
// The lock file holds a text drawn anew for each lock (Text), which the run notes in its record
// (CRunRecord): a lock the system could not delete (its disk was taken out of the drive) is known
// by that text alone as the run's, and goes with the run's other leftovers when the disk is back.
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
    // How many names the walk tries beside a backup.
    static const int s_nNames = 16;

    enum State { lockTaken, lockBusy, lockUnavailable, lockNoFolder };

    // The lock of the backup file or set folder strTarget (kept when this object holds it
    // already): lockBusy while another run holds it, lockNoFolder while the folder it lies in is
    // not there (yet), lockUnavailable when no lock file can be made there (Cause says why).
    State Take(const CString& strTarget);
    void Release();
    BOOL IsHeld() const { return m_lock.IsHeld(); }
    // Why the last Take could not make the lock: the name tried and the system's reason.
    const CString& Cause() const { return m_strCause; }
    // The lock file held and the text it holds; empty while none is held (the text also when the
    // disk had no room for it).
    const CString& Path() const { return m_strPath; }
    const CString& Text() const { return m_strText; }

    // Whether a run holds the lock of the backup file or set folder strTarget.
    static BOOL IsTaken(const CString& strTarget);
    // Whether the file is one of the lock files (by its name and its size: a lock's text, or
    // empty as earlier programs made them).
    static BOOL IsLockFile(const CString& strPath, ULONGLONG uSize);
    // The lock file name number nName of the walk beside the backup file or set folder named
    // pszTargetName.
    static CString LockName(LPCSTR pszTargetName, int nName);

private:
    CFolderLock m_lock;
    CString m_strTarget;
    CString m_strCause;
    CString m_strPath;
    CString m_strText;
};
