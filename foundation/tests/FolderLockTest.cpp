// The lock file of a run: what tells a live run's folder, a killed run's and a folder that is not
// the program's at all; held without sharing, taken for everyone else while held, and one that goes
// with its lock is there only while it is held.
#include "foundation/FolderLock.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const char kLock[] = "Run.lock";

TEST(FolderLock, OnlyAMarkedLockThatNobodyHoldsIsAKilledRunsFolder)
{
    TempFolder folder;
    ASSERT_TRUE(folder.MakeFolder("live") && folder.MakeFolder("killed") && folder.MakeFolder("users") &&
                folder.MakeFolder("copy") && folder.MakeFolder("empty"));

    CFolderLock live;
    ASSERT_TRUE(live.Take(folder.PathOf("live").c_str(), kLock));
    EXPECT_TRUE(live.IsHeld());
    // Taken and given up, as a run that was killed leaves it; the path in any case and form.
    ASSERT_TRUE(CFolderLock().Take(folder.PathOf("killed").c_str(), kLock));
    // A user's file of the same name, and a lock of another folder copied here.
    ASSERT_TRUE(folder.WriteBytes("users\\Run.lock", "the user's own notes"));
    ASSERT_TRUE(::CopyFileA(folder.PathOf("killed\\Run.lock").c_str(), folder.PathOf("copy\\Run.lock").c_str(), TRUE));
    ASSERT_TRUE(folder.WriteBytes("empty\\Run.lock", ""));

    EXPECT_FALSE(CFolderLock::IsAbandoned(folder.PathOf("live").c_str(), kLock));
    EXPECT_TRUE(CFolderLock::IsAbandoned(folder.PathOf("killed").c_str(), kLock));
    std::string upper = folder.PathOf("KILLED\\");
    EXPECT_TRUE(CFolderLock::IsAbandoned(upper.c_str(), kLock));
    for (const char* pszFolder : {"users", "copy", "empty", "missing"})
        EXPECT_FALSE(CFolderLock::IsAbandoned(folder.PathOf(pszFolder).c_str(), kLock)) << pszFolder;
    EXPECT_EQ("the user's own notes", folder.ReadBytes("users\\Run.lock"));

    live.Release();
    EXPECT_FALSE(live.IsHeld());
    EXPECT_TRUE(CFolderLock::IsAbandoned(folder.PathOf("live").c_str(), kLock));
}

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
