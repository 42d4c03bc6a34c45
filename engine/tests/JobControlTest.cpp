// The job control: counting steps, the two messages to the job's window, stopping a job.
#include "engine/JobControl.h"

#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(JobControl, WithoutAWindowStepsStillCount)
{
    CJobControl job;
    job.Reset(1000);
    EXPECT_TRUE(job.IsRangeChanged());
    EXPECT_TRUE(job.Step(300));
    EXPECT_TRUE(job.Step(-100));   // a negative step lowers the count
    EXPECT_EQ(200u, job.GetDone());
    EXPECT_EQ(1000u, job.GetTotal());
    job.PostStatus(10, 0);
    job.SendStatus(12, 0);
    job.PostProgress(1);
}

TEST(JobControl, StepsAndStatusesReachTheWindowInOrder)
{
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    CJobControl job;
    job.Bind(nullptr, window.GetHwnd());
    job.Reset(0x100000000ull);
    std::thread worker([&job] {
        EXPECT_TRUE(job.Step(0x7FFFFFFFll + 10));
        job.SetKind(CZipActionCallback::cbAddTmp);   // a sub-action: posted, not counted
        EXPECT_TRUE(job.Callback(50));
        job.SetKind(CZipActionCallback::cbAdd);
        job.PostStatus(14, 3);
        job.SendStatus(13, 1);   // returns once the window has handled it
    });
    ASSERT_TRUE(PumpUntil([&] { return window.Records().size() == 4; }));
    worker.join();
    EXPECT_EQ(0x7FFFFFFFull + 10, job.GetDone());
    std::vector<CMessageRecorder::Record> posted, sent;
    for (const auto& r : window.Records())
        (r.bSent ? sent : posted).push_back(r);
    ASSERT_EQ(3u, posted.size());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(WM_JOB_PROGRESS, posted[0].nMessage);
    EXPECT_EQ((WPARAM)&job, posted[0].wParam);
    EXPECT_EQ(1, posted[0].lParam);
    EXPECT_EQ(WM_JOB_PROGRESS, posted[1].nMessage);
    EXPECT_EQ(WM_JOB_STATUS, posted[2].nMessage);
    EXPECT_EQ(14u, posted[2].wParam);
    EXPECT_EQ(3, posted[2].lParam);
    EXPECT_EQ(13u, sent[0].wParam);
}

// A large file is thousands of steps: the window gets a message for a new range and then a few a
// second, never one per step, and the counters hold every step.
TEST(JobControl, AStepBurstPostsFewMessagesAndCountsEveryStep)
{
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    CJobControl job;
    job.Bind(nullptr, window.GetHwnd());
    job.Reset(100000);
    EXPECT_TRUE(job.Step(1));
    job.ClearRangeChanged();   // as the window does when the message comes
    for (int i = 1; i < 20000; ++i)
        ASSERT_TRUE(job.Step(1));
    PumpPending();
    EXPECT_EQ(20000u, job.GetDone());
    ASSERT_FALSE(window.Records().empty());
    EXPECT_EQ(1, window.Records()[0].lParam);
    EXPECT_LT(window.Records().size(), 100u);
}

TEST(JobControl, ASubActionEndingChangesTheRange)
{
    CJobControl job;
    job.Reset(10);
    job.ClearRangeChanged();
    job.SetKind(CZipActionCallback::cbAdd);
    job.End();
    EXPECT_FALSE(job.IsRangeChanged());
    job.SetKind(CZipActionCallback::cbReplace);
    job.End();
    EXPECT_TRUE(job.IsRangeChanged());
}

TEST(JobControl, AStopAskedForIsKeptUntilTheNextJobStarts)
{
    CJobControl job;
    job.StopJob();   // no job runs: returns at once
    EXPECT_TRUE(job.IsStopRequested());
    job.Reset(100);   // a new range inside the job does not forget the stop
    EXPECT_FALSE(job.Step(10));
    EXPECT_EQ(0u, job.GetDone());
    job.ClearStop();
    EXPECT_TRUE(job.Step(10));
    EXPECT_EQ(10u, job.GetDone());
}

TEST(JobControl, StopJobWaitsForTheWorkerToFinish)
{
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    CJobControl job;
    job.Bind(nullptr, window.GetHwnd());
    job.ClearStop();
    job.SetRunning();
    job.Reset(1000);
    std::thread worker([&job] {
        while (job.Step(1))
            ::Sleep(1);
        job.SetKind(CZipActionCallback::cbAddStore);
        job.JobFinished(1);
        job.PostStatus(11, 0);
    });
    ASSERT_TRUE(PumpUntil([&] { return job.GetDone() > 0; }));
    job.StopJob();
    EXPECT_FALSE(job.IsRunning());
    worker.join();
    EXPECT_EQ(CZipActionCallback::cbAdd, job.GetKind());
    ASSERT_TRUE(PumpUntil([&] { return !window.Records().empty() && window.Records().back().nMessage == WM_JOB_STATUS; }));
    const auto& r = window.Records();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(WM_JOB_PROGRESS, r[r.size() - 2].nMessage);
    EXPECT_EQ(1, r[r.size() - 2].lParam);
    EXPECT_EQ(11u, r.back().wParam);
}

}  // namespace
