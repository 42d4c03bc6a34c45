// The backup progress page running real backups in the wizard host: a run that ends with its
// validation passed and the elapsed time past a day unwrapped; a run stopped after its first file
// (code 11) that leaves the earlier backup as it was and purges nothing; the size check's refusals
// going to their pages; and unattended runs that end by themselves, failed, whatever stops them.
#include "ui/tests/mainpages/ProgressRun.h"

#include "engine/BackupManger.h"
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <string>

#include <shlobj.h>

namespace {

time_t g_now = 0;
time_t TestClock()
{
    return g_now;
}

class ProgressPageTest : public ProgressRunTest
{
};

TEST_F(ProgressPageTest, ARunEndsWithItsValidationPassedAndTheTimeNotWrappedPastADay)
{
    PrepareJob();
    Job().SetValidateAfterBackup(TRUE);
    // The box of the project settings page: the shortcut is made when the backup starts.
    Job().m_bDesktopShortcut = TRUE;
    const std::string shortcut = std::string((LPCSTR)GetSpecialFolder(CSIDL_DESKTOPDIRECTORY)) + "\\PgRun.lnk";
    ::DeleteFileA(shortcut.c_str());
    GetGlobals().m_settings.m_nVerifyT = 0;
    g_now = 1700000000;
    CProjectData::SetClock(TestClock);
    CreateHost(IDD_PAGE_HOME);
    s_onStatus = [](UINT nCode) {
        // A hundred hours and five seconds pass while the backup stores its files.
        if (nCode == 12)
            g_now = 1700000000 + 100 * 3600 + 5;
    };
    ASSERT_TRUE(RunPage());
    EXPECT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult());
    EXPECT_EQ(CPage_BackupProgress::resultPassed, Page()->GetValidationResult());
    EXPECT_EQ(LoadText(IDS_TEST_PASSED), Text(IDC_BPROG_STATUS));
    EXPECT_TRUE(::DeleteFileA(shortcut.c_str())) << shortcut;
    EXPECT_EQ(CString("100:00:05"), Text(IDC_BPROG_ELAPSED));
    EXPECT_EQ(CString("PgRun"), Text(IDC_BPROG_JOB));
    EXPECT_FALSE(Text(IDC_BPROG_BYTES).IsEmpty());
    // The four files and the catalog's own.
    EXPECT_NE(-1, Text(IDC_BPROG_ADDED).Find(LoadText(IDS_BPROG_ADDED)));
    EXPECT_GE(atoi(Text(IDC_BPROG_ADDED)), 4);
    for (int nID : {IDC_BPROG_REPORT, IDC_BPROG_VALIDATE, IDC_BPROG_HOME, IDC_BPROG_EXIT})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_FALSE(Enabled(IDC_BPROG_STOP));
    EXPECT_EQ(0, ExitCommands());
    EXPECT_EQ(1, m_pHost->GetRunsEnded());
    EXPECT_EQ(0, m_pHost->GetLastExitCode());
    // The report was written at the end, with both results.
    std::string report = BackupReport();
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << report;
    EXPECT_NE(std::string::npos, report.find("PgRun.zbm")) << report;
    SaveScreenshot(m_pHost->m_hWnd, "backup-progress-validated");
}

