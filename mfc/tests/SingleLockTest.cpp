/*
 * Checks CSingleLock over both a mutex and a critical section. Each test locks through the wrapper
 * on the test's thread, then asks a worker thread whether the object can be taken, so the result
 * rests on real ownership as well as on IsLocked. The timeout test swaps the roles: the test's
 * thread owns the mutex and the worker's lock fails.
 */
#include "mfc/SingleLock.h"

#include "mfc/CriticalSection.h"
#include "mfc/Mutex.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The probe needs a second thread because both kinds of object are recursive: the owning thread
// could lock again and would learn nothing. Lock(0) gives up at once, and a successful probe is
// undone on the worker, which leaves the object as it was.
bool OtherThreadLocks(CSyncObject& object)
{
    return RunOnWorker([&]() -> UINT {
               if (!object.Lock(0))
                   return 0;
               object.Unlock();
               return 1;
           }) == 1;
}

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<CSyncObject>()> make;
};

// Factories rather than objects, so that each test starts from a fresh, unowned one.
const Kind kKinds[] = {
    {"mutex", [] { return std::unique_ptr<CSyncObject>(new CMutex); }},
    {"critical section", [] { return std::unique_ptr<CSyncObject>(new CCriticalSection); }},
};

}  // namespace

TEST(CSingleLock, HoldsTheObjectUntilItsScopeEnds)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CSyncObject> object = kind.make();
        {
            CSingleLock lock(object.get(), TRUE);
            EXPECT_TRUE(lock.IsLocked());
            EXPECT_FALSE(OtherThreadLocks(*object));
        }
        EXPECT_TRUE(OtherThreadLocks(*object));

        CSingleLock later(object.get());
        EXPECT_FALSE(later.IsLocked());
        EXPECT_TRUE(OtherThreadLocks(*object));
        EXPECT_TRUE(later.Lock());
        EXPECT_FALSE(OtherThreadLocks(*object));
        EXPECT_TRUE(later.Unlock());
        EXPECT_FALSE(later.IsLocked());
        EXPECT_TRUE(OtherThreadLocks(*object));
    }
}

TEST(CSingleLock, ReleasesOnlyWhatItAcquired)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CSyncObject> object = kind.make();
        ASSERT_TRUE(object->Lock(0));
        {
            // Unlocked explicitly: the destructor must not release the outer ownership too.
            CSingleLock lock(object.get(), TRUE);
            ASSERT_TRUE(lock.IsLocked());
            EXPECT_TRUE(lock.Unlock());
            // The second call succeeds but must release nothing. Ownership goes 1, 2, 1 and stays
            // at 1; one more release would let the worker in below.
            EXPECT_TRUE(lock.Unlock());
        }
        EXPECT_FALSE(OtherThreadLocks(*object));
        object->Unlock();
        EXPECT_TRUE(OtherThreadLocks(*object));
    }
}

TEST(CSingleLock, UnlockWithACountGivesTheObjectBack)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CSyncObject> object = kind.make();
        CSingleLock lock(object.get(), TRUE);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock(1));
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(OtherThreadLocks(*object));
    }
}

TEST(CSingleLock, TimedOutLockHoldsNothing)
{
    // Owned from construction by this thread, so the worker's 20 ms wait has to run out.
    CMutex mutex(TRUE);
    EXPECT_EQ(1u, RunOnWorker([&]() -> UINT {
                  CSingleLock lock(&mutex);
                  BOOL locked = lock.Lock(20);
                  return !locked && !lock.IsLocked() ? 1 : 0;
              }));
    EXPECT_TRUE(mutex.Unlock());
}
