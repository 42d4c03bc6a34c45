// The jobs manager and its name dialog on a program data folder of the test's own: which entries
// are jobs, deleting, renaming (refused names stay in the dialog), the shortcut and the report.
#include "ui/dialogs/JobNameDlg.h"
#include "ui/dialogs/JobsManagerDlg.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/tooldialogs/ListRows.h"

#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Drives the jobs manager, and the name dialog it opens, on saved jobs in a data folder of the
// test's own. MakeJob saves a job through the one shared current job before Run opens the dialog;
// the scripts then click, read the rows back and check buttons and folders. The result of Run
// tells whether a job was deleted or renamed: IDOK if so and IDCANCEL if not, even when the OK
// button closes the dialog. Expected message boxes are scripted before Run.
std::vector<std::string> JobRows(HWND hDlg)
{
    return ListTexts(TestControl(hDlg, IDC_JOBS_LIST));
}

void SelectRow(HWND hDlg, int nRow)
{
    SelectListRows(TestControl(hDlg, IDC_JOBS_LIST), {nRow});
}

class JobsManagerDlgTest : public EngineTest::DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        GetCurrentJob().CreateImageList();
    }

    // Jobs made one after another go through the same object, so the reset keeps the settings of
    // one out of the next; the last one made stays current.
    void MakeJob(const char* pszName)
    {
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = pszName;
        job.m_strFolder = m_scratch.Path().c_str();
        ASSERT_TRUE(SaveCurrentJob()) << pszName;
    }

    INT_PTR Run(std::function<void(HWND)> script)
    {
        CJobsManagerDlg dlg;
        return DoModalDriven(dlg, script);
    }
};

TEST_F(JobsManagerDlgTest, ListsTheJobFoldersOnly)
{
    MakeJob("Daily");
    MakeJob("Weekly");
    // A file of the data folder and the easy backup's folder are no jobs here.
    ASSERT_TRUE(WriteWholeFile((LPCSTR)GetAppDataProductFolder("notes.txt"), "notes"));
    // The hidden name comes from the string table, not a literal, so the test follows a change of
    // that text.
    ASSERT_TRUE(::CreateDirectoryA(GetAppDataProductFolder(LoadText(IDS_JOBLIST_HIDDEN_ENTRY)), nullptr));
    EXPECT_EQ(IDCANCEL, Run([](HWND hDlg) {
                  EXPECT_EQ((std::vector<std::string>{"Daily", "Weekly"}), JobRows(hDlg));
                  // Nothing selected: only Delete all, Help and Close.
                  for (int nID : {IDC_JOBS_DELETE, IDC_JOBS_RENAME, IDC_JOBS_SHORTCUT, IDC_JOBS_REPORT})
                      EXPECT_FALSE(IsControlEnabled(hDlg, nID)) << nID;
                  EXPECT_TRUE(IsControlEnabled(hDlg, IDC_JOBS_DELETE_ALL));
                  SelectRow(hDlg, 1);
                  for (int nID : {IDC_JOBS_DELETE, IDC_JOBS_RENAME, IDC_JOBS_SHORTCUT, IDC_JOBS_REPORT})
                      EXPECT_TRUE(IsControlEnabled(hDlg, nID)) << nID;
                  SaveScreenshot(hDlg, "jobs_manager");
                  ClickButton(hDlg, IDOK);
              }));
}

TEST_F(JobsManagerDlgTest, AnEmptyFolderLeavesHelpAndClose)
{
    EXPECT_EQ(IDCANCEL, Run([](HWND hDlg) {
                  EXPECT_TRUE(JobRows(hDlg).empty());
                  for (int nID : {IDC_JOBS_DELETE, IDC_JOBS_RENAME, IDC_JOBS_SHORTCUT, IDC_JOBS_REPORT,
                                  IDC_JOBS_DELETE_ALL})
                      EXPECT_FALSE(IsControlEnabled(hDlg, nID)) << nID;
                  EXPECT_TRUE(IsControlEnabled(hDlg, IDC_JOBS_HELP));
                  ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
              }));
}

TEST_F(JobsManagerDlgTest, DeletingAndDeclinedDeleteAll)
{
    MakeJob("Daily");
    MakeJob("Weekly");
    PromptScript script;
    // Only Delete all is expected to ask: two questions for its two clicks, none for the single
    // Delete between them.
    script.ExpectMessageBox(IDNO, LoadText(IDS_JOBS_DELETE_ALL));
    script.ExpectMessageBox(IDYES, LoadText(IDS_JOBS_DELETE_ALL));
    // Declining changes nothing; a deleted job makes the result IDOK even through Cancel.
    EXPECT_EQ(IDOK, Run([](HWND hDlg) {
                  ClickButton(hDlg, IDC_JOBS_DELETE_ALL);
                  EXPECT_EQ(2u, JobRows(hDlg).size());
                  // Row 0 is Daily. The list goes from 2 rows after the declined question to 1
                  // after Delete and 0 after the accepted question.
                  SelectRow(hDlg, 0);
                  ClickButton(hDlg, IDC_JOBS_DELETE);
                  EXPECT_EQ((std::vector<std::string>{"Weekly"}), JobRows(hDlg));
                  ClickButton(hDlg, IDC_JOBS_DELETE_ALL);
                  EXPECT_TRUE(JobRows(hDlg).empty());
                  PressKey(hDlg, VK_ESCAPE);
              }));
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_FALSE(JobFolderExists("Daily"));
    EXPECT_FALSE(JobFolderExists("Weekly"));
}

