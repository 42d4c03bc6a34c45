// CBackupManger: starting and stopping the workers of backups and validations.
#include "engine/BackupManger.h"

#include "engine/BackupAside.h"
#include "engine/CatalogFiles.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/OneArchiveWorker.h"
#include "engine/PathChecks.h"
#include "engine/RestoreWorker.h"
#include "engine/SetStaging.h"
#include "engine/UpdateWorker.h"
#include "engine/ValidateWorker.h"
#include "engine/VolumeSetWorker.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "foundation/RunLog.h"
#include "classlib/ItemsTreeWnd.h"
#include "mfc/WinThread.h"
#include "resources/ResourceIds.h"

#include <shlobj.h>

namespace {

// Gets a backup or validation from a request to a running thread. A backup start takes the
// backup's lock, recovers what an interrupted run left, chooses a worker, saves the selection and
// prepares the shared archive; a validation start only recovers and stores its arguments. Both end
// in StartWorker, which binds the job control that the thread receives as its parameter. One job
// runs at a time: the job control's running state refuses a second start, and the previous thread
// object is reclaimed before a new one is created.
const char g_szMainTreeFile[] = "MainTree.xsel";

CMediaSettings MediaSettingsOf(const CProjectData& project)
{
    CMediaSettings media;
    media.m_nMediaKind = project.m_nMediaKind;
    media.m_nVolumeSize0 = (DWORD)project.m_nVolumeSize0;
    media.m_nVolumeSize3 = (DWORD)project.m_nVolumeSize3;
    media.m_bCustomSplit = project.m_bCustomSplit;
    media.m_nVolumeSize = project.m_nVolumeSize;
    media.m_nStorage = project.m_nStorage;
    return media;
}

}  // namespace

// Update and synchronise need a backup to work on, so without one both fall back to the worker
// that writes a new backup. For example, a volume set with backup type 1 gives workerUpdate when
// the backup exists and workerVolumeSet when it does not.
CBackupManger::Worker CBackupManger::ChooseBackupWorker(int nStorage, int nBackupType, BOOL bBackupExists)
{
    if (nStorage != CProjectData::storageOneFile && nStorage != CProjectData::storageVolumeSet)
        return workerNone;
    Worker nNew = nStorage == CProjectData::storageOneFile ? workerOneArchive : workerVolumeSet;
    switch (nBackupType) {
    case 0:
        return nNew;
    case 1:
        return bBackupExists ? workerUpdate : nNew;
    case 2:
        return bBackupExists ? workerSynchronise : nNew;
    default:
        return workerNone;
    }
}

// A set folder without index.zdx counts as no backup, which makes ChooseBackupWorker pick a new
// volume set instead of an update.
BOOL CBackupManger::BackupExists(const CProjectData& project)
{
    if (project.m_nStorage == CProjectData::storageOneFile)
        return IsExistingFile(project.GetBackupFilePath());
    CString strFolder = GetVolumeSetFolder(project);
    return IsExistingFolder(strFolder) && IsExistingFile(JoinPath(strFolder, "index.zdx"));
}

// Returns null for workerNone and for values without a case; StartBackup and StartValidate test
// for that before they reach StartWorker.
AFX_THREADPROC CBackupManger::WorkerProc(Worker nWorker)
{
    switch (nWorker) {
    case workerOneArchive:
        return &COneArchiveWorker::ThreadProc;
    case workerVolumeSet:
        return &CVolumeSetWorker::ThreadProc;
    case workerRestore:
        return &CRestoreWorker::ThreadProc;
    case workerUpdate:
        return &CUpdateWorker::ThreadProcUpdate;
    case workerSynchronise:
        return &CUpdateWorker::ThreadProcSynchronise;
    case workerValidate:
        return &CValidateWorker::ThreadProc;
    default:
        return nullptr;
    }
}

