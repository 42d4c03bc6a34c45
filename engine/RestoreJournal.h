// CRestoreJournal: the record of the file a restore run is writing, kept where later runs find
// it. A restore ended from outside (the task manager, a crash, a shutdown) leaves that file half
// written: at its target when nothing was there, or under the run's own name for the copy that
// was to replace a file in the way. The record names the file, and the run marks the file itself:
// its access time is set to a moment no file is used at, which writing leaves alone and which the
// extraction's last step, giving the file its times, takes away. The next restore, or the next
// start of either program, removes the file named only while it still carries the mark: never a
// whole file, nor a user's file that has the name by then. Each run has a record file of its own,
// held open without sharing for as long as the run lives: a record that can be opened is one of a
// run that has ended.
//
// A run's record is written by its restore worker's thread alone (the archive engine tells it of
// each target it creates); RemoveLeftovers runs on any thread.
#pragma once

#include "mfc/String.h"
#include "zip/ZipTargetObserver.h"

class CRestoreJournal : public CZipTargetObserver
{
public:
    CRestoreJournal() = default;
    ~CRestoreJournal() override;
    CRestoreJournal(const CRestoreJournal&) = delete;
    CRestoreJournal& operator=(const CRestoreJournal&) = delete;

    // Removes what ended runs left there (RemoveLeftovers), then creates this run's record in the
    // folder, made when missing. FALSE when the record cannot be made: the run goes on without.
    BOOL Open(LPCSTR pszFolder);
    // The file the extraction created is the one the run writes from now on: it is marked.
    void TargetCreated(LPCSTR lpszPath, HANDLE hFile) override;
    // The file recorded goes on with a further piece: the extraction of the piece before gave it
    // its times, so the mark is set again.
    void FileContinues();
    // The file recorded is done with: whole in its place, or removed again.
    void FileEnded();
    // The end of the run: a file still recorded is not whole and goes, and so does the record.
    void Close();

    // Removes the files that ended runs were writing, while they still carry the mark, and the
    // records of those runs. Records of live runs, and files that are no records, stay. The
    // number of files removed.
    static int RemoveLeftovers(LPCSTR pszFolder);

private:
    // Removes the file when it carries the mark of a file being written.
    static BOOL RemoveIfMarked(const CString& strPath);

    HANDLE m_hRecord = INVALID_HANDLE_VALUE;
    HANDLE m_hMapping = nullptr;
    void* m_pHead = nullptr;   // the record file's view
    CString m_strRecordPath;
    BOOL m_bWriting = FALSE;
    CString m_strWriting;
};
