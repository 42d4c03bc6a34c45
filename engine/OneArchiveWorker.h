// COneArchiveWorker: writes a new backup whose storage kind is one archive file. The files of
// every item go into parts (each part a ZIP archive of its own, written as name.000, name.001,
// ...); a file that does not fit into the rest of a part is cut, its pieces continuing in the
// next parts. Every entry goes into the catalog, which a backup of several parts carries in its
// last part. The last part takes the backup's own name and the 80-byte trailer.
//
// Each part has a limit that counts everything its file holds (headers, central directory, and
// in the last part the catalog and the trailer): the folder's volume size, the room of the
// removable disk in the drive, or on a disc the room it has left and the volume size chosen for
// the discs. One road serves discs of every size: the parts go onto the disc in the drive as long
// as it has room for one (a DVD takes several), they are copied onto it when it is full, and the
// next disc is asked for, loaded and measured; a disc that cannot be written (none, full, too
// small, or one that holds a file of this backup) is given back with the reason and asked for
// again.
//
// In a folder the new backup is written beside an older one of the same name (its parts' names
// with ".new" added, or ".new1", ... where a file of the person's has that name: a part's file is
// always made new), so that the older one answers to its name until the new one is complete;
// then the older one is set aside (CBackupAside), the new parts are renamed into place, the
// backup's own name last, and the older one deleted. Each part is named in the run's record
// (CRunRecord) before it is made, and each rename and each file set aside before it is made; the
// record is all that a recovery after a kill acts on. Each part carries the run's identity as the
// head mark of its first entry and, with its number, in its comment, and the pieces of a cut file
// are named with the identity (engine/PartIdentity.h).
// On a removable disk the older backup is set aside while the new one is written beside it, each
// part renamed into place when it is finished (the next part may go onto another disk, which the
// record notes). A disk that holds no part yet is never left with its backup aside: asked for
// another disk, the run first puts that backup back and leaves nothing of its own there, and the
// disk in the drive once the person answers takes the backup's place. A name in
// the way that no backup of this name wrote is never written over: the run fails and leaves it.
// After a failure the new parts are removed and the old backup is put back, by the run's record as
// a recovery would (CBackupAside::Settle): what cannot be reached then (the disk taken out) stays
// in the record for a later recovery. What a run ended from outside left is sorted out first. For a disc the backup is written into the
// temporary folder and then copied to the disc.
#pragma once

#include "engine/BackupAside.h"
#include "engine/BackupWorker.h"
#include "engine/WrittenFiles.h"
#include "engine/CurrentJob.h"
#include "mfc/StringArray.h"

#include <vector>

class COneArchiveWorker : public CBackupWorker
{
public:
    explicit COneArchiveWorker(CJobControl& job) : CBackupWorker(job) {}

    // The worker thread; the parameter is the manager's job control.
    static UINT ThreadProc(LPVOID pParam);

protected:
    enum AddResult { fileDone, partFull, jobFailed };

    BOOL DoBackup() override;
    void UndoFailedBackup() override;
    // A backup written onto discs: the bytes of its parts that reached a disc.
    BOOL CountedWrittenBytes(ULONGLONG& uBytes) const override;

    // What goes into the parts, in order: the gathered files here. The count may grow while the
    // parts are written.
    virtual INT_PTR ItemCount() const { return m_files.GetSize(); }
    // Item nItem, or its next piece, into the current part.
    virtual AddResult AddItem(INT_PTR nItem);
    // Every item into parts, the first part started anew; FALSE when the job fails.
    BOOL WriteParts();
    // The catalog into the last part (when there are several), the part closed with its trailer
    // and renamed to strTarget. FALSE: report line.
    BOOL CompleteBackup(const CString& strTarget);
    // The file, or its next piece, into the current part; m_bFileAdded tells whether the file is
    // now whole in the backup.
    AddResult AddNext(const CAddInfo& file);
    // Whether an entry already compressed (uStored bytes under a name of nNameLength characters)
    // goes whole into the part being written.
    BOOL TakesWholeEntry(ULONGLONG uStored, int nNameLength) const;
    // The new parts, written under ".new", into the places of the earlier ones; FALSE: report line.
    BOOL PutInPlace();
    // What ended runs left sorted out, then this run's record begun. FALSE: report line.
    BOOL BeginRecord();


