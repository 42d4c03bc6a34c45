/*
 * Runs the ZipPlatform functions against the real file system and compares what they return with
 * direct Win32 calls or with files made on the spot. Tests that need files build them in a
 * TempFolder of their own, so they can run in any order. Some expectations rest on the machine: C:
 * must exist, Q: must not, and R: and S: must be mapped as the drive test describes. Failure is
 * checked in both its forms, a false or zero result and a thrown CZipException.
 */
#include "mfc/tests/TempFolder.h"
#include "zip/ZipException.h"
#include "zip/ZipPlatform.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string CurrentDirectory()
{
    char sz[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, sz);
    return sz;
}

TEST(ZipPlatformTest, ForceDirectoryCreatesEveryParent)
{
    TempFolder folder;
    // The trailing separator must not count as one more, nameless folder; the existence check
    // below names the same folder without it.
    std::string deep = folder.PathOf("a\\b\\c\\");
    EXPECT_TRUE(ZipPlatform::ForceDirectory(deep.c_str()));
    EXPECT_TRUE(ZipPlatform::DirectoryExists(folder.PathOf("a\\b\\c").c_str()));
    // Folders that are already there count as success, and so does a drive root, which can never
    // be created.
    EXPECT_TRUE(ZipPlatform::ForceDirectory(deep.c_str()));
    EXPECT_TRUE(ZipPlatform::ForceDirectory("C:\\"));
    ASSERT_TRUE(folder.WriteBytes("file", "x"));
    // "file" is an ordinary file, so no folder can be made beneath it.
    EXPECT_FALSE(ZipPlatform::ForceDirectory(folder.PathOf("file\\sub").c_str()));
}

TEST(ZipPlatformTest, FileExistsTellsFilesFromFoldersAndKeepsTheCurrentFolder)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("f.txt", "x"));
    ASSERT_TRUE(folder.MakeFolder("d"));
    // The current folder belongs to the whole process, so a probe that changed it would redirect
    // every later relative path.
    std::string before = CurrentDirectory();
    // The result has three values: 1 for a file, -1 for a folder, 0 for nothing. A plain truth
    // test would therefore take a folder for a file.
    EXPECT_EQ(1, ZipPlatform::FileExists(folder.PathOf("f.txt").c_str()));
    EXPECT_EQ(-1, ZipPlatform::FileExists(folder.PathOf("d").c_str()));
    EXPECT_EQ(0, ZipPlatform::FileExists(folder.PathOf("missing").c_str()));
    EXPECT_EQ(before, CurrentDirectory());
    EXPECT_FALSE(ZipPlatform::DirectoryExists(folder.PathOf("f.txt").c_str()));
}

TEST(ZipPlatformTest, FreeSpaceIsCountedIn64Bits)
{
    TempFolder folder;
    ULARGE_INTEGER expected;
    ASSERT_TRUE(::GetDiskFreeSpaceExA(folder.Path().c_str(), &expected, nullptr, nullptr));
    // A count cut to 32 bits stays under 4 GiB, so with 100 GiB free it would fail the lower bound
    // of 50 GiB.
    ULONGLONG uFree = ZipPlatform::GetDeviceFreeSpace(folder.Path().c_str());
    // Other programs write meanwhile: the same order of magnitude is what matters.
    EXPECT_GT(uFree, expected.QuadPart / 2);
    EXPECT_LT(uFree, expected.QuadPart * 2);
    // Any path on the drive will do; a drive that does not exist has none.
    EXPECT_GT(ZipPlatform::GetDeviceFreeSpace(folder.PathOf("no\\such\\file").c_str()), 0u);
    EXPECT_EQ(0u, ZipPlatform::GetDeviceFreeSpace("Q:\\"));
}

TEST(ZipPlatformTest, TemporaryNameFallsBackToAFolderWithRoom)
{
    TempFolder folder;
    // The second argument is the room needed in bytes; one byte lets the given folder qualify.
    CString szInFolder = ZipPlatform::GetTemporaryName(folder.Path().c_str(), 1);
    // Only the folder and the ZTF prefix are compared, without regard to case, because the rest of
    // the name is generated.
    EXPECT_EQ(0, _strnicmp(szInFolder, folder.PathOf("ZTF").c_str(), folder.PathOf("ZTF").size()));
    // The name comes back with its file already created, which is why the fallback file is deleted
    // further down.
    EXPECT_EQ(1, ZipPlatform::FileExists(szInFolder));

    // A folder that cannot be used sends the name to the system's temporary folder.
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    CString szFallback = ZipPlatform::GetTemporaryName("Q:\\no such drive", 1);
    EXPECT_EQ(0, _strnicmp(szFallback, szTemp, strlen(szTemp)));
    ::DeleteFileA(szFallback);

    // No disk has room for an exabyte.
    EXPECT_TRUE(ZipPlatform::GetTemporaryName(folder.Path().c_str(), 1ull << 60).IsEmpty());
}