TEST_F(JobsManagerDlgTest, RenamingChecksTheNewName)
{
    MakeJob("Daily");
    MakeJob("Weekly");
    PromptScript script;
    // In the order of the names tried below: "Weekly" is taken, and "a|b" has a character Windows
    // allows in no file name.
    script.ExpectMessageBox(IDOK, LoadText(IDS_JOBS_NAME_EXISTS));
    script.ExpectMessageBox(IDOK, LoadText(IDS_NAME_BAD_CHARACTERS));
    EXPECT_EQ(IDOK, Run([](HWND hDlg) {
                  SelectRow(hDlg, 0);
                  // Posted, because the click opens a modal dialog: a call that waited for its
                  // handler would not return until that dialog closed, and the script could not
                  // fill it in.
                  PostClick(hDlg, IDC_JOBS_RENAME);
                  HWND hName = WaitForOwnedDialog(hDlg);
                  ASSERT_NE(nullptr, hName);
                  // An existing job, then a name no folder can have: both keep the dialog open.
                  for (const char* pszName : {"Weekly", "a|b"}) {
                      SetControlText(hName, IDC_JOB_NAME_EDIT, pszName);
                      ClickButton(hName, IDOK);
                      EXPECT_TRUE(::IsWindowVisible(hName)) << pszName;
                  }
                  // The blanks around the name have to be dropped: "  Monthly " becomes the job
                  // Monthly.
                  SetControlText(hName, IDC_JOB_NAME_EDIT, "  Monthly ");
                  SaveScreenshot(hName, "job_name");
                  ClickButton(hName, IDOK);
                  // The manager's handler resumes only when the name dialog's modal call returns,
                  // so the rows are read after that.
                  EXPECT_TRUE(WaitUntilGone(hName));
                  EXPECT_EQ((std::vector<std::string>{"Monthly", "Weekly"}), JobRows(hDlg));
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(JobFolderExists("Monthly"));
    EXPECT_FALSE(JobFolderExists("Daily"));
}

// The name dialog is confirmed with the text it opened with. That name belongs to an existing job,
// the one being renamed, so the check that refuses "Weekly" for Daily must let it pass; a refusal
// would keep the dialog open and WaitUntilGone would fail.
TEST_F(JobsManagerDlgTest, TheSameNameRenamesNothing)
{
    MakeJob("Daily");
    EXPECT_EQ(IDCANCEL, Run([](HWND hDlg) {
                  SelectRow(hDlg, 0);
                  PostClick(hDlg, IDC_JOBS_RENAME);
                  HWND hName = WaitForOwnedDialog(hDlg);
                  ASSERT_NE(nullptr, hName);
                  ClickButton(hName, IDOK);
                  EXPECT_TRUE(WaitUntilGone(hName));
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_TRUE(JobFolderExists("Daily"));
}

TEST_F(JobsManagerDlgTest, ShortcutAndReport)
{
    MakeJob("Daily");
    // A shortcut left from an earlier run is deleted first, otherwise the check after the run
    // could pass without a new one.
    CString strShortcut = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\Daily.lnk";
    ::DeleteFileA(strShortcut);
    SystemActionsRecorder actions;
    PromptScript script;
    // In the order of the clicks: the shortcut, then the report button for a job that has no
    // backup.html yet.
    script.ExpectMessageBox(IDOK, LoadText(IDS_SHORTCUT_CREATED));
    script.ExpectMessageBox(IDOK, LoadText(IDS_JOBS_NO_REPORT));
    Run([](HWND hDlg) {
        SelectRow(hDlg, 0);
        ClickButton(hDlg, IDC_JOBS_SHORTCUT);
        ClickButton(hDlg, IDC_JOBS_REPORT);
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(strShortcut));
    ::DeleteFileA(strShortcut);
    // With a report, the report opens and nothing is said.
    ASSERT_TRUE(WriteWholeFile((LPCSTR)GetAppDataProductFolder("Daily\\backup.html"), "<html></html>"));
    PromptScript quiet;
    Run([](HWND hDlg) {
        SelectRow(hDlg, 0);
        ClickButton(hDlg, IDC_JOBS_REPORT);
        ClickButton(hDlg, IDOK);
    });
    // The recorder lives across both runs, so one call in total means that the run without a
    // report opened nothing and that making the shortcut is not recorded. The ASSERT on the size
    // guards the index after it.
    std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(-1, calls[0].strTarget.Find("backup.html")) << (LPCSTR)calls[0].strTarget;
}

}  // namespace
