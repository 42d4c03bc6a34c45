// COneArchiveWorker: writes a new backup whose storage kind is one archive file. The files of
// every item go into parts of at most the part size (each part a ZIP archive of its own, written
// as name.000, name.001, ...); a file that does not fit into the rest of a part is cut, its pieces
// continuing in the next parts. Every entry goes into the catalog, which a backup of several parts
// carries in its last part. The last part takes the backup's own name and the 80-byte trailer.
//
// In a folder the new backup is written beside an older one of the same name (its parts' names
// with ".new" added), so that the older one answers to its name until the new one is complete;
// then the older one is set aside (".old"), the new parts are renamed into place, the backup's
// own name last, and the older one deleted. Each part carries the run's identity and its number in
// its comment, and the pieces of a cut file are named with the identity (engine/PartIdentity.h). On other media the older backup is set aside while
// the new one is written in its place. After a failure the new parts are removed and the old
// backup is put back. What a run ended from outside left is sorted out first (CBackupAside). For a
// disc the backup is written into the temporary folder and then copied to the disc; a backup larger
// than a disc of less than 2 GiB goes one part a disc, each part copied when it is finished and the
// next disc asked for.
#pragma once

#include "engine/BackupAside.h"
#include "engine/BackupWorker.h"
#include "engine/WrittenFiles.h"
#include "mfc/StringArray.h"

#include <memory>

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
    CString PartPath(int nPart) const;
    // The new parts, written under ".new", into the places of the earlier ones; FALSE: report line.
    BOOL PutInPlace();

    CString m_strBackupPath;
    // Added to the names of the parts while they are written beside the backup (in a folder).
    CString m_strPartSuffix;
    ULONGLONG m_uPartSize = 0;
    DWORD m_nOverhead = 100;
    int m_nPart = 0;
    int m_nEntries = 0;
    BOOL m_bFileAdded = FALSE;
    CWrittenFiles m_newFiles;     // every file this run wrote
    std::unique_ptr<CBackupAside> m_pAside;   // the earlier backup's files while set aside

private:
    // The backup's path, its old files set aside. FALSE: report line, job fails.
    BOOL PreparePath();
    BOOL SetAsideOldBackup();
    // The next part: its size (a medium asked for when needed), created, protected, in the catalog.
    BOOL StartPart(BOOL bContinuesFile);
    // The prompt for the next medium, after the reason the last one was refused (when any);
    // bAsked is FALSE when the run asks nothing. FALSE: the person gave up.
    BOOL AskForMedium(const CString& strTrouble, BOOL& bAsked);
    enum DiscCheck { discTaken, discRefused, discFailed };
    // The disc now in the drive loaded and measured: taken for the next parts, or refused with
    // the reason (no disc, full, or a disc of this backup already written); discFailed when the
    // writer cannot be asked.
    DiscCheck LoadNextDisc(CString& strTrouble);
    ULONGLONG MeasurePart() const;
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
    // The complete backup, the disc, the old backup gone.
    BOOL FinishBackup();
    BOOL AppendTrailer(LPCSTR pszPath);
    BOOL CopyToDisc();
    // The parts listed for the disc, copied onto it and counted.
    BOOL CopyPartsToDisc();
    // The name a part has on the disc.
    CString DiscName(int nPart, BOOL bLast) const;

    BOOL m_bTempBackup = FALSE;
    ULONGLONG m_uDiscCapacity = 0;
    ULONGLONG m_uPieceOffset = 0;
    int m_nPiece = 0;
    int m_nMedium = 0;
    INT_PTR m_nAnnounced = -1;
    CStringArray m_pieceNames;    // the pieces of the file being cut, written so far
    CStringArray m_discParts;     // parts not yet copied to the disc, and their names there
    CStringArray m_discNames;
    ULONGLONG m_uOnDisc = 0;
    ULONGLONG m_uNextPartSize = 0;
    ULONGLONG m_uDiscRoom = 0;       // the room the disc in the drive had when it was loaded
    BOOL m_bDiscDone = FALSE;        // the parts went onto the disc in the drive: the next one is asked for
    ULONGLONG m_uCopiedToDisc = 0;   // bytes of the parts that reached a disc
};
