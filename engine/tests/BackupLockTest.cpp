// The lock beside a backup: every run walks the same names, takes the first under which nothing
// lies, and is refused while any name of the walk is held, by whatever form of the backup's path
// it comes; the person's files under the names are passed over and stay.
#include "engine/BackupLock.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BackupLockTest, RunsWalkTheSameNamesAndPassOverThePersonsFiles)
{
    TempFolder folder;
    const CString strBackup = folder.PathOf("Docs.zbm").c_str();
    const std::string first = folder.PathOf("Docs.zbm.zblock");
    ASSERT_TRUE(folder.WriteBytes("Docs.zbm.zblock", "the person's notes"));

    CBackupLock run;
    ASSERT_EQ(CBackupLock::lockTaken, run.Take(strBackup));
    EXPECT_EQ("the person's notes", folder.ReadBytes("Docs.zbm.zblock"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder.PathOf("Docs.zbm.1.zblock").c_str()));
    EXPECT_TRUE(CBackupLock::IsTaken(strBackup));

    // A second run, by the path in another case, is refused; so is one that finds the first name
    // free once the person has taken the file away, and it leaves nothing there.
    CBackupLock second;
    CString strUpper = strBackup;
    strUpper.MakeUpper();
    EXPECT_EQ(CBackupLock::lockBusy, second.Take(strUpper));
    ASSERT_TRUE(::DeleteFileA(first.c_str()));
    EXPECT_EQ(CBackupLock::lockBusy, second.Take(strBackup));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(first.c_str()));

    run.Release();
    EXPECT_FALSE(CBackupLock::IsTaken(strBackup));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder.PathOf("Docs.zbm.1.zblock").c_str()));
    EXPECT_EQ(CBackupLock::lockTaken, second.Take(strBackup));
    second.Release();
}

TEST(BackupLockTest, ALockThatCannotBeMadeSaysWhy)
{
    TempFolder folder;
    const CString strBackup = folder.PathOf("Docs.zbm").c_str();
    for (int nName = 0; nName < CBackupLock::s_nNames; ++nName)
        ASSERT_TRUE(folder.WriteBytes((LPCSTR)CBackupLock::LockName("Docs.zbm", nName), "the person's"));
    CBackupLock lock;
    EXPECT_EQ(CBackupLock::lockUnavailable, lock.Take(strBackup));
    EXPECT_NE(-1, lock.Cause().Find(CBackupLock::LockName("Docs.zbm", CBackupLock::s_nNames - 1))) << (LPCSTR)lock.Cause();
    for (int nName = 0; nName < CBackupLock::s_nNames; ++nName)
        EXPECT_EQ("the person's", folder.ReadBytes((LPCSTR)CBackupLock::LockName("Docs.zbm", nName)));
    EXPECT_FALSE(CBackupLock::IsTaken(strBackup));
    // A folder that is not there (yet) holds no lock: the run takes it once it has made it.
    EXPECT_EQ(CBackupLock::lockNoFolder, lock.Take(folder.PathOf("Later\\Docs.zbm").c_str()));
}

}  // namespace
