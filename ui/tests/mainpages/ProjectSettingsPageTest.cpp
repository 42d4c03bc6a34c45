// The project settings page: names typed key by key reach the fields and the summary without a
// question and without moving a saved job's folder; leaving checks and renames once and a refused
// name keeps the page with its message; the list's first row is a new job; the report button
// follows the chosen job's report; the tip shows once.
#include "ui/tests/mainpages/MainPagesFixture.h"

#include "engine/JobFolders.h"
#include "engine/RunOptions.h"
#include "foundation/AppPaths.h"
#include "foundation/Globals.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/wizard/Page_ProjectSettings.h"

namespace {

// Open has to come first in each test: it sets m_hPage, which Text and the direct control calls
// use.
class ProjectSettingsPageTest : public MainPagesTest
{
protected:
    // Tests that need saved jobs or a changed setting prepare them before this call, so that the
    // page finds them when it is created.
    void Open()
    {
        CreateHost(IDD_PAGE_PROJECT_SETTINGS);
        m_hPage = PageWnd(IDD_PAGE_PROJECT_SETTINGS);
        ASSERT_NE(nullptr, m_hPage);
    }
    CPage_ProjectSettings* Page() const { return m_pHost->Page<CPage_ProjectSettings>(IDD_PAGE_PROJECT_SETTINGS); }
    CCheckListCtrl& List() const { return *Page()->GetJobList(); }
    // Compares the first column with the whole name. A missing job gives -1, which ChooseRow turns
    // into a test failure.
    int RowOf(LPCSTR pszJob) const
    {
        for (int i = 0; i < List().GetItemCount(); ++i) {
            if (List().GetItemText(i, 0) == pszJob)
                return i;
        }
        return -1;
    }
    void ChooseRow(int nRow)
    {
        ASSERT_GE(nRow, 0);
        SelectListRow(List(), nRow);
        PumpPending();
    }
    CString Text(int nID) const { return GetControlText(m_hPage, nID); }

    HWND m_hPage = nullptr;
};

TEST_F(ProjectSettingsPageTest, TypedJobNameRenamesTheSavedJobOnceOnLeaving)
{
    SaveJob("PsOld");
    Open();
    ChooseRow(RowOf("PsOld"));
    ASSERT_EQ(CString("PsOld"), Job().m_strName);
    // The click toggles the box, and the assertion after it makes sure that it ended up ticked;
    // the expected backup name below depends on that.
    ClickButton(m_hPage, IDC_PSET_NAME_FOLLOWS);
    ASSERT_TRUE(IsChecked(m_hPage, IDC_PSET_NAME_FOLLOWS));
    // Counted after the box was clicked, so that only the typing adds to it: five keys for "PsNew"
    // must bring at least five refreshes.
    int nRefreshes = m_pHost->GetRefreshCount();
    {
        // Any question while typing fails the test: the names are not checked per key.
        PromptScript script;
        TypeIntoControl(m_hPage, IDC_PSET_JOB_NAME, "PsNew");
        EXPECT_TRUE(script.Asked().empty());
    }
    EXPECT_EQ(CString("PsNew"), Text(IDC_PSET_JOB_NAME));
    EXPECT_EQ(CString("PsNew.zbm"), Text(IDC_PSET_BACKUP_NAME));
    // The summary followed the keys; the saved folder did not.
    EXPECT_GE(m_pHost->GetRefreshCount(), nRefreshes + 5);
    EXPECT_EQ(CString("PsNew"), Job().m_strName);
    // Until the page is left, the new name lives only in the fields and the job in memory; the
    // folder on disk keeps the old one.
    EXPECT_TRUE(JobFolderExists("PsOld"));
    EXPECT_FALSE(JobFolderExists("PsNew"));
    SaveScreenshot(m_pHost->m_hWnd, "project-settings-typed");

    // Leaving is the step that renames the folder: the old one must be gone, not merely joined by
    // a new one.
    EXPECT_TRUE(m_pHost->ClickNext());
    EXPECT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_pHost->Current());
    EXPECT_FALSE(JobFolderExists("PsOld"));
    EXPECT_TRUE(JobFolderExists("PsNew"));
    EXPECT_EQ(CString("PsNew"), Job().m_strName);
    EXPECT_TRUE(Job().GetNameFollowsJob());
}

