// The test-backup dialog on backups the engine made: a good one passes (17), a damaged one fails
// (16), each with its lines and its detailed log; a stop the engine asks for after the end starts
// nothing; closing during a test stops the worker first; a set added through its main.zbm keeps
// its folder whole.
#include "ui/dialogs/Dlg_TestBackup.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/WinApp.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

class TestBackupDlgTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_strOldModulePath = GetGlobals().m_settings.m_strModulePath;
        GetGlobals().m_settings.m_strModulePath = (TestProgramFolder() + "\\..\\resources").c_str();
        GetCurrentJob().CreateImageList();
        m_scratch.MakeFolder("source");
        for (int i = 0; i < 6; i++)
            ASSERT_TRUE(m_scratch.WriteBytes("source\\file" + std::to_string(i) + ".bin", MakeBytes(40000, i, i % 2 == 0)));
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Tested";
        job.m_strFolder = m_scratch.Path().c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_strBackupFileName = "Tested.zbm";
        job.BuildBackupFileName();
        CBackupManger& manager = GetBackupManager();
        manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
        manager.ClearData();
        StartReport(manager);
        m_myFiles.SetTreeWnd(m_tree.GetHwnd());
        ASSERT_NE(nullptr, m_tree.AddFolder(m_scratch.PathOf("source").c_str(), 2));
        CString strDataFile;
        ASSERT_EQ(0, m_myFiles.Backup(strDataFile));
        JobRun run = RunBackup(manager);
        ASSERT_EQ(10u, run.nFinalStatus);
        m_strBackup = (LPCSTR)job.GetBackupFilePath();
        ASSERT_TRUE(SaveCurrentJob());
        manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        manager.ClearData();
        manager.CloseArchive();
        // The damaged copy: bytes of the first entry's data changed.
        std::string bytes = ReadWholeFile(m_strBackup);
        for (size_t i = 200; i < 260; i++)
            bytes[i] = (char)(bytes[i] ^ 0x5A);
        ASSERT_TRUE(m_scratch.WriteBytes("Damaged.zbm", bytes));
    }
    void TearDown() override
    {
        GetBackupManager().SetItem(CBackupManger::slotMyFiles, nullptr);
        GetBackupManager().ClearData();
        GetBackupManager().CloseArchive();
        GetCurrentJob().CleanupBackupTempDir();
        GetGlobals().m_settings.m_strModulePath = m_strOldModulePath;
        DataFolderTest::TearDown();
    }

    INT_PTR Run(std::function<void(CDlg_TestBackup&, HWND)> script)
    {
        CDlg_TestBackup dlg;
        return DoModalDriven(dlg, [&dlg, &script](HWND hDlg) { script(dlg, hDlg); });
    }

    // Test pressed; waits for the end of the test.
    static void TestSelected(CDlg_TestBackup& dlg, HWND hDlg)
    {
        ClickButton(hDlg, IDC_TEST_START);
        EXPECT_TRUE(PollUntil([&dlg] { return !dlg.IsTestRunning(); }));
        EXPECT_TRUE(PollUntil([] { return !GetBackupManager().IsWorkerRunning(); }));
    }

    CMyFilesItem m_myFiles;
    MyFilesTree m_tree;
    std::string m_strBackup;
    CString m_strOldModulePath;
};