TEST(ZipPlatformTest, TimesAndAttributes)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("f.txt", "x"));
    std::string path = folder.PathOf("f.txt");
    const time_t when = 1000000000;   // 2001-09-09 01:46:40 UTC
    EXPECT_TRUE(ZipPlatform::SetFileModTime(path.c_str(), when));
    time_t read = 0;
    EXPECT_TRUE(ZipPlatform::GetFileModTime(path.c_str(), read));
    // The time must survive the trip to a file time and back to the second; a mix-up of local time
    // and UTC would show as a shift by the zone's offset.
    EXPECT_EQ(when, read);
    EXPECT_FALSE(ZipPlatform::GetFileModTime(folder.PathOf("missing").c_str(), read));

    // The Unix form in the high word and the folder bit cannot go onto a file: they are dropped.
    EXPECT_TRUE(ZipPlatform::SetFileAttr(path.c_str(), 0x81A40011));
    DWORD attr = 0;
    EXPECT_TRUE(ZipPlatform::GetFileAttr(path.c_str(), attr));
    // The low byte 0x11 is read-only (0x01) plus folder (0x10); after the call only 0x01 may
    // remain of the two.
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_READONLY, attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    // Windows refuses to delete a read-only file, so the bit is taken off again before the folder
    // is cleaned up.
    EXPECT_TRUE(ZipPlatform::SetFileAttr(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    DWORD size = 0;
    EXPECT_TRUE(ZipPlatform::GetFileSize(path.c_str(), size));
    EXPECT_EQ(1u, size);
}

TEST(ZipPlatformTest, SizesOf4GiBAndMoreAreNotWrapped)
{
    TempFolder folder;
    std::string path = folder.PathOf("huge.bin");
    // This is 4 GiB plus 5 bytes: a size cut to 32 bits would read as 5.
    ASSERT_TRUE(ZipTest::MakeSparseFile(path, 0x100000005ull));
    DWORD size = 0;
    // The type of the second argument picks the overload. The DWORD one has to fail here, as it
    // cannot hold the size, while the ULONGLONG one succeeds.
    EXPECT_FALSE(ZipPlatform::GetFileSize(path.c_str(), size));
    ULONGLONG uSize = 0;
    EXPECT_TRUE(ZipPlatform::GetFileSize(path.c_str(), uSize));
    EXPECT_EQ(0x100000005ull, uSize);
    DWORD attr = 0;
    time_t t = 0, stat = 0;
    // Cleared so that the size checked next can only come from GetFileStatus, not from the call
    // before.
    uSize = 0;
    ASSERT_TRUE(ZipPlatform::GetFileStatus(path.c_str(), attr, uSize, t));
    EXPECT_EQ(0x100000005ull, uSize);
    EXPECT_EQ(0u, attr & FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(ZipPlatform::GetFileModTime(path.c_str(), stat));
    EXPECT_EQ(stat, t);
    EXPECT_TRUE(ZipPlatform::GetFileStatus(folder.Path().c_str(), attr, uSize, t));
    EXPECT_NE(0u, attr & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(ZipPlatform::GetFileStatus(folder.PathOf("missing").c_str(), attr, uSize, t));
}

TEST(ZipPlatformTest, RemoveAndRenameRaiseWhenAsked)
{
    TempFolder folder;
    std::string missing = folder.PathOf("missing");
    EXPECT_FALSE(ZipPlatform::RemoveFile(missing.c_str(), false));
    // Without the second argument RemoveFile throws; passing false, as above, turns the same
    // failure into a return value.
    EXPECT_EQ(CZipException::notRemoved,
              ZipTest::CauseOf([&] { ZipPlatform::RemoveFile(missing.c_str()); }));
    EXPECT_EQ(CZipException::notRenamed,
              ZipTest::CauseOf([&] { ZipPlatform::RenameFile(missing.c_str(), "x"); }));
    ASSERT_TRUE(folder.WriteBytes("a", "1"));
    EXPECT_TRUE(ZipPlatform::RenameFile(folder.PathOf("a").c_str(), folder.PathOf("b").c_str()));
    EXPECT_TRUE(ZipPlatform::RemoveFile(folder.PathOf("b").c_str()));
    EXPECT_EQ(0, ZipPlatform::FileExists(folder.PathOf("b").c_str()));
}

TEST(ZipPlatformTest, DriveTypesOfTheTestEnvironment)
{
    // The test environment maps R: to a removable and S: to a CD-ROM drive.
    EXPECT_TRUE(ZipPlatform::IsDriveRemovable("R:\\backup.zbm"));
    // The same path is put to both questions, and a full path is accepted as well as a bare root.
    EXPECT_FALSE(ZipPlatform::IsDriveCdRom("R:\\backup.zbm"));
    EXPECT_TRUE(ZipPlatform::IsDriveCdRom("S:\\"));
    EXPECT_FALSE(ZipPlatform::IsDriveRemovable("C:\\windows"));
}

TEST(ZipPlatformTest, ConvertsBetweenAnsiAndOemCodePages)
{
    // 0x82 and 0x81 are é and ü in the usual Western OEM code pages, 0xE9 and 0xFC in
    // Windows-1252. The conversion works in place, one byte for one, over 6 characters without the
    // terminator; false goes from OEM to ANSI, true goes back.
    char sz[] = "caf\x82 \x81";
    ZipPlatform::AnsiOem(sz, 6, false);
    EXPECT_STREQ("caf\xe9 \xfc", sz);
    ZipPlatform::AnsiOem(sz, 6, true);
    EXPECT_STREQ("caf\x82 \x81", sz);
}

}  // namespace
