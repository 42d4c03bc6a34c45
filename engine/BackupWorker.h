// CBackupWorker: what the two workers that write a new backup share: the gathered file list,
// the report lines and status messages of each file, the progress steps, the handling of a file
// that cannot be added and of a stop, and the end of the job. Each worker lives on its own thread
// for one job; Run never throws.
//
// The end of a job is always the same: the report's last line and page, then JobFinished (the job
// no longer runs), then the final status 10 (with the number of files that could not be added)
// or 11, and nothing after. The window keeps the figures of what a failed run did; the engine's
// failure cause says why it failed, as the report does (empty for a stop the person asked for).
// A destination that went away while the run wrote is the reason of its failure, said once: no
// file is blamed for it.
#pragma once

#include "engine/JobControl.h"
#include "zip/ZipAddNewFileInfo.h"
#include "foundation/OwnedObArray.h"
#include "mfc/StringArray.h"
#include "mfc/String.h"

#include <vector>

class CAddInfo;
class CBackupArchive;
class CBackupManger;
class CCDTOCItemManager;
class CCurrentJob;
class CException;

class CBackupWorker
{
public:
    explicit CBackupWorker(CJobControl& job);
    virtual ~CBackupWorker() = default;
    CBackupWorker(const CBackupWorker&) = delete;
    CBackupWorker& operator=(const CBackupWorker&) = delete;

    // The job from start to final status; 0 after success, 1 after failure.
    UINT Run();

protected:
    // The worker's own part: TRUE when the backup is complete. Exceptions that escape it fail the
    // job with their message in the report.
    virtual BOOL DoBackup() = 0;
    // After a failure, before the final lines (the new backup's files are removed, an old one put
    // back where the worker set it aside).
    virtual void UndoFailedBackup() {}
    // The bytes the run wrote, when only the worker can tell them (FALSE: the report measures
    // the backup where it lies).
    virtual BOOL CountedWrittenBytes(ULONGLONG& /*uBytes*/) const { return FALSE; }

    CBackupManger& Engine() const;
    CBackupArchive& Archive() const;
    CCurrentJob& Project() const;
    CJobControl& Job() const { return m_job; }