TEST_F(ProjectSettingsPageTest, BackupNameLeadsTheJobNameOnlyWhileTheyFollowEachOther)
{
    // One typed backup name with the box ticked and unticked; a null pszJobName means that the job
    // name field must read as it did before the typing.
    struct Case
    {
        BOOL bFollows;
        const char* pszTyped;
        const char* pszJobName;   // the job name field afterwards
    };
    const Case cases[] = {
        {TRUE, "Weekly", "Weekly"},
        {FALSE, "Weekly", nullptr},   // unchanged
    };
    Open();
    for (const Case& c : cases) {
        CString strBefore = Text(IDC_PSET_JOB_NAME);
        // A click toggles, so it is made only when the box is not yet in the state the case asks
        // for.
        if (IsChecked(m_hPage, IDC_PSET_NAME_FOLLOWS) != c.bFollows)
            ClickButton(m_hPage, IDC_PSET_NAME_FOLLOWS);
        TypeIntoControl(m_hPage, IDC_PSET_BACKUP_NAME, c.pszTyped);
        EXPECT_EQ(CString(c.pszJobName != nullptr ? c.pszJobName : (LPCSTR)strBefore), Text(IDC_PSET_JOB_NAME))
            << "follows " << c.bFollows;
        // The name is typed without an extension, and the job adds it: "Weekly" becomes
        // "Weekly.zbm".
        EXPECT_EQ(CString(c.pszTyped) + ".zbm", Job().GetBackupFileName());
    }
}

TEST_F(ProjectSettingsPageTest, RefusedNamesKeepThePageWithTheirMessage)
{
    // Saved so that "PsTaken" belongs to another job when a case below types it.
    SaveJob("PsTaken");
    struct Case
    {
        int nField;
        const char* pszTyped;
        UINT nMessage;
    };
    const Case cases[] = {
        {IDC_PSET_JOB_NAME, "a:b", IDS_NAME_BAD_CHARACTERS},
        {IDC_PSET_JOB_NAME, "PsTaken", IDS_JOB_NAME_TAKEN},
        {IDC_PSET_BACKUP_NAME, "x?y", IDS_NAME_BAD_CHARACTERS},
        {IDC_PSET_JOB_NAME, "   ", IDS_NAME_EMPTY},
    };
    Open();
    CString strStored = Job().m_strName;
    for (const Case& c : cases) {
        // Both fields go back to the stored name before each case, so the refusal can come only
        // from the one field typed into.
        SetControlText(m_hPage, IDC_PSET_JOB_NAME, strStored);
        SetControlText(m_hPage, IDC_PSET_BACKUP_NAME, strStored);
        TypeIntoControl(m_hPage, c.nField, c.pszTyped);
        {
            PromptScript script;
            script.ExpectMessageBox(IDOK, LoadText(c.nMessage));
            // ClickNext returns TRUE although the page stays, so the refusal shows in the current
            // page checked below and not in this result.
            EXPECT_TRUE(m_pHost->ClickNext());
        }
        EXPECT_EQ((UINT)IDD_PAGE_PROJECT_SETTINGS, m_pHost->Current()) << c.pszTyped;
        EXPECT_EQ(strStored, Job().m_strName) << c.pszTyped;
        // On NTFS a colon separates a file's name from a stream's, so "a:b" used as a path could
        // leave something called "a" behind.
        EXPECT_FALSE(JobFolderExists("a")) << c.pszTyped;
    }
    // An unattended run always leaves the page, storing nothing.
    TypeIntoControl(m_hPage, IDC_PSET_JOB_NAME, "a:b");
    // Set after the loop, because the cases above need the message boxes of an interactive run.
    // The script below expects no question.
    GetRunOptions().bUnattended = TRUE;
    {
        PromptScript script;
        EXPECT_TRUE(m_pHost->ClickNext());
    }
    EXPECT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_pHost->Current());
}

