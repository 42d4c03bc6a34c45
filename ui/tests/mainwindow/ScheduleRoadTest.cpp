// A person schedules a saved job from the real main dialog: the home page's button, the tasks,
// job, name and account pages driven by clicks and keys, the refused names, the stored values as
// `reg export` shows them and the work item read back through the Task Scheduler; the menu's
// shortcut reopens the dialog, whose Tasks folder goes to the shell and whose popup deletes the
// work items (the older release's one under its new name too); and the work item's own command
// line started as the program runs the job and ends by itself.
#include "ui/tests/mainwindow/MainWindowFixture.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "mfc/Rect.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "transfer/tests/TaskJobTestSupport.h"
#include "ui/tests/schedule/ScheduleTestSupport.h"
#include "ui/tests/tooldialogs/ListRows.h"
#include "ui/wizard/Schedule.h"
#include "ui/wizard/ScheduleDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char kJob[] = "SchedRoad Job";
const char kTaken[] = "SchedRoad Taken";
const char kTask[] = "SchedRoad Sunday";

std::string Text(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return (LPCSTR)text;
}

class ScheduleRoadTest : public MainWindowFixture
{
protected:
    ScheduleScope m_scope{{std::string("ZBM_") + kTaken, std::string("ZBM_") + kTask, "Vaultra_SC", "ZBM_Zelvo Task"}};

