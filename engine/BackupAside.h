// CBackupAside: the files of a one-file backup (the backup and its parts name.000, name.001, ...,
// as many as its trailer lists) set aside under their names with ".old" added while a run puts new
// files in their place, so that the earlier backup stays whole until the new one is complete and
// comes back after a failure. A run ended from outside may leave files aside, and new files under
// names with ".new" added: Recover, called before a run touches the backup, keeps whichever backup
// is complete; RecoverAside, called when a backup is opened, puts a backup left aside back under
// its name and leaves the ".new" files (they may be a running job's), and does nothing at all
// while a live run holds the backup's lock (CBackupLock): what lies aside then is that run's.
// Recover is called by the holder of that lock only.
// Used by the worker thread of one run, and by whoever opens a backup.
#pragma once

#include "engine/WrittenFiles.h"
#include "mfc/StringArray.h"
#include "mfc/String.h"

class CBackupAside
{
public:
    static const char s_szAsideSuffix[];
    static const char s_szNewSuffix[];

    explicit CBackupAside(const CString& strBackup) : m_strBackup(strBackup) {}

    // The path of part nPart of the backup (name.000, name.001, ...).
    static CString PartPath(const CString& strBackup, int nPart);
    // What a run ended from outside left: the files aside are sorted out (SortOutAside), then the
    // new files (".new") go.
    static void Recover(const CString& strBackup);
    // For an opening of the backup: when its own file lies aside and no live run holds the
    // backup's lock, the files aside are sorted out; the ".new" files stay.
    static void RecoverAside(const CString& strBackup);

    // Sets aside the backup's file, then the parts its trailer lists, as they are found under
    // their names; FALSE (every file put back) when one cannot be moved.
    BOOL SetAside();
    // After a failure, once the run's own files are gone: the files aside take their names
    // again. A file that lies under a name now (not the run's) stays, and so does the file aside.
    void PutBack();
    // After success: the files aside are deleted, those still the ones set aside.
    void Discard();

private:
    // Files aside go when the backup under its own name is complete, else they are put back, and
    // what was unfinished under their names (or as parts beyond the earlier backup's that the
    // unfinished backup lists) goes.
    static void SortOutAside(const CString& strBackup);
    // The backup's file and parts that lie under their names with the suffix added.
    static void ListSuffixed(const CString& strBackup, LPCSTR pszSuffix, CStringArray& names);

    CString m_strBackup;
    CWrittenFiles m_aside;   // the files set aside, under their names with the suffix
};
