// The schedule dialog with its pages in a real window, driven by clicks: from a new task to its
// work item, refused task names, deleting through the menu, the Tasks folder, closing, and a work
// item the Task Scheduler refuses.
#include "ui/wizard/ScheduleDlg.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "transfer/tests/TaskJobTestSupport.h"
#include "ui/tests/schedule/ScheduleTestSupport.h"
#include "ui/tests/tooldialogs/ListRows.h"
#include "ui/wizard/Page_ScheduledTasks.h"
#include "ui/wizard/Schedule.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Clicks are sent straight to the controls, and waiting messages are pumped after them, so a page
// change is done before the next check. The dialog runs modeless, which leaves the test in control
// between clicks. It shares the record behind GetSchedule() with the tests, so a test can prepare
// work items through that record before the window opens. An answer to a message box, menu or
// inner dialog has to be queued in the PromptScript before the click that raises it, and
// Remaining() at zero shows that it was used. Results are read from the saved work items and the
// stored schedule as well as from the window.
const int kNextButton = 2001;
// Both buttons belong to the window that holds the pages, not to a page, so they are pressed with
// ClickBar and not with Click.
const int kBackButton = 2002;

// SetUp saves two jobs, and the job page lists them as Nightly in row 0 and Weekly in row 1.
// ToNamePage and the row selections rely on that order.
class ScheduleDlgTest : public EngineTest::DataFolderTest
{
protected:
    // The names carry the ZBM_ prefix that the dialog puts before a typed name: "Nightly" on the
    // name page becomes "ZBM_Nightly". Being declared before m_dlg, the scope is built first and
    // destroyed after the dialog.
    ScheduleScope m_scope{{"ZBM_Nightly", "ZBM_Weekly", "ZBM_Taken", "ZBM_SchedTest a.b", "ZBM_SchedTest One",
                           "ZBM_SchedTest Two"}};
    CScheduleDlg m_dlg;

    void SetUp() override
    {
        DataFolderTest::SetUp();
        GetCurrentJob().CreateImageList();
        // There is one current job for the whole program, so it is reset in each round; otherwise
        // Weekly would start with what was set for Nightly.
        for (const char* pszName : {"Nightly", "Weekly"}) {
            CCurrentJob& job = GetCurrentJob();
            job.ResetToDefaults();
            job.m_strName = pszName;
            job.m_strFolder = m_scratch.Path().c_str();
            // A fatal failure in SetUp makes googletest skip the test body, so no test runs with
            // half of the jobs.
            ASSERT_TRUE(SaveCurrentJob()) << pszName;
        }
        // Weekly must not stay behind as the current job; the tests choose their job by its row in
        // the list.
        GetCurrentJob().ResetToDefaults();
    }

    void TearDown() override
    {
        // Some tests end with the dialog still open on a page, others after it has closed, and the
        // handle is null if Open never made a window. The window goes before the base class takes
        // down its data folder.
        if (m_dlg.m_hWnd != nullptr)
            m_dlg.DestroyWindow();
        DataFolderTest::TearDown();
    }