    // A saved job is only what the schedule dialog needs to list; a job made by clicks and run from
    // its work item's command line is PersonsJobLastsTest's.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kJob;
        job.m_strFolder = m_scratch.Path().c_str();
        ASSERT_TRUE(SaveCurrentJob());
        job.ResetToDefaults();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        RemoveProjectFolder(kJob);
    }

    // A work item made as the dialog makes it, of that name, running the saved job.
    static void MakeWorkItem(const char* pszItem)
    {
        CSchedule& schedule = GetSchedule();
        schedule.Reset();
        schedule.m_strJobName = kJob;
        schedule.m_strJobItemName = pszItem;
        schedule.m_startTime = SYSTEMTIME();
        ASSERT_TRUE(schedule.CreateJob("", "")) << pszItem;
        schedule.Reset();
    }

    static CScheduleDlg& Dialog(HWND hDlg)
    {
        CScheduleDlg* pDlg = dynamic_cast<CScheduleDlg*>(CWnd::FromHandlePermanent(hDlg));
        EXPECT_NE(nullptr, pDlg);
        return *pDlg;
    }

    static BOOL ClickBar(CScheduleDlg& dlg, UINT nID)
    {
        CImageButton* pButton = dlg.GetPages().GetButton(nID);
        if (pButton == nullptr || !pButton->IsWindowVisible() || !pButton->IsWindowEnabled())
            return FALSE;
        CRect rect;
        pButton->GetClientRect(rect);
        return ClickAt(pButton->m_hWnd, POINT{rect.Width() / 2, rect.Height() / 2});
    }

    static BOOL ClickListRow(HWND hList, int nRow)
    {
        RECT rect = {LVIR_LABEL, 0, 0, 0};
        if (!::SendMessageA(hList, LVM_GETITEMRECT, nRow, (LPARAM)&rect))
            return FALSE;
        return ClickAt(hList, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    // The home page's schedule button clicked, the dialog then driven by the scripts (the
    // schedule dialog's first, then the dialogs it opens).
    void ScheduleFromHome(std::vector<std::function<void(HWND)>> scripts)
    {
        CInputDriver driver(std::move(scripts));
        HWND hButton = ::GetDlgItem(m_dlg.GetPages().GetPageDlgHandle(IDD_PAGE_HOME), IDC_HOME_SCHEDULE);
        ASSERT_TRUE(::IsWindowEnabled(hButton));
        CRect rect;
        ::GetClientRect(hButton, rect);
        ASSERT_TRUE(ClickAt(hButton, POINT{rect.Width() / 2, rect.Height() / 2}));
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ((UINT)IDD_PAGE_HOME, Current());
    }

    TempFolder m_scratch;
};

TEST_F(ScheduleRoadTest, APersonSchedulesASavedJobFromTheHomePage)
{
    MakeWorkItem((std::string("ZBM_") + kTaken).c_str());
    ScheduleFromHome({
        [](HWND hDlg) {
            CScheduleDlg& dlg = Dialog(hDlg);
            CGPropertiesPages& pages = dlg.GetPages();
            ASSERT_EQ((UINT)IDD_SCHEDULE_TASKS, pages.GetCurrentPageDlg());
            EXPECT_FALSE(pages.IsControlVisible());
            SaveScreenshot(hDlg, "schedule_road_tasks");

            // The job page: Next only once a job is chosen; the options in their own dialog.
            ASSERT_TRUE(ClickControl(pages.GetPageDlgHandle(IDD_SCHEDULE_TASKS), IDC_STASKS_NEW));
            ASSERT_EQ((UINT)IDD_SCHEDULE_JOB, pages.GetCurrentPageDlg());
            HWND hJob = pages.GetPageDlgHandle(IDD_SCHEDULE_JOB);
            EXPECT_FALSE(::IsWindowEnabled(pages.GetButton(IDC_PAGES_NEXT)->m_hWnd));
            ASSERT_TRUE(ClickControl(hJob, IDC_SJOB_OPTIONS));
            HWND hList = ::GetDlgItem(hJob, IDC_SJOB_LIST);
            const std::vector<std::string> jobs = ListTexts(hList);
            const auto found = std::find(jobs.begin(), jobs.end(), kJob);
            ASSERT_NE(jobs.end(), found);
            ASSERT_TRUE(ClickListRow(hList, (int)(found - jobs.begin())));
            EXPECT_TRUE(::IsWindowEnabled(pages.GetButton(IDC_PAGES_NEXT)->m_hWnd));
            SaveScreenshot(hDlg, "schedule_road_job");
            ASSERT_TRUE(ClickBar(dlg, IDC_PAGES_NEXT));

            // The name page starts with the job's name; names that cannot name a task keep it.
            ASSERT_EQ((UINT)IDD_SCHEDULE_NAME, pages.GetCurrentPageDlg());
            HWND hName = pages.GetPageDlgHandle(IDD_SCHEDULE_NAME);
            EXPECT_EQ(kJob, std::string((LPCSTR)GetControlText(hName, IDC_SNAME_NAME)));
            const struct
            {
                const char* pszName;
                UINT nMessage;
            } refused[] = {
                {"SchedRoad:Job", IDS_NAME_BAD_CHARACTERS},
                {"", IDS_NAME_EMPTY},
                {kTaken, IDS_SCHEDULE_NAME_IN_USE},
            };
            for (const auto& c : refused) {
                PromptScript script;
                script.ExpectMessageBox(IDOK, Text(c.nMessage).c_str());
                TypeInto(hName, IDC_SNAME_NAME, c.pszName);
                ASSERT_TRUE(ClickBar(dlg, IDC_PAGES_NEXT)) << c.pszName;
                EXPECT_EQ(0u, script.Remaining()) << c.pszName;
                EXPECT_EQ((UINT)IDD_SCHEDULE_NAME, pages.GetCurrentPageDlg()) << c.pszName;
            }
            TypeInto(hName, IDC_SNAME_NAME, kTask);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hName, IDC_SNAME_WEEKDAY)));
            ASSERT_TRUE(ClickControl(hName, IDC_SNAME_WEEKLY));
            ASSERT_TRUE(ChooseComboItem(hName, IDC_SNAME_WEEKDAY, 0));
            // Already past today: Wine's scheduler does not start the item during the test.
            SYSTEMTIME time = {2002, 1, 2, 1, 0, 2, 0, 0};
            ::SendMessageA(::GetDlgItem(hName, IDC_SNAME_TIME), DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&time);
            SaveScreenshot(hDlg, "schedule_road_name");
            ASSERT_TRUE(ClickBar(dlg, IDC_PAGES_NEXT));

            // The account page ends the road.
            ASSERT_EQ((UINT)IDD_SCHEDULE_ACCOUNT, pages.GetCurrentPageDlg());
            EXPECT_FALSE(pages.IsControlVisible());
            HWND hAccount = pages.GetPageDlgHandle(IDD_SCHEDULE_ACCOUNT);
            EXPECT_EQ(kJob, std::string((LPCSTR)GetControlText(hAccount, IDC_SACCOUNT_JOB)));
            SaveScreenshot(hDlg, "schedule_road_account");
            PromptScript script;
            script.ExpectMessageBox(IDOK, Text(IDS_SCHEDULE_CREATED).c_str());
            ASSERT_TRUE(ClickControl(hAccount, IDC_SACCOUNT_FINISH));
            EXPECT_EQ(0u, script.Remaining());
        },
        // The options: the backup is not validated after the job.
        [](HWND hOptions) {
            ASSERT_TRUE(ClickControl(hOptions, IDC_SCHEDULE_VALIDATE));
            SaveScreenshot(hOptions, "schedule_road_options");
            ASSERT_TRUE(ClickControl(hOptions, IDOK));
        },
    });

    const std::string text = ScheduleScope::ExportScheduleKey();
    ASSERT_FALSE(text.empty());
    for (const char* pszValue :
         {"\"SC_BMode\"=dword:00000000", "\"SC_BType\"=dword:00000000", "\"SC_BWeekDay\"=dword:00000000",
          "\"SC_JOB\"=\"SchedRoad Job\"", "\"SC_A1\"=dword:00000000", "\"SC_A2\"=dword:00000000",
          "\"SC_A3\"=dword:00000000", "\"SC_A4\"=dword:00000000", "\"SC_A5\"=dword:00000001"})
        EXPECT_NE(std::string::npos, text.find(pszValue)) << pszValue << "\n" << text;

    const WorkItemRecord item = ReadWorkItem(std::string("ZBM_") + kTask);
    ASSERT_EQ(S_OK, item.hrActivate);
    EXPECT_EQ("-e -job \"SchedRoad Job\" -novalidate ", item.parameters);
    EXPECT_EQ(TASK_TIME_TRIGGER_WEEKLY, item.trigger.TriggerType);
    EXPECT_EQ(TASK_SUNDAY, item.trigger.Type.Weekly.rgfDaysOfTheWeek);
    EXPECT_EQ(0, item.trigger.wStartHour);
    EXPECT_EQ(2, item.trigger.wStartMinute);
    // The taken name's work item is as it was.
    EXPECT_EQ("-e -job \"SchedRoad Job\" ", ReadWorkItem(std::string("ZBM_") + kTaken).parameters);
}

