// A person's backups in the real main dialog, with the program's own services behind the engine:
// the normal road (home, project settings, media, data, My Files and a program, settings, progress)
// with its validation passed and the elapsed time past a day unwrapped; the easy road without
// validation, then validated from the progress page; and a run stopped after its first file, which
// leaves the earlier backup as it was; the collapsed summary strip holding the My Files size scan
// until it is expanded. The backups stay in written-main-road\ for Debian's unzip
// and 7-Zip (the road tests' check script), with what each entry must hold.
#include "ui/tests/mainwindow/road/PersonsRoadFixture.h"

namespace {

using PersonsBackupTest = PersonsRoadTest;

}  // namespace

TEST_F(PersonsBackupTest, TheNormalRoadBacksUpValidatesAndReportsBothResults)
{
    const std::string destination = NewFolder("Docs backups");
    g_now = 1700000000;
    CProjectData::SetClock(TestClock);
    m_watch.onStatus = [](UINT nCode) {
        // A hundred hours and five seconds pass while the backup stores its files.
        if (nCode == 12)
            g_now = 1700000000 + 100 * 3600 + 5;
    };

    RunNormalRoad(destination, "main_road", true);
    Shot("main_road_136_progress");

    CPage_BackupProgress* pProgress = Progress();
    ASSERT_NE(nullptr, pProgress);
    EXPECT_EQ(CPage_BackupProgress::resultPassed, pProgress->GetBackupResult());
    EXPECT_EQ(CPage_BackupProgress::resultPassed, pProgress->GetValidationResult());
    EXPECT_NE(m_watch.codes.end(), std::find(m_watch.codes.begin(), m_watch.codes.end(), 10u));
    EXPECT_GE(m_watch.barPositions.size(), 2u) << "the bar never moved";
    EXPECT_EQ(LoadText(IDS_TEST_PASSED), ProgressText(IDC_BPROG_STATUS));
    EXPECT_EQ(CString("100:00:05"), ProgressText(IDC_BPROG_ELAPSED));
    EXPECT_EQ(CString("Docs"), ProgressText(IDC_BPROG_JOB));
    EXPECT_GE(atoi(ProgressText(IDC_BPROG_ADDED)), 6);
    EXPECT_FALSE(ProgressEnabled(IDC_BPROG_STOP));
    EXPECT_FALSE(m_dlg.IsJobRunning());
    std::string report = BackupReport();
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << report;
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_VERIFY_PASSED))) << report;

    const std::string backup = (LPCSTR)GetCurrentJob().GetBackupFilePath();
    ASSERT_EQ(0u, backup.find(destination)) << backup;
    KeepForCheck(backup, "normal", true);
    std::map<std::string, std::string> entries = ReadZip(backup);
    std::string letter = ReadWholeFile(std::string(kSource) + "\\Documents\\letter.txt");
    int nLetters = 0;
    for (const auto& entry : entries)
        nLetters += entry.second == letter ? 1 : 0;
    EXPECT_EQ(1, nLetters);
}

TEST_F(PersonsBackupTest, TheEasyRoadWithoutValidationIsValidatedFromTheProgressPage)
{
    const std::string destination = NewFolder("easy");
    Shot("main_easy_194_home");
    RunEasyRoad(destination, "main_easy");
    CPage_BackupProgress* pProgress = Progress();
    ASSERT_NE(nullptr, pProgress);
    EXPECT_EQ(CPage_BackupProgress::resultPassed, pProgress->GetBackupResult());
    EXPECT_EQ(CPage_BackupProgress::resultNone, pProgress->GetValidationResult());
    ASSERT_TRUE(ProgressEnabled(IDC_BPROG_VALIDATE));
    Shot("main_easy_136_unvalidated");

    ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_BACKUP_PROGRESS), IDC_BPROG_VALIDATE));
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(CPage_BackupProgress::resultPassed, pProgress->GetValidationResult());
    EXPECT_EQ(LoadText(IDS_TEST_PASSED), ProgressText(IDC_BPROG_STATUS));
    Shot("main_easy_136_validated");
    const std::string backup = (LPCSTR)GetCurrentJob().GetBackupFilePath();
    ASSERT_EQ(0u, backup.find(destination)) << backup;
    KeepForCheck(backup, "easy", false);
}

