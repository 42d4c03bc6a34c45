// CBackupManger: the backup engine, one object per process. It holds the backup items (the item
// library registers them by slot: the engine itself knows only their base), the job's HTML report,
// the job control, the catalog and the engine's archive; the pages start backups and validations
// on it, stop a job through it and read the job's totals from it. It is an item itself: its own
// backup list holds the job's catalog data files. It is also the item job host: the items reach
// the job around them through it.
//
// Threads: the start operations, StopJob and the setters run on the user-interface thread; one
// worker at a time runs the job and uses the archive, the catalog and the report; while it runs
// the user-interface thread touches only the job control and the totals.
//
// It also hands restored registry files to the handler the items install, asks for Outlook
// Express to be closed, and keeps what a restore of registry data leaves for the steps after it.
#pragma once

#include "engine/BackupArchive.h"
#include "engine/BackupLock.h"
#include "engine/BackupItem.h"
#include "engine/CDTOCItemManager.h"
#include "engine/CategoryRecord.h"
#include "engine/ItemJobHost.h"
#include "engine/JobControl.h"
#include "engine/RunOptions.h"
#include "engine/VolumeChangeHandler.h"
#include "engine/VolumeSizeRecord.h"
#include "foundation/HtmlLog.h"
#include "foundation/ManualEvent.h"
#include "foundation/OwnedObArray.h"
#include "mfc/ByteArray.h"
#include "mfc/MapStringToPtr.h"
#include "mfc/StringArray.h"
#include "mfc/WinThread.h"
#include "mfc/WordArray.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CAppCommandLine;
class CItemsTreeWnd;
class COEIdentityList;
class CProjectData;
class CRegFileRestoreHandler;
class CWinThread;
class CZipSpanCallback;
struct SelectionCategory;

// The Programs item as the engine needs it: the number of chosen programs, the records of its
// own list and of every chosen program, and its steps of a job.
class CProgramsCollector
{
public:
    virtual ~CProgramsCollector() = default;
    virtual int GetProgramCount() = 0;
    // Appends copies of the records to the list (which owns them).
    virtual BOOL CollectFiles(COwnedObArray& target) = 0;
    // Backs up every checked program and stores the chosen definitions ("myapp.zdat", in the
    // manager's list): 0, 7 or 12.
    virtual int Backup() = 0;
    // The definitions of the Scrivo folder (backup mode), or those of the opened backup (restore
    // mode): 1, or the extraction's error code.
    virtual int LoadPrograms() = 0;
    // The version number and text of Scrivo\Main.zpc; FALSE when it cannot be read.
    virtual BOOL ReadMainZpcVersion(int& nVersion, CString& strVersion) = 0;

    // Restore side, after the Programs item prepared its restore (its PrepareRestore): the
    // programs chosen for restore, in order; each one's name and records (owned by the collector,
    // with their restore targets, as the items' restore lists); and its finishing steps after its
    // files were restored (shortcuts, INI values, registering servers), on the restore worker.
    virtual int GetRestoreProgramCount() { return 0; }
    virtual CString GetRestoreProgramName(int) { return CString(); }
    virtual const CObArray* GetRestoreProgramList(int) { return nullptr; }
    virtual void FinishProgramRestore(int) {}
    // The roots of a program's path macros where it is restored to: its folder and its main file
    // (the stored registry files and filtered files of kinds 45 and 49 are expanded with them).
    virtual void GetRestoreProgramRoots(int, CString& strFolder, CString& strMainFile)
    {
        strFolder.Empty();
        strMainFile.Empty();
    }
};

class CBackupManger : public CBackupItem, public CItemJobHost
{
public:
    // The backup items, in the order of the manager's members.
    enum ItemSlot {
        slotOutlook, slotMyFiles, slotFavorites, slotWab, slotPrograms, slotFonts, slotEudora, slotDesktop,
        slotRegistry, slotIESettings, slotWinSettings, slotMsn, slotCount
    };
    // The workers a start operation chooses from.
    enum Worker {
        workerNone, workerOneArchive, workerVolumeSet, workerUpdate, workerSynchronise, workerValidate, workerRestore
    };
    // Results of the start operations.
    enum { startOk = 0, startRefused = -1 };

