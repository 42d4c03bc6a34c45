/*
 * Runs a real backup through the progress page of the wizard host and lets a test watch it from
 * the same thread. The constructor puts test settings, the item and the tree into the program's
 * globals and hooks the thread; PrepareJob then saves a job, and RunPage shows the page, answers
 * the size check and waits through WaitForRunEnd. The destructor takes everything back in an order
 * that depends on the worker having ended. Hook procedure and test object share the static
 * members.
 */
#include "ui/tests/mainpages/ProgressRun.h"

#include "engine/BackupManger.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

// Static because Windows calls the hook procedure without an object; the constructor resets the
// callback and the counter so that nothing carries over from an earlier test.
std::function<void(UINT)> ProgressRunTest::s_onStatus;
int ProgressRunTest::s_nExitCommands = 0;
HWND ProgressRunTest::s_hMain = nullptr;
HWND ProgressRunTest::s_hPage = nullptr;

ProgressRunTest::ProgressRunTest() : m_hHook(nullptr)
{
    // The settings are global to the process, so the old values are kept for the destructor to put
    // back.
    CSettings& settings = GetGlobals().m_settings;
    m_nOldVerifyT = settings.m_nVerifyT;
    m_nOldShowLog = settings.m_nP_ShowBackupLog;
    m_nOldSound = settings.m_nEnableSound;
    settings.m_nVerifyT = 2;
    settings.m_nP_ShowBackupLog = 0;
    settings.m_nEnableSound = 0;
    s_nExitCommands = 0;
    s_onStatus = nullptr;
    m_pTree = std::make_unique<MyFilesTree>();
    GetBackupManager().SetItem(CBackupManger::slotMyFiles, &m_myFiles);
    GetBackupManager().ClearData();
    m_myFiles.SetTreeWnd(m_pTree->GetHwnd());
    // The gathering walks the items tree before My Files: the folder tree stands in for it.
    GetBackupManager().SetItemsTree(&m_pTree->Tree());
    // A WH_CALLWNDPROC hook on this thread alone runs before the window procedure gets a sent
    // message.
    m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, ::GetCurrentThreadId());
}

ProgressRunTest::~ProgressRunTest()
{
    // The worker has to end first: the steps below take away the host, the tree and the item it
    // may still be using.
    CBackupManger& manager = GetBackupManager();
    if (manager.IsWorkerRunning())
        manager.StopJob();
    EngineTest::WaitForWorkerEnd(manager);
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    s_onStatus = nullptr;
    s_hMain = s_hPage = nullptr;
    m_pHost.reset();
    // The manager was given the addresses of members of this object, so they are withdrawn before
    // those members are destroyed.
    m_myFiles.SetTreeWnd(nullptr);
    manager.SetItemsTree(nullptr);
    manager.SetItem(CBackupManger::slotMyFiles, nullptr);
    manager.ClearData();
    manager.CloseArchive();
    GetCurrentJob().CleanupBackupTempDir();
    CProjectData::SetClock(nullptr);
    CSettings& settings = GetGlobals().m_settings;
    settings.m_nVerifyT = m_nOldVerifyT;
    settings.m_nP_ShowBackupLog = m_nOldShowLog;
    settings.m_nEnableSound = m_nOldSound;
}

LRESULT CALLBACK ProgressRunTest::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Whatever the code, the message goes on to the next hook below. An empty callback is tested
    // for because calling an empty std::function throws.
    if (nCode == HC_ACTION && pMessage != nullptr) {
        if (pMessage->hwnd == s_hMain && pMessage->message == WM_COMMAND &&
            LOWORD(pMessage->wParam) == CPage_BackupProgress::kExitCommand)
            ++s_nExitCommands;
        if (pMessage->hwnd == s_hPage && pMessage->message == WM_JOB_STATUS && s_onStatus)
            s_onStatus((UINT)pMessage->wParam);
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void ProgressRunTest::PrepareJob(int nFiles)
{
    m_scratch.MakeFolder("source");
    m_scratch.MakeFolder("dest");
    // File i has 30000 + 1000 * i bytes, so the default four run from 30000 to 33000 bytes and no
    // two are the same size.
    for (int i = 0; i < nFiles; i++)
        ASSERT_TRUE(m_scratch.WriteBytes("source\\file" + std::to_string(i) + ".txt",
                                         EngineTest::MakeBytes(30000 + 1000 * i, i, i % 2 == 0)));
    // A failed ASSERT leaves only this method; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_NE(nullptr, m_pTree->AddFolder(m_scratch.PathOf("source").c_str(), 2));
    CCurrentJob& job = Job();
    job.ResetToDefaults();
    job.m_strName = "PgRun";
    job.m_strFolder = m_scratch.PathOf("dest").c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_strBackupFileName = "PgRun.zbm";
    job.SetValidateAfterBackup(FALSE);
    job.BuildBackupFileName();
    ASSERT_TRUE(SaveCurrentJob());
}

BOOL ProgressRunTest::RunPage(BOOL bCancelSizeCheck)
{
    // A second call reuses the host, so a test can run the page more than once.
    if (!m_pHost) {
        CreateHost(IDD_PAGE_HOME);
        if (!m_pHost)
            return FALSE;
    }
    s_hMain = m_pHost->m_hWnd;
    s_hPage = PageHwnd();
    if (GetRunOptions().bUnattended) {
        m_pHost->ShowPage(IDD_PAGE_BACKUP_PROGRESS);
    } else {
        // The driver must exist before ShowPage, because a modal size check keeps that call from
        // returning until somebody answers it.
        CModalDriver driver([bCancelSizeCheck](HWND hDlg) {
            if (bCancelSizeCheck) {
                ClickButton(hDlg, IDCANCEL);
                return;
            }
            PollUntil([hDlg] { return ::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)) != FALSE; }, 20000);
            ClickButton(hDlg, IDOK);
        }, 30000);
        m_pHost->ShowPage(IDD_PAGE_BACKUP_PROGRESS);
        if (!driver.Finish())
            return FALSE;
    }
    return WaitForRunEnd();
}

BOOL ProgressRunTest::WaitForRunEnd()
{
    // The steps after a backup start further workers (validation, self-extractor): the run has
    // ended once no worker runs after everything queued was handled.
    CBackupManger& manager = GetBackupManager();
    // Handling the queued messages can start the next worker, for instance validation after the
    // backup; the check after PumpPending then sends the loop round again. Ten such rounds without
    // rest count as a run that did not end.
    for (int nRound = 0; nRound < 10; ++nRound) {
        if (!PumpUntil([&] { return !manager.IsWorkerRunning(); }, 60000))
            return FALSE;
        EngineTest::WaitForWorkerEnd(manager);
        PumpPending();
        if (!manager.IsWorkerRunning())
            return TRUE;
    }
    return FALSE;
}

CString ProgressRunTest::Text(int nID) const
{
    return GetControlText(PageHwnd(), nID);
}

BOOL ProgressRunTest::Enabled(int nID) const
{
    return ::IsWindowEnabled(::GetDlgItem(PageHwnd(), nID));
}

std::string ProgressRunTest::BackupReport() const
{
    return ReadReplacedFile((LPCSTR)GetBackupSkinPath(GetCurrentJob()));
}
