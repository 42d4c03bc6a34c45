// A backup run through the progress page in the wizard host: a job of the test's own whose My
// Files choice is a scratch folder of small files, its destination another scratch folder; the
// size check passed as a person does (or at once unattended); the page followed until the run and
// its steps have ended. The messages the main window got (the exit command) are recorded.
#pragma once

#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/mainpages/MainPagesFixture.h"
#include "ui/wizard/Page_BackupProgress.h"

#include <functional>
#include <vector>

class ProgressRunTest : public MainPagesTest
{
protected:
    ProgressRunTest();
    ~ProgressRunTest() override;

    // The job "PgRun" backing up nFiles files of the scratch source into the scratch "dest".
    void PrepareJob(int nFiles = 4);
    // Shows the progress page: the size check's OK is pressed (interactive runs), then the run is
    // followed until the job no longer runs and nothing is left to handle. bCancel cancels the
    // size check instead. FALSE when the run did not end in time.
    BOOL RunPage(BOOL bCancelSizeCheck = FALSE);
    // Handles messages until the page's run and its steps have ended.
    BOOL WaitForRunEnd();

    CPage_BackupProgress* Page() const { return m_pHost->Page<CPage_BackupProgress>(IDD_PAGE_BACKUP_PROGRESS); }
    HWND PageHwnd() const { return PageWnd(IDD_PAGE_BACKUP_PROGRESS); }
    CString Text(int nID) const;
    BOOL Enabled(int nID) const;
    // How often the main window was sent its exit command.
    int ExitCommands() const { return s_nExitCommands; }
    std::string BackupReport() const;

    TempFolder m_scratch;
    CMyFilesItem m_myFiles;
    std::unique_ptr<MyFilesTree> m_pTree;
    // Run when the page is sent a status message (before the page handles it), on the test's
    // thread; posted ones are not seen.
    static std::function<void(UINT nCode)> s_onStatus;

private:
    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
    static int s_nExitCommands;
    static HWND s_hMain;
    static HWND s_hPage;
    HHOOK m_hHook;
    CString m_strOldModulePath;
    int m_nOldVerifyT;
    int m_nOldShowLog;
    int m_nOldSound;
};