    // Gathers the items' records and sums their sizes.
    void GatherFiles();
    // Whether the stored name is a root the gathering could not read, or lies below one: a
    // synchronising update keeps such entries (and their records) as they are.
    BOOL IsUnderUnreadRoot(const CString& strStoredName) const;
    // Makes the folder the backup goes into; FALSE when it cannot be made, with the cause in the
    // report, the run log and the engine's failure cause.
    BOOL MakeDestinationFolder(const CString& strFolder);
    // The lock of the backup (kept when held; see CBackupManger::LockBackup), taken before the run
    // changes anything of it; FALSE, with the reason reported as above, while another run holds
    // it or when the lock cannot be made. A folder that is not there yet holds no lock: the
    // worker takes it once it has made the folder.
    BOOL LockBackup();
    // The UI string as a report line; with a value, the string formats it ("%s"). The last line
    // given so is the reason of a failure that gave no other.
    void Report(UINT nStringId);
    void ReportLine(LPCSTR pszLine);
    void ReportFormatted(UINT nStringId, LPCSTR pszValue);
    // The reason of the run's failure when another part of the engine wrote its report lines.
    void NoteFailureReason(LPCSTR pszReason) { m_strLastReason = pszReason; }
    // A line saying why the backup cannot be written or finished, formatted as Report or
    // ReportFormatted; when the destination went away meanwhile, that is the reason given instead.
    void ReportWriteFailure(UINT nStringId, LPCSTR pszValue = nullptr);
    // The UI string with the count as its "%1".
    void ReportCount(UINT nStringId, int nCount);
    // The UI string as the heading of the lines that follow.
    void ReportHeading(UINT nStringId);
    // Whether the folder the backup goes into can no longer be reached (its disk taken out, its
    // folder gone), asked after a failure before anything is blamed for it. The first time, the
    // reason goes into the report, the run log and the engine's failure cause. A disc, written
    // through the temporary folder, is not asked for here.
    BOOL DestinationLost();
    // The job control's range: the bytes of the files the person chose. Nothing counts until
    // the first of them is announced (reading an earlier backup is no file's bytes).
    void StartFigures();
    // Status 12 (path) of the file of the list about to be written, and for a file the person
    // chose status 13 (its number among them); the job's own data files are written uncounted.
    void AnnounceFile(INT_PTR nIndex);
    // Whether the file of the list is one the person chose (an item's), not one of the job's own
    // data files (the items' lists and the header files), which the report does not count.
    BOOL IsChosenFile(INT_PTR nIndex) const;
    // A new backup holds the chosen file whole: status 1 with the number of such files.
    void CountAddedFile(INT_PTR nIndex);
    // A file the backup keeps as it holds it (an update): its bytes count as done. FALSE as
    // StepFile.
    BOOL StepUnchangedFile(const CAddInfo& file);
    // A file that could not be added: one report line, a run-log line with the reason (pszWhy,
    // when known), counted, and its bytes counted as done (uCountedBefore of them were counted
    // for its earlier pieces).
    void FileFailed(const CAddInfo& file, BOOL bWithReason, ULONGLONG uCountedBefore, LPCSTR pszWhy = nullptr);
    // The same for an update: the report line names the reason, string 582 for a file the rights
    // keep out (bAccessDenied), else "..." and the archive engine's message when there is one.
    void UpdateFileFailed(const CAddInfo& file, BOOL bAccessDenied, const CString& strWhy);
    // Whether the exception is the file exception of a file the rights keep out.
    static BOOL IsAccessDenied(CException* pException);
    // The run log's reason for the file, which the archive engine could not open (dwError: the
    // system's error just after, 0 when unknown).
    static CString OpenFailure(const CString& strPath, DWORD dwError);
    // Counts what the archive engine did not count of the file; FALSE (report line 204) when the
    // user asked the job to stop.
    BOOL StepFile();
    // One of the job's own data files, which the items and the manager write into the job's
    // temporary folder anew for every run.
    BOOL IsJobDataFile(const CString& strPath) const;
    // The record's name in the backup (its own file name when it has none).
    static CString EntryNameOf(const CAddInfo& file);
    // What the folder walk saw of the file, handed to the archive engine, which then need not ask
    // the file system again.
    static void DescribeSource(CZipAddNewFileInfo& info, const CAddInfo& file);
    // The catalog's time of a file: the time given when known, else to be read from the file.
    static DWORD CatalogTime(LONGLONG tTime);
    // The protection of the project, checked before anything is written: a refused password,
    // a zip password for a volume set or a password too long to be stored fail the job (report
    // line, FALSE).
    BOOL CheckProtection(BOOL bVolumeSet);
    // Opens the one-file backup of the path (its last part) for reading only, and checks that the
    // job protects as the backup is protected: entries under two keys could never be restored
    // together. FALSE with a report line; the caller closes the archive.
    BOOL OpenStoredForReading(const CString& strPath);
    // Sets the archive's protection after it was opened: FALSE (report 201) for a refused password.
    BOOL ApplyProtection(LPCSTR pszBlowfishFolder);
    // Whether the exception names the source file (it failed to be read), or the archive.
    static BOOL IsSourceFault(CException* pException, const CAddInfo& file);
    // Whether the bytes fit into the free space of the drive of the folder; FALSE with the report
    // line of the string (its %1 the bytes needed, %2 those free).
    BOOL CheckRoom(const CString& strFolder, ULONGLONG uNeeded, UINT nStringId);
    // What the file's copy (or entry) takes on the drive with its record beside it: the file and
    // two headers and names, rounded up to the drive's clusters.
    static ULONGLONG RoomForCopy(const CAddInfo& file, DWORD nCluster);
    // Report line of an archive fault, with the exception's message, which is returned (the
    // destination's reason instead when it went away); the exception is deleted.
    CString ArchiveFault(CException* pException);
    // The catalog entries of a file that failed part-way: a file is in the backup whole or not at all.
    void ForgetEntries(const CStringArray& names);
    // A new run identity (engine/PartIdentity.h) that no name of the gathered files holds, nor
    // one of the stored catalog's when one is given: a piece's name is then no file's.
    CString DrawRunId(const CCDTOCItemManager* pStored = nullptr) const;

    // The updates also show an exception that escapes DoBackup in a stop box.
    BOOL m_bShowEscapedFault = FALSE;
    COwnedObArray m_files;   // of CAddInfo
    CStringArray m_unreadRoots;   // stored names of the roots the gathering could not read
    ULONGLONG m_uTotal = 0;
    // The files the person chose and their bytes: the figures the window shows, as the report
    // gives them. The job control's range is these bytes.
    int m_nChosenFiles = 0;
    ULONGLONG m_uChosenBytes = 0;
    int m_nFailed = 0;
    BOOL m_bStopped = FALSE;

private:
    CJobControl& m_job;
    // Per gathered file its number among the chosen ones, 0 for one of the job's own.
    std::vector<int> m_chosenNumbers;
    int m_nFilesAdded = 0;
    CString m_strLastReason;   // the last line of ReportLine
    BOOL m_bDestinationLost = FALSE;
};
