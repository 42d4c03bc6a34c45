// The lock file of a working folder: what tells a live run's folder, a killed run's and a folder
// that is not the program's at all.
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

}  // namespace
