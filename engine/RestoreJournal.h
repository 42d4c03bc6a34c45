// CRestoreJournal: the record of the file a restore run is writing, kept where later runs find
// it. A restore ended from outside (the task manager, a crash, a shutdown) leaves that file half
// written: at its target when nothing was there, or under the run's own name for the copy that
// was to replace a file in the way. Right after the file is made, before a byte goes into it, the
// record names it with its identity (volume serial and file index), the size the file has when
// whole and whether it is such a copy (its path, size and kind already just before it is made,
// when nothing can have been in its place: a file the run made but could not note yet is removed
// only while it is empty and no older than the run). Before each write the record notes the count
// and a print (CBytePrint) of all the bytes the file will hold once the write is done, beside
// those of the bytes it holds, and after the write it takes the new ones as those it holds: a
// kill at any point leaves the file as one of the two says. Identity, size and first bytes prove
// nothing: file systems give indexes again, a copy over a file keeps its index, and another
// version of the file (or any copy of the same data) shares its first bytes. Once the file at its
// own place came out whole, every piece through its check of the stored CRC, the record no longer
// names it: it stays. The next restore, or the next start of either program, removes the file
// named only when it is still the file the run made (same identity, and of the very count and
// print of bytes of one of the two noted; an empty one only while it is no older than the run):
// of its whole size or not, a file whose check the run did not note may hold damaged bytes. A
// person's file that took the name or was copied over it since stays, and so does a file the
// system cut short in the middle of a write, whatever its times say. A record that is missing or
// damaged, or of another version, removes nothing, and the run log says so. Each run has a record
// file of its own, held open for as long as the run lives, denying others the right to write: an
// open that denies writing fails on a live run's record, and succeeds once the run has ended.
// What an ended run left that another program held open when this run started is the run's to
// take away as soon as it meets it in the way of a file it restores: it is never a person's file.
//
// A run's record is written by its restore worker's thread alone (the archive engine tells it of
// each target it creates and of the bytes it writes there); the static functions run on any thread.
#pragma once

#include "engine/BytePrint.h"
#include "foundation/FileUtils.h"
#include "mfc/String.h"
#include "zip/ZipTargetObserver.h"

#include <vector>

class CRestoreJournal : public CZipTargetObserver
{
public:
    // The most bytes the archive engine writes between two reports of what it wrote: the chunk
    // the restore extracts by.
    static const DWORD kChunk = 65536;

    // A copy of a file being replaced, as a run's record names it.
    struct RecordedCopy
    {
        CString strPath;
        FileIdentity identity;
    };

    CRestoreJournal() = default;
    ~CRestoreJournal() override;
    CRestoreJournal(const CRestoreJournal&) = delete;
    CRestoreJournal& operator=(const CRestoreJournal&) = delete;

    // Removes what ended runs left there (RemoveLeftovers), then creates this run's record in the
    // folder, made when missing. FALSE when the record cannot be made: the run goes on without.
    BOOL Open(LPCSTR pszFolder);
    // What the next target the extraction creates is: a file of the size given when whole, at its
    // own place or as a copy beside the file it is to replace (which is never whole in its place).
    void NextTarget(ULONGLONG uWholeSize, BOOL bReplacement);
    // The extraction is about to make the file new where nothing is: the record names its path
    // before it is made (a run ended before its identity is recorded leaves it empty, and young).
    void TargetCreating(LPCSTR lpszPath) override;
    void TargetNotCreated() override;
    // The file the extraction created is the one the run writes from now on.
    void TargetCreated(LPCSTR lpszPath, HANDLE hFile) override;
    // The record notes the count and print of the file's bytes as they will be once these are
    // written, before they are; then takes them as what the file holds.
    void TargetWriting(const void* pData, DWORD dwBytes) override;
    void TargetWritten() override;
    // The file recorded came out whole, each piece through its check: at its own place it stays
    // from now on, should the run be ended; a copy still goes until it has replaced the file in
    // its way.
    void FileChecked();
    // The file recorded is done with: whole in its place, or removed again.
    void FileEnded();

    // What an ended run's record says of a file in the way of one this run restores.
    enum EndedRunsFile
    {
        notEndedRunsFile,        // no ended run's file, or no longer what that run left: a person's
        endedRunsFileRemoved,    // it was, and is removed now: nothing is in the way
        endedRunsFileOpen,       // it is, and another program holds it open: it cannot go now
        endedRunsFileNotRemoved  // it is, and could not be removed for another reason
    };
    // The file at the path, when it is one an ended run left that could not be removed as this
    // run began (another program held it open): removed now when it can be.
    EndedRunsFile TakeEndedRunsFile(LPCSTR pszPath);
    // The end of the run: a file still recorded is not whole and goes, and so does the record.
    void Close();

    // Removes the files that ended runs were writing, while they are what the runs left, and the
    // records of those runs. Records of live runs, and files that are no records, stay; so do the
    // records of files that could not be removed, which are tried again at the next start. The
    // number of files removed.
    static int RemoveLeftovers(LPCSTR pszFolder);
    // The copies that runs, live or ended, record as being written in the folder's records.
    static void ListCopies(LPCSTR pszFolder, std::vector<RecordedCopy>& copies);

private:
    // A file an ended run left that could not be removed as this run began, and that run's record.
    struct HeldFile
    {
        CString strRecord;
        CString strPath;
    };

    // RemoveLeftovers; the files not removed are added to pHeld when given.
    static int RemoveEndedRuns(LPCSTR pszFolder, std::vector<HeldFile>* pHeld);
    // The record names the path (with the next target's size and kind) as about to be made;
    // FALSE when it cannot.
    BOOL NamePath(LPCSTR lpszPath);

    HANDLE m_hRecord = INVALID_HANDLE_VALUE;
    HANDLE m_hMapping = nullptr;
    void* m_pHead = nullptr;   // the record file's view
    CString m_strRecordPath;
    BOOL m_bWriting = FALSE;
    BOOL m_bCreating = FALSE;   // the record names a file about to be made
    ULONGLONG m_uNextWhole = 0;
    CString m_strVolumeRoot;   // the root of the volume whose serial the run knows, upper case
    DWORD m_dwVolume = 0;
    BOOL m_bNextReplacement = FALSE;
    // Every byte the file being written is given, the pieces of a file cut across parts one
    // after the other.
    CBytePrint m_print;
    std::vector<HeldFile> m_heldFiles;
};
