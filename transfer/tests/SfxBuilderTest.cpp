/*
 * Builds programs that consist of a stub taken from a resource, the contents of the added files
 * and a table with their names, offsets and sizes. Each test works in its own temporary folder and
 * compares the result with an expected program, reads the table back through a second builder or
 * counts the progress calls. A derived fixture runs failing builds onto an existing program, which
 * must stay as it was with nothing beside it. AddFile notes a file's size and Build opens the file
 * later, so a test can change a file between the two calls.
 */
#include "transfer/SfxBuilder.h"

#include "mfc/testkit/ResourceModule.h"
#include "transfer/tests/TransferTestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const UINT kBuilderStubId = 283;
const ULONGLONG kBuilderGiB = 1024ull * 1024 * 1024;

// Both callbacks reach this object through the one context pointer given to Build. OnProgress and
// OnFileDone write through it without a check, so a build that sets either of them must pass it.
struct Progress
{
    std::vector<ULONGLONG> totals;
    std::vector<std::string> files;
};

// The cast comes before the shift, as shifting a 32-bit DWORD by 32 is undefined. High 1 and low 5
// give 4294967301.
void OnProgress(DWORD nLow, DWORD nHigh, void* pContext)
{
    ((Progress*)pContext)->totals.push_back(((ULONGLONG)nHigh << 32) | nLow);
}

void OnFileDone(SfxFileEntry* pEntry, void* pContext)
{
    ((Progress*)pContext)->files.push_back((LPCSTR)pEntry->m_strName);
}

// The builder with the test stub as the "SFX_EXE" resource of the resource module.
class SfxBuilderTest : public ::testing::Test
{
protected:
    // The module with the stub is the first member, so it is loaded before the folder is made and
    // released after the folder is gone.
    SfxBuilderTest() : m_resources("SfxTestResources.dll") {}

    std::string Out(const char* name = "out.exe") const { return m_folder.PathOf(name); }

    CTestResourceModule m_resources;
    TempFolder m_folder;
};

TEST_F(SfxBuilderTest, BuildsTheContainerByteForByte)
{
    CSfxBuilder builder;
    ASSERT_TRUE(builder.AddFile(TestFixturePath("shfolder.dll").c_str()));
    ASSERT_TRUE(builder.AddFile(TestFixturePath("backup.zbm").c_str()));
    Progress progress;
    builder.SetProgressCallback(OnProgress);
    ASSERT_EQ(CSfxBuilder::sfxSuccess, builder.Build(kBuilderStubId, Out().c_str(), OnFileDone, &progress));

    std::string expected = ReadWholeFile(TestFixturePath("expected.exe"));
    // Without this an empty fixture would match an empty output and the test would prove nothing.
    ASSERT_FALSE(expected.empty());
    // With the comparison inside EXPECT_TRUE a mismatch prints the short message and not two whole
    // binary files.
    EXPECT_TRUE(ReadWholeFile(Out()) == expected) << "the program differs from the script's";
    EXPECT_EQ((std::vector<std::string>{"shfolder.dll", "backup.zbm"}), progress.files);
    // The stub is not counted; the first call comes after the first block of file data.
    ASSERT_FALSE(progress.totals.empty());
    // Both files together stay within the first 150000 bytes, so no second call follows.
    EXPECT_EQ(1u, progress.totals.size());
    EXPECT_GT(progress.totals[0], 0u);
    EXPECT_EQ("out.exe", FolderListing(m_folder.Path())) << "no temporary file stays behind";
}

TEST_F(SfxBuilderTest, ProgressComesOnceMoreForEach150000Bytes)
{
    struct Case
    {
        ULONGLONG nSize;
        size_t nCalls;
    };
    // The number of calls is the size divided by 150000 and rounded up: 150000 gives 1, 150001
    // gives 2, 300001 gives 3. The pairs sit on both sides of each step.
    const Case cases[] = {{1000, 1}, {150000, 1}, {150001, 2}, {300000, 2}, {300001, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSize);
        ASSERT_TRUE(m_folder.WriteBytes("data.bin", std::string((size_t)c.nSize, 'd')));
        CSfxBuilder builder;
        ASSERT_TRUE(builder.AddFile(m_folder.PathOf("data.bin").c_str()));
        Progress progress;
        builder.SetProgressCallback(OnProgress);
        ASSERT_EQ(CSfxBuilder::sfxSuccess, builder.Build(kBuilderStubId, Out().c_str(), nullptr, &progress));
        EXPECT_EQ(c.nCalls, progress.totals.size());
        // Call k comes after byte 150000 * k has been passed: for 300001 bytes the three totals
        // must exceed 0, 150000 and 300000.
        for (size_t k = 0; k < progress.totals.size(); k++)
            EXPECT_GT(progress.totals[k], 150000u * k);
    }
}

