// The schedule record on its own: its stored values (as `reg export` shows them), the command line
// of a scheduled job, the work items it saves (read back through the Task Scheduler), lists,
// renames and deletes.
#include "ui/wizard/Schedule.h"

#include "foundation/Globals.h"
#include "mfc/testkit/TestFiles.h"
#include "transfer/TaskJob.h"
#include "transfer/tests/TaskJobTestSupport.h"
#include "ui/tests/schedule/ScheduleTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The tests fill the one record behind GetSchedule(), call it directly without a window, and check
// the result from outside, in the exported key or in the saved work item. Save and Load deal with
// the stored values; CreateJob, ListJobs, DeleteJob and MigrateOlderJob deal with work items. The
// record keeps its fields between calls, so Prepared resets and fills it before a work item is
// made. CreateJob refuses a name already in use, so a test that takes a name again has to delete
// the work item first.
const char kDaily[] = "ZBM_SchedTest Daily";
const char kOther[] = "ZBM_SchedTest Other";

// Compares exactly, including case, so a listed name must be spelled as its file is.
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns file names with their ".job" ending, in the order ListJobs gives them. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<std::string> Listed()
{
    CStringArray jobs;
    EXPECT_TRUE(GetSchedule().ListJobs(jobs));
    std::vector<std::string> names;
    for (int i = 0; i < jobs.GetSize(); i++)
        names.push_back((LPCSTR)jobs[i]);
    return names;
}

class ScheduleRecordTest : public ::testing::Test
{
protected:
    // Covers more than the work items made through CreateJob: also the files the list test writes
    // itself, two of them without the full ZBM_ prefix, and both names of the migration test.
    ScheduleScope m_scope{{kDaily, kOther, "ZBM_SchedTest a.b", "Vaultra_SC", "ZBM_Zelvo Task", "zbm_SchedTest lower",
                           "ZBMSchedTest", "SchedTest Plain", "ZBM_SchedTest hidden"}};

    // The record as the name page leaves it: a job, a work item name, a start time already past today.
    static CSchedule& Prepared(const char* pszItem, int nTrigger, int nWeekDay, int nMinute)
    {
        CSchedule& schedule = GetSchedule();
        // Reset leaves the trigger kind as it was, so that one has to be set below in any case.
        schedule.Reset();
        schedule.m_strJobName = "Nightly Job";
        schedule.m_strJobItemName = pszItem;
        schedule.m_nTriggerKind = nTrigger;
        schedule.m_nWeekDay = nWeekDay;
        // Clearing the time gives hour 0, so nMinute 1 means 00:01. The date stays zero, since
        // CreateJob supplies it.
        schedule.m_startTime = SYSTEMTIME();
        schedule.m_startTime.wMinute = (WORD)nMinute;
        // This is the shared record itself, not a copy: a second call to Prepared also changes
        // what an earlier reference shows.
        return schedule;
    }
};

TEST_F(ScheduleRecordTest, TheCommandLineRunsTheJobUnattendedWithASwitchPerOption)
{
    // The log switch appears when its option is 1, the other two when theirs is 0. So {1, 0, 0}
    // gives all three, in a fixed order, and {0, 1, 1} gives none. The line ends with a blank
    // either way.
    const struct
    {
        int nShowLog, nValidate, nEndProgram;
        const char* pszLine;
    } cases[] = {
        {0, 1, 1, "-e -job \"Nightly Job\" "},
        {1, 1, 1, "-e -job \"Nightly Job\" -showlogfile "},
        {0, 0, 1, "-e -job \"Nightly Job\" -novalidate "},
        {0, 1, 0, "-e -job \"Nightly Job\" -noexit "},
        {1, 0, 0, "-e -job \"Nightly Job\" -showlogfile -novalidate -noexit "},
    };
    CSchedule& schedule = GetSchedule();
    schedule.m_strJobName = "Nightly Job";
    for (const auto& c : cases) {
        // The other two options never show on the command line.
        schedule.m_nOptions[CSchedule::optionNotOnBatteries] = 1;
        schedule.m_nOptions[CSchedule::optionSpare] = 1;
        schedule.m_nOptions[CSchedule::optionShowLog] = c.nShowLog;
        schedule.m_nOptions[CSchedule::optionValidate] = c.nValidate;
        schedule.m_nOptions[CSchedule::optionEndProgram] = c.nEndProgram;
        EXPECT_EQ(std::string(c.pszLine), (LPCSTR)schedule.BuildCommandLine());
    }
}

