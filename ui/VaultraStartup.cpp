#include "ui/VaultraStartup.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/ReportFiles.h"
#include "engine/RestoreJournal.h"
#include "foundation/Globals.h"
#include "mfc/PromptLayer.h"
#include "mfc/WinApp.h"
#include "ui/LayoutDlg.h"
#include "ui/wizard/ProgramServices.h"
#include "ui/wizard/VaultraDlg.h"

void CVaultraStartup::ParseCommandLine()
{
    GetBackupManager().ParseCommandLine();
}

bool CVaultraStartup::IsUnattended() const
{
    return GetRunOptions().bUnattended != FALSE;
}

void CVaultraStartup::RunFirstRunDialog()
{
    CPromptLayer::Ask("Layout", "Choose the layout", IDCANCEL, [] {
        CLayoutDlg dlg;
        return (int)dlg.DoModal();
    });
}

void CVaultraStartup::RemoveAbandonedTempFolders()
{
    CCurrentJob& job = GetCurrentJob();
    // From here on each working folder is listed from its making until it goes, so that the next
    // start finds it after a kill, wherever it was made.
    job.SetWorkFolderKey(GetGlobals().m_settings.m_strWorkFoldersKey);
    job.RemoveAbandonedTempFolders();
}

void CVaultraStartup::RemoveRestoreLeftovers()
{
    CRestoreJournal::RemoveLeftovers(CCurrentJob::GetRestoreInfoFolder());
}

void CVaultraStartup::CleanupTempFolder()
{
    // A backup opened for restore keeps files of the folder open until it is closed.
    GetBackupManager().CloseArchive();
    GetCurrentJob().CleanupBackupTempDir();
    RemoveWrittenTestLog();
}

void CVaultraStartup::RunMainDialog(CWinApp& app)
{
    // The engine's items and services for the whole run of the main dialog.
    CProgramServices services;
    services.Install(m_pDiscServices);
    // The system files that no backup takes, as they lie on this machine, resolved once before
    // any job can run: the background size count reads them while jobs start and end.
    CCurrentJob& job = GetCurrentJob();
    job.BuildBuiltInExclusions();
    job.ResolveExclusions();
    CVaultraDlg dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    app.m_pMainWnd = nullptr;
    m_nExitCode = dlg.GetExitCode();
    services.Uninstall();
}