    void Open()
    {
        // Create returns at once, where DoModal would block until the dialog ends.
        ASSERT_TRUE(m_dlg.Create(IDD_SCHEDULE, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
        PumpPending();
        ASSERT_EQ((UINT)IDD_SCHEDULE_TASKS, Current());
    }

    // The current page is known by the id of its dialog template, not by a window handle, hence
    // the comparisons with IDD_ values.
    UINT Current() { return m_dlg.GetPages().GetCurrentPageDlg(); }
    HWND Page(UINT nTemplate) { return m_dlg.GetPages().GetPageDlgHandle(nTemplate); }
    HWND Pages() { return m_dlg.GetPages().m_hWnd; }
    bool NextEnabled() { return ::IsWindowEnabled(TestControl(Pages(), kNextButton)) != FALSE; }
    // Reads the window's visibility, so a hidden window and a destroyed one both count as closed.
    bool Open_() { return ::IsWindowVisible(m_dlg.m_hWnd) != FALSE; }

    void Click(UINT nTemplate, int nID)
    {
        ClickButton(Page(nTemplate), nID);
        // The click may post further messages; they are handled here so that the caller sees the
        // finished state.
        PumpPending();
    }
    void ClickBar(int nID)
    {
        ClickButton(Pages(), nID);
        PumpPending();
    }

    // From the tasks page to the name page with the job of that row.
    void ToNamePage(int nRow)
    {
        Click(IDD_SCHEDULE_TASKS, IDC_STASKS_NEW);
        // Next stays disabled until a job is selected, so the selection and its messages must come
        // before the click on the bar.
        SelectListRows(TestControl(Page(IDD_SCHEDULE_JOB), IDC_SJOB_LIST), {nRow});
        PumpPending();
        ClickBar(kNextButton);
        ASSERT_EQ((UINT)IDD_SCHEDULE_NAME, Current());
    }

    static void SetStartTime(HWND hPage, WORD nHour, WORD nMinute)
    {
        // The date is only filler: the time control takes no SYSTEMTIME with an invalid date, and
        // zero is no month or day. The tests check the hour and the minute.
        SYSTEMTIME time = {};
        time.wYear = 2002;
        time.wMonth = 1;
        time.wDay = 1;
        time.wHour = nHour;
        time.wMinute = nMinute;
        ::SendMessageA(TestControl(hPage, IDC_SNAME_TIME), DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&time);
    }
};

TEST_F(ScheduleDlgTest, ANewTaskBecomesAWorkItemThatRunsTheChosenJob)
{
    PromptScript script;
    Open();
    // The tasks page has no use for Back and Next, so the bar starts hidden. Delete is grey
    // because no work item exists yet.
    EXPECT_FALSE(m_dlg.GetPages().IsControlVisible());
    EXPECT_FALSE(::IsWindowEnabled(TestControl(Page(IDD_SCHEDULE_TASKS), IDC_STASKS_DELETE)));
    SaveScreenshot(m_dlg.m_hWnd, "schedule_tasks");

    // The job page: the bar shows, Next waits for a job, Back hides the bar again.
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_NEW);
    ASSERT_EQ((UINT)IDD_SCHEDULE_JOB, Current());
    EXPECT_TRUE(m_dlg.GetPages().IsControlVisible());
    HWND hList = TestControl(Page(IDD_SCHEDULE_JOB), IDC_SJOB_LIST);
    std::vector<int> images;
    EXPECT_EQ((std::vector<std::string>{"Nightly", "Weekly"}), ListTexts(hList, 0, &images));
    EXPECT_EQ((std::vector<int>{11, 11}), images);
    EXPECT_FALSE(NextEnabled());
    ClickBar(kBackButton);
    EXPECT_EQ((UINT)IDD_SCHEDULE_TASKS, Current());
    EXPECT_FALSE(m_dlg.GetPages().IsControlVisible());
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_NEW);
    // Entering the page a second time must not leave Next enabled without a choice.
    EXPECT_FALSE(NextEnabled());

    // The options dialog runs inside the click, which returns only after the answer, so the answer
    // has to be waiting already.
    script.ExpectDialog("ScheduleOptions", IDCANCEL);
    Click(IDD_SCHEDULE_JOB, IDC_SJOB_OPTIONS);
    EXPECT_EQ(0u, script.Remaining());
    // hList was fetched on the first visit and is used again after Back and New, so the test
    // counts on the page keeping its window.
    SelectListRows(hList, {1});
    PumpPending();
    EXPECT_TRUE(NextEnabled());
    SaveScreenshot(m_dlg.m_hWnd, "schedule_job");

    // The name page starts with the job's name; the weekday only counts for a weekly run.
    ClickBar(kNextButton);
    ASSERT_EQ((UINT)IDD_SCHEDULE_NAME, Current());
    HWND hName = Page(IDD_SCHEDULE_NAME);
    EXPECT_EQ("Weekly", std::string((LPCSTR)GetControlText(hName, IDC_SNAME_NAME)));
    EXPECT_FALSE(::IsWindowEnabled(TestControl(hName, IDC_SNAME_WEEKDAY)));
    Click(IDD_SCHEDULE_NAME, IDC_SNAME_WEEKLY);
    EXPECT_TRUE(::IsWindowEnabled(TestControl(hName, IDC_SNAME_WEEKDAY)));
    ::SendMessageA(TestControl(hName, IDC_SNAME_WEEKDAY), CB_SETCURSEL, 6, 0);
    // Already past today: Wine's scheduler service does not start it during the test.
    SetStartTime(hName, 0, 7);
    SaveScreenshot(m_dlg.m_hWnd, "schedule_name");

    ClickBar(kNextButton);
    ASSERT_EQ((UINT)IDD_SCHEDULE_ACCOUNT, Current());
    EXPECT_FALSE(m_dlg.GetPages().IsControlVisible());
    EXPECT_EQ("Weekly", std::string((LPCSTR)GetControlText(Page(IDD_SCHEDULE_ACCOUNT), IDC_SACCOUNT_JOB)));
    SaveScreenshot(m_dlg.m_hWnd, "schedule_account");

    script.ExpectMessageBox(IDOK, "has been scheduled");
    Click(IDD_SCHEDULE_ACCOUNT, IDC_SACCOUNT_FINISH);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_FALSE(Open_());

