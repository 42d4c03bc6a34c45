// Shutting Windows down after a job reaches the system through the recorder: programs are asked
// to close and may save their work; only one that no longer answers is ended, and on Windows 9x,
// which knows no such choice, nothing is forced.
#include "engine/BackupManger.h"
#include "foundation/Globals.h"
#include "mfc/testkit/SystemActionsRecorder.h"

#include <gtest/gtest.h>

namespace {

struct ShutdownCase
{
    const char* pszName;
    BOOL bWin9x;
    UINT nFlags;
};

class ShutdownStepTest : public ::testing::TestWithParam<ShutdownCase>
{
protected:
    void SetUp() override { m_bOldWin9x = GetGlobals().m_bWin9x; }
    void TearDown() override { GetGlobals().m_bWin9x = m_bOldWin9x; }

    BOOL m_bOldWin9x = FALSE;
};

}  // namespace

TEST_P(ShutdownStepTest, AsksForAPowerOffThatLosesNoOnesWork)
{
    GetGlobals().m_bWin9x = GetParam().bWin9x;
    CBackupManger manager;
    for (BOOL bSucceed : {TRUE, FALSE}) {
        SystemActionsRecorder recorder;
        recorder.m_bSucceed = bSucceed;
        EXPECT_EQ(bSucceed, manager.ExitWindowsAll());
        std::vector<SystemActionsRecorder::Call> calls = recorder.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_STREQ("ExitWindowsEx", calls[0].strAction);
        EXPECT_EQ(GetParam().nFlags, calls[0].nFlags);
        EXPECT_EQ(0u, calls[0].nFlags & EWX_FORCE);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, ShutdownStepTest,
                         ::testing::Values(ShutdownCase{"NT", FALSE, EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG},
                                           ShutdownCase{"Win9x", TRUE, EWX_SHUTDOWN | EWX_POWEROFF}),
                         [](const ::testing::TestParamInfo<ShutdownCase>& info) {
                             return std::string(info.param.pszName);
                         });