TEST_F(TestBackupDlgTest, AGoodAndADamagedBackup)
{
    SystemActionsRecorder actions;
    PromptScript script;
    script.ExpectOpenFile({m_scratch.PathOf("Damaged.zbm").c_str()});
    std::string damaged = m_scratch.PathOf("Damaged.zbm");
    CString strTextLog;
    Run([&](CDlg_TestBackup& dlg, HWND hDlg) {
        // The saved job's backup is listed and selected (the window shows before its list is filled).
        EXPECT_TRUE(PollUntil([&dlg] { return !dlg.GetSelectedPath().IsEmpty(); }));
        EXPECT_EQ(CString(m_strBackup.c_str()), dlg.GetSelectedPath());
        EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDC_TEST_START)));
        TestSelected(dlg, hDlg);
        EXPECT_EQ(LoadText(IDS_TEST_PASSED), GetControlText(hDlg, IDC_TEST_STATUS));
        SaveScreenshot(hDlg, "test_backup_passed");
        ClickButton(hDlg, IDC_TEST_DETAILS);
        std::string report = ReadWholeFile((LPCSTR)GetTestLogPath());
        EXPECT_NE(std::string::npos, report.find((LPCSTR)dlg.GetTextLogPath())) << report;
        EXPECT_EQ(std::string::npos, report.find("$$Detailedlog$$"));
        strTextLog = dlg.GetTextLogPath();

        ClickButton(hDlg, IDC_TEST_ADD_FILE);
        EXPECT_EQ(CString(damaged.c_str()), dlg.GetSelectedPath());
        TestSelected(dlg, hDlg);
        EXPECT_EQ(LoadText(IDS_TEST_FAILED), GetControlText(hDlg, IDC_TEST_STATUS));
        SaveScreenshot(hDlg, "test_backup_failed");
        // An item line without its text changes nothing; the engine's stop after the end starts
        // no new test.
        ::SendMessageA(hDlg, WM_JOB_STATUS, 24, 0);
        EXPECT_EQ(LoadText(IDS_TEST_FAILED), GetControlText(hDlg, IDC_TEST_STATUS));
        ::SendMessageA(hDlg, WM_JOB_STATUS, 26, 0);
        EXPECT_FALSE(dlg.IsTestRunning());
        EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
        ClickButton(hDlg, IDC_TEST_REFRESH);
        EXPECT_EQ(CString(m_strBackup.c_str()), dlg.GetSelectedPath());
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(0u, script.Remaining());
    std::string log = ReadWholeFile((LPCSTR)strTextLog);
    EXPECT_NE(std::string::npos, log.find(LoadText(IDS_TEST_PASSED))) << log;
    EXPECT_NE(std::string::npos, log.find(LoadText(IDS_TEST_FAILED))) << log;
    EXPECT_NE(std::string::npos, log.find("...Failed")) << log;
    EXPECT_NE(std::string::npos, log.find("...Ok")) << log;
    bool bOpened = false;
    for (const auto& call : actions.Calls())
        bOpened = bOpened || call.strTarget.Find("testlog.html") >= 0;
    EXPECT_TRUE(bOpened);
}