TEST_F(ProgressPageTest, StopAfterTheFirstFileKeepsTheEarlierBackupAndPurgesNothing)
{
    PrepareJob(8);
    // Keep one dated backup: the first run records its backup in the purge list, and a second run
    // that purged would delete it.
    Job().m_nPurgeMode = CProjectData::purgeKeepCount;
    Job().m_nPurgeKeep = 1;
    Job().m_bDateStamp = TRUE;
    Job().m_nDateFormat = 5;
    Job().BuildBackupFileName();
    ASSERT_TRUE(RunPage());
    ASSERT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult());
    const std::string strEarlierPath = (LPCSTR)Job().GetBackupFilePath();
    std::string strEarlier = ReadWholeFile(strEarlierPath);
    ASSERT_FALSE(strEarlier.empty());
    Job().BuildBackupFileName();
    ASSERT_NE(CString(strEarlierPath.c_str()), Job().GetBackupFilePath());
    HWND hPage = PageHwnd();
    s_onStatus = [hPage](UINT nCode) {
        if (nCode == 12)
            ::PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_BPROG_STOP, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hPage, IDC_BPROG_STOP));
    };
    m_pHost->ShowPage(IDD_PAGE_HOME);
    ASSERT_TRUE(RunPage());
    EXPECT_EQ(CPage_BackupProgress::resultFailed, Page()->GetBackupResult());
    EXPECT_EQ(LoadText(IDS_BPROG_FAILED), Text(IDC_BPROG_STATUS));
    for (int nID : {IDC_BPROG_REPORT, IDC_BPROG_HOME, IDC_BPROG_EXIT})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_FALSE(Enabled(IDC_BPROG_STOP));
    EXPECT_FALSE(Enabled(IDC_BPROG_VALIDATE));
    EXPECT_TRUE(strEarlier == ReadWholeFile(strEarlierPath)) << strEarlierPath;
    EXPECT_EQ(0, ExitCommands());
    SaveScreenshot(m_pHost->m_hWnd, "backup-progress-stopped");
}

TEST_F(ProgressPageTest, SelfExtractorPositionsPastTwoGigabytesStayPositive)
{
    CreateHost(IDD_PAGE_HOME);
    CProgressCtrlXEX& bar = Page()->GetBar();
    bar.SetRange(0ULL, 0x100000000ULL);
    ::SendMessageA(PageHwnd(), WM_JOB_STATUS, 19, (LPARAM)(DWORD)0xF0000000u);
    EXPECT_EQ(0xF0000000ULL, bar.GetPos_Total());
}

TEST_F(ProgressPageTest, SizeCheckCancelledGoesBackToTheDataSelection)
{
    PrepareJob();
    CreateHost(IDD_PAGE_HOME);
    ASSERT_TRUE(RunPage(TRUE));
    PumpPending();
    EXPECT_EQ((UINT)IDD_PAGE_PROGRAMS, m_pHost->Current());
    EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
    EXPECT_EQ(CPage_BackupProgress::resultNone, Page()->GetBackupResult());
}

TEST_F(ProgressPageTest, UnattendedRunsThatCannotGoOnEndByThemselvesFailed)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* pszReportPart;
    };
    const Case cases[] = {
        {"nothing to back up", [this] { m_pTree->Tree().UnCheckAll(); },
         "The size check of the job ended"},
        {"a destination whose parent is a file",
         [this] {
             m_pTree->Tree().CheckAll();
             ASSERT_TRUE(m_scratch.WriteBytes("blocker", "x"));
             Job().m_strFolder = m_scratch.PathOf("blocker\\dest").c_str();
             Job().BuildBackupFileName();
         },
         nullptr},
    };
    PrepareJob();
    CreateHost(IDD_PAGE_HOME);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions& options = GetRunOptions();
        options = RunOptions();
        options.bUnattended = TRUE;
        options.bExitAfterJob = TRUE;
        options.bValidate = TRUE;
        int nRunsBefore = m_pHost->GetRunsEnded();
        c.arrange();
        {
            // Questions get their unattended answers, as under the program's -e.
            UnattendedPrompts prompts;
            ASSERT_TRUE(RunPage());
        }
        // The run ended once, failed: the window ends a command-line run with that code.
        EXPECT_EQ(nRunsBefore + 1, m_pHost->GetRunsEnded());
        EXPECT_EQ(1, m_pHost->GetLastExitCode());
        EXPECT_FALSE(m_pHost->IsJobRunning());
        if (c.pszReportPart != nullptr) {
            EXPECT_NE(std::string::npos, BackupReport().find(c.pszReportPart)) << BackupReport();
        }
        m_pHost->ShowPage(IDD_PAGE_HOME);
    }
}

}  // namespace
