/*
 * Polls CEvent with zero timeouts, so a test reads the state at once and does not block. A Lock(0)
 * that succeeds uses up the signal of an auto-reset event but leaves a manual-reset one set, and
 * the tests tell the two kinds apart by that.
 */
#include "mfc/Event.h"

#include "mfc/String.h"

#include <gtest/gtest.h>

TEST(CEvent, AutoResetReleasesOneWaitManualResetStaysSignalled)
{
    struct Case
    {
        BOOL bManualReset;
        BOOL bSecondWait;
    };
    const Case cases[] = {{FALSE, FALSE}, {TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bManualReset ? "manual reset" : "auto reset");
        CEvent event(FALSE, c.bManualReset);
        ASSERT_NE(nullptr, (HANDLE)event);
        EXPECT_FALSE(event.Lock(0));
        ASSERT_TRUE(event.SetEvent());
        EXPECT_TRUE(event.Lock(0));
        // With auto reset the Lock above has already taken the signal, so this one fails.
        EXPECT_EQ(c.bSecondWait, event.Lock(0));
        ASSERT_TRUE(event.ResetEvent());
        EXPECT_FALSE(event.Lock(0));
    }
}

TEST(CEvent, InitiallyOwnedStartsSignalled)
{
    CEvent event(TRUE, TRUE);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(event, 0));
}

TEST(CEvent, PulseWithoutWaitersLeavesItReset)
{
    CEvent event(FALSE, TRUE);
    ASSERT_TRUE(event.PulseEvent());
    EXPECT_FALSE(event.Lock(0));
}

TEST(CEvent, SameNameIsOneEvent)
{
    CString name;
    // The process id keeps test processes running at the same time from opening each other's
    // event.
    name.Format("Zelvo-test-event-%lu", (unsigned long)::GetCurrentProcessId());
    CEvent first(FALSE, TRUE, name);
    CEvent second(FALSE, FALSE, name);   // opens the existing one: its manual reset applies
    ASSERT_NE(nullptr, (HANDLE)second);
    EXPECT_NE((HANDLE)first, (HANDLE)second);
    first.SetEvent();
    EXPECT_TRUE(second.Lock(0));
    EXPECT_TRUE(second.Lock(0));
}