TEST_F(PersonsBackupTest, StopAfterTheFirstFileKeepsTheEarlierBackupAndPurgesNothing)
{
    const std::string destination = NewFolder("stopped");
    RunEasyRoad(destination, nullptr);
    ASSERT_EQ(CPage_BackupProgress::resultPassed, Progress()->GetBackupResult());
    const std::string backup = (LPCSTR)GetCurrentJob().GetBackupFilePath();
    const std::string earlier = ReadWholeFile(backup);
    ASSERT_FALSE(earlier.empty());
    std::vector<std::string> before = ListFolder(destination);

    ASSERT_TRUE(ClickControl(PageWnd(IDD_PAGE_BACKUP_PROGRESS), IDC_BPROG_HOME));
    PumpPending();
    ASSERT_EQ((UINT)IDD_PAGE_HOME, Current());
    m_watch.codes.clear();
    HWND hProgress = PageWnd(IDD_PAGE_BACKUP_PROGRESS);
    m_watch.onStatus = [hProgress](UINT nCode) {
        // Stop, as a person clicks it, once the first file is in.
        if (nCode == 12)
            ::PostMessageA(hProgress, WM_COMMAND, MAKEWPARAM(IDC_BPROG_STOP, BN_CLICKED),
                           (LPARAM)::GetDlgItem(hProgress, IDC_BPROG_STOP));
    };
    RunEasyRoad(destination, nullptr);
    EXPECT_EQ(CPage_BackupProgress::resultFailed, Progress()->GetBackupResult());
    EXPECT_NE(m_watch.codes.end(), std::find(m_watch.codes.begin(), m_watch.codes.end(), 11u));
    EXPECT_EQ(LoadText(IDS_BPROG_FAILED), ProgressText(IDC_BPROG_STATUS));
    for (int nID : {IDC_BPROG_REPORT, IDC_BPROG_HOME, IDC_BPROG_EXIT})
        EXPECT_TRUE(ProgressEnabled(nID)) << nID;
    for (int nID : {IDC_BPROG_STOP, IDC_BPROG_VALIDATE})
        EXPECT_FALSE(ProgressEnabled(nID)) << nID;
    Shot("main_stopped_136");
    EXPECT_TRUE(earlier == ReadWholeFile(backup)) << backup;
    EXPECT_EQ(before, ListFolder(destination)) << "a file was purged or left behind";
}

TEST_F(PersonsBackupTest, TheCollapsedStripHoldsTheSizeScanUntilItIsExpanded)
{
    ClickHomeBackup();
    ASSERT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, Current());
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_TRUE(ClickBar(IDC_PAGES_NEXT));
    ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, Current());
    CPage_Programs* pData = PageOf<CPage_Programs>(IDD_PAGE_PROGRAMS);
    ASSERT_TRUE(ClickTreeItem(pData->GetTree().m_hWnd, WizardTest::FindEntry(pData->GetTree(), categoryMyFiles)));
    PumpPending();
    ASSERT_EQ((UINT)IDD_PAGE_BACKUP_FOLDERS, Current());

    CWnd* pButton = m_dlg.GetSummaryWnd().GetDlgItem(CGPage_SummaryWnd::kButtonId);
    ASSERT_NE(nullptr, pButton);
    CRect button;
    pButton->GetClientRect(button);
    ASSERT_TRUE(ClickAt(pButton->m_hWnd, POINT{button.Width() / 3, button.Height() / 2}));
    PumpPending();
    ASSERT_EQ(1, m_dlg.GetSizingState());
    const ULONGLONG uBefore = GetCurrentJob().GetSummary().GetTotalSize();
    CShellFolderTree& tree = *PageOf<CPage_BackupFolders>(IDD_PAGE_BACKUP_FOLDERS)->GetTree();
    ASSERT_TRUE(tree.SelectPath((std::string(kSource) + "\\Documents").c_str()));
    PumpPending();
    ASSERT_TRUE(ClickAt(tree.m_hWnd, TreeBoxPoint(tree.m_hWnd, tree.GetSelectedItem())));
    PumpPending();
    // Collapsed, the tick starts no scan: nothing is totalled.
    EXPECT_EQ(uBefore, GetCurrentJob().GetSummary().GetTotalSize());

    pButton->GetClientRect(button);
    ASSERT_TRUE(ClickAt(pButton->m_hWnd, POINT{button.Width() * 2 / 3, button.Height() / 2}));
    PumpPending();
    EXPECT_EQ(0, m_dlg.GetSizingState());
    EXPECT_TRUE(PumpUntil([uBefore] { return GetCurrentJob().GetSummary().GetTotalSize() > uBefore; }, 20000));
}
