// The restore program's main dialog in this process, on its own resources and page set, with a
// backup opened as the program opens it: where Next leads when nothing is ticked or the
// confirmation is cancelled, the engine's stop request ignored, the backup's description, the
// report opened through the system's seam, and closing while a job runs.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/JobControl.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "extractor/VaultrexDlg.h"
#include "extractor/VaultrexPageSet.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/Page_RestoreProgress.h"
#include "ui/wizard/ProgramServices.h"
#include "ui/wizard/RestorePageOptions.h"

#include <gtest/gtest.h>

#include <thread>

using namespace VaultrexTest;

namespace {

class VaultrexDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hProgram = ::LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, m_hProgram);
        m_hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hProgram);
        GetCurrentJob().ResetToDefaults();
        CProgramServices::Setup setup;
        setup.bPostJobServices = FALSE;
        m_services.Install(setup);
        CRestorePageSet::Install(&m_pageSet);
        std::string backup = m_folder.PathOf("Pictures.zbm");
        ASSERT_TRUE(WriteWholeFile(backup, Fixture("plain.zbm")));
        CBackupManger& manager = GetBackupManager();
        ASSERT_EQ(0, manager.OpenBackupForRestore(backup.c_str()));
        manager.SetMode(1);
        GetCurrentJob().SetRestoreSource(backup.c_str());
    }
    void TearDown() override
    {
        CBackupManger& manager = GetBackupManager();
        manager.SetMode(0);
        manager.CloseArchive();
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetSelection();
        GetCurrentJob().ResetToDefaults();
        CRestorePageSet::Install(nullptr);
        SetRestorePageOptions(RestorePageOptions());
        m_services.Uninstall();
        AfxSetResourceHandle(m_hPrevious);
        if (m_hProgram != nullptr)
            ::FreeLibrary(m_hProgram);
    }

    static UINT Current(CVaultrexDlg& dlg) { return dlg.m_pages.GetCurrentPageDlg(); }

    TempFolder m_folder;
    CProgramServices m_services;
    CVaultrexPageSet m_pageSet;
    HMODULE m_hProgram = nullptr;
    HINSTANCE m_hPrevious = nullptr;
};

TEST_F(VaultrexDlgTest, NextComesBackToTheContentsWhenNothingRunsAndStopRequestsAreIgnored)
{
    CVaultrexDlg dlg;
    CModalDriver driver([&](HWND hDlg) {
        ASSERT_TRUE(PumpUntil([&] { return Current(dlg) == IDD_PAGE_RESTORE_ITEMS; }));
        HWND hPages = ::GetDlgItem(hDlg, IDC_VAULTREX_PAGES);
        EXPECT_TRUE(PumpUntil([&] { return !IsControlEnabled(hPages, IDC_PAGES_PREVIOUS); }));
        // Cancel at the confirmation, then "Restore Now" with nothing ticked: back each time.
        for (int nAnswer : {IDCANCEL, IDOK}) {
            PromptScript script;
            script.ExpectDialog("RestoreOptions", nAnswer);
            if (nAnswer == IDOK)
                script.ExpectMessageBox(IDOK, "Zelvo detected no items to restore.");
            ClickButton(hPages, IDC_PAGES_NEXT);
            EXPECT_TRUE(PumpUntil([&] { return Current(dlg) == IDD_PAGE_RESTORE_ITEMS && script.Remaining() == 0; }))
                << nAnswer;
            EXPECT_TRUE(PumpUntil([&] { return !IsControlEnabled(hPages, IDC_PAGES_PREVIOUS); }));
            EXPECT_FALSE(GetBackupManager().IsWorkerRunning());
        }
        // The engine's request to stop is no click on Stop here.
        HWND hProgress = dlg.m_pages.GetPageDlgHandle(IDD_PAGE_RESTORE_PROGRESS);
        ASSERT_NE(nullptr, hProgress);
        EXPECT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_STOP));
        ::SendMessageA(hProgress, WM_JOB_STATUS, 26, 0);
        EXPECT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_STOP));
        EXPECT_FALSE(IsControlEnabled(hProgress, IDC_RPROG_REPORT));

        // The backup's description, asked through the prompt layer.
        {
            PromptScript script;
            script.ExpectDialog("BackupInfo", IDOK);
            HWND hContents = dlg.m_pages.GetPageDlgHandle(IDD_PAGE_RESTORE_ITEMS);
            ASSERT_NE(nullptr, ::GetDlgItem(hContents, IDC_RITEMS_BACKUP_INFO));
            ClickButton(hContents, IDC_RITEMS_BACKUP_INFO);
            EXPECT_EQ(0u, script.Remaining());
        }
        // The report, when there is one, opens through the system's seam.
        CreateDataFolder();
        ASSERT_TRUE(WriteWholeFile((LPCSTR)GetRestoreReportPath(), "<html></html>"));
        {
            SystemActionsRecorder recorder;
            ::SendMessageA(hProgress, WM_COMMAND, IDC_RPROG_REPORT, 0);
            std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
            ASSERT_EQ(1u, calls.size());
            EXPECT_NE(-1, calls[0].strTarget.Find("Restore.html")) << (LPCSTR)calls[0].strTarget;
        }
        ::DeleteFileA(GetRestoreReportPath());
        ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    dlg.DoModal();
    EXPECT_TRUE(driver.Finish());
}

// Closing while a job runs asks first; No keeps the window, Yes stops the worker and then closes.
TEST_F(VaultrexDlgTest, ClosingDuringAJobAsksAndStopsTheWorker)
{
    CJobControl& job = GetBackupManager().GetJobControl();
    job.ClearStop();
    job.SetRunning();
    // A worker that ends when it is asked to stop, as the restore thread does.
    std::thread worker([&job] {
        while (!job.IsStopRequested())
            ::SwitchToThread();
        job.JobFinished(1);
    });
    CVaultrexDlg dlg;
    CModalDriver driver([&](HWND hDlg) {
        {
            PromptScript script;
            script.ExpectMessageBox(IDNO, "There is a task in progress");
            ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
            EXPECT_EQ(0u, script.Remaining());
        }
        EXPECT_TRUE(::IsWindow(hDlg));
        EXPECT_FALSE(job.IsStopRequested());
        PromptScript script;
        script.ExpectMessageBox(IDYES, "There is a task in progress");
        // Quit on the progress page asks the same.
        ::SendMessageA(hDlg, WM_COMMAND, CPage_RestoreProgress::kExitCommand, 0);
        EXPECT_EQ(0u, script.Remaining());
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
    worker.join();
    EXPECT_TRUE(job.IsStopRequested());
    EXPECT_FALSE(job.IsRunning());
    job.ClearStop();
}

}  // namespace
