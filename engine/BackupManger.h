// CBackupManger: the backup engine, one object per process. It reads the program's command line
// into the run options, holds the run's cancel event, hands restored registry files to the
// handler the items install, asks for Outlook Express to be closed, and keeps what a restore of
// registry data leaves for the steps after it.
#pragma once

#include "engine/RunOptions.h"
#include "foundation/ManualEvent.h"

class CAppCommandLine;
class CRegFileRestoreHandler;

class CBackupManger
{
public:
    CBackupManger() = default;
    CBackupManger(const CBackupManger&) = delete;
    CBackupManger& operator=(const CBackupManger&) = delete;

    // This process's command line into this process's run options. Always 1.
    int ParseCommandLine();
    // Sets the defaults of the options the switches may clear, then applies every switch in order
    // ("/" or "-", any case); unknown switches are ignored and the last -job wins. Always 1.
    int ParseCommandLine(CAppCommandLine& commandLine, RunOptions& options);

    // Installs the handler of restored registry files (NULL: none) and returns the one before.
    // The caller keeps it alive while it is installed.
    CRegFileRestoreHandler* SetRegFileRestoreHandler(CRegFileRestoreHandler* pHandler);
    // A restore begins: clears the cursor mark and what the handler keeps of an earlier restore.
    void BeginRegFileRestore();
    // Hands the restored file to the installed handler (Restore worker thread). Always TRUE; a
    // file restored while no handler is installed is logged and left as it is.
    BOOL RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget);

    // Before Outlook Express data is backed up or restored (user-interface thread): 0 go on, 1
    // stop. A window of Outlook Express's class brings up the question whether to close it (Yes
    // closes it and looks again); without bAsk any such window stops. A window found only by its
    // title is a warning the user may pass. Unattended runs go on without a question.
    int AskCloseOutlookExpress(BOOL bAsk);

    // Set while the user cancels a run; the items test it between rows and files.
    CManualEvent m_evCancel;
    // Cursor files were restored: the cursors are reloaded once the restore has ended.
    BOOL m_bCursorRestored = FALSE;
    // An Outlook restore's store file and profile name, kept for the repair of the profile.
    CString m_strRestoredStorePath;
    CString m_strRestoredProfileName;

private:
    CRegFileRestoreHandler* m_pRegFileRestore = nullptr;
};

// The backup manager of this process.
CBackupManger& GetBackupManager();