// The path column takes the room to the list's right edge and shows the whole path; a new test
// clears the last one's result, so that a box the new test puts up is never read against it.
TEST_F(TestBackupDlgTest, ThePathIsShownWholeAndANewTestClearsTheLastResult)
{
    m_scratch.MakeFolder("Set");
    ASSERT_TRUE(m_scratch.WriteBytes("Set\\MAIN.ZBM", "no set's header"));
    std::string statusAtBox = "(no box)";
    HWND hTestDlg = nullptr;
    PromptScript script;
    script.ExpectOpenFile({m_scratch.PathOf("Set\\MAIN.ZBM").c_str()});
    script.ExpectMessageBoxAfter(
        [&] {
            char szText[512] = "";
            ::GetDlgItemTextA(hTestDlg, IDC_TEST_STATUS, szText, sizeof(szText));
            statusAtBox = szText;
        },
        IDCANCEL, LoadText(IDS_CATALOG_RETRY));
    script.ExpectMessageBox(IDOK, LoadText(IDS_CATALOG_UNREADABLE));
    Run([&](CDlg_TestBackup& dlg, HWND hDlg) {
        hTestDlg = hDlg;
        EXPECT_TRUE(PollUntil([&dlg] { return !dlg.GetSelectedPath().IsEmpty(); }));
        HWND hList = TestControl(hDlg, IDC_TEST_LIST);
        CRect client;
        ::GetClientRect(hList, client);
        int nWidths = 0;
        for (int i = 0; i < 3; i++)
            nWidths += ListView_GetColumnWidth(hList, i);
        EXPECT_GE(nWidths, client.Width());
        char szPath[MAX_PATH] = "";
        ListView_GetItemText(hList, 0, 2, szPath, sizeof(szPath));
        EXPECT_EQ(m_strBackup, szPath);
        EXPECT_GT(ListView_GetColumnWidth(hList, 2), ListView_GetStringWidth(hList, szPath));
        SaveScreenshot(hDlg, "test_backup_list");

        TestSelected(dlg, hDlg);
        ASSERT_EQ(LoadText(IDS_TEST_PASSED), GetControlText(hDlg, IDC_TEST_STATUS));
        ClickButton(hDlg, IDC_TEST_ADD_FILE);
        TestSelected(dlg, hDlg);
        EXPECT_EQ(LoadText(IDS_TEST_FAILED), GetControlText(hDlg, IDC_TEST_STATUS));
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_NE("(no box)", statusAtBox);
    EXPECT_EQ(std::string::npos, statusAtBox.find(LoadText(IDS_TEST_PASSED))) << statusAtBox;
}

TEST_F(TestBackupDlgTest, ClosingDuringATestStopsItFirst)
{
    Run([](CDlg_TestBackup& dlg, HWND hDlg) {
        EXPECT_TRUE(PollUntil([&dlg] { return !dlg.GetSelectedPath().IsEmpty(); }));
        ClickButton(hDlg, IDC_TEST_START);
        EXPECT_TRUE(dlg.IsTestRunning() || !GetBackupManager().IsWorkerRunning());
        ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    // The worker is gone with the window: nothing posts to it any more.
    EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
}

TEST_F(TestBackupDlgTest, ASetAddedThroughItsHeaderKeepsItsFolder)
{
    m_scratch.MakeFolder("Set.2024.05");
    ASSERT_TRUE(m_scratch.WriteBytes("Set.2024.05\\MAIN.ZBM", "header"));
    PromptScript script;
    script.ExpectOpenFile({m_scratch.PathOf("Set.2024.05\\MAIN.ZBM").c_str()});
    std::string folder = m_scratch.PathOf("Set.2024.05");
    Run([&folder](CDlg_TestBackup& dlg, HWND hDlg) {
        EXPECT_TRUE(PollUntil([&dlg] { return !dlg.GetSelectedPath().IsEmpty(); }));
        ClickButton(hDlg, IDC_TEST_ADD_FILE);
        EXPECT_EQ(CString(folder.c_str()), dlg.GetSelectedPath());
        EXPECT_EQ(0, dlg.GetOneArchive());
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(0u, script.Remaining());
}

// The file dialog of "Add a backup file..." belongs to the test dialog, not to the main window,
// so that the test dialog stays in front and the main window stays disabled behind it.
TEST_F(TestBackupDlgTest, TheAddedFilesDialogIsOwnedByTheTestDialog)
{
    CWinApp app;
    HWND hMain = ::CreateWindowExA(0, "STATIC", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hMain);
    CWnd main;
    main.Attach(hMain);
    app.m_pMainWnd = &main;
    PromptScript script;
    script.ExpectOpenFile({m_strBackup.c_str()});
    HWND hTestDlg = nullptr;
    CDlg_TestBackup dlg(&main);
    DoModalDriven(dlg, [&](HWND hDlg) {
        hTestDlg = hDlg;
        ClickButton(hDlg, IDC_TEST_ADD_FILE);
        EXPECT_FALSE(::IsWindowEnabled(hMain));
        ClickButton(hDlg, IDOK);
    });
    app.m_pMainWnd = nullptr;
    main.Detach();
    ::DestroyWindow(hMain);
    std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(promptOpenFile, asked[0].kind);
    EXPECT_EQ(hTestDlg, asked[0].hOwner);
}

}  // namespace