    const WorkItemRecord item = ReadWorkItem("ZBM_Weekly");
    // The other fields mean something only if the work item could be opened, so a failure here
    // stops the test.
    ASSERT_EQ(S_OK, item.hrActivate);
    // With the options left as they were, no switch is added, but the blank after the job name is
    // still there.
    EXPECT_EQ("-e -job \"Weekly\" ", item.parameters);
    EXPECT_EQ(m_scope.m_program, item.application);
    EXPECT_EQ(TASK_TIME_TRIGGER_WEEKLY, item.trigger.TriggerType);
    // Index 6 was selected in the weekday box. Counting from Sunday as 0, that is Saturday, which
    // the trigger holds as the bit 1 << 6.
    EXPECT_EQ(TASK_SATURDAY, item.trigger.Type.Weekly.rgfDaysOfTheWeek);
    EXPECT_EQ(0, item.trigger.wStartHour);
    EXPECT_EQ(7, item.trigger.wStartMinute);
    // A fresh record has only what Load finds, so these checks show that Finish stored the values
    // and did not just leave them in the shared record.
    CSchedule stored;
    stored.Load();
    EXPECT_EQ("Weekly", std::string((LPCSTR)stored.m_strJobName));
    EXPECT_EQ(6, stored.m_nWeekDay);
}

TEST_F(ScheduleDlgTest, ATaskNameThatCannotNameAWorkItemKeepsThePage)
{
    PromptScript script;
    // Occupies a name beforehand. Typing "Taken" later leads to "ZBM_Taken" and so meets this work
    // item.
    GetSchedule().m_strJobItemName = "ZBM_Taken";
    GetSchedule().m_strJobName = "Taken";
    ASSERT_TRUE(GetSchedule().CreateJob("", ""));
    Open();
    ToNamePage(0);
    // A name of blanks gets the same message as an empty one, and "Taken" is refused although it
    // is typed without the prefix.
    const struct
    {
        const char* pszName;
        const char* pszMessage;
    } cases[] = {
        {"Night:ly", "cannot contain"},
        {"Night?", "cannot contain"},
        {"", "enter a name"},
        {"   ", "enter a name"},
        {"Taken", "exists already"},
    };
    HWND hName = Page(IDD_SCHEDULE_NAME);
    for (const auto& c : cases) {
        SetControlText(hName, IDC_SNAME_NAME, c.pszName);
        script.ExpectMessageBox(IDOK, c.pszMessage);
        ClickBar(kNextButton);
        // Checked in each round, so a message that did not come is reported with its own name and
        // its answer is not left for the next case.
        EXPECT_EQ(0u, script.Remaining()) << c.pszName;
        EXPECT_EQ((UINT)IDD_SCHEDULE_NAME, Current()) << c.pszName;
    }
    // The dialog had the job Nightly selected, so the parameters would name Nightly if the refused
    // "Taken" had overwritten the existing work item.
    EXPECT_EQ((std::vector<std::string>{"ZBM_Taken.job"}), ListZbmWorkItems());
    EXPECT_EQ("-e -job \"Taken\" ", ReadWorkItem("ZBM_Taken").parameters);

    // A name of its own passes, trimmed.
    SetControlText(hName, IDC_SNAME_NAME, " Nightly ");
    ClickBar(kNextButton);
    EXPECT_EQ((UINT)IDD_SCHEDULE_ACCOUNT, Current());
    // The blanks are gone and the prefix is added: " Nightly " gives "ZBM_Nightly". Next alone
    // puts this into the shared record.
    EXPECT_EQ("ZBM_Nightly", std::string((LPCSTR)GetSchedule().m_strJobItemName));
}

TEST_F(ScheduleDlgTest, AWorkItemTheTaskSchedulerRefusesIsReported)
{
    PromptScript script;
    Open();
    ToNamePage(0);
    // Wine's Task Scheduler takes no name with a dot.
    SetControlText(Page(IDD_SCHEDULE_NAME), IDC_SNAME_NAME, "SchedTest a.b");
    SetStartTime(Page(IDD_SCHEDULE_NAME), 0, 1);
    ClickBar(kNextButton);
    // The name page lets the dot through; the refusal comes only with Finish, when the work item
    // is made.
    ASSERT_EQ((UINT)IDD_SCHEDULE_ACCOUNT, Current());
    script.ExpectMessageBox(IDOK, "could not be scheduled");
    Click(IDD_SCHEDULE_ACCOUNT, IDC_SACCOUNT_FINISH);
    EXPECT_EQ(0u, script.Remaining());
    // The dialog closes after a refusal just as after a success, so the closed window says nothing
    // about the outcome. The two checks below do.
    EXPECT_FALSE(Open_());
    EXPECT_TRUE(ListZbmWorkItems().empty());
    EXPECT_FALSE(ScheduleScope::ScheduleKeyExists()) << "a schedule without its work item was stored";
}