    // Installs itself as the item job host.
    CBackupManger();
    // Closes the archive after the worker, if one still runs, has ended.
    ~CBackupManger() override;
    CBackupManger(const CBackupManger&) = delete;
    CBackupManger& operator=(const CBackupManger&) = delete;

    // ---- Command line ----
    // This process's command line into this process's run options. Always 1.
    int ParseCommandLine();
    // Sets the defaults of the options the switches may clear, then applies every switch in order
    // ("/" or "-", any case); unknown switches are ignored and the last -job wins. Always 1.
    int ParseCommandLine(CAppCommandLine& commandLine, RunOptions& options);

    // ---- Restored registry files ----
    // Installs the handler of restored registry files (NULL: none) and returns the one before.
    // The caller keeps it alive while it is installed.
    CRegFileRestoreHandler* SetRegFileRestoreHandler(CRegFileRestoreHandler* pHandler);
    // A restore begins: clears the cursor mark and what the handler keeps of an earlier restore.
    void BeginRegFileRestore();
    // Hands the restored file to the installed handler (Restore worker thread): FALSE when an
    // import it asked for failed. A file restored while no handler is installed is logged and
    // left as it is (TRUE).
    BOOL RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget);

    // Before Outlook Express data is backed up or restored (user-interface thread): 0 go on, 1
    // stop. A window of Outlook Express's class brings up the question whether to close it (Yes
    // closes it and looks again); without bAsk any such window stops. A window found only by its
    // title is a warning the user may pass. Unattended runs go on without a question.
    int AskCloseOutlookExpress(BOOL bAsk);

    // ---- Items ----
    // The item of a slot (NULL: absent); not owned, it must outlive the manager's use of it. The
    // Programs item is registered with its collector.
    void SetItem(ItemSlot nSlot, CBackupItem* pItem);
    CBackupItem* GetItem(ItemSlot nSlot) const;
    void SetProgramsCollector(CProgramsCollector* pCollector) { m_pPrograms = pCollector; }
    // An Outlook Express identity's data object, found by the identity's GUID (not owned).
    void SetIdentityData(LPCSTR pszGuid, CBackupItem* pData);
    CBackupItem* GetIdentityData(LPCSTR pszGuid) const;
    // The items tree of the backup pages, whose ticks SaveSelection keeps (NULL: none).
    void SetItemsTree(CItemsTreeWnd* pTree) { m_pItemsTree = pTree; }
    CItemsTreeWnd* GetItemsTree() const { return m_pItemsTree; }

    // ---- The item base ----
    void ClearData() override;
    int Reset() override;
    // A new job: nothing of the one before stays (the backup opened for restore is closed; the
    // gathered lists, the catalog, the totals and the restore choices are emptied). Not while a
    // worker runs.
    void ClearJobState();

    // ---- Jobs ----
    // Saves the selection, prepares the engine and starts the worker the project's storage kind,
    // backup type and existing backup call for; its messages go to the window (NULL: none).
    // startRefused, starting nothing and leaving the job control alone, for a storage kind or
    // backup type outside the tables, a worker still running or a worker not available.
    int StartBackup(HWND hWindow);
    // Starts the validation of the backup at the path (oneArchive: a one-file backup; ownMarker 0:
    // the report gets the backup marker). The validation reads through an archive and a catalog
    // of its own: a backup opened for restore stays open as it is. startRefused as above.
    int StartValidate(HWND hWindow, LPCSTR pszPath, int nOneArchive, int nOwnMarker);
    // The project folder exists; the items tree's ticks and the items' selections are saved into
    // it. FALSE when the folder cannot be made.
    BOOL SaveSelection();
    // Which worker StartBackup runs: by storage kind (1 one file, 0 a volume set), backup type (0
    // new, 1 and 2 updates) and whether the backup to update is there; workerNone outside.
    static Worker ChooseBackupWorker(int nStorage, int nBackupType, BOOL bBackupExists);
    // Whether the project's backup is there to be updated: the backup file, or for a volume set
    // its folder with its index.zdx (a set whose first run was stopped has none).
    static BOOL BackupExists(const CProjectData& project);
    // The lock of the project's backup (CBackupLock): StartBackup takes it before it sorts out
    // what a run ended from outside left, a worker once it has made the backup's folder (kept when
    // held). A backup written into the temporary folder for a disc has nothing beside it to lock:
    // its lock lies in the job's folder, under the backup's name, so that the same job started
    // twice is refused there too.
    CBackupLock::State LockBackup();
    // Why the last LockBackup could not make the lock (CBackupLock::Cause).
    const CString& LockFailureCause() const { return m_backupLock.Cause(); }
    // The lock, for the run's record to note it.
    const CBackupLock& GetBackupLock() const { return m_backupLock; }
    // Given up by the worker when nothing more of the backup's files changes.
    void UnlockBackup() { m_backupLock.Release(); }
    // Asks the running job to stop and waits (handling messages) until its worker has ended.
    void StopJob();
    BOOL IsWorkerRunning() const;
    // The thread of the last worker started (NULL when none), to wait for its very end.
    HANDLE GetWorkerThread() const { return m_pWorker != nullptr ? m_pWorker->m_hThread : nullptr; }
    // Closes the archive when open (without writing when it is marked damaged); clears the mark.
    void CloseArchive();

    // The workers' first step: copies of the records of every item's list, in the fixed order of
    // the items, then of the manager's own list (the items keep theirs). Always TRUE.
    BOOL GatherItemFileLists(COwnedObArray& target);

    // ---- Totals ----
    LONGLONG GetTotalBytes() const { return m_nTotalBytes; }
    // The files PrepareJob gathered.
    int GetPreparedFileCount() const { return m_nTotalFiles; }
    LONGLONG GetDoneBytes() const { return m_nRestoreTotal; }
    int GetRestoreWord() const { return m_nTotalFiles; }
    // The files the restore started last will restore (the records of every chosen item's list).
    int GetRestoreFileCount() const { return m_nRestoreFiles; }
    int GetRestoreCodeCount() const { return (int)m_restoreCodes.GetSize(); }

    // ---- The job host ----
    CString GetBackupTempDir() override;
    CBackupItem* GetManagerItem() override { return this; }
    CLogText* GetReportLog() override { return &m_report; }
    // Posts a copy of the text (a global memory block the window frees) as WM_USER+0x67 with the
    // tag, when a log window is set.
    void PostLogLine(LPCSTR pszText, int nTag) override;
    // The report line "Could not back up the file" and the run-log line, and the file counted.
    void FileLeftOut(LPCSTR pszPath, LPCSTR pszReason) override;
    // The number of files left out since the job's gathering began, which starts the count anew.
    int TakeFilesLeftOut();
    // The stored name kept until the worker takes it.
    void KeepUnreadRoot(LPCSTR pszStoredName) override;
    // The stored names of the roots left out since the gathering began (the list starts anew).
    void TakeUnreadRoots(CStringArray& roots);
    // The job's own output taken out of the list, counted for the gathering's one run-log line.
    int LeaveOutOwnOutput(COwnedObArray& files) override;
    CString GetHeaderPassword() override;
    BOOL ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath) override;
    CString ExtractBackupFileToTemp(LPCSTR pszName, LPCSTR pszAltName, BOOL bDecipher) override;
    void SetLogWindow(HWND hWindow) { m_hLogWindow = hWindow; }

    // The archive engine's disk-change functor the start operations install (NULL: none); the
    // manager's own volume-change handler from its construction on.
    void SetVolumeChangeHandler(CZipSpanCallback* pHandler) { m_pVolumeChange = pHandler; }
    CZipSpanCallback* GetVolumeChangeHandler() const { return m_pVolumeChange; }

    CBackupArchive& GetArchive() { return m_archive; }
    CCDTOCItemManager& GetCatalog() { return m_catalog; }
    CJobControl& GetJobControl() { return m_jobControl; }
    CVolumeSizeRecord& GetVolumeSizeRecord() { return m_volumeSize; }
    const CString& GetDiscFolder() const { return m_strDiscFolder; }
    void SetDiscFolder(LPCSTR pszFolder) { m_strDiscFolder = pszFolder; }
    // Set by a worker when an archive fault leaves the open archive in doubt.
    void SetArchiveDamaged() { m_bDamaged = TRUE; }
    // Why the last backup run failed, when it knew (the worker sets it before it posts its end;
    // the window reads it after status 11); empty otherwise.
    void SetFailureCause(LPCSTR pszCause)
    {
        m_strFailureCause = pszCause;
        m_bFailureCauseLogged = FALSE;
    }
    // Sets the cause and writes it to the run log as it comes up: the run's last line need not
    // give it again.
    void LogFailureCause(LPCSTR pszCause);
    const CString& GetFailureCause() const { return m_strFailureCause; }
    BOOL IsFailureCauseLogged() const { return m_bFailureCauseLogged; }

    // ---- A job's selection, header and report, and the steps after a job ----
    // The steps after a backup (the progress page runs them one after the other).
    // Builds a restore program that carries the finished one-file backup, on a worker thread
    // whose messages go to the window: 19 the bytes written, 20 a text for the page (a new
    // CString the window deletes), then 21 (built and checked; the backup file, which the program
    // now holds, is deleted) or 22 (failed, with its text: also for a volume set, a backup of
    // several parts, a missing backup, or when no worker could start). FALSE when no worker was
    // started (22 was posted).
    BOOL CreateSelfExtractor(HWND hOwner);
    // Whether the file opens and ends with the self-extractor's marker.
    static BOOL IsSelfExtractorFile(LPCSTR pszPath);
    // Uploads the self-extractor, or the backup with every part of it, through the FTP transfer
    // dialog (report lines name the files and the server, never a password). TRUE only when
    // every file arrived; a volume set is refused (report line, FALSE).
    BOOL UploadBackupByFtp();
    // Sends the notification mail (an empty body sends the "Email_Test" text) with the
    // authentication of the mail preferences. FALSE with the reason in strError.
    BOOL SendNotificationMail(LPCSTR pszServer, int nPort, LPCSTR pszSenderName, LPCSTR pszRecipients,
                              LPCSTR pszSubject, LPCSTR pszBody, LPCSTR pszAttachments, CString& strError);
    // Asks Windows to shut down and power off; a program that no longer answers is ended (the NT
    // family), others may save their work. The system call's result.
    BOOL ExitWindowsAll();
    // The self-extractor's worker (its thread).
    UINT RunSelfExtractorJob();
    // The selection of what to back up. The main items tree: the categories of the items with
    // their start states, the Outlook Express identities, then the states of MainTree.xsel in
    // the job's folder. Nothing without the tree's window.
    void LoadTreeSelection();
    // The contents tree of the backup opened for restore, from its selection tree records; it
    // becomes the restore tree. Always 0.
    int FillBackupContentsTree(CItemsTreeWnd* pTree);
    // The restore folders tree: a locked top-level item named after the backup opened for
    // restore, below which the My Files item shows the stored folders and files (the item keeps
    // the tree for its restore list). Always 0.
    int InsertMyFilesTreeRoot(CItemsTreeWnd* pTree);
    // The gathering of a run: every item's list emptied, then each checked category's item
    // gathers (report lines in the job's report), then My Files and the Programs item; the
    // selection tree records and the totals of files and bytes follow. 0, or the first item
    // error (7 when Outlook or Outlook Express was not to be closed).
    int PrepareJob();
    // Outlook's window is there: the user is asked to let it be closed (Yes closes it and looks
    // again; when it stays, OK goes on with it open). 0 go on, 1 stop; unattended 0 at once.
    int CloseOutlookIfRunning();
    // The mode of every item (identities too), then the manager's own.
    void SetMode(int nMode);
    // The owner of the manager's questions (NULL or no window: the program's main window).
    void SetOwnerWindow(HWND hWindow);
    // The Outlook Express identities of this machine (NULL: none); not owned.
    void SetOEIdentities(COEIdentityList* pIdentities) { m_pOEIdentities = pIdentities; }
    COEIdentityList* GetOEIdentities() const { return m_pOEIdentities; }
    // -1 without an identities list; an empty text for an identity outside it.
    int GetOEIdentityCount() const;
    CString GetOEIdentityGuid(int nIndex) const;
    CString GetOEIdentityName(int nIndex) const;
    // Whether the items hold their programs' data (FALSE for an item the program does not have).
    BOOL IsOutlookLoaded() const;
    BOOL IsEudoraSelected() const;
    BOOL IsMsnSelected() const;
    // The Programs item's definitions for the mode; the version of Scrivo\Main.zpc.
    int LoadPrograms();
    BOOL LoadProgramDefinitions(int& nVersion, CString& strVersion);
    // The folder of the volumes of a volume set opened for restore. Always 0.
    int SetRestoreSource(LPCSTR pszFolder);
    CItemsTreeWnd* GetRestoreTree() const { return m_pRestoreTree; }

    // The head of the backup report: the report starts from its template (Pagrel.dll in the
    // program folder), takes the job's values (escaped) before "<!--$BackupInfo$-->", and the
    // run's later lines go before "<!--$BackupSt$-->".
    void WriteBackupReport();
    // The report's size line gets the size of the backup as the run left it, or the bytes the
    // run itself counted (a backup written onto discs lies on several of them); given again (the
    // self-extractor that took the backup's place), the line takes the new size.
    void ReportWrittenSize();
    void ReportWrittenSize(ULONGLONG uBytes);
    // The report's line of the free space at the destination measured again: a removable disk
    // put in at the run's question is the one the run writes to. The worker's thread.
    void ReportDestinationFreeSpace();
    // What a recovery of the backup left for the person to know (a run that did not end whose
    // record waits or cannot be read, an earlier backup kept under another name): each sentence
    // goes into the run's report once, however many times the run's steps sorted it out. The
    // thread of the run (the window's before the worker starts, then the worker's).
    void ReportRecoveryNotices(const CStringArray& notices);
    // The project header maindata.ini and the selection tree treeobj.zdat in the job's temporary
    // folder, both added to the manager's own list: 1, or 0 when either cannot be written (a
    // report line) or added.
    int WriteProjectHeaderFiles();
    // From the backup opened for restore: the backup's name (m_strBackupName) and its selection
    // tree (m_treeItems; empty when the file is missing or does not read whole). Always 0.
    int ReadProjectHeaderFiles();
    // The catalog of the volume set in the folder, as the validation and the update open a set:
    // index.zdx and the name map of indexq.zdx (with indexcrc.zdx when there). 1 when both index
    // files loaded and the map is the volumes' own; else 0, with the catalog left empty. The first
    // form loads the engine's own catalog.
    int LoadVolumeSetCatalog(LPCSTR pszFolder);
    static int LoadVolumeSetCatalog(CCDTOCItemManager& catalog, LPCSTR pszFolder);
    // A catalog file into the manager's own list: 0, 8 (no such file) or 7 (the user cancelled).
    int AddCatalogFile(LPCSTR pszPath);
    CString m_strBackupName;   // the name of the backup opened for restore
    // ---- end of the selection, header, report and post-job block ----

    CByteArray m_selectionBytes;
    CHtmlLog m_report;
    CString m_strFailureCause;
    BOOL m_bFailureCauseLogged = FALSE;
    CManualEvent m_evCancel;   // set to end the items' collection of files early
    // Cursor files were restored: the cursors are reloaded once the restore has ended.
    BOOL m_bCursorRestored = FALSE;
    // An Outlook restore's store file and profile name, kept for the repair of the profile.
    CString m_strRestoredStorePath;
    CString m_strRestoredProfileName;
    CManualEvent m_evSecond;
    CString m_strValidatePath;
    int m_nValidateOwnMarker = 0;
    int m_nValidateOneArchive = 0;
    CStringArray m_selectedIdentities;   // GUIDs of the Outlook Express identities chosen
    CStringArray m_restoreIdentities;    // names of the identities chosen for restore
    COwnedObArray m_treeItems;           // of CBackupTreeItem
    CWordArray m_restoreCodes;
    int m_nTotalFiles = 0;
    int m_nFilesLeftOut = 0;   // by the gathering, for the worker's final status
    int m_nOwnLeftOut = 0;     // files of the job's own output the gathering left out
    CStringArray m_unreadRoots;   // stored names of the roots the gathering could not read
    LONGLONG m_nTotalBytes = 0;
    LONGLONG m_nRestoreTotal = 0;

    // ---- Updating, validating and restoring a backup ----
    // Opening a backup for restore (user-interface thread). Results: 0, 9 no backup (an empty
    // path or a missing file), 10 cancelled or the archive cannot be opened, 11 the password was
    // not given, 17 the catalog cannot be read.
    //
    // Opens the backup whose trailer (ReadBackupTrailer) or volume-set header the pages read
    // before (the current job's restore state says which kind): a one-file backup's archive stays
    // open read-only, a volume set's catalog loaded (the path is then the set's folder, which
    // becomes the restore source). The catalog files maindata.ini and treeobj.zdat (with
    // index.zdx and indexq.zdx of a backup of several parts) are fetched into the temporary
    // folder; a zip password is asked for until it opens them or the user gives up. Interactive
    // runs show the wait dialog meanwhile.
    int OpenBackupForRestore(LPCSTR pszPath);
    // The backup opened for restore let go (user-interface thread), once the person has left
    // the restore pages: held open, its files could not make way for a run's new backup. Nothing
    // while a worker reads or writes the archive.
    void LetGoOfRestoreBackup();
    // The one-file backup opened read-only with the job's password and the restore key. 0, 10, 11.
    int OpenArchiveForRestore(LPCSTR pszPath);
    // The stored files of the names (a one-file backup: each from its part, asked for when it is
    // missing) extracted into the folder (empty: the temporary folder), their stored paths kept
    // below it, the pieces of a cut file joined; names not in the backup are left out, and so is
    // a file with a piece that is missing or not of the catalog's size. A volume set needs
    // nothing fetched: 0.
    // 9 when no backup is open for restore, 10, 11.
    int ExtractItemForRestore(const CStringArray& names, LPCSTR pszTarget) override;
    // Opens the volume file of a one-file backup of several parts for the restore (user-interface
    // thread or restore worker), a missing file asked for (FindVolumeFile). 0, 10 (report line 381
    // when the user gave up), 11.
    int OpenVolumeForRestore(CString& strPath);
    // A volume file that is not where the path says is asked for (the disk prompt on removable and
    // disc drives, the folder selection on fixed ones) until it is found: the path then names it.
    // FALSE, with report line 381, when the user gave up.
    BOOL FindVolumeFile(CString& strPath);
    // The catalog of the folder as a restore reads it: index.zdx (and indexcrc.zdx when there),
    // its name map made from the volumes, so that a set whose indexq.zdx is lost still restores
    // whole. FALSE leaves it empty.
    BOOL LoadRestoreCatalog(LPCSTR pszFolder);
    // The number of the volume file open for the restore, -1 when none.
    int GetRestoreVolume() const { return m_nRestoreVolume; }

    // The restore run. The contents tree of the opened backup, whose checked rows (their item data
    // a CategoryRecord) say what to restore (NULL: none), and the Outlook Express identities that
    // can be restored, by their names (the rows of code 2 bear them).
    void SetRestoreTree(CItemsTreeWnd* pTree) { m_pRestoreTree = pTree; }
    void SetRestoreIdentity(LPCSTR pszName, CBackupItem* pData);
    // The report gets the restore report template (report_reg_r.html of the report library, Pagrel
    // beside the program unless named) and its first line, the folder restored to.
    void WriteRestoreReport(LPCSTR pszTargetFolder, LPCSTR pszReportLibrary = nullptr);
    // Lets every chosen item prepare its restore, in tree order, then My Files and the programs,
    // and starts the restore worker; its messages go to the window. 0 started; 13 nothing to
    // restore; 16 Outlook or Outlook Express runs and the user would not go on; startRefused when
    // a job runs; any other value is an item's preparation result (nothing started).
    int StartRestore(HWND hWindow);
    // Whether the stored file may be written to the target, which exists (nKind: the record's
    // entry kind, nCode the item's code): by the item's rules an Outlook store or shortcut file or
    // an address book in the way is renamed first (an older kept store too), My Files and
    // programs follow the preference ResFileType (0 never, 1 when the target is not newer than the
    // stored copy, 2 always); codes without rules are refused. A missing target may always be
    // written. Restore worker thread.
    BOOL PrepareRestoreTarget(LPCSTR pszTarget, int nCode, int nEntryNumber, int nKind);
    // The number of files the last restore could not restore.
    int GetRestoreFailures() const { return m_nRestoreFailures; }
    void SetRestoreFailures(int nFailures) { m_nRestoreFailures = nFailures; }
    int GetRestoreIdentityCount() const { return (int)m_restoreIdentities.GetSize(); }
    CBackupItem* GetRestoreIdentity(LPCSTR pszName) const;
    CProgramsCollector* GetProgramsCollector() const { return m_pPrograms; }
    void SetRestoreVolume(int nVolume) { m_nRestoreVolume = nVolume; }
    // The item of a restore code (NULL: none registered), and the string of its restore caption.
    CBackupItem* GetRestoreItem(int nCode) const;
    static UINT GetRestoreLine(int nCode);
    // The index in the open one-file archive of the stored name (its .bf0 entry under Blowfish
    // protection, or the plain catalog file); -1 when absent.
    int FindRestoreEntry(LPCSTR pszName);
    // Opens the part of a one-file backup of several parts that holds the volume, unless open. 0,
    // or OpenVolumeForRestore's failure (the current volume is then -1), or 18 for a part that a
    // run other than the catalog's wrote (report line). A part that failed is not opened again
    // until the backup is opened anew or a restore starts: the same failure is given at once.
    int SwitchRestoreVolume(int nVolume);