TEST_F(ScheduleRoadTest, TheShortcutReopensItsTasksFolderGoesToTheShellAndThePopupDeletesEveryItem)
{
    MakeWorkItem((std::string("ZBM_") + kTaken).c_str());
    MakeWorkItem("Vaultra_SC");
    SystemActionsRecorder recorder;
    CInputDriver driver({[](HWND hDlg) {
        CScheduleDlg& dlg = Dialog(hDlg);
        HWND hTasks = dlg.GetPages().GetPageDlgHandle(IDD_SCHEDULE_TASKS);
        // The older release's work item took our name when the page opened.
        std::vector<std::string> items = ListZbmWorkItems();
        std::sort(items.begin(), items.end());
        EXPECT_EQ((std::vector<std::string>{"ZBM_SchedRoad Taken.job", "ZBM_Zelvo Task.job"}), items);
        ASSERT_TRUE(ClickControl(hTasks, IDC_STASKS_FOLDER));

        HWND hDelete = ::GetDlgItem(hTasks, IDC_STASKS_DELETE);
        for (size_t nLeft = items.size(); nLeft > 0; nLeft--) {
            EXPECT_TRUE(::IsWindowEnabled(hDelete)) << nLeft;
            PromptScript script;
            script.ExpectDialog("ScheduledTaskMenu", ID_SCHEDULE_TASK_FIRST)
                .ExpectMessageBox(IDYES, Text(IDS_SCHEDULE_DELETE_ASK).c_str());
            ASSERT_TRUE(ClickControl(hTasks, IDC_STASKS_DELETE));
            EXPECT_EQ(0u, script.Remaining());
            EXPECT_EQ(nLeft - 1, ListZbmWorkItems().size());
        }
        EXPECT_FALSE(::IsWindowEnabled(hDelete));
        SaveScreenshot(hDlg, "schedule_road_emptied");
        ASSERT_TRUE(ClickControl(hTasks, IDC_STASKS_CLOSE));
    }});
    PressCtrlKey('S');
    EXPECT_TRUE(driver.Finish());

    const std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("ShellExecute", std::string((LPCSTR)calls[0].strAction));
    EXPECT_EQ("\"" + std::string((LPCSTR)CSchedule::GetTasksFolder()) + "\"", std::string((LPCSTR)calls[0].strParameters));
    EXPECT_EQ(0, CSchedule::JobExists("Vaultra_SC"));
}

TEST_F(ScheduleRoadTest, TheWorkItemsCommandLineRunsTheJobAndEnds)
{
    MakeWorkItem((std::string("ZBM_") + kTask).c_str());
    const WorkItemRecord item = ReadWorkItem(std::string("ZBM_") + kTask);
    ASSERT_EQ(S_OK, item.hrActivate);
    CCurrentJob& job = GetCurrentJob();
    job.m_strName = kJob;
    const std::string report = (LPCSTR)GetBackupSkinPath(job);
    job.ResetToDefaults();
    ::DeleteFileA(report.c_str());

    // The Task Scheduler starts the program with the parameters alone. The job has nothing chosen:
    // its run says so in its report and fails, without a person.
    ProgramRun run(TestProgramFolder() + "\\Vaultra.exe", item.parameters, m_scratch.Path());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForExit()) << "the scheduled job waits for a person";
    EXPECT_NE(0u, run.ExitCode());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(report.c_str())) << "the job did not run: " << report;
}

}  // namespace