TEST_F(ScheduleDlgTest, DeletingThroughTheMenuGreysTheButtonAfterTheLast)
{
    for (const char* pszItem : {"ZBM_SchedTest One", "ZBM_SchedTest Two"}) {
        GetSchedule().m_strJobItemName = pszItem;
        GetSchedule().m_strJobName = "Nightly";
        ASSERT_TRUE(GetSchedule().CreateJob("", "")) << pszItem;
    }
    CStringArray jobs;
    GetSchedule().ListJobs(jobs);
    ASSERT_EQ(2, jobs.GetSize());
    // The menu shows the names without prefix and ".job", and the command id is
    // ID_SCHEDULE_TASK_FIRST plus the index in jobs.
    HMENU hMenu = CPage_ScheduledTasks::BuildTasksMenu(jobs);
    ASSERT_EQ(2, ::GetMenuItemCount(hMenu));
    std::vector<std::string> texts;
    for (int i = 0; i < 2; i++) {
        char text[64] = "";
        ::GetMenuStringA(hMenu, i, text, sizeof(text), MF_BYPOSITION);
        texts.push_back(text);
        EXPECT_EQ((UINT)(ID_SCHEDULE_TASK_FIRST + i), ::GetMenuItemID(hMenu, i));
    }
    ::DestroyMenu(hMenu);
    // The test expects no particular order from ListJobs, so the texts are sorted before they are
    // compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ((std::vector<std::string>{"SchedTest One", "SchedTest Two"}), texts);
    // Finds the index of Two in the listed order. If One comes first, nTwo is 1 and its command is
    // ID_SCHEDULE_TASK_FIRST + 1.
    const int nTwo = std::string((LPCSTR)jobs[0]) == "ZBM_SchedTest Two.job" ? 0 : 1;

    PromptScript script;
    Open();
    HWND hDelete = TestControl(Page(IDD_SCHEDULE_TASKS), IDC_STASKS_DELETE);
    EXPECT_TRUE(::IsWindowEnabled(hDelete));
    // No choice, and No in the question, delete nothing.
    script.ExpectDialog("ScheduledTaskMenu", 0);
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_DELETE);
    // The prompts are queued in the order they appear: first the menu, then the question.
    script.ExpectDialog("ScheduledTaskMenu", ID_SCHEDULE_TASK_FIRST + nTwo).ExpectMessageBox(IDNO, "really want");
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_DELETE);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(2u, ListZbmWorkItems().size());

    script.ExpectDialog("ScheduledTaskMenu", ID_SCHEDULE_TASK_FIRST + nTwo).ExpectMessageBox(IDYES, "really want");
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_DELETE);
    EXPECT_EQ((std::vector<std::string>{"ZBM_SchedTest One.job"}), ListZbmWorkItems());
    EXPECT_TRUE(::IsWindowEnabled(hDelete));
    // With Two gone the remaining task has the first id, whatever index it had before.
    script.ExpectDialog("ScheduledTaskMenu", ID_SCHEDULE_TASK_FIRST).ExpectMessageBox(IDYES, "really want");
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_DELETE);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(ListZbmWorkItems().empty());
    // The same button handle is asked again: the state changes in the open dialog, without a new
    // start.
    EXPECT_FALSE(::IsWindowEnabled(hDelete));
}

TEST_F(ScheduleDlgTest, TheTasksFolderOpensInTheShellAndTheButtonsClose)
{
    SystemActionsRecorder recorder;
    PromptScript script;
    Open();
    Click(IDD_SCHEDULE_TASKS, IDC_STASKS_FOLDER);
    const std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("ShellExecute", std::string((LPCSTR)calls[0].strAction));
    // The folder is passed in quotes, which keeps a path with blanks together as one parameter.
    EXPECT_EQ("\"" + std::string((LPCSTR)CSchedule::GetTasksFolder()) + "\"",
              std::string((LPCSTR)calls[0].strParameters));

    // Cancel on the account page saves nothing.
    ToNamePage(0);
    ClickBar(kNextButton);
    ASSERT_EQ((UINT)IDD_SCHEDULE_ACCOUNT, Current());
    // By now the record holds the job and the name, but a work item and stored values come only
    // with Finish.
    Click(IDD_SCHEDULE_ACCOUNT, IDC_SACCOUNT_CANCEL);
    EXPECT_FALSE(Open_());
    EXPECT_TRUE(ListZbmWorkItems().empty());
    EXPECT_FALSE(ScheduleScope::ScheduleKeyExists());

    // Run modally, the close button ends the dialog.
    CScheduleDlg dlg;
    // DoModal blocks, so the click has to come from the driver. It holds dlg by reference, which
    // is why dlg is declared first and outlives it.
    CModalDriver driver([&dlg](HWND) { ClickButton(dlg.GetPages().GetPageDlgHandle(IDD_SCHEDULE_TASKS), IDC_STASKS_CLOSE); });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(driver.Finish());
}

}  // namespace
