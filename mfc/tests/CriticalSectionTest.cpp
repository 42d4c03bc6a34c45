/*
 * Checks mutual exclusion by having four threads bump one plain integer under the lock, then
 * checks that timed locking fails while another thread owns the section and works again once it is
 * released.
 */
#include "mfc/CriticalSection.h"

#include "mfc/SingleLock.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Counter
{
    CCriticalSection lock;
    int value = 0;   // deliberately not atomic: only the lock keeps increments whole
};

const int kThreads = 4;
const int kIncrements = 10000;

UINT Increment(LPVOID p)
{
    Counter* counter = static_cast<Counter*>(p);
    for (int i = 0; i < kIncrements; ++i) {
        // Held to the end of each pass, so the read, the possible thread switch and the store form
        // one unit.
        CSingleLock lock(&counter->lock, TRUE);
        int v = counter->value;
        // Gives another thread the chance to interleave, should the lock fail.
        if (i % 64 == 0)
            ::SwitchToThread();
        counter->value = v + 1;
    }
    return 0;
}

}  // namespace

TEST(CCriticalSection, IncrementsFromFourThreadsAllCount)
{
    Counter counter;
    CWinThread* threads[kThreads];
    HANDLE handles[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        // Started suspended so that auto-delete can be switched off first; otherwise a finished
        // thread could delete its object and close the handle waited on below.
        threads[i] = AfxBeginThread(Increment, &counter, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, threads[i]);
        threads[i]->m_bAutoDelete = FALSE;
        handles[i] = threads[i]->m_hThread;
    }
    for (CWinThread* t : threads)
        t->ResumeThread();
    // The bounded wait reports a hang; the unlimited one after it keeps counter, a local, alive
    // until no thread uses it.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForMultipleObjects(kThreads, handles, TRUE, kTestWaitMs));
    ::WaitForMultipleObjects(kThreads, handles, TRUE, INFINITE);
    for (CWinThread* t : threads)
        delete t;
    EXPECT_EQ(kThreads * kIncrements, counter.value);
}

TEST(CCriticalSection, TimedLockFailsWhileAnotherThreadHoldsIt)
{
    CCriticalSection section;
    ASSERT_TRUE(section.Lock());
    for (DWORD timeout : {0ul, 30ul}) {
        SCOPED_TRACE(timeout);
        // Tried from a worker because a critical section lets its owning thread enter again.
        EXPECT_EQ(0u, RunOnWorker([&]() -> UINT { return section.Lock(timeout) ? 1 : 0; }));
    }
    section.Unlock();
    EXPECT_EQ(1u, RunOnWorker([&]() -> UINT {
                  BOOL ok = section.Lock(0);
                  if (ok)
                      section.Unlock();
                  return ok ? 1 : 0;
              }));
}