TEST_F(ProjectSettingsPageTest, FirstRowIsANewJobAndTheReportButtonFollowsTheChosenJob)
{
    // The two jobs differ in the second argument, which decides whether the report button is
    // enabled once the job is chosen.
    SaveJob("PsWithReport", TRUE);
    SaveJob("PsNoReport", FALSE);
    Open();
    HWND hReport = ::GetDlgItem(m_hPage, IDC_PSET_REPORT);
    EXPECT_EQ(LoadText(IDS_JOBLIST_NEW_JOB), List().GetItemText(0, 0));

    ChooseRow(RowOf("PsWithReport"));
    EXPECT_EQ(CString("PsWithReport"), Text(IDC_PSET_JOB_NAME));
    EXPECT_FALSE(Job().IsNewJob());
    EXPECT_TRUE(::IsWindowEnabled(hReport));
    ChooseRow(RowOf("PsNoReport"));
    EXPECT_EQ(CString("PsNoReport"), Text(IDC_PSET_JOB_NAME));
    EXPECT_FALSE(::IsWindowEnabled(hReport));

    // Going back to the first row from a saved job shows that the page lets go of that job. The
    // row's text is only a label: the new job gets a name of its own, and no folder is made under
    // the label.
    ChooseRow(0);
    EXPECT_TRUE(Job().IsNewJob());
    EXPECT_NE(LoadText(IDS_JOBLIST_NEW_JOB), Job().m_strName);
    EXPECT_EQ(Job().m_strName, Text(IDC_PSET_JOB_NAME));
    EXPECT_FALSE(JobFolderExists(LoadText(IDS_JOBLIST_NEW_JOB)));
    EXPECT_FALSE(::IsWindowEnabled(hReport));
}

TEST_F(ProjectSettingsPageTest, TipShowsOnTheFirstVisitOnly)
{
    // Has to be set before Open, since showing the page uses the setting up and leaves it at 0.
    GetGlobals().m_settings.m_nShowTip1 = 1;
    Open();
    const CBalloonTip& tip = Page()->GetTip();
    EXPECT_EQ(LoadText(IDS_PSET_TIP), tip.GetText());
    EXPECT_EQ(0, GetGlobals().m_settings.m_nShowTip1);
    PumpUntil([&] { return tip.IsWindowVisible() != FALSE; }, 3000);
    SaveScreenshot(m_pHost->m_hWnd, "project-settings-tip");

    // Hidden by hand so that a visible tip at the end could come only from the second visit;
    // GetTip hands out a const reference, hence the cast.
    const_cast<CBalloonTip&>(tip).ShowWindow(SW_HIDE);
    m_pHost->ShowPage(IDD_PAGE_HOME);
    m_pHost->ShowPage(IDD_PAGE_PROJECT_SETTINGS);
    PumpPending();
    EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace

namespace {

TEST_F(ProjectSettingsPageTest, OutputOptionsRebuildTheBackupName)
{
    Open();
    Job().m_nDateFormat = 2;   // "%Y-%m-%d"
    CString strBefore = Text(IDC_PSET_BACKUP_NAME);
    // Set up before the click, because the options dialog is answered while the click is still
    // being handled. The date box is clicked only when it is clear, as another click would untick
    // it.
    CModalDriver driver([](HWND hDlg) {
        if (!IsChecked(hDlg, IDC_OUTPUT_DATE_STAMP))
            ClickButton(hDlg, IDC_OUTPUT_DATE_STAMP);
        ClickButton(hDlg, IDOK);
    });
    ClickButton(m_hPage, IDC_PSET_OUTPUT_OPTIONS);
    ASSERT_TRUE(driver.Finish());
    PumpPending();
    // Built with the job's own format, so the test holds no fixed date; Find gives -1 when the
    // stamp is not in the name.
    CString strStamp = CProjectData::FormatDate(Job().m_nDateFormat, 0);
    EXPECT_NE(-1, Text(IDC_PSET_BACKUP_NAME).Find(strStamp)) << (LPCSTR)Text(IDC_PSET_BACKUP_NAME);
    EXPECT_EQ(Job().GetBackupFileName(), Text(IDC_PSET_BACKUP_NAME));
    EXPECT_NE(strBefore, Text(IDC_PSET_BACKUP_NAME));
}

}  // namespace
