/*
 * Checks that the program counts as busy, with the wait cursor showing, from the first guard until
 * the last is gone. The earlier cursor then returns, and a worker thread sees the same busy state.
 */
#include "foundation/BusyGuard.h"

#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

TEST(CBusyGuard, NestedGuardsKeepTheProgramBusyUntilAllAreGone)
{
    EXPECT_FALSE(IsAppBusy());
    HCURSOR hBefore = ::GetCursor();
    {
        CBusyGuard outer;
        EXPECT_TRUE(IsAppBusy());
        EXPECT_EQ(::LoadCursorA(nullptr, IDC_WAIT), ::GetCursor());
        {
            CBusyGuard inner;
            EXPECT_TRUE(IsAppBusy());
        }
        EXPECT_TRUE(IsAppBusy());
        EXPECT_EQ(::LoadCursorA(nullptr, IDC_WAIT), ::GetCursor());
        EXPECT_EQ(1u, RunOnWorker([] { return (UINT)IsAppBusy(); }));   // one state for the process
    }
    EXPECT_FALSE(IsAppBusy());
    EXPECT_EQ(hBefore, ::GetCursor());
}
