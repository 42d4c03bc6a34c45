/*
 * Saves work items through CTaskJob in the system's real Task Scheduler and checks what arrived
 * there. The values are read back with ReadWorkItem and HasWorkItemFile, which don't go through
 * CTaskJob, so an error made both in saving and in reading can't cancel itself out. Most tests
 * start from ScheduledJob, change one or two settings, save under one of a few fixed names and
 * compare. The fixture deletes those names before and after each test, so no test depends on items
 * of another.
 */
#include "transfer/TaskJob.h"

#include "transfer/tests/TaskJobTestSupport.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The names must start with "ZBM_": HasWorkItemFile lists only files with that beginning and would
// report any other item as absent.
const char kTaskName[] = "ZBM_TransferTest Saved";
const char kOtherName[] = "ZBM_TransferTest Other";
const char kProgram[] = "C:\\Program Files\\Zelvo\\Vaultra.exe";
// The quotes and the blank at the end are deliberate test data; the text must come back character
// for character.
const char kTaskParameters[] = "-e -job \"Nightly\" ";

// The day of the week stays 0, which would mean Sunday, whatever the date is. A weekly trigger or
// day bit that comes out right was therefore worked out from year, month and day.
SYSTEMTIME Date(WORD nYear, WORD nMonth, WORD nDay, WORD nHour = 10, WORD nMinute = 5)
{
    SYSTEMTIME time = {};
    time.wYear = nYear;
    time.wMonth = nMonth;
    time.wDay = nDay;
    time.wHour = nHour;
    time.wMinute = nMinute;
    time.wSecond = 42;
    time.wMilliseconds = 7;
    return time;
}

