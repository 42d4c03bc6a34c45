// CFolderLock: a lock file inside a working folder, held open without sharing for as long as a
// run uses the folder. It tells the folders of live runs (the lock cannot be opened) from those
// of runs that were killed (the lock file is there, nobody holds it and it carries the mark that
// Take wrote for that very folder), and from folders that are not the program's at all: a file of
// the same name that the program did not write, or that it wrote for a folder elsewhere (a copy),
// marks nothing. A run marks the backup it writes with a lock file beside it that goes with the
// lock, holding the run's own text instead of the folder's mark: should the system fail to delete
// it (a disk taken out of its drive), that text tells it for the run's. The lock file is always a
// new one: a file already under its name is never opened over, emptied or deleted. Used by one
// thread at a time.
#pragma once

#include "mfc/String.h"

class CFolderLock
{
public:
    // What lies under a lock's name.
    enum Found {
        foundNothing,   // no file of that name
        foundHeld,      // a lock a run holds (it cannot be opened for its sharing)
        foundOther,     // a file or folder that no run holds: not a lock in use
        foundUnknown    // something that cannot be looked at (no access): nobody can tell
    };

    CFolderLock() = default;
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Creates the lock file pszName in the folder as a new file, writes the folder's mark into it
    // and holds it; FALSE when it cannot, the system's error then telling why:
    // ERROR_SHARING_VIOLATION while a run holds it, ERROR_FILE_EXISTS when a file or folder that
    // is no held lock has the name (it is left as it is). A lock held before is given up first.
    // With bGoesWithLock the file holds pszText (when given, and when the disk has room for it:
    // HoldsText) instead of the mark, and is deleted once the lock is given up, also by the system
    // when the process ends in any way.
    BOOL Take(LPCSTR pszFolder, LPCSTR pszName, BOOL bGoesWithLock = FALSE, LPCSTR pszText = nullptr);
    // Gives the lock up; the file stays until its folder goes (unless it goes with the lock).
    void Release();
    BOOL IsHeld() const { return m_hLock != INVALID_HANDLE_VALUE; }
    // Whether the lock held holds the text given to Take.
    BOOL HoldsText() const { return m_bHoldsText; }

    // The folder carries the lock file pszName with its mark, and no run holds it.
    static BOOL IsAbandoned(LPCSTR pszFolder, LPCSTR pszName);
    // The folder carries the lock file pszName and a run holds it (or the file is there and
    // cannot be looked at, so that nobody can tell).
    static BOOL IsTaken(LPCSTR pszFolder, LPCSTR pszName);
    // What lies under the name pszName in the folder; it is opened only to look, sharing
    // everything, and left as it is.
    static Found Look(LPCSTR pszFolder, LPCSTR pszName);

private:
    // Writes the text into the lock just made; FALSE, the lock left empty, when it does not fit.
    BOOL WriteText(LPCSTR pszText);

    HANDLE m_hLock = INVALID_HANDLE_VALUE;
    BOOL m_bHoldsText = FALSE;
};
