// CSetStaging: where a run writes a volume set until it has succeeded, so that the set already
// there stays as it was after a failure, a stop or a killed run. The copies go into a folder beside
// the set ("<set>.zbnew", made new: "<set>.zbnew1", ... when the person has a folder of that name),
// noted in the run's record (CRunRecord), which is what tells a later run that folder is its own.
// A full run's folder takes the set's place once the new set is whole (the old set is put aside,
// the new one renamed into place, then the old one's files deleted; a set folder that also holds
// files of the person's gives way file by file instead, and keeps them); an
// update's folder holds only the copies it wrote: after the new catalog was written beside them,
// the set's files they replace and the copies the update gave up are moved aside into that
// folder (a file that cannot be moved fails the update with the set as it was), the new files
// are moved in, the header last, and only then is what was put aside deleted.
//
// What a killed run left is sorted out before the next run looks at the set, and when the set is
// opened: what an unfinished update had put aside goes back into the set; a full run's new set,
// complete beside the set (its header written, every copy its catalog lists there), takes the
// set's place; a set left aside by a full run goes once the set under its name is complete, or
// comes back when none is. So a kill at any step of a full run's swap leaves one complete set under
// its name, the newest, and no complete set is deleted while it is the newest. What is left beside
// the set after that holds no complete set and is removed when the next run begins. An opening
// does nothing of this while a live run holds the set's lock (CBackupLock): those files are that
// run's.
//
// A set spread over several removable disks or written for a disc cannot be put in place by a
// rename: such a run writes in place (bInPlace), after deleting the old catalog first so that a
// stopped run never leaves a folder that looks complete.
//
// Used by the one worker thread of the job.
#pragma once

#include "engine/RunRecord.h"
#include "mfc/String.h"
#include "mfc/StringArray.h"

#include <set>
#include <string>

class CCDTOCItemManager;

class CSetStaging
{
public:
    // The folders beside the set that a run writes the new set into ("<set>.zbnew") and puts the
    // old set aside as ("<set>.zbold", or "<set>.zbold1", ... when that name is taken).
    static const char s_szStagingSuffix[];
    static const char s_szAsideSuffix[];

    CSetStaging() = default;
    CSetStaging(const CSetStaging&) = delete;
    CSetStaging& operator=(const CSetStaging&) = delete;

    // Makes the folder the run writes to. FALSE (with a run-log line) when it cannot be made.
    BOOL Begin(const CString& strSetFolder, BOOL bInPlace, BOOL bBlowfish);
    // The folder the archive writes the copies into.
    const CString& GetFolder() const { return m_strFolder; }
    // A copy written under the stored name (".bf0" added by the staging under Blowfish).
    void Staged(const CString& strStoredName);
    // A copy of the set that the update gave up: deleted once the run has succeeded.
    void DropLater(const CString& strStoredName);

    // A full run: the catalog is written beside the new copies and the new set takes the old
    // one's place. FALSE (a run-log line; the old set stays) when it cannot.
    BOOL CommitNewSet(CCDTOCItemManager& catalog);
    // An update: the catalog, then the new copies, then the header replace the set's own; then
    // the copies replaced or given up are deleted. FALSE (run-log lines) with the set as it was.
    BOOL CommitUpdate(CCDTOCItemManager& catalog);
    // After a failure: everything this run wrote goes; the set stays as it was.
    void Discard();

    // What a killed run left, sorted out as above by the holder of the set's lock: before
    // anything looks at the set (whether it exists, its catalog), so that the set answers as a
    // whole.
    static void Recover(const CString& strSetFolder);
    // The same for an opening of the set, unless a live run holds the set's lock.
    static void RecoverAside(const CString& strSetFolder);

private:
    CString CopyName(const CString& strStoredName) const;
    // Moves a file, replacing one there and making its sub-folder; FALSE with a run-log line.
    static BOOL MoveOne(const CString& strFrom, const CString& strTo);
    // Where a file of the set that an update replaces or gives up waits until the update is done.
    CString AsidePath(const CString& strName) const;
    // A name beside the set that is free for putting the old set aside.
    static CString FreeAsideName(const CString& strSetFolder);
    // The new set, complete in the folder beside the set, takes the place of the folder there,
    // whose set's files are deleted; a folder of other files is joined (SwapFiles). FALSE (a
    // run-log line, the set as it was) when it cannot.
    BOOL SwapIn();
    // The copies and the catalog files in the folder beside the set replace the set's own, the
    // header last (the steps of CommitUpdate after its catalog).
    BOOL SwapFiles();
    // Whether every file below the folder is one of its set's own (a copy its catalog lists, or a
    // catalog file); the copies are listed by their stored names. FALSE too for a catalog that
    // cannot be read.
    static BOOL HoldsOnlyItsOwnFiles(const CString& strFolder, CStringArray& copies);
    // Whether the folder holds a complete set: its header, and every copy its catalog lists.
    static BOOL IsCompleteSet(const CString& strFolder);
    // The files of a set put aside: deleted (DeleteVolumeSetFiles), an empty folder removed.
    static void RemoveSetAside(const CString& strAside);
    // Sets left aside by a full run: gone once the set under its name is complete; the newest
    // complete one takes the name when nothing is there.
    static void SortOutSetsAside(const CString& strSetFolder);

    // The folder beside the set for this run, made new ("<set>.zbnew", or "<set>.zbnew1", ...
    // when the person has a folder of that name) and noted in the run's record. Empty (a run-log
    // line) when none can be made.
    CString MakeStagingFolder(const CString& strSetFolder);
    // The folders beside the set that runs now ended made, where they made them, are removed.
    static void RemoveEndedStaging(const CString& strSetFolder);

    CRunRecord m_record;
    CString m_strSetFolder;
    CString m_strFolder;
    BOOL m_bInPlace = FALSE;
    BOOL m_bBlowfish = FALSE;
    BOOL m_bActive = FALSE;
    LPCSTR m_pszSwapStep = "set-swap";   // the steps of SwapIn, for CStepHold
    CStringArray m_staged;          // file names below the folder, as written
    CStringArray m_dropped;         // file names below the set folder
    std::set<std::string> m_stagedKeys;   // upper-case, so that no new copy is dropped
};