// Wine's ntdll exports this function and the one of Windows does not, so finding it tells the two
// apart.
bool UnderWine()
{
    return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

class TaskJobTest : public WorkItemsTest
{
protected:
    // Every name a test here may save belongs in this list, even the dotted one that is expected
    // to be refused, so that nothing stays behind if a save succeeds after all.
    TaskJobTest() : WorkItemsTest({kTaskName, kOtherName, "ZBM_TransferTest a.b"}) {}

    // A job as the schedule record makes one, far in the future.
    static CTaskJob ScheduledJob(int nTriggerKind = CTaskJob::triggerDaily)
    {
        CTaskJob job;
        job.SetApplication(kProgram);
        job.SetParameters(kTaskParameters);
        job.SetWorkingFolder("C:\\Program Files\\Zelvo");
        job.SetComment("");
        job.SetStartTime(Date(2031, 1, 31));
        job.SetTriggerKind(nTriggerKind);
        return job;
    }
};

TEST_F(TaskJobTest, ASavedItemReadsBack)
{
    const struct
    {
        int nBatteryFlag;
        // The battery flag adds the bits 0x40 and 0x80: 0x2001 + 0xC0 = 0x20C1. The other bits are
        // the same in both cases.
        DWORD flags;
    } cases[] = {{0, 0x2001}, {1, 0x20C1}};
    for (const auto& c : cases) {
        CTaskJob job = ScheduledJob();
        job.SetComment("Nightly backup");
        job.SetBatteryFlag(c.nBatteryFlag);
        job.SetSpareValue(1);
        ASSERT_EQ(S_OK, job.Save(kTaskName, FALSE));

        EXPECT_TRUE(HasWorkItemFile(kTaskName));
        WorkItemRecord item = ReadWorkItem(kTaskName);
        ASSERT_EQ(S_OK, item.hrActivate);
        EXPECT_EQ(kProgram, item.application);
        EXPECT_EQ(kTaskParameters, item.parameters);
        EXPECT_EQ("C:\\Program Files\\Zelvo", item.folder);
        EXPECT_EQ("Nightly backup", item.comment);
        EXPECT_EQ(c.flags, item.flags);
        // An item without triggers leaves the trigger in the record zeroed, so the count is
        // settled before its fields are compared.
        ASSERT_EQ(1, item.triggers);
        EXPECT_EQ(TASK_TIME_TRIGGER_DAILY, item.trigger.TriggerType);
        EXPECT_EQ(1, item.trigger.Type.Daily.DaysInterval);
        EXPECT_EQ(2031, item.trigger.wBeginYear);
        EXPECT_EQ(1, item.trigger.wBeginMonth);
        EXPECT_EQ(31, item.trigger.wBeginDay);
        EXPECT_EQ(10, item.trigger.wStartHour);
        EXPECT_EQ(5, item.trigger.wStartMinute);
        // No end time was set, so the flag must be clear.
        EXPECT_EQ(0u, item.trigger.rgFlags & TASK_TRIGGER_FLAG_HAS_END_DATE);
    }
}

TEST_F(TaskJobTest, EachKindOfTrigger)
{
    // Week days are numbered from Sunday 1 and give the bit 1 << (day - 1): Monday 2 gives 2,
    // Saturday 7 gives 64. Days of the month work alike: the 31st gives 1 << 30, the 1st gives 1.
    const struct
    {
        const char* what;
        int nKind;
        int nWeekDay;   // -1: not set
        SYSTEMTIME start;
        TASK_TRIGGER_TYPE type;
        DWORD days;     // week days or days of the month
    } cases[] = {
        {"once", CTaskJob::triggerOnce, -1, Date(2031, 3, 4), TASK_TIME_TRIGGER_ONCE, 0},
        {"daily", CTaskJob::triggerDaily, -1, Date(2031, 3, 4), TASK_TIME_TRIGGER_DAILY, 0},
        // 2031-01-31 is a Friday, 2032-02-29 a Sunday.
        {"weekly without a day", CTaskJob::triggerWeekly, -1, Date(2031, 1, 31), TASK_TIME_TRIGGER_WEEKLY, 32},
        {"weekly, day 0", CTaskJob::triggerWeekly, 0, Date(2032, 2, 29), TASK_TIME_TRIGGER_WEEKLY, 1},
        {"weekly on Monday", CTaskJob::triggerWeekly, 2, Date(2031, 1, 31), TASK_TIME_TRIGGER_WEEKLY, 2},
        {"weekly on Saturday", CTaskJob::triggerWeekly, 7, Date(2031, 1, 31), TASK_TIME_TRIGGER_WEEKLY, 64},
        {"monthly on the 31st", CTaskJob::triggerMonthlyDate, -1, Date(2031, 1, 31), TASK_TIME_TRIGGER_MONTHLYDATE,
         1u << 30},
        {"monthly on the 1st", CTaskJob::triggerMonthlyDate, -1, Date(2031, 3, 1), TASK_TIME_TRIGGER_MONTHLYDATE, 1},
        {"at logon", CTaskJob::triggerAtLogon, -1, Date(2031, 3, 4), TASK_EVENT_TRIGGER_AT_LOGON, 0},
        {"any other kind", 9, -1, Date(2031, 3, 4), TASK_TIME_TRIGGER_ONCE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTaskJob job = ScheduledJob(c.nKind);
        job.SetStartTime(c.start);
        // With -1 SetWeekDay is not called and the day follows from the start date: 2031-01-31 is
        // a Friday, which gives 32.
        if (c.nWeekDay >= 0)
            job.SetWeekDay(c.nWeekDay);
        ASSERT_EQ(S_OK, job.Save(kTaskName, FALSE));
        WorkItemRecord item = ReadWorkItem(kTaskName);
        // Without this check a missing trigger could pass for the "once" kind, because
        // TASK_TIME_TRIGGER_ONCE is 0.
        ASSERT_EQ(1, item.triggers);
        EXPECT_EQ(c.type, item.trigger.TriggerType);
        EXPECT_EQ(c.start.wDay, item.trigger.wBeginDay);
        // Type is a union, so only the member that belongs to the trigger's type may be read.
        if (c.type == TASK_TIME_TRIGGER_WEEKLY) {
            EXPECT_EQ(1, item.trigger.Type.Weekly.WeeksInterval);
            EXPECT_EQ(c.days, item.trigger.Type.Weekly.rgfDaysOfTheWeek);
        }
        if (c.type == TASK_TIME_TRIGGER_MONTHLYDATE) {
            EXPECT_EQ(c.days, item.trigger.Type.MonthlyDate.rgfDays);
            // Twelve bits, one for each month.
            EXPECT_EQ(0xFFF, item.trigger.Type.MonthlyDate.rgfMonths);
        }
    }
}

TEST_F(TaskJobTest, AnEndDateAndTheDayBits)
{
    CTaskJob job = ScheduledJob();
    job.SetEndTime(Date(2032, 12, 24));
    ASSERT_EQ(S_OK, job.Save(kTaskName, FALSE));
    WorkItemRecord item = ReadWorkItem(kTaskName);
    // The scheduler heeds the end date only when this flag is set, so the date alone would not be
    // enough.
    EXPECT_EQ((DWORD)TASK_TRIGGER_FLAG_HAS_END_DATE, item.trigger.rgFlags & TASK_TRIGGER_FLAG_HAS_END_DATE);
    EXPECT_EQ(2032, item.trigger.wEndYear);
    EXPECT_EQ(12, item.trigger.wEndMonth);
    EXPECT_EQ(24, item.trigger.wEndDay);

    // Sunday 1 ... Saturday 64, over a year change and a leap day.
    const struct
    {
        SYSTEMTIME date;
        WORD bit;
    } days[] = {{Date(2000, 1, 1), 64}, {Date(2000, 2, 29), 4}, {Date(2024, 12, 31), 4}, {Date(2025, 1, 5), 1},
                {Date(2031, 1, 31), 32}};
    // 2000-01-01 was a Saturday (64), 2000-02-29 and 2024-12-31 were Tuesdays (4), and 2025-01-05
    // was a Sunday (1).
    for (const auto& d : days)
        EXPECT_EQ(d.bit, CTaskJob::GetDayBit(d.date)) << d.date.wYear << "-" << d.date.wMonth << "-" << d.date.wDay;
}

TEST_F(TaskJobTest, SavingAgainReplacesUnlessToldToFail)
{
    CTaskJob job = ScheduledJob();
    ASSERT_EQ(S_OK, job.Save(kTaskName, FALSE));
    job.SetParameters("-e -job \"Second\" ");
    ASSERT_EQ(S_OK, job.Save(kTaskName, FALSE));
    EXPECT_EQ("-e -job \"Second\" ", ReadWorkItem(kTaskName).parameters);

    job.SetParameters("-e -job \"Third\" ");
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_EXISTS), job.Save(kTaskName, TRUE));
    // The same code written out as a number: ERROR_FILE_EXISTS is 80, or 0x50. Callers that
    // compare with the number get what they expect.
    EXPECT_EQ((HRESULT)0x80070050, job.Save(kTaskName, TRUE));
    // The refused save must leave the stored item untouched, so the second parameters are still
    // there.
    EXPECT_EQ("-e -job \"Second\" ", ReadWorkItem(kTaskName).parameters);

    EXPECT_EQ(S_OK, job.Exists(kTaskName));
    EXPECT_EQ(S_OK, job.Delete(kTaskName));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), job.Exists(kTaskName));
    EXPECT_FALSE(HasWorkItemFile(kTaskName));
    // Deleting an item that is gone must fail, but any failure code will do.
    EXPECT_LT(job.Delete(kTaskName), 0);
}