    CString m_strBackupPath;
    // Added to the names of the parts while they are written beside the backup (in a folder).
    CString m_strPartSuffix;
    int m_nPart = 0;
    int m_nEntries = 0;
    BOOL m_bFileAdded = FALSE;
    CWrittenFiles m_newFiles;     // every file this run wrote
    CRunRecord m_record;          // what this run made, renamed and set aside, for a recovery after a kill
    CStringArray m_partPaths;     // per part: where its file lies now
    std::vector<int> m_partNotes; // per part: its number in the record

private:
    // The backup's path, and its place taken unless its removable disk is still to be put in.
    // FALSE: report line, job fails.
    BOOL PreparePath();
    // The backup's folder made, its lock and this run's record taken, its old files set aside
    // when the parts are written in their places. FALSE: report line, job fails.
    BOOL TakeBackupPlace();
    // The new backup is all under its names: the record says so, the old files go, the record ends.
    void EndSwap();
    // The file of part m_nPart, made new under a free name, noted. FALSE: run-log line.
    BOOL CreatePart(CString& strPart);
    // The earlier backup set aside (CBackupAside::SetAside). FALSE: its reason in the report, and
    // the run's failure cause (which the run log gets with the job's end).
    BOOL SetAsideOldBackup();
    // The parts are written where the backup goes and renamed there (removable disks, a disc
    // the system offers as a folder), not beside the backup in a folder or into the temporary
    // folder for a disc.
    BOOL IsWrittenInPlace() const;
    // The next part: its limit (a medium asked for when needed), created, protected, in the catalog.
    BOOL StartPart();
    // The limit of the next part on a removable medium, the next medium asked for when needed;
    // FALSE: the person gave up, or an unattended run found no room.
    BOOL PlanMediumPart();
    // The room of the removable medium in the drive (m_uMediumLimit) and the next part's limit.
    ULONGLONG MeasureMedium();
    // The limit of the next part on the disc in the drive, the next disc taken first when needed.
    BOOL PlanDiscPart();
    // The disc for the next parts: the one in the drive at the start when the backup fits on it
    // and it can take it, else the one the person puts in when asked (refused discs are given
    // back with the reason and asked for again). FALSE: the person gave up, or an unattended run
    // found no disc it could write.
    BOOL TakeDisc();
    // Whether the run asks for each medium (an unattended run told not to goes on without).
    BOOL AsksForMedium() const;
    // The place taken on the disk in the drive, given back before another disk is asked for while
    // nothing of the new backup lies on it: the earlier backup set aside takes its name again,
    // the record ends and the lock goes. FALSE when that cannot all be done: the record stays for
    // a later recovery and says why in the report.
    BOOL GiveBackPlace();
    // The prompt for the next medium, after the reason the last one was refused (when any);
    // bAsked is FALSE when the run asks nothing. FALSE: the person gave up.
    BOOL AskForMedium(const CString& strTrouble, BOOL& bAsked);
    // The person cancelled at the prompt for medium m_nMedium: the report says so. FALSE.
    BOOL ReportMediumCancelled();
    enum DiscCheck { discTaken, discRefused, discFailed };
    // The disc now in the drive loaded and measured: taken for the next parts, or refused with
    // the reason (no disc, a disc of this backup, full, or too small); discFailed when the writer
    // cannot be asked. bFirst: the disc that was in the drive at the start, taken without a
    // question for a backup that fits on it (a file of the backup's name there is replaced).
    DiscCheck CheckDisc(ULONGLONG uRoom, CCurrentJob::DiscState nState, BOOL bFirst, CString& strTrouble);
    // Whether anything lies on the disc in the drive, and the name of a part or of the backup
    // itself there (empty: none).
    BOOL ListDisc(CString& strOwnFile) const;
    // Whether the backup, with what its entries and catalog add, fits into the room of one disc.
    BOOL FitsOnOneDisc(ULONGLONG uRoom) const;
    // The bytes the part being written can still take, its trailer kept free.
    ULONGLONG PartRoom() const;
    // The volume size chosen for each disc, 0 when none was.
    ULONGLONG SplitSize() const;
    AddResult AddWhole(const CAddInfo& file, const CString& strName);
    AddResult AddPiece(const CAddInfo& file, const CString& strName, ULONGLONG uLength);
    // What an add that threw means: the file failed (FALSE), or the job (TRUE).
    BOOL HandleAddFault(CException* pException, const CAddInfo& file);
    // The part's comment: the run's identity and the part's number.
    void MarkPart();
    // A finished part with items still to come.
    BOOL EndPart();
    // The catalog into the part being written, or into a part of its own when it has no room
    // for it. FALSE: report line.
    BOOL AddCatalog();
    // The catalog files stored and added to the part being written. FALSE: report line.
    BOOL AddCatalogFiles();
    // A finished part renamed to its own name; a file under that name that the run did not write
    // fails it. FALSE: report line.
    BOOL MovePartInPlace(int nPart, const CString& strTo);
    // The complete backup, the disc, the old backup gone.
    BOOL FinishBackup();
    BOOL AppendTrailer(LPCSTR pszPath);
    BOOL CopyToDisc();
    // The parts listed for the disc, copied onto it and counted.
    BOOL CopyPartsToDisc();
    // The name a part has on the disc.
    CString DiscName(int nPart, BOOL bLast) const;

    BOOL m_bTempBackup = FALSE;
    BOOL m_bPlaceTaken = FALSE;      // TakeBackupPlace was done
    ULONGLONG m_uPartLimit = 0;      // the most the part being written may hold, everything counted
    ULONGLONG m_uMediumLimit = 0;    // the same without the volume size chosen for it: what the medium takes
    ULONGLONG m_uTotalCost = 0;      // the files' bytes with what their entries may add
    ULONGLONG m_uPieceOffset = 0;
    int m_nPiece = 0;
    int m_nMedium = 0;               // the media taken (or skipped) so far; the next one asked for is one more
    INT_PTR m_nAnnounced = -1;
    CStringArray m_pieceNames;    // the pieces of the file being cut, written so far
    CStringArray m_discParts;     // parts not yet copied to the disc, and their names there
    CStringArray m_discNames;
    CCurrentJob::DiscState m_nFirstDiscState = CCurrentJob::discReady;
    ULONGLONG m_uFirstDiscRoom = 0;  // the room of the disc in the drive at the start
    BOOL m_bDiscTaken = FALSE;       // the disc in the drive takes the parts now written
    ULONGLONG m_uDiscRoom = 0;       // the room it had when it was taken
    ULONGLONG m_uOnDisc = 0;         // the room the parts listed for it take there
    ULONGLONG m_uCopiedToDisc = 0;   // bytes of the parts that reached a disc
};