TEST_F(SfxBuilderTest, TableRecordsNamesOffsetsAndSizes)
{
    ASSERT_TRUE(m_folder.WriteBytes("first.bin", "12345"));
    ASSERT_TRUE(m_folder.WriteBytes("empty.bin", ""));
    ASSERT_TRUE(m_folder.WriteBytes("last.zbm", "abc"));
    // A path without a folder is stored with the whole path as its name.
    char szOld[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, szOld);
    // The bare name "first.bin" is found through the current folder. The old folder is restored
    // right after the call so that nothing else depends on the change.
    ASSERT_TRUE(::SetCurrentDirectoryA(m_folder.Path().c_str()));
    CSfxBuilder builder;
    EXPECT_TRUE(builder.AddFile("first.bin"));
    ::SetCurrentDirectoryA(szOld);
    EXPECT_TRUE(builder.AddFile(m_folder.PathOf("empty.bin").c_str()));
    // A forward slash separates folder and name too: the entry is expected as "last.zbm".
    EXPECT_TRUE(builder.AddFile((m_folder.Path() + "/last.zbm").c_str()));
    // A file that does not exist is refused when it is added and takes no place in the list, so
    // the count stays at 3.
    EXPECT_FALSE(builder.AddFile(m_folder.PathOf("missing.bin").c_str()));
    EXPECT_EQ(3, builder.GetCount());
    ASSERT_TRUE(::SetCurrentDirectoryA(m_folder.Path().c_str()));
    // Build opens "first.bin" by its relative name, so the current folder has to be set once more.
    // The result is kept and asserted after the folder is restored, because a failing ASSERT
    // leaves the test at once.
    int nResult = builder.Build(kBuilderStubId, Out().c_str(), nullptr, nullptr);
    ::SetCurrentDirectoryA(szOld);
    ASSERT_EQ(CSfxBuilder::sfxSuccess, nResult);

    CSfxBuilder reader;
    // A second builder fills its list from the finished program alone, so the entries below are
    // what was written and not what the first builder remembers.
    ASSERT_EQ(CSfxBuilder::sfxSuccess, reader.ReadTable(Out().c_str()));
    ASSERT_EQ(3, reader.GetCount());
    std::string program = ReadWholeFile(Out());
    const char* names[] = {"first.bin", "empty.bin", "last.zbm"};
    const char* contents[] = {"12345", "", "abc"};
    for (int i = 0; i < 3; i++) {
        const SfxFileEntry& entry = reader.GetEntry(i);
        EXPECT_EQ(names[i], std::string(entry.m_strName));
        // Offsets count from the start of the whole program, stub included, so they can be used
        // directly on the file as read.
        EXPECT_EQ(contents[i], program.substr(entry.m_nOffset, (size_t)entry.m_nSize));
    }
    // The empty file takes no bytes: it starts where the next one does.
    EXPECT_EQ(reader.GetEntry(1).m_nOffset, reader.GetEntry(2).m_nOffset);
    // Three entries with 12 bytes each besides the name, the names of 9, 9 and 8 characters, and 4
    // + 13 bytes once for the whole table: 79 in all.
    EXPECT_EQ(3u * 12 + 9 + 9 + 8 + 4 + 13, reader.GetTrailerLength());
}

TEST_F(SfxBuilderTest, TakesAtMost256Files)
{
    ASSERT_TRUE(m_folder.WriteBytes("small.bin", "x"));
    CSfxBuilder builder;
    // The same file is added again and again: duplicates are accepted and each takes a place of
    // its own.
    for (int i = 0; i < CSfxBuilder::kMaxEntries; i++)
        ASSERT_TRUE(builder.AddFile(m_folder.PathOf("small.bin").c_str())) << i;
    // The limit is checked when a file is added. The refused one must leave the count at the
    // maximum.
    EXPECT_FALSE(builder.AddFile(m_folder.PathOf("small.bin").c_str()));
    EXPECT_EQ(CSfxBuilder::kMaxEntries, builder.GetCount());
}

// Every failing build: its code, no file where there was none, and an existing target (which a
// failed build would otherwise cut) unchanged, with no temporary file left beside it.
class SfxBuilderFailureTest : public SfxBuilderTest
{
protected:
    // The target gets a folder of its own, apart from the input files, so the listing would show
    // any leftover. It is written anew on every call, so a test can run several failures in a row.
    void ExpectFailure(CSfxBuilder& builder, int nCode, UINT nStubId = kBuilderStubId)
    {
        std::string target = m_folder.PathOf("out\\program.exe");
        m_folder.MakeFolder("out");
        ASSERT_TRUE(WriteWholeFile(target, "the old program"));
        EXPECT_EQ(nCode, builder.Build(nStubId, target.c_str(), nullptr, nullptr));
        EXPECT_EQ("the old program", ReadWholeFile(target));
        EXPECT_EQ("program.exe", FolderListing(m_folder.PathOf("out")));
    }
};

