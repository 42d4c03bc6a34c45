// The run folders of the restore program: which folders a start-up sweep removes (only those in
// the system's temporary folder whose lock, written by a run, nobody holds) and what "inside"
// means for a path.
#include "extractor/RunFolder.h"

#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RunFolder, InsideMeansUnderThePathNotContainingIt)
{
    struct Case
    {
        const char* path;
        const char* folder;
        BOOL bInside;
    };
    const Case cases[] = {
        {"C:\\Temp\\ZBMEXETempDir", "C:\\Temp\\", TRUE},
        {"c:\\temp\\ZBMEXETempDir\\run", "C:\\Temp", TRUE},
        {"C:\\Temp", "C:\\Temp\\", FALSE},
        {"C:\\Temp2\\ZBMEXETempDir", "C:\\Temp", FALSE},
        {"D:\\Saved\\C:\\Temp\\ZBMEXETempDir", "C:\\Temp\\", FALSE},
        {"C:\\Temp\\x", "", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bInside, CRunFolder::IsInside(c.path, c.folder)) << c.path << " in " << c.folder;
}

TEST(RunFolder, TheSweepTakesOnlyFoldersWhoseLockNobodyHolds)
{
    TempFolder base;   // in the system's temporary folder
    CRunFolder live;
    ASSERT_TRUE(live.Acquire(base.Path().c_str()));
    // Gone without its Release, as a killed run is: the lock file stays, held by nobody.
    auto killed = std::make_unique<CRunFolder>();
    ASSERT_TRUE(killed->Acquire(base.Path().c_str()));
    std::string killedPath = (LPCSTR)killed->GetPath();
    ASSERT_TRUE(WriteWholeFile(killedPath + "\\backup.zbm", "left by a run that was killed"));
    HANDLE hLock = ::CreateFileA((killedPath + "\\" + CRunFolder::kLockName).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(INVALID_HANDLE_VALUE, hLock) << "the lock is held";
    killed.reset();
    ASSERT_TRUE(base.MakeFolder("other program"));
    ASSERT_TRUE(base.WriteBytes("other program\\data.tmp", "not ours"));
    // A folder holding a file that is only named like the lock is no run's either.
    ASSERT_TRUE(base.MakeFolder("named alike"));
    ASSERT_TRUE(base.WriteBytes(std::string("named alike\\") + CRunFolder::kLockName, "a user's file"));
    ASSERT_TRUE(base.WriteBytes("named alike\\data.txt", "not ours either"));

    EXPECT_EQ(1, CRunFolder::SweepAbandoned(base.Path().c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(killedPath.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((LPCSTR)live.GetPath()));
    EXPECT_EQ("not ours", base.ReadBytes("other program\\data.tmp"));
    EXPECT_EQ("not ours either", base.ReadBytes("named alike\\data.txt"));

    // Outside the system's temporary folder nothing is swept, whatever it holds.
    std::string outside = TestProgramFolder() + "\\sweep-outside";
    ::CreateDirectoryA(outside.c_str(), nullptr);
    auto left = std::make_unique<CRunFolder>();
    ASSERT_TRUE(left->Acquire(outside.c_str()));
    std::string leftPath = (LPCSTR)left->GetPath();
    left.reset();
    EXPECT_EQ(0, CRunFolder::SweepAbandoned(outside.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(leftPath.c_str()));
    TempFolder::RemoveTree(outside);
}

}  // namespace
