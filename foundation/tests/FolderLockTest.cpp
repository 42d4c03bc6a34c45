// The lock file of a run: held without sharing, taken for everyone else while held; one that goes
// with its lock is there only while it is held, one that stays tells a killed run's folder.
#include "foundation/FolderLock.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderLockTest, ALockIsTakenOnlyWhileARunHoldsIt)
{
    for (BOOL bGoesWithLock : {FALSE, TRUE}) {
        SCOPED_TRACE(bGoesWithLock ? "goes with the lock" : "stays");
        TempFolder folder;
        const CString strFolder = folder.Path().c_str();
        EXPECT_FALSE(CFolderLock::IsTaken(strFolder, "B.lock"));
        CFolderLock lock;
        ASSERT_TRUE(lock.Take(strFolder, "B.lock", bGoesWithLock));
        EXPECT_TRUE(CFolderLock::IsTaken(strFolder, "B.lock"));
        EXPECT_FALSE(CFolderLock::IsAbandoned(strFolder, "B.lock"));
        // A second run of the same backup cannot have it, and learns why.
        CFolderLock second;
        EXPECT_FALSE(second.Take(strFolder, "B.lock", bGoesWithLock));
        EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, ::GetLastError());

        lock.Release();
        EXPECT_FALSE(CFolderLock::IsTaken(strFolder, "B.lock"));
        EXPECT_EQ(!bGoesWithLock, ::GetFileAttributesA(folder.PathOf("B.lock").c_str()) != INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(!bGoesWithLock, CFolderLock::IsAbandoned(strFolder, "B.lock") != FALSE);
        EXPECT_TRUE(second.Take(strFolder, "B.lock", bGoesWithLock));
    }
}

}  // namespace
