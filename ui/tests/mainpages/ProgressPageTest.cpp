// The backup progress page running real backups in the wizard host: a run that ends with its
// validation passed and the elapsed time past a day unwrapped; a run stopped after its first file
// (code 11) that leaves the earlier backup as it was and purges nothing; the size check's refusals
// going to their pages; and unattended runs that end by themselves, failed, whatever stops them.
#include "ui/tests/mainpages/ProgressRun.h"

#include "engine/BackupManger.h"
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <map>
#include <set>
#include <string>
#include <vector>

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
    // The shortcut made has its line between empty lines.
    const std::string made = std::string("<br><br>") + (LPCSTR)LoadText(IDS_SHORTCUT_CREATED) + "<br><br>";
    EXPECT_NE(std::string::npos, report.find(made)) << report;
    SaveScreenshot(m_pHost->m_hWnd, "backup-progress-validated");
}

// At the end the count of bytes done is the job's whole count, not the last count the running job
// happened to post.
TEST_F(ProgressPageTest, BytesDoneAtTheEndAreTheJobsBytes)
{
    PrepareJob(6);
    ASSERT_TRUE(RunPage());
    ASSERT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult());
    const ULONGLONG uTotal = GetBackupManager().GetJobControl().GetTotal();
    EXPECT_GE(uTotal, 6u * 30000u);
    std::string digits;
    for (char c : std::string((LPCSTR)Text(IDC_BPROG_BYTES))) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    EXPECT_EQ(std::to_string(uTotal), digits) << (LPCSTR)Text(IDC_BPROG_BYTES);
}

// A destination below a file: the size check shows no free space for it, and the run ends naming
// the file in the way, on the page and in the report, not a medium that was never asked for.
TEST_F(ProgressPageTest, AFolderThatCannotBeMadeIsNamedAsTheCause)
{
    PrepareJob();
    ASSERT_TRUE(m_scratch.WriteBytes("blocker", "a file where a folder would go"));
    Job().m_strFolder = m_scratch.PathOf("blocker\\below").c_str();
    Job().BuildBackupFileName();
    CreateHost(IDD_PAGE_HOME);
    CString strFree;
    CModalDriver driver([&strFree](HWND hDlg) {
        PollUntil([hDlg] { return ::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)) != FALSE; }, 20000);
        strFree = GetControlText(hDlg, IDC_SIZECALC_FREE);
        ClickButton(hDlg, IDOK);
    }, 30000);
    m_pHost->ShowPage(IDD_PAGE_BACKUP_PROGRESS);
    ASSERT_TRUE(driver.Finish());
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(LoadText(IDS_SIZECALC_FOLDER_NOT_MADE), strFree);
    EXPECT_EQ(CPage_BackupProgress::resultFailed, Page()->GetBackupResult());
    const std::string cause = m_scratch.PathOf("blocker") + " is a file";
    CString strStatus = Text(IDC_BPROG_STATUS);
    EXPECT_EQ(0, strStatus.Find(LoadText(IDS_BPROG_FAILED))) << (LPCSTR)strStatus;
    EXPECT_NE(-1, strStatus.Find(cause.c_str())) << (LPCSTR)strStatus;
    std::string report = BackupReport();
    EXPECT_NE(std::string::npos, report.find(cause)) << report;
    EXPECT_EQ(std::string::npos, report.find((LPCSTR)LoadText(IDS_REPORT_CANNOT_CREATE))) << report;
    SaveScreenshot(m_pHost->m_hWnd, "backup-progress-folder-not-made");
}