TEST_F(ScheduleRecordTest, StoresNineValuesAndReadsThemBack)
{
    CSchedule& schedule = GetSchedule();
    // Nothing stored: loading keeps the fresh values.
    schedule.Load();
    EXPECT_EQ(1, schedule.m_nWeekDay);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 1}), std::vector<int>(schedule.m_nOptions, schedule.m_nOptions + 5));
    EXPECT_EQ("ZBM Task", std::string((LPCSTR)schedule.m_strJobItemName));

    // The three numbers differ from one another, so two values stored under each other's names
    // would be noticed.
    schedule.m_nStoredMode = 3;
    schedule.m_nStoredType = 4;
    schedule.m_nWeekDay = 6;
    schedule.m_strJobName = "Nightly Job";
    // Each option is the opposite of its fresh value, {0, 0, 1, 0, 1}, so one that was not stored
    // or not read back shows up.
    const int options[] = {1, 1, 0, 1, 0};
    std::copy(options, options + 5, schedule.m_nOptions);
    schedule.m_nTriggerKind = CSchedule::triggerAtLogon;
    ASSERT_TRUE(schedule.Save());

    // The export writes a number as eight hexadecimal digits, so 6 is looked for as
    // dword:00000006.
    const std::string text = ScheduleScope::ExportScheduleKey();
    ASSERT_FALSE(text.empty());
    for (const char* pszValue :
         {"\"SC_BMode\"=dword:00000003", "\"SC_BType\"=dword:00000004", "\"SC_BWeekDay\"=dword:00000006",
          "\"SC_JOB\"=\"Nightly Job\"", "\"SC_A1\"=dword:00000001", "\"SC_A2\"=dword:00000001",
          "\"SC_A3\"=dword:00000000", "\"SC_A4\"=dword:00000001", "\"SC_A5\"=dword:00000000"})
        EXPECT_NE(std::string::npos, text.find(pszValue)) << pszValue << "\n" << text;
    EXPECT_EQ(std::string::npos, text.find("SC_BTrigger"));

    // The dialog starts afresh and loads; the trigger kind is not stored and stays as it was.
    schedule.Reset();
    // The Reset before this matters: without it the checks below could pass on values still in
    // memory.
    schedule.Load();
    EXPECT_EQ(3, schedule.m_nStoredMode);
    EXPECT_EQ(4, schedule.m_nStoredType);
    EXPECT_EQ(6, schedule.m_nWeekDay);
    EXPECT_EQ("Nightly Job", std::string((LPCSTR)schedule.m_strJobName));
    EXPECT_EQ(std::vector<int>(options, options + 5), std::vector<int>(schedule.m_nOptions, schedule.m_nOptions + 5));
    EXPECT_EQ(CSchedule::triggerAtLogon, schedule.m_nTriggerKind);

    // A weekday no week has, stored by hand, is read as Monday.
    schedule.m_nWeekDay = 9;
    schedule.Save();
    schedule.Load();
    // Valid weekdays run from 0 for Sunday to 6 for Saturday. 9 lies outside and becomes 1, the
    // same day a fresh record has.
    EXPECT_EQ(1, schedule.m_nWeekDay);
}

