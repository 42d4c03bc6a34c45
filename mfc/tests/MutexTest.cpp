/*
 * Checks sharing by name, repeated locking, abandonment and refused release of a mutex. Ownership
 * belongs to a thread, so the tests hold the mutex on the test thread and probe it from a worker;
 * a probe by the owner would just lock it once more.
 */
#include "mfc/Mutex.h"

#include "mfc/String.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

namespace {

CString UniqueName(LPCSTR what)
{
    // Process id and counter together keep names apart between test processes running at once and
    // between calls within one.
    static int s_counter = 0;
    CString name;
    name.Format("Zelvo-test-%s-%lu-%d", what, (unsigned long)::GetCurrentProcessId(), ++s_counter);
    return name;
}

// Whether another thread can take the mutex within the timeout (it gives it back at once).
bool OtherThreadCanLock(CSyncObject& object, DWORD timeout)
{
    return RunOnWorker([&]() -> UINT {
               if (!object.Lock(timeout))
                   return 0;
               object.Unlock();
               return 1;
           }) == 1;
}

}  // namespace

TEST(CMutex, SameNameRefersToTheSameMutex)
{
    CString name = UniqueName("mutex");
    CMutex first(TRUE, name);
    CMutex second(FALSE, name);
    ASSERT_NE(nullptr, (HANDLE)first);
    ASSERT_NE(nullptr, (HANDLE)second);
    // Two handles, one kernel object: the test thread's ownership through first blocks a lock
    // through second.
    EXPECT_NE((HANDLE)first, (HANDLE)second);

    EXPECT_FALSE(OtherThreadCanLock(second, 50));
    ASSERT_TRUE(first.Unlock());
    EXPECT_TRUE(OtherThreadCanLock(second, kTestWaitMs));
}

TEST(CMutex, DifferentNamesAreDifferentMutexes)
{
    struct Case
    {
        const char* label;
        CString secondName;
    };
    CString name = UniqueName("mutex");
    const Case cases[] = {{"other name", UniqueName("mutex")}, {"unnamed", CString()}};
    CMutex held(TRUE, name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMutex other(FALSE, c.secondName.IsEmpty() ? nullptr : (LPCSTR)c.secondName);
        EXPECT_TRUE(OtherThreadCanLock(other, 0));
    }
}

TEST(CMutex, OwnerMayLockAgainAndMustUnlockAsOften)
{
    CMutex mutex;
    ASSERT_TRUE(mutex.Lock(0));
    ASSERT_TRUE(mutex.Lock(0));
    // Two locks need two unlocks; after this one the count is still 1.
    ASSERT_TRUE(mutex.Unlock());
    EXPECT_FALSE(OtherThreadCanLock(mutex, 0));
    ASSERT_TRUE(mutex.Unlock());
    EXPECT_TRUE(OtherThreadCanLock(mutex, 0));
}

TEST(CMutex, AbandonedMutexIsAcquired)
{
    CMutex mutex;
    ASSERT_EQ(1u, RunOnWorker([&]() -> UINT { return mutex.Lock(0) ? 1 : 0; }));
    // The worker ended while owning it.
    EXPECT_TRUE(mutex.Lock(kTestWaitMs));
    // Succeeds only for the owner, so the abandoned lock really passed to this thread.
    EXPECT_TRUE(mutex.Unlock());
}

TEST(CMutex, UnlockByAThreadThatDoesNotOwnItFails)
{
    CMutex mutex(TRUE);
    EXPECT_EQ(0u, RunOnWorker([&]() -> UINT { return mutex.Unlock() ? 1 : 0; }));
    // The refused unlock must not have released the test thread's ownership.
    EXPECT_FALSE(OtherThreadCanLock(mutex, 0));
    EXPECT_TRUE(mutex.Unlock());
}
