/*
 * Covers the file helpers in turn: name checks and searches in a list, which need no disk, then
 * sizes, use by others, identity, renaming and writing on files in a temporary folder. Where a
 * helper must notice how a file is being used, the test opens that file itself with a chosen
 * access and sharing mode and calls the helper while the handle is open.
 */
#include "foundation/FileUtils.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileUtilsTest, ValidFileNames)
{
    // The empty name passes, so a caller that needs a name has to check for that separately.
    // Besides the reserved punctuation, control characters such as tab and 0x1F are refused, while
    // "%" and bytes above 0x7F are allowed.
    const struct
    {
        const char* name;
        BOOL valid;
    } cases[] = {
        {"", TRUE},
        {"Weekly backup (full).zbm", TRUE},
        {"caf\xe9 %d", TRUE},
        {"a\\b", FALSE},
        {"a/b", FALSE},
        {"C:", FALSE},
        {"*.zbm", FALSE},
        {"what?", FALSE},
        {"<job>", FALSE},
        {"a|b", FALSE},
        {"say \"hi\"", FALSE},
        {"tab\there", FALSE},
        {"line\nbreak", FALSE},
        {"\x1f", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IsValidFileName(c.name)) << c.name;
}

TEST(FileUtilsTest, UniqueNamesInAList)
{
    CStringArray list;
    EXPECT_EQ("Job", UniqueNameInList("Job", list));
    list.Add("job");
    // "job" already blocks "Job", as the comparison ignores case; the result keeps the spelling
    // that was asked for.
    EXPECT_EQ("Job(1)", UniqueNameInList("Job", list));
    list.Add("JOB(1)");
    list.Add("Job(3)");
    // The first free number is taken: 1 is held by "JOB(1)", 2 is free, and the 3 in the list does
    // not push the count on.
    EXPECT_EQ("Job(2)", UniqueNameInList("Job", list));
    EXPECT_EQ("Other", UniqueNameInList("Other", list));
}

TEST(FileUtilsTest, FindInArrayComparesExactly)
{
    CStringArray list;
    list.Add("alpha");
    list.Add("Beta");
    list.Add("Beta");
    int index = -1;
    EXPECT_TRUE(FindInArray(list, "Beta", index));
    // Of two equal entries the first is reported.
    EXPECT_EQ(1, index);
    // Reset so that the check below shows that a failed search leaves the index untouched.
    index = -1;
    EXPECT_FALSE(FindInArray(list, "beta", index));
    EXPECT_EQ(-1, index);
}

TEST(FileUtilsTest, SizesOfFiles)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("seven", "1234567"));
    EXPECT_EQ(7u, GetFileSize32(folder.PathOf("seven").c_str()));
    EXPECT_EQ(7u, GetFileSize64(folder.PathOf("seven").c_str()));
    // A missing file has size 0, the same as an empty one, so the size does not show whether a
    // file exists.
    EXPECT_EQ(0u, GetFileSize32(folder.PathOf("missing").c_str()));
    EXPECT_EQ(0u, GetFileSize64(folder.PathOf("missing").c_str()));
}

// A sparse file takes no room on the disk however long it is.
TEST(FileUtilsTest, FilesOf4GiBAndMoreClampTo32Bits)
{
    TempFolder folder;
    // The largest 32-bit value, the first one beyond it, and one whose low half is 0x40000123.
    // Plain truncation would turn the last two into 0 and 0x40000123 instead of the maximum.
    const ULONGLONG sizes[] = {0xFFFFFFFFull, 0x100000000ull, 0x140000123ull};
    for (ULONGLONG size : sizes) {
        std::string path = folder.PathOf("sparse");
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        LARGE_INTEGER end;
        end.QuadPart = (LONGLONG)size;
        BOOL extended = ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
        ::CloseHandle(h);
        // Checked only after the handle is closed, because a failed ASSERT leaves the test at
        // once.
        ASSERT_TRUE(extended);
        EXPECT_EQ(0xFFFFFFFFu, GetFileSize32(path.c_str())) << size;
        EXPECT_EQ(size, GetFileSize64(path.c_str()));
        ::DeleteFileA(path.c_str());
    }
}