BOOL CBackupManger::SaveSelection()
{
    CString strFolder = GetProjectFolderPath("");
    CreateFolderPath(strFolder);
    // The folder itself is tested rather than the result of creating it, so a folder that was
    // already there passes.
    if (!IsExistingFolder(strFolder)) {
        LogPrintf("Failed to create the job folder %s", (LPCSTR)strFolder);
        return FALSE;
    }
    // With no tree window there are no check states to read, and a file saved earlier stays as it
    // is.
    if (m_pItemsTree != nullptr && m_pItemsTree->GetSafeHwnd() != nullptr)
        m_pItemsTree->SaveCheckStateToFile(GetProjectFolderPath(g_szMainTreeFile));
    if (m_items[slotOutlook] != nullptr)
        m_items[slotOutlook]->SaveSelection();
    for (INT_PTR i = 0; i < m_selectedIdentities.GetSize(); ++i) {
        if (CBackupItem* pIdentity = GetIdentityData(m_selectedIdentities[i]))
            pIdentity->SaveSelection();
    }
    for (ItemSlot nSlot : {slotMyFiles, slotEudora, slotPrograms, slotDesktop, slotFonts}) {
        if (m_items[nSlot] != nullptr)
            m_items[nSlot]->SaveSelection();
    }
    return TRUE;
}

BOOL CBackupManger::IsWorkerRunning() const
{
    return m_jobControl.IsRunning();
}

// Waits for the old thread to end and then deletes its object, which is needed because StartWorker
// turns automatic deletion off. The job control can already report the job as finished while the
// thread is still returning, so the wait cannot be dropped. Called during a job, it would block
// until that job ends; the start methods therefore check IsWorkerRunning first.
void CBackupManger::ReleaseWorker()
{
    if (m_pWorker == nullptr)
        return;
    // The worker's last steps after JobFinished (its final status) are quick.
    ::WaitForSingleObject(m_pWorker->m_hThread, INFINITE);
    delete m_pWorker;
    m_pWorker = nullptr;
}

int CBackupManger::StartBackup(HWND hWindow)
{
    CCurrentJob& project = GetCurrentJob();
    // A run ended from outside while it put a backup's new files in place left a backup that is
    // whole under its name or aside: the choice of worker needs the one that is whole. Only the
    // holder of the backup's lock sorts that out: files aside may be a live run's (another process
    // writing the same backup), and this run's worker then fails without touching anything.
    const BOOL bBurned = project.m_nMediaKind == CProjectData::mediaDisc && !project.m_bDiscIsFolder;
    // The order of the tests matters: a running job stops the evaluation before LockBackup touches
    // the lock that job holds. A burned backup is locked as well, and only its recovery is
    // skipped.
    if (!IsWorkerRunning() && LockBackup() == CBackupLock::lockTaken && !bBurned) {
        CStringArray notices;
        if (project.m_nStorage == CProjectData::storageOneFile && project.m_nMediaKind == CProjectData::mediaFolder)
            CBackupAside::Recover(project.GetBackupFilePath(), &notices);
        if (project.m_nStorage == CProjectData::storageVolumeSet)
            CSetStaging::Recover(GetVolumeSetFolder(project), &notices);
        ReportRecoveryNotices(notices);
    }
    // BackupExists must run after the recovery, so that a backup put back under its name is
    // updated rather than written anew.
    Worker nWorker = ChooseBackupWorker(project.m_nStorage, project.m_nBackupType, BackupExists(project));
    if (nWorker == workerNone || WorkerProc(nWorker) == nullptr || IsWorkerRunning()) {
        LogPrintf("StartBackup refused: storage %d, backup type %d, worker %d%s", project.m_nStorage,
                  project.m_nBackupType, (int)nWorker, IsWorkerRunning() ? ", a job is running" : "");
        // While a job runs, m_backupLock belongs to that job, and releasing it here would open its
        // backup to another process. Without a running job, the lock taken above has no further
        // use.
        if (!IsWorkerRunning())
            UnlockBackup();
        return startRefused;
    }
    SaveSelection();
    // The box of the project settings page asks for the shortcut when the backup starts; the
    // report says whether it was made.
    if (project.m_bDesktopShortcut) {
        BOOL bMade = CreateJobShortcut(project.m_strName, GetSpecialFolder(CSIDL_DESKTOPDIRECTORY));
        if (!bMade)
            LogPrintf("Failed to create the desktop shortcut of the job %s", (LPCSTR)project.m_strName);
        m_report.AddLine("");
        m_report.AddLineRes(bMade ? IDS_SHORTCUT_CREATED : IDS_SHORTCUT_FAILED);
        m_report.AddLine("");
    }
    m_volumeSize.UpdateVolumeSize(MediaSettingsOf(project));
    // The archive object outlives a single job, so it is closed first and its mode, storage flag
    // and encryption settings are then set again for this one.
    CloseArchive();
    m_archive.SetMode(project.m_nStorage != CProjectData::storageVolumeSet ? CBackupArchive::modeOneArchive
                                                                          : CBackupArchive::modeVolumeSet);
    m_archive.SetStorageFlag(project.m_nMediaKind == CProjectData::mediaDisc && project.m_bCustomSplit ? 1 : 0);
    m_archive.SetBlowfishMode(false, "");
    m_archive.SetBlowfishKey("");
    int nStarted = StartWorker(nWorker, hWindow);
    // No worker exists to use the lock after a failed start. After a successful one it stays held
    // when this method returns.
    if (nStarted != startOk)
        UnlockBackup();
    return nStarted;
}

