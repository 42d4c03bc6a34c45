// CSetStaging: where a run writes a volume set until it has succeeded, so that the set already
// there stays as it was after a failure, a stop or a killed run. The copies go into a folder beside
// the set ("<set>.zbnew", made new: "<set>.zbnew1", ... when the person has a folder of that name),
// named in the run's record (CRunRecord) before it is made, and holding the run's mark file before
// anything else: the record and the mark are what tell a later run that folder is its own. Each
// copy and catalog file is named in the record before it is written there.
// A full run's folder takes the set's place once the new set is whole: the set is noted, the step
// "ready" says the new set is complete beside it, the set is renamed aside under a free name
// ("<set>.zbold", "<set>.zbold1", ... each noted before it is tried), the new one renamed into
// place ("placed"), then the old one's files deleted. A set folder that also holds files of the
// person's gives way file by file instead, and keeps them. An update's folder holds only the copies
// it wrote: after the new catalog was written beside them, the set's files they replace and the
// copies the update gave up are moved aside into that folder (a file that cannot be moved fails the
// update with the set as it was), the new files are moved in, the header last ("placed"), and only
// then is what was put aside deleted. Each of those files is noted with its identity before it
// moves, and each folder the update makes in the set when it is made; no move replaces anything.
//
// What a killed run left is sorted out from the records of ended runs of the set (Recover), before
// the next run looks at the set, and when the set is opened (RecoverAside), acting only on what a
// record names that still shows it is the run's (its identity, and its mark or its bytes): a run
// that had its new set complete and ready, or in place, leaves the new set under the name (a rename
// it had not made yet is made, noted in its record) and loses the earlier set or files it had put
// aside, and its mark; any other run loses the files it named and the folders it made once they
// are empty, and what it had put aside takes its names again. No folder is removed as a tree. So a
// kill at any step leaves one complete set under its name, the newest. Without a record nothing is
// touched, whatever lies beside the set under whatever name; a record that cannot be read is named
// in the run log and its run's leftovers are left, and a record whose things are not all found or
// put right stays for a later recovery. A failed run undoes its own work the same way, and never
// puts its new set in place. An opening does nothing of this while a live run holds the set's lock
// (CBackupLock) or its record: those files are that run's.
//
// A set spread over several removable disks or written for a disc cannot be put in place by a
// rename: such a run writes in place (bInPlace), after deleting the old catalog first so that a
// stopped run never leaves a folder that looks complete.
//
// Used by the one worker thread of the job; Recover and RecoverAside by whoever opens or runs the
// set.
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
    // The step a run notes once its new set is complete beside the set (CRunRecord::s_szPlacedStep
    // once it is under the set's name).
    static const char s_szReadyStep[];

    CSetStaging() = default;
    CSetStaging(const CSetStaging&) = delete;
    CSetStaging& operator=(const CSetStaging&) = delete;

    // Makes the folder the run writes to; the run's record notes the set's lock the run holds
    // (when given). FALSE (with a run-log line) when it cannot be made.
    BOOL Begin(const CString& strSetFolder, BOOL bInPlace, BOOL bBlowfish, const CBackupLock* pLock = nullptr);
    // The folder the archive writes the copies into.
    const CString& GetFolder() const { return m_strFolder; }
    // A copy about to be written under the stored name: named in the run's record first. FALSE
    // (a run-log line) when it cannot be.
    BOOL Staging(const CString& strStoredName);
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
    // What the person must know of the recoveries this run made so far (CRunRecord::Waiting and
    // the like), for the run's report.
    const CStringArray& Notices() const { return m_notices; }

    // What a killed run left, sorted out as above by the holder of the set's lock: before
    // anything looks at the set (whether it exists, its catalog), so that the set answers as a
    // whole.
    static void Recover(const CString& strSetFolder, CStringArray* pNotices = nullptr);
    // The same for an opening of the set, unless a live run holds the set's lock.
    static void RecoverAside(const CString& strSetFolder, CStringArray* pNotices = nullptr);

private:
    CString CopyName(const CString& strStoredName) const;
    // The catalog files named in the record before they are written into the folder.
    BOOL StagingCatalog();
    // Moves a file to a name where nothing lies, noted in the run's record (its identity, then the
    // name it takes) before it moves. FALSE with a run-log line.
    BOOL MoveNoted(const CString& strFrom, const CString& strTo, CRunRecord::Role nRole);
    // Makes the missing folders of the path below the set, each named in the run's record before
    // it is made. FALSE with a run-log line.
    BOOL MakeSetFolders(const CString& strSub);
    // Where a file of the set that an update replaces or gives up waits until the update is done.
    CString AsidePath(const CString& strName) const;
    // The new set, complete in the folder beside the set, takes the place of the folder there,
    // whose set's files go once the record is settled; a folder of other files is joined
    // (SwapFiles). FALSE (a run-log line, the set as it was) when it cannot.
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
    // The new set noted nNew in the record takes the set's name: the set there (noted nOld; -1:
    // none) is renamed aside first under a free name, each name noted before it is tried; then
    // "placed" is noted. The step pszStep is reached before each rename. FALSE (a run-log line)
    // with the set as it was when a rename fails.
    static BOOL PlaceNewSet(CRunRecord& record, int nNew, int nOld, const CString& strSetFolder, LPCSTR pszStep);
    // One run's record, the run's own (bOwn) or an ended run's, carried out as above (a new set
    // that was ready put in place only with bFinishReady); then the record ends when that settled
    // everything it names.
    static void SortOut(CRunRecord& record, const CString& strSetFolder, BOOL bFinishReady, BOOL bOwn);
    // A run that completed then sorts out the records of earlier runs as superseded.
    static BOOL Settle(CRunRecord& record, const CString& strSetFolder, CStringArray* pNotices);
    // The number of the run's folder beside the set in its record; -1 when it made none.
    static int StagingOf(const CRunRecord& record);

    // The folder beside the set for this run, made new ("<set>.zbnew", or "<set>.zbnew1", ...
    // when the person has a folder of that name), named in the run's record before it is made and
    // marked as the run's. Empty (a run-log line) when none can be made.
    CString MakeStagingFolder(const CString& strSetFolder, const CBackupLock* pLock);

    CRunRecord m_record;
    int m_nStaging = -1;            // the folder beside the set, in the record
    CString m_strSetFolder;
    CString m_strFolder;
    BOOL m_bInPlace = FALSE;
    BOOL m_bBlowfish = FALSE;
    BOOL m_bActive = FALSE;
    CStringArray m_staged;          // file names below the folder, as written
    CStringArray m_dropped;         // file names below the set folder
    CStringArray m_notices;
    std::set<std::string> m_stagedKeys;   // upper-case, so that no new copy is dropped
};
