// CRunFolder: the restore program's own temporary folder for one run, in "ZBMEXETempDir" of the
// system's temporary folder. Several copies of the program may run at once, each extracting into
// a folder of its own; a lock file, held open without sharing for the life of the run, tells the
// folders of live runs from those of runs that were killed. Used on the user-interface thread.
#pragma once

#include "foundation/FolderLock.h"
#include "mfc/String.h"

class CRunFolder
{
public:
    CRunFolder() = default;
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    // Makes a new folder in pszBase (Base() when NULL) and takes its lock. FALSE when either fails.
    BOOL Acquire(LPCSTR pszBase = nullptr);
    // The folder of this run (empty before Acquire).
    const CString& GetPath() const { return m_strPath; }
    // Deletes what the folder holds, the lock excepted.
    void Empty();
    // Gives up the lock and removes the folder with everything in it.
    void Release();

    // The folder the runs' folders are made in.
    static CString Base();
    // Removes the folders of earlier runs in the folder pszBase that no run holds any more: only
    // folders lying inside the system's temporary folder that carry a lock a run wrote for them
    // (CFolderLock) and nobody holds; folders of live runs, and folders of others (no lock, or a
    // file only named like it), stay. The number removed.
    static int SweepAbandoned(LPCSTR pszBase);
    // TRUE when pszPath lies inside pszFolder (path prefix, whole components, any case).
    static BOOL IsInside(LPCSTR pszPath, LPCSTR pszFolder);
    // The system's temporary folder, with a backslash at the end.
    static CString SystemTempFolder();

    static const char kLockName[];

private:
    CFolderLock m_lock;
    CString m_strPath;
};