namespace {

// The files the backup's My Files data file lists, and those the restore tree built from it offers.
void ReadMyFilesData(const std::string& dataFile, std::set<std::string>& listed, std::set<std::string>& offered)
{
    TempFolder work;
    ASSERT_TRUE(work.WriteBytes("MyFiles.zdat", dataFile));
    CMyFilesItem reader;
    ASSERT_TRUE(reader.LoadList(work.PathOf("MyFiles.zdat").c_str()));
    for (INT_PTR i = 0; i < reader.m_backupList.GetSize(); ++i)
        listed.insert((LPCSTR) static_cast<CAddInfo*>(reader.m_backupList[i])->m_strEntryName);
    MyFilesTree tree;
    reader.FillTree(tree.GetHwnd(), TVI_ROOT);
    CItemsTreeWnd& wnd = tree.Tree();
    for (HTREEITEM hItem = wnd.GetRootItem(); hItem != nullptr; hItem = wnd.GetNextItemEx(hItem)) {
        auto pFolder = reinterpret_cast<CShellFolderRecord*>(wnd.GetItemData(hItem));
        for (int i = 0; pFolder != nullptr && i < pFolder->GetFileCount(); ++i)
            offered.insert((LPCSTR)pFolder->GetFileEntry(i)->m_strPath);
    }
}

}  // namespace

// The destination inside the ticked folder: no run takes in the backup before it nor the program's
// staging folders there, and once the destination is there the size stays the same run to run. The
// My Files data file, and the restore tree made from it, name just the files the backup holds.
TEST_F(ProgressPageTest, ABackupInsideTheTickedFolderLeavesItsOwnOutputOut)
{
    PrepareJob();
    ASSERT_TRUE(m_scratch.MakeFolder("source\\ZBackupTempDir"));
    ASSERT_TRUE(m_scratch.MakeFolder("source\\ZBackupTempDir\\ZBM5A5Temp"));
    ASSERT_TRUE(m_scratch.WriteBytes("source\\ZBackupTempDir\\ZBM5A5Temp\\left.dat", "left by a killed run"));
    Job().m_strFolder = m_scratch.PathOf("source\\Backups").c_str();
    Job().BuildBackupFileName();
    const std::string backup = (LPCSTR)Job().GetBackupFilePath();
    ASSERT_EQ(m_scratch.PathOf("source\\Backups\\PgRun.zbm"), backup);
    std::vector<size_t> sizes;
    for (int nRun = 0; nRun < 3; ++nRun) {
        if (nRun > 0)
            m_pHost->ShowPage(IDD_PAGE_HOME);
        ASSERT_TRUE(RunPage()) << nRun;
        ASSERT_EQ(CPage_BackupProgress::resultPassed, Page()->GetBackupResult()) << nRun;
        sizes.push_back(ReadWholeFile(backup).size());
        std::map<std::string, std::string> entries = EngineTest::ReadZip(backup);
        std::set<std::string> stored;
        for (const auto& entry : entries) {
            EXPECT_EQ(std::string::npos, entry.first.find("Backups\\")) << entry.first;
            EXPECT_EQ(std::string::npos, entry.first.find("ZBackupTempDir")) << entry.first;
            if (entry.first.find("source\\") != std::string::npos)
                stored.insert(entry.first);
        }
        EXPECT_EQ(4u, stored.size()) << nRun;
        std::set<std::string> listed, offered;
        ReadMyFilesData(entries["MyFiles.zdat"], listed, offered);
        EXPECT_EQ(stored, listed) << nRun;
        ASSERT_EQ(stored.size(), offered.size()) << nRun;
        for (const std::string& path : offered) {
            EXPECT_EQ(std::string::npos, path.find("\\Backups\\")) << path;
            EXPECT_EQ(std::string::npos, path.find("ZBackupTempDir")) << path;
        }
    }
    EXPECT_EQ(sizes[1], sizes[2]);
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
        UINT nReportPart;   // the string the report gives the reason with, 0 when none is asked for
    };
    const Case cases[] = {
        {"nothing to back up", [this] { m_pTree->Tree().UnCheckAll(); }, IDS_SIZECALC_NOTHING},
        {"a destination whose parent is a file",
         [this] {
             m_pTree->Tree().CheckAll();
             ASSERT_TRUE(m_scratch.WriteBytes("blocker", "x"));
             Job().m_strFolder = m_scratch.PathOf("blocker\\dest").c_str();
             Job().BuildBackupFileName();
         },
         0},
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
        if (c.nReportPart != 0) {
            EXPECT_NE(std::string::npos, BackupReport().find((LPCSTR)LoadText(c.nReportPart))) << BackupReport();
        }
        m_pHost->ShowPage(IDD_PAGE_HOME);
    }
}

}  // namespace