TEST(FileUtilsTest, FileInUseOnlyWhenSomeoneWrites)
{
    TempFolder folder;
    std::string path = folder.PathOf("busy.pst");
    ASSERT_TRUE(folder.WriteBytes("busy.pst", "data"));
    EXPECT_FALSE(IsFileInUse(path.c_str()));
    EXPECT_FALSE(IsFileInUse(folder.PathOf("missing").c_str()));

    HANDLE reader = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A reader that shares reading does not count as use.
    EXPECT_FALSE(IsFileInUse(path.c_str()));
    ::CloseHandle(reader);
    // The writer allows others to read, so the file must be reported as in use even though its
    // sharing mode does not shut readers out.
    HANDLE writer = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_TRUE(IsFileInUse(path.c_str()));
    ::CloseHandle(writer);
}

// A file keeps its identity through a rename, also while another handle writes it without
// sharing; a file beside it with the same bytes is another.
TEST(FileUtilsTest, AFileKeepsItsIdentityUnderAnyName)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("part.000", "new part"));
    FileIdentity written;
    // Sharing mode 0 refuses others both reading and writing, so the identity has to be obtained
    // without asking for either.
    HANDLE writer = ::CreateFileA(folder.PathOf("part.000").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    EXPECT_TRUE(GetFileIdentity(folder.PathOf("part.000").c_str(), written));
    ::CloseHandle(writer);
    // The rename comes after the writer is closed; an open handle without sharing would block it.
    ASSERT_TRUE(::MoveFileA(folder.PathOf("part.000").c_str(), folder.PathOf("B.000").c_str()));
    FileIdentity renamed;
    ASSERT_TRUE(GetFileIdentity(folder.PathOf("B.000").c_str(), renamed));
    EXPECT_TRUE(written == renamed);

    // The same bytes under another name: the identity must come from the file itself, not from its
    // content.
    ASSERT_TRUE(folder.WriteBytes("B.000.old", "new part"));
    FileIdentity other;
    ASSERT_TRUE(GetFileIdentity(folder.PathOf("B.000.old").c_str(), other));
    EXPECT_FALSE(written == other);
    EXPECT_FALSE(GetFileIdentity(folder.PathOf("missing").c_str(), other));
}

TEST(FileUtilsTest, RenameAndWrite)
{
    TempFolder folder;
    EXPECT_TRUE(WriteTextFile(folder.PathOf("a.txt").c_str(), "first"));
    EXPECT_TRUE(WriteTextFile(folder.PathOf("a.txt").c_str(), "second\r\n"));
    // The line end comes back byte for byte, without translation, and nothing of the first text is
    // left.
    EXPECT_EQ("second\r\n", folder.ReadBytes("a.txt"));
    EXPECT_TRUE(WriteTextFile(folder.PathOf("empty.txt").c_str(), ""));
    EXPECT_EQ("", folder.ReadBytes("empty.txt"));
    // A missing parent folder is not created; the write fails.
    EXPECT_FALSE(WriteTextFile(folder.PathOf("missing\\a.txt").c_str(), "x"));

    EXPECT_TRUE(RenameFile(folder.PathOf("a.txt").c_str(), folder.PathOf("b.txt").c_str()));
    EXPECT_EQ("second\r\n", folder.ReadBytes("b.txt"));
    EXPECT_FALSE(RenameFile(folder.PathOf("a.txt").c_str(), folder.PathOf("c.txt").c_str()));
    // An existing target is not overwritten, even when it is empty.
    EXPECT_FALSE(RenameFile(folder.PathOf("b.txt").c_str(), folder.PathOf("empty.txt").c_str()));
}

TEST(FileUtilsTest, ANewTextFileIsWrittenOnlyWhereNothingIs)
{
    TempFolder folder;
    EXPECT_TRUE(WriteNewTextFile(folder.PathOf("new.txt").c_str(), "new\r\n"));
    EXPECT_EQ("new\r\n", folder.ReadBytes("new.txt"));
    EXPECT_FALSE(WriteNewTextFile(folder.PathOf("new.txt").c_str(), "again"));
    // The refused second call must leave the first text as it was.
    EXPECT_EQ("new\r\n", folder.ReadBytes("new.txt"));
    folder.MakeFolder("taken");
    // A folder of that name also counts as something being there.
    EXPECT_FALSE(WriteNewTextFile(folder.PathOf("taken").c_str(), "x"));
    EXPECT_FALSE(WriteNewTextFile(folder.PathOf("missing\\a.txt").c_str(), "x"));
}

}
