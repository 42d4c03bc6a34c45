// CRestoreWorker: the restore run on its own thread: for each item code the manager collected,
// the item's restore list is extracted from the backup opened for restore, each file to the
// target its item chose, a file already there replaced only once the stored copy came out whole
// (a file an ended run left unfinished there is the run's own: it goes without the question the
// person's files get, or, held open by another program, the file counts as not restored);
// a stored file in pieces is joined again (and given its own time), and the parts of a one-file
// backup of several parts are opened one after the other. A file with a piece that is missing,
// short, or in a part that is missing, damaged or of another run fails, and nothing of it is left;
// the other files go on. The file being written is recorded (CRestoreJournal): should the run be
// ended from outside, the next one removes it. Messages: status 7 at the start, 4 with each item's
// caption (a copy in a global memory block the window frees), 5 with each file's target (posted;
// the text lives in the item's restore list until its next preparation), 8 after each item (its
// bytes added to the job control's finished sum first), and at the end 6 with the number of files
// not restored; none after a stop. Run never throws.
#pragma once

#include "engine/RestoreJournal.h"
#include "mfc/ObArray.h"
#include "mfc/String.h"

class CAddInfo;
class CBackupManger;
class CJobControl;

class CRestoreWorker
{
public:
    explicit CRestoreWorker(CJobControl& job);
    ~CRestoreWorker();
    CRestoreWorker(const CRestoreWorker&) = delete;
    CRestoreWorker& operator=(const CRestoreWorker&) = delete;

    // The thread function; its parameter is the job control.
    static UINT ThreadProc(LPVOID pParam);
    // 0 after a complete run, 1 after failures or a stop.
    UINT Run();

private:
    enum FileResult { fileRestored, fileSkipped, fileFailed, fileStop };
    enum { entryDamaged = -2, entryUnavailable = -3 };

    // The records of the code's item (the next identity, the next program) into the list, its
    // caption reported and sent. FALSE when the code names nothing to restore.
    BOOL TakeItemList(int nCode, CObArray& list);
    // Sorted by the volume of each record's first piece, files continued in the next volume last.
    void SortByVolume(CObArray& list);
    FileResult RestoreFile(int nCode, const CAddInfo& record);
    // What the run wrote of a file that is not restored goes (when bMadeHere: the run made the
    // path), and the record of the run no longer names it.
    void DiscardOutput(const CString& strWritePath, BOOL bMadeHere);
    // The modification time the catalog keeps for the file of the entry, given to the file.
    void StampOwnTime(const CString& strPath, int nCatalogNumber);
    // The entry of piece nPiece of the file stored under the name: its number (a volume set, or
    // the catalog of a backup of several parts) and the index in the open archive; the part that
    // holds it is opened first. -1 when the entry is nowhere, entryDamaged when its part holds it
    // with another size than the catalog's, entryUnavailable when its part cannot be had (missing,
    // damaged, or of another run).
    int FindEntry(const CString& strName, int nPiece, int& nCatalogNumber);
    // Extracts (or appends) one piece to the path. FALSE with the result: fileFailed, or fileStop
    // when the user gave up a volume; a cancel seen by the archive engine also ends the run.
    BOOL ExtractPiece(int nEntry, int nCatalogNumber, const CAddInfo& record, const CString& strWritePath,
                      FileResult& result);
    void Caption(const CString& strCaption);
    void ReportFormatted(UINT nStringId, LPCSTR pszValue);
    // The end of a run: closing lines, the report page, JobFinished, the final status.
    UINT Finish();

    CJobControl& m_job;
    CBackupManger& m_engine;
    BOOL m_bSorted = FALSE;
    BOOL m_bStopped = FALSE;
    int m_nFailures = 0;
    ULONGLONG m_uCounted = 0;   // bytes of the current file the archive engine counted
    int m_nIdentity = 0;
    int m_nProgram = 0;
    CString m_strText1;
    CString m_strText2;
    // The file being written, recorded for the run after this one should this one be ended.
    CRestoreJournal m_journal;
};
