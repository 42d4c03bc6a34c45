/*
 * Sets up and tears down the global state that the page tests share: one settings object, one set
 * of run options and one current job. The constructor notes which jobs exist before a test adds
 * its own, and the destructor compares against that list. Between the two, a test saves jobs first
 * and then creates the host that shows them.
 */
#include "ui/tests/mainpages/MainPagesFixture.h"

#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/RunOptions.h"
#include "foundation/Globals.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"

MainPagesTest::MainPagesTest()
{
    CSettings& settings = GetGlobals().m_settings;
    m_strModulePath = settings.m_strModulePath;
    m_nShowTip1 = settings.m_nShowTip1;
    // The report template and the help panes are read from the libraries beside the test program.
    settings.m_strModulePath = TestProgramFolder().c_str();
    settings.m_nShowTip1 = 0;
    GetRunOptions().bUnattended = FALSE;
    ListJobNames(m_jobsBefore);
    CCurrentJob& job = GetCurrentJob();
    job.CreateImageList();
    job.ResetSelection();
    job.ResetToDefaults();
}

MainPagesTest::~MainPagesTest()
{
    // The host must go before the job folders and globals its pages work on; left to member
    // destruction, it would outlive this body.
    m_pHost.reset();
    CStringArray jobs;
    ListJobNames(jobs);
    // With A noted before and A and B found now, only B's folder is removed.
    for (INT_PTR i = 0; i < jobs.GetSize(); ++i) {
        BOOL bOld = FALSE;
        for (INT_PTR j = 0; j < m_jobsBefore.GetSize(); ++j)
            bOld = bOld || m_jobsBefore[j] == jobs[i];
        if (!bOld)
            RemoveProjectFolder(jobs[i]);
    }
    CSettings& settings = GetGlobals().m_settings;
    settings.m_strModulePath = m_strModulePath;
    settings.m_nShowTip1 = m_nShowTip1;
    GetRunOptions() = RunOptions();
    GetCurrentJob().ResetSelection();
    GetCurrentJob().ResetToDefaults();
}

// A failed ASSERT leaves only this helper, so the caller runs on unless it checks HasFailure().
void MainPagesTest::CreateHost(UINT nTemplate)
{
    m_pHost = std::make_unique<CWizardTestHost>();
    ASSERT_TRUE(m_pHost->Create());
    m_pHost->ShowPage(nTemplate);
    ASSERT_EQ(nTemplate, m_pHost->Current());
}

void MainPagesTest::SaveJob(LPCSTR pszName, BOOL bReport)
{
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    job.m_strName = pszName;
    job.m_strBackupFileName.Empty();
    job.BuildBackupFileName();
    ASSERT_TRUE(SaveCurrentJob()) << pszName;
    if (bReport) {
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html><body>report</body></html>"));
    }
    // Clears the shared job, so what a test sees later must come from the saved one.
    job.ResetToDefaults();
}

void MainPagesTest::TypeIntoControl(HWND hPage, int nID, LPCSTR pszText)
{
    HWND hEdit = ::GetDlgItem(hPage, nID);
    ASSERT_NE(nullptr, hEdit);
    ASSERT_TRUE(ClickAt(hEdit, POINT{4, 4}));
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    // The whole text is selected, so one Delete empties the edit: typing ab over xyz leaves ab.
    PressKeys({VK_DELETE});
    TypeText(pszText);
}