TEST_F(TaskJobTest, NamesWithTheFilesEnding)
{
    CTaskJob job = ScheduledJob();
    // The schedule pages list the files of the Tasks folder and pass their names.
    ASSERT_EQ(S_OK, job.Save((std::string(kTaskName) + ".job").c_str(), FALSE));
    EXPECT_TRUE(HasWorkItemFile(kTaskName));
    // The ending is recognised in any mix of capitals and small letters, and names with and
    // without it mean the same item.
    EXPECT_EQ(S_OK, job.Exists((std::string(kTaskName) + ".JOB").c_str()));
    EXPECT_EQ(S_OK, job.Exists(kTaskName));
    EXPECT_EQ(S_OK, job.Delete((std::string(kTaskName) + ".Job").c_str()));
    EXPECT_FALSE(HasWorkItemFile(kTaskName));

    // Exactly one ending is taken off, so "ZBM_x.job.job" keeps one. Other dots stay, and a bare
    // ".job" is left whole because nothing would remain of the name.
    EXPECT_EQ("ZBM_x", std::string(CTaskJob::WorkItemName("ZBM_x.job")));
    EXPECT_EQ("ZBM_a.b", std::string(CTaskJob::WorkItemName("ZBM_a.b.job")));
    EXPECT_EQ("ZBM_a.b", std::string(CTaskJob::WorkItemName("ZBM_a.b")));
    EXPECT_EQ("ZBM_x.job", std::string(CTaskJob::WorkItemName("ZBM_x.job.job")));
    EXPECT_EQ(".job", std::string(CTaskJob::WorkItemName(".job")));
}

TEST_F(TaskJobTest, WhatCannotBeSaved)
{
    CTaskJob noStart = ScheduledJob();
    // A SYSTEMTIME of zeros stands for a start that was never set.
    noStart.SetStartTime(SYSTEMTIME());
    CTaskJob noProgram = ScheduledJob();
    noProgram.SetApplication("");
    CTaskJob job = ScheduledJob();
    EXPECT_EQ(E_FAIL, noStart.Save(kOtherName, FALSE));
    EXPECT_EQ(E_FAIL, noProgram.Save(kOtherName, FALSE));
    EXPECT_EQ(E_FAIL, job.Save("", FALSE));
    EXPECT_EQ(E_FAIL, job.Save(nullptr, FALSE));
    EXPECT_EQ(E_FAIL, job.Exists(""));
    EXPECT_EQ(E_FAIL, job.Delete(""));
    // Both incomplete jobs were saved under this name, which no other test here uses; a refused
    // save must not leave a file.
    EXPECT_FALSE(HasWorkItemFile(kOtherName));
    // The Task Scheduler of this platform refuses names with a dot: nothing is left behind.
    EXPECT_LT(job.Save("ZBM_TransferTest a.b", FALSE), 0);
    EXPECT_FALSE(HasWorkItemFile("ZBM_TransferTest a.b"));
}

TEST_F(TaskJobTest, TheAccountIsSetWithoutPassword)
{
    if (UnderWine())
        GTEST_SKIP() << "Wine's Task Scheduler keeps no account with a work item";
    CTaskJob job = ScheduledJob();
    job.SetAccount("backupuser", "secret");
    ASSERT_EQ(S_OK, job.Save(kTaskName, FALSE));
    CInterfacePtr<ITask> task;
    ASSERT_EQ(S_OK, OpenWorkItem(kTaskName, task));
    LPWSTR pwsz = nullptr;
    ASSERT_EQ(S_OK, task->GetAccountInformation(&pwsz));
    // The scheduler gives back only the account's name, so the password can't be compared. Narrow
    // also frees the string it is given.
    EXPECT_EQ("backupuser", Narrow(pwsz));
}

}  // namespace