TEST_F(ScheduleRecordTest, TheWorkItemRunsTheJobAtTheChosenTimes)
{
    const struct
    {
        // The 7 in the last row is none of the kinds named here, and such a value gives a trigger
        // that runs once.
        int nTrigger;
        // Counted from Sunday as 0; the trigger holds day n as the bit 1 << n, so 3 becomes 8,
        // which is TASK_WEDNESDAY.
        int nWeekDay;
        int nBatteries;
        WORD nType;
        WORD nDays;   // weekly only
        // The battery option adds the bits 0xC0: 0x2001 becomes 0x20C1 in the one row that sets
        // it.
        DWORD flags;
    } cases[] = {
        {CSchedule::triggerDaily, 1, 0, TASK_TIME_TRIGGER_DAILY, 0, 0x2001},
        {CSchedule::triggerWeekly, 0, 0, TASK_TIME_TRIGGER_WEEKLY, TASK_SUNDAY, 0x2001},
        {CSchedule::triggerWeekly, 1, 0, TASK_TIME_TRIGGER_WEEKLY, TASK_MONDAY, 0x2001},
        {CSchedule::triggerWeekly, 3, 1, TASK_TIME_TRIGGER_WEEKLY, TASK_WEDNESDAY, 0x20C1},
        {CSchedule::triggerWeekly, 6, 0, TASK_TIME_TRIGGER_WEEKLY, TASK_SATURDAY, 0x2001},
        // No such weekday: Monday, not the weekday of the start date.
        {CSchedule::triggerWeekly, 9, 0, TASK_TIME_TRIGGER_WEEKLY, TASK_MONDAY, 0x2001},
        {CSchedule::triggerWeekly, -1, 0, TASK_TIME_TRIGGER_WEEKLY, TASK_MONDAY, 0x2001},
        {CSchedule::triggerAtLogon, 1, 0, TASK_EVENT_TRIGGER_AT_LOGON, 0, 0x2001},
        {7, 1, 0, TASK_TIME_TRIGGER_ONCE, 0, 0x2001},
    };
    // The expected values are meant for a run with m_bNT set, so the test stops here without it.
    ASSERT_TRUE(GetGlobals().m_bNT);
    int nMinute = 0;
    for (const auto& c : cases) {
        // The minute goes up with each row, from 1 to 9, so a work item left from an earlier row
        // would be noticed by its start time.
        CSchedule& schedule = Prepared(kDaily, c.nTrigger, c.nWeekDay, ++nMinute);
        schedule.m_nOptions[CSchedule::optionNotOnBatteries] = c.nBatteries;
        schedule.m_nOptions[CSchedule::optionShowLog] = 1;
        ASSERT_TRUE(schedule.CreateJob("tester", "secret")) << c.nTrigger << " " << c.nWeekDay;
        const WorkItemRecord item = ReadWorkItem(kDaily);
        ASSERT_EQ(S_OK, item.hrActivate);
        EXPECT_EQ(m_scope.m_program, item.application);
        EXPECT_EQ(m_scope.m_folder, item.folder);
        EXPECT_EQ("-e -job \"Nightly Job\" -showlogfile ", item.parameters);
        EXPECT_EQ("", item.comment);
        EXPECT_EQ(c.flags, item.flags) << c.nTrigger << " " << c.nWeekDay;
        // ReadWorkItem gives one trigger to look at, so the count makes sure that there is no
        // second one.
        ASSERT_EQ(1, item.triggers);
        EXPECT_EQ(c.nType, (WORD)item.trigger.TriggerType) << c.nTrigger << " " << c.nWeekDay;
        if (c.nType == TASK_TIME_TRIGGER_WEEKLY) {
            EXPECT_EQ(c.nDays, item.trigger.Type.Weekly.rgfDaysOfTheWeek) << c.nWeekDay;
            EXPECT_EQ(1, item.trigger.Type.Weekly.WeeksInterval);
        }
        if (c.nType == TASK_TIME_TRIGGER_DAILY) {
            EXPECT_EQ(1, item.trigger.Type.Daily.DaysInterval);
        }
        SYSTEMTIME today;
        ::GetLocalTime(&today);
        // The record's own date is zero, so the begin date seen here was put in by CreateJob,
        // which takes today's.
        EXPECT_EQ(today.wYear, item.trigger.wBeginYear);
        EXPECT_EQ(today.wMonth, item.trigger.wBeginMonth);
        EXPECT_EQ(0, item.trigger.wStartHour);
        EXPECT_EQ(nMinute, item.trigger.wStartMinute);
        // Frees the name for the next row, as CreateJob would refuse it. The name is given without
        // ".job" here.
        ASSERT_TRUE(GetSchedule().DeleteJob(kDaily));
    }
}

TEST_F(ScheduleRecordTest, AWorkItemThatCannotBeSavedIsReportedAndLeavesNothing)
{
    // One of ours exists already: it stays as it was.
    ASSERT_TRUE(Prepared(kOther, CSchedule::triggerDaily, 1, 1).CreateJob("", ""));
    // Job, trigger and minute all differ from the first work item, so overwriting it would show in
    // the checks below.
    CSchedule& schedule = Prepared(kOther, CSchedule::triggerWeekly, 2, 2);
    schedule.m_strJobName = "Another";
    EXPECT_FALSE(schedule.CreateJob("", ""));
    EXPECT_EQ("-e -job \"Nightly Job\" ", ReadWorkItem(kOther).parameters);
    EXPECT_EQ(TASK_TIME_TRIGGER_DAILY, ReadWorkItem(kOther).trigger.TriggerType);

    // The prefix alone names nothing; the Task Scheduler refuses a name with a dot.
    for (const char* pszName : {"ZBM_", "ZBM_SchedTest a.b"}) {
        // The work item from above is still there, so the list is compared with its earlier state
        // and not with an empty one.
        const std::vector<std::string> before = ListZbmWorkItems();
        EXPECT_FALSE(Prepared(pszName, CSchedule::triggerDaily, 1, 3).CreateJob("", "")) << pszName;
        EXPECT_EQ(before, ListZbmWorkItems()) << pszName;
    }
}