private:
    // The thread function of a worker; NULL for workers this engine does not have.
    static AFX_THREADPROC WorkerProc(Worker nWorker);
    // Binds the job control, installs the functors and starts the worker.
    int StartWorker(Worker nWorker, HWND hWindow);
    // Waits for an ended worker's thread and frees it.
    void ReleaseWorker();
    // One stored file of the backup opened for restore into the folder, its pieces joined: 0 (also
    // when it is not stored), -1 when it did not come out whole, or a failure of the opening of
    // its part. strFile: the file begun. Throws as the archive does.
    int ExtractStoredFile(const CString& strName, const CString& strTarget, CString& strFile);
    HTREEITEM InsertCategory(CItemsTreeWnd& tree, HTREEITEM hParent, const CString& strText, int nImage, int nState,
                             DWORD nIndex, DWORD nCode);
    // The item's record when it is one of the manager's; NULL otherwise.
    const CategoryRecord* GetCategoryRecord(const CItemsTreeWnd& tree, HTREEITEM hItem) const;
    void InsertIdentities(CItemsTreeWnd& tree, HTREEITEM hRoot);
    void EmptyItemLists();
    // The lists, totals and left-out counts of the last gathering emptied.
    void ClearGathering();
    int GatherCategory(const SelectionCategory& category);
    int GatherIdentity(CItemsTreeWnd& tree, HTREEITEM hItem, DWORD nIndex);
    // The category's selection tree record (when the item named a data file), its totals and
    // its report lines.
    void AddGatheredCategory(CBackupItem& item, const CString& strDataFile, LPCSTR pszText, DWORD nCode,
                             UINT nCountLineId, UINT nSizeLineId);
    HWND GetOwnerWindow() const;
    // The report's free-space line: the destination's free space as it is now.
    CString FreeSpaceLine();
    // A failed self-extractor: the text to the log and the report (and to the user when someone
    // is there), the job ended, 20 and 22 to the window.
    void FailSelfExtractor(const CString& strText);

    CJobControl m_jobControl;
    CCDTOCItemManager m_catalog;
    CString m_strDiscFolder;
    // The report's size line as the run last gave it; empty while it holds no size.
    CString m_strReportedSize;
    // The report's free-space line as it stands; empty before the report's head is written.
    CString m_strReportedFreeSpace;
    // The recovery notices the run's report has (ReportRecoveryNotices).
    std::set<std::string> m_reportedNotices;
    CBackupItem* m_items[slotCount] = {};
    CProgramsCollector* m_pPrograms = nullptr;
    CMapStringToPtr m_identities;
    CItemsTreeWnd* m_pItemsTree = nullptr;
    CZipSpanCallback* m_pVolumeChange = nullptr;
    CVolumeSizeRecord m_volumeSize;
    HWND m_hLogWindow = nullptr;
    BOOL m_bDamaged = FALSE;
    CWinThread* m_pWorker = nullptr;
    CBackupLock m_backupLock;
    CBackupArchive m_archive;
    CRegFileRestoreHandler* m_pRegFileRestore = nullptr;
    // Selection: the records of the trees built so far (kept while their trees may show them),
    // the identities, the restore tree and the owner of the questions.
    std::vector<std::unique_ptr<CategoryRecord>> m_categoryRecords;
    COEIdentityList* m_pOEIdentities = nullptr;
    HWND m_hOwnerWindow = nullptr;

    // ---- Updating, validating and restoring a backup ----
    CVolumeChangeHandler m_volumeChangeHandler{*this};
    CItemsTreeWnd* m_pRestoreTree = nullptr;
    CMapStringToPtr m_restoreIdentityMap;   // identity name -> its data object (not owned)
    int m_nRestoreVolume = -1;
    std::map<int, int> m_unavailableParts;   // part -> why it could not be had (SwitchRestoreVolume)
    int m_nRestoreFailures = 0;
    int m_nRestoreFiles = 0;
    int CountRestoreFiles() const;
    // A one-file backup under a zip password: 0 when the job's password opens its entries, else 11.
    int CheckRestorePassword();
    int PrepareTreeItems();
    // The item prepares its restore; the code and its size are counted. Its result.
    int PrepareChosenItem(int nCode, CBackupItem& item);
    // Renames a file in the way of a restored one, with a report line either way.
    BOOL RenameAside(const CString& strFrom, const CString& strTo);
    // The ResFileType rule for a target that exists.
    BOOL MayOverwrite(const CString& strTarget, int nEntryNumber, int nResFileType);
};

// The backup manager of this process.
CBackupManger& GetBackupManager();