TEST_F(SfxBuilderFailureTest, WithoutFilesOrStub)
{
    CSfxBuilder empty;
    EXPECT_EQ(CSfxBuilder::sfxNoEntries, empty.Build(kBuilderStubId, Out().c_str(), nullptr, nullptr));
    EXPECT_FALSE(FileExists(Out()));
    // The same failure is tried twice: above with no file at the target, here with an old program
    // that must survive.
    ExpectFailure(empty, CSfxBuilder::sfxNoEntries);

    ASSERT_TRUE(m_folder.WriteBytes("a.bin", "a"));
    CSfxBuilder builder;
    ASSERT_TRUE(builder.AddFile(m_folder.PathOf("a.bin").c_str()));
    // The list is valid this time; the id after the stub's has no resource, so the stub is all
    // that is missing.
    ExpectFailure(builder, CSfxBuilder::sfxNoStub, kBuilderStubId + 1);
}

TEST_F(SfxBuilderFailureTest, AFileThatShrankOrWentAway)
{
    ASSERT_TRUE(m_folder.WriteBytes("a.bin", std::string(200000, 'a')));
    ASSERT_TRUE(m_folder.WriteBytes("b.bin", "bbbb"));
    CSfxBuilder builder;
    ASSERT_TRUE(builder.AddFile(m_folder.PathOf("a.bin").c_str()));
    ASSERT_TRUE(builder.AddFile(m_folder.PathOf("b.bin").c_str()));
    // The builder noted 200000 bytes when the file was added, and now it holds 70000. Filling the
    // table with the old size would shift everything after it, so Build must stop.
    ASSERT_TRUE(m_folder.WriteBytes("a.bin", std::string(70000, 'a')));
    RunLogCapture log;
    ExpectFailure(builder, CSfxBuilder::sfxCannotRead);
    EXPECT_TRUE(log.Holds("ends before its 200000 bytes")) << log.Text();

    // The first file is whole again, so the failure can come from the deleted second one alone.
    ASSERT_TRUE(m_folder.WriteBytes("a.bin", std::string(200000, 'a')));
    ASSERT_TRUE(::DeleteFileA(m_folder.PathOf("b.bin").c_str()));
    ExpectFailure(builder, CSfxBuilder::sfxCannotRead);
}

TEST_F(SfxBuilderFailureTest, AnOutputThatIsAnInputOrCannotBeMade)
{
    ASSERT_TRUE(m_folder.MakeFolder("out"));
    std::string input = m_folder.PathOf("out\\program.exe");
    ASSERT_TRUE(WriteWholeFile(input, "the old program"));
    CSfxBuilder builder;
    ASSERT_TRUE(builder.AddFile(input.c_str()));
    // The same file under another spelling of its path.
    std::string other = m_folder.Path() + "\\out\\..\\out\\PROGRAM.EXE";
    // Neither the "..", nor the case, nor the spelling may hide that the target is the input
    // itself; writing it would destroy the data still to be read. ExpectFailure is not used
    // because the target here is one of the added files.
    EXPECT_EQ(CSfxBuilder::sfxCannotCreate, builder.Build(kBuilderStubId, other.c_str(), nullptr, nullptr));
    EXPECT_EQ("the old program", ReadWholeFile(input));
    EXPECT_EQ("program.exe", FolderListing(m_folder.PathOf("out")));

    std::string nowhere = m_folder.PathOf("missing\\program.exe");
    // The missing folder is not created on the way: the build fails and leaves nothing there.
    EXPECT_EQ(CSfxBuilder::sfxCannotCreate, builder.Build(kBuilderStubId, nowhere.c_str(), nullptr, nullptr));
    EXPECT_FALSE(FileExists(nowhere));
}

TEST_F(SfxBuilderFailureTest, SizesPast4GiBAreRefusedBeforeWriting)
{
    struct Case
    {
        const char* name;
        std::vector<ULONGLONG> sizes;
    };
    // 4 GiB is one more than a 32-bit size can hold. In the second case each file fits by itself,
    // but 2 GiB + 1 and 2 GiB add up to 4 GiB + 1, so the sum has to be checked too.
    const Case cases[] = {
        {"one file of 4 GiB", {4 * kBuilderGiB}},
        {"a total past 4 GiB - 1", {2 * kBuilderGiB + 1, 2 * kBuilderGiB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSfxBuilder builder;
        for (size_t i = 0; i < c.sizes.size(); i++) {
            std::string path = m_folder.PathOf("big" + std::to_string(i) + ".bin");
            // Sparse files report the full size without taking the disk space, which keeps the
            // test quick.
            ASSERT_TRUE(MakeSparseFile(path, c.sizes[i]));
            ASSERT_TRUE(builder.AddFile(path.c_str()));
        }
        RunLogCapture log;
        ExpectFailure(builder, CSfxBuilder::sfxTooLarge);
        EXPECT_TRUE(log.Holds("4 GB or larger")) << log.Text();
        for (size_t i = 0; i < c.sizes.size(); i++)
            ::DeleteFileA(m_folder.PathOf("big" + std::to_string(i) + ".bin").c_str());
    }
}

}  // namespace