TEST_F(ScheduleRecordTest, ListsOurWorkItemsWhateverTheCaseOfThePrefix)
{
    ASSERT_TRUE(Prepared(kDaily, CSchedule::triggerDaily, 1, 1).CreateJob("", ""));
    ASSERT_TRUE(WriteWholeFile(ScheduleScope::TasksFile("zbm_SchedTest lower.job"), ""));
    ASSERT_TRUE(WriteWholeFile(ScheduleScope::TasksFile("ZBMSchedTest.job"), ""));
    ASSERT_TRUE(WriteWholeFile(ScheduleScope::TasksFile("SchedTest Plain.job"), ""));
    const std::string hidden = ScheduleScope::TasksFile("ZBM_SchedTest hidden.job");
    ASSERT_TRUE(WriteWholeFile(hidden, ""));
    ::SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);

    // Apart from the first, these are empty files, so being listed depends on the name and the
    // attributes and not on valid contents.
    const std::vector<std::string> names = Listed();
    EXPECT_TRUE(Contains(names, std::string(kDaily) + ".job"));
    EXPECT_TRUE(Contains(names, "zbm_SchedTest lower.job"));
    // The first lacks the underscore of the prefix, the second has no prefix at all, and the third
    // has the right name but is hidden.
    for (const char* pszLeftOut : {"ZBMSchedTest.job", "SchedTest Plain.job", "ZBM_SchedTest hidden.job"})
        EXPECT_FALSE(Contains(names, pszLeftOut)) << pszLeftOut;
    ::SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(1, CSchedule::JobExists(kDaily));
    // DeleteJob also takes the name with its ending, the form in which ListJobs returns it, while
    // JobExists is asked without it.
    EXPECT_TRUE(GetSchedule().DeleteJob((std::string(kDaily) + ".job").c_str()));
    EXPECT_EQ(0, CSchedule::JobExists(kDaily));
    EXPECT_FALSE(Contains(Listed(), std::string(kDaily) + ".job"));
}

TEST_F(ScheduleRecordTest, TheOlderReleasesWorkItemTakesOurName)
{
    CSchedule& schedule = GetSchedule();
    // None there: nothing happens.
    EXPECT_EQ(0, schedule.FindOlderJob());
    // May be called when there is nothing to move, and then makes no work item of the new name.
    schedule.MigrateOlderJob();
    EXPECT_FALSE(HasWorkItemFile("ZBM_Zelvo Task"));

    // CreateJob takes the name as it stands and adds no prefix, which lets the test make a work
    // item under the older name.
    ASSERT_TRUE(Prepared("Vaultra_SC", CSchedule::triggerDaily, 1, 1).CreateJob("", ""));
    schedule.Reset();
    EXPECT_EQ(1, schedule.FindOlderJob());
    schedule.MigrateOlderJob();
    EXPECT_TRUE(HasWorkItemFile("ZBM_Zelvo Task"));
    // The work item was moved, not copied: the older name is no longer found, and the parameters
    // below are still those it was made with.
    EXPECT_EQ(0, schedule.FindOlderJob());
    EXPECT_EQ("-e -job \"Nightly Job\" ", ReadWorkItem("ZBM_Zelvo Task").parameters);

    // Ours exists already: the older one stays, ours is not overwritten.
    ASSERT_TRUE(Prepared("Vaultra_SC", CSchedule::triggerDaily, 1, 2).CreateJob("", ""));
    schedule.Reset();
    schedule.MigrateOlderJob();
    EXPECT_EQ(1, schedule.FindOlderJob());
    // The first work item starts at minute 1 and the second at minute 2, so a 1 here shows that
    // ours was kept.
    EXPECT_EQ(1, ReadWorkItem("ZBM_Zelvo Task").trigger.wStartMinute);
}

}  // namespace