// The burned case is tested before the storage kind, so a burned volume set is also locked by a
// path in the project folder and not by its set folder.
CBackupLock::State CBackupManger::LockBackup()
{
    const CCurrentJob& project = GetCurrentJob();
    // A backup burned from the temporary folder: two runs of the job would burn at once.
    if (project.m_nMediaKind == CProjectData::mediaDisc && !project.m_bDiscIsFolder)
        return m_backupLock.Take(GetProjectFolderPath(project, GetFileNamePart(project.GetBackupFilePath())));
    return m_backupLock.Take(project.m_nStorage == CProjectData::storageVolumeSet ? GetVolumeSetFolder(project)
                                                                                  : project.GetBackupFilePath());
}

// For a volume set, pszPath may be the set's folder or a file path; in the second case the path
// without its extension is taken as the folder.
int CBackupManger::StartValidate(HWND hWindow, LPCSTR pszPath, int nOneArchive, int nOwnMarker)
{
    if (WorkerProc(workerValidate) == nullptr || IsWorkerRunning()) {
        LogPrintf("StartValidate refused for %s", pszPath);
        return startRefused;
    }
    if (nOwnMarker == 0)
        m_report.SetMarker("<!--$BackupVer$-->");
    // What a run ended from outside left aside is the backup: it is validated under its name.
    if (nOneArchive != 0)
        CBackupAside::RecoverAside(pszPath);
    else
        CSetStaging::RecoverAside(IsExistingFolder(pszPath) ? CString(pszPath) : RemoveExtension(pszPath));
    // The thread gets only the job control, so its arguments must be in these members before
    // StartWorker lets it run.
    m_strValidatePath = pszPath;
    m_nValidateOwnMarker = nOwnMarker;
    m_nValidateOneArchive = nOneArchive;
    return StartWorker(workerValidate, hWindow);
}

int CBackupManger::StartWorker(Worker nWorker, HWND hWindow)
{
    ReleaseWorker();
    // The validation reads through an archive of its own.
    if (nWorker != workerValidate) {
        m_archive.SetCallback(&m_jobControl, CZipActionCallback::cbAll);
        m_archive.SetSpanCallback(m_pVolumeChange);
    }
    m_jobControl.Bind(this, hWindow);
    // Stop and running states are set before the thread exists; clearing the stop request any
    // later could lose one made just after the start.
    m_jobControl.ClearStop();
    m_jobControl.SetRunning();
    // Created suspended so that automatic deletion is off and m_pWorker is set before the thread
    // runs. Otherwise a short job could delete its own thread object while this method still uses
    // it.
    CWinThread* pThread = AfxBeginThread(WorkerProc(nWorker), &m_jobControl, GetGlobals().m_settings.m_nPriority, 0,
                                         CREATE_SUSPENDED);
    if (pThread == nullptr) {
        LogPrintf("Failed to start the worker %d", (int)nWorker);
        // Takes back SetRunning, since no thread will ever report the end and later starts would
        // be refused.
        m_jobControl.JobFinished(1);
        m_jobControl.PostStatus(11, 0);
        return startRefused;
    }
    pThread->m_bAutoDelete = FALSE;
    m_pWorker = pThread;
    pThread->ResumeThread();
    return startOk;
}

void CBackupManger::StopJob()
{
    m_jobControl.StopJob();
}

void CBackupManger::CloseArchive()
{
    // Both forms of IsClosed must be true before Close is skipped. After damage, afAfterException
    // tells the library not to finish the archive as it would after a normal run.
    if (!m_archive.IsClosed() || !m_archive.IsClosed(false))
        m_archive.Close(m_bDamaged ? CZipArchive::afAfterException : CZipArchive::afNoException);
    // Cleared even when nothing was open, so that one job's damage does not affect how the next
    // archive is closed.
    m_bDamaged = FALSE;
}
