// CBackupAside: the files of a one-file backup (the backup and its parts name.000, name.001, ...,
// as many as its trailer lists) set aside under free names (".old" added, or ".old1", ".old2",
// ... when a file of the person's has that name) while a run puts new files in their place, so
// that the earlier backup stays whole until the new one is complete and comes back after a
// failure. Each file is noted in the run's record (CRunRecord) before it moves.
//
// A run ended from outside leaves its record: Recover, called before a run touches the backup,
// and RecoverAside, called when a backup is opened, act on the records of ended runs of the
// backup only, newest first, and on nothing that does not show it is the run's (its identity, and
// its mark or its bytes, CRunRecord::Locate): a run that had put its whole new backup in place
// ("placed") loses the earlier files it set aside; any other run loses the files it made, and the
// earlier files take their names again (a run's complete copy that one rename already put in the
// backup's place is the backup, and stays), unless a later run of the backup completed or found a
// backup under the names since (superseded): then they stay where they lie, and the person is
// told. A run ends its own record the same way (Settle), whether it succeeded or failed; one that
// completed supersedes the records of earlier runs in its place. A record whose files are not all
// found (another disk in the drive) or not all put right stays for a later recovery, which puts
// the earlier backup back when its disk returns. Nothing else beside the backup is touched,
// whatever its name, and nothing at all while a live run holds a record of the backup. Recover is
// called by the holder of the backup's lock (CBackupLock). What the person must know of a
// recovery (a record that stays or cannot be read, an earlier backup kept under another name) is
// added to the notices given.
// Used by the worker thread of one run, and by whoever opens a backup.
#pragma once

#include "engine/RunRecord.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"

class CBackupAside
{
public:
    static const char s_szAsideSuffix[];
    static const char s_szNewSuffix[];
    // The step a run notes before its complete copy of the backup takes the backup's place by one
    // rename (CBackupWorkingCopy): found under the backup's name, that copy is the backup.
    static const char s_szReplacingStep[];

    // The path of part nPart of the backup (name.000, name.001, ...).
    static CString PartPath(const CString& strBackup, int nPart);
    // What runs ended from outside left, sorted out from their records as above.
    static void Recover(const CString& strBackup, CStringArray* pNotices = nullptr);
    // The same for an opening of the backup, unless a live run holds the backup's lock.
    static void RecoverAside(const CString& strBackup, CStringArray* pNotices = nullptr);
    // A run's own record sorted out as above at the run's end, and ended when that settled it;
    // a run that completed then sorts out the records of earlier runs as superseded.
    static BOOL Settle(CRunRecord& record, CStringArray* pNotices = nullptr);

    // Sets aside the backup's file, then the parts its trailer lists, as they are found under
    // their names, each noted in the run's record first; FALSE when one cannot be moved (the run's
    // undo, Settle, puts back what went aside), pWhy then getting the sentence for the person
    // (which file, and why: held open by a program, say).
    static BOOL SetAside(const CString& strBackup, CRunRecord& record, CString* pWhy = nullptr);

private:
    // One run's record carried out: the run's own (bOwn, at its end) or an ended run's.
    static void SortOut(CRunRecord& record, BOOL bOwn);
};
