// Progress functors over real extractions and tests: what they are told, and cancelling.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/ZipMemFile.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZipTest;

namespace {

// Runs extraction, testing and adding with a recording functor attached, then compares the exact
// events and chunk sizes it noted. The fixture opens level6.zip, looks up text.txt and registers
// the functor before each test, so a test only picks the action and the chunk at which to refuse.
// Recorded events and steps pile up across actions until a test clears them. The tests for many
// entries and for adding stand outside the fixture and keep their own archive and functor.
class ZipArchiveCallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
        m_text = (WORD)m_zip.FindFile("text.txt");
        m_zip.SetCallback(&m_callback);
    }
    // Closes the archive while the functor still exists: m_callback is declared after m_zip, so it
    // is destroyed first.
    void TearDown() override { m_zip.Close(); }

    std::string Target(const char* name) const { return m_folder.PathOf(name); }

    TempFolder m_folder;
    CZipArchive m_zip;
    CRecordingCallback m_callback;
    WORD m_text = 0;
};

TEST_F(ZipArchiveCallbackTest, ExtractionReportsEveryChunk)
{
    ASSERT_TRUE(m_zip.ExtractFile(m_text, m_folder.Path().c_str()));
    // The number after Init differs with the action: 8 for extraction, 64 for a test, 1 for an
    // add.
    const std::vector<std::string> events = {"Init 8 text.txt | " + Target("text.txt"), "Total 286890", "End 286890"};
    EXPECT_EQ(events, m_callback.m_events);
    // Four full buffers make 262144 bytes; the fifth step carries the remaining 24746 of 286890.
    EXPECT_EQ((std::vector<int>{65536, 65536, 65536, 65536, 24746}), m_callback.m_steps);
    EXPECT_EQ(ReadWholeFile(ContentPath("text.txt")), ReadWholeFile(Target("text.txt")));
}

TEST_F(ZipArchiveCallbackTest, TestingReportsWithoutADiskPath)
{
    ASSERT_TRUE(m_zip.TestFile(m_text, 100000));
    EXPECT_EQ((std::vector<std::string>{"Init 64 text.txt | ", "Total 286890", "End 286890"}), m_callback.m_events);
    // The chunk size is the second argument of TestFile: two chunks of 100000 leave 86890.
    EXPECT_EQ((std::vector<int>{100000, 100000, 86890}), m_callback.m_steps);
}

TEST_F(ZipArchiveCallbackTest, FolderEntriesHaveATotalOfNothing)
{
    ASSERT_TRUE(m_zip.ExtractFile((WORD)m_zip.FindFile("docs\\"), m_folder.Path().c_str()));
    EXPECT_TRUE(::GetFileAttributesA(Target("docs").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // The entry name keeps its backslash, while the disk path is given without it.
    EXPECT_EQ((std::vector<std::string>{"Init 8 docs\\ | " + Target("docs"), "Total 0", "End 0"}), m_callback.m_events);
    EXPECT_TRUE(m_callback.m_steps.empty());
}

TEST_F(ZipArchiveCallbackTest, CancellingInTheMiddleLeavesAnIncompleteResult)
{
    m_callback.m_iRefuseAt = 2;
    EXPECT_EQ(CZipException::abortedAction, CauseOf([&] { m_zip.ExtractFile(m_text, m_folder.Path().c_str()); }));
    // Refusing at the second chunk comes after that chunk is written: 2 * 65536 = 131072 bytes
    // stay on disk.
    EXPECT_EQ(131072u, ReadWholeFile(Target("text.txt")).size());
    EXPECT_EQ("End 131072", m_callback.m_events.back());
    // Steps are not reset between entries, so they are cleared to let the refusal fall on the
    // second chunk of the next run as well.
    m_callback.m_steps.clear();
    EXPECT_EQ(CZipException::abortedAction, CauseOf([&] { m_zip.TestFile(m_text); }));
    // The cancelled entry is closed: the archive goes on.
    m_callback.m_iRefuseAt = 0;
    EXPECT_TRUE(m_zip.TestFile(m_text));
}

TEST_F(ZipArchiveCallbackTest, CancellingAfterTheLastChunkIsSafe)
{
    // text.txt takes five chunks, so refusing the fifth comes when nothing is left to write. The
    // cause differs from a cancel in the middle, and the file is whole.
    m_callback.m_iRefuseAt = 5;
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.ExtractFile(m_text, m_folder.Path().c_str()); }));
    EXPECT_EQ(ReadWholeFile(ContentPath("text.txt")), ReadWholeFile(Target("text.txt")));
    m_callback.m_steps.clear();
    // small.txt fits in one chunk, which makes its first step also its last.
    m_callback.m_iRefuseAt = 1;
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.TestFile((WORD)m_zip.FindFile("small.txt")); }));
}

TEST_F(ZipArchiveCallbackTest, RegistrationsPerKind)
{
    CZipActionCallback* pCallback = nullptr;
    EXPECT_TRUE(m_zip.GetCallback(CZipActionCallback::cbDelete, pCallback));
    // A null functor removes the registration for the given kind alone; the one for extraction
    // must survive.
    m_zip.SetCallback(nullptr, CZipActionCallback::cbDelete);
    EXPECT_FALSE(m_zip.GetCallback(CZipActionCallback::cbDelete, pCallback));
    EXPECT_TRUE(m_zip.GetCallback(CZipActionCallback::cbExtract, pCallback));
    EXPECT_EQ(&m_callback, pCallback);
    // Without a functor for testing, a test runs through unreported.
    m_zip.SetCallback(nullptr, CZipActionCallback::cbTest);
    EXPECT_TRUE(m_zip.TestFile(m_text));
    EXPECT_TRUE(m_callback.m_events.empty());
}

TEST(ZipArchiveCallbackManyTest, SixHundredEntriesEachReportedOnce)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("many.zip").c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_EQ(600, zip.GetCount());
    CRecordingCallback callback;
    zip.SetCallback(&callback);
    for (int n = 0; n < 600; ++n) {
        char name[16];
        snprintf(name, sizeof(name), "f%03d.txt", n);
        int i = zip.FindFile(name);
        ASSERT_GE(i, 0) << name;
        ASSERT_TRUE(zip.TestFile((WORD)i));
    }
    // Three events per entry, Init, Total and End, give 3 * 600 = 1800. The last entry's Init is
    // therefore at index 3 * 599 = 1797.
    EXPECT_EQ(1800u, callback.m_events.size());
    EXPECT_EQ("Init 64 f599.txt | ", callback.m_events[1797]);
    EXPECT_EQ(600u, callback.m_steps.size());
    // Closing an archive that was only read writes no directory and reports nothing.
    zip.Close();
    EXPECT_EQ(1800u, callback.m_events.size());
}

// A source that grew after its length was asked: the add reads it to its end, and the total the
// functor is left with is what the entry holds (the backup's catalog takes it as the file's size).
TEST(ZipArchiveCallbackAddTest, ASourceThatGrewEndsWithTheBytesStored)
{
    class CGrownFile : public CZipMemFile
    {
    public:
        DWORD GetLength() const override { return 60000; }
    };
    CGrownFile source;
    std::string bytes(150000, 'x');
    for (size_t i = 0; i < bytes.size(); i += 7)
        bytes[i] = (char)('a' + i % 23);
    source.Write(bytes.data(), (UINT)bytes.size());
    // Reading must start at the first byte, not where the write ended.
    source.SeekToBegin();
    TempFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(folder.PathOf("grown.zip").c_str(), CZipArchive::zipCreate));
    CRecordingCallback callback;
    zip.SetCallback(&callback);
    ASSERT_TRUE(zip.AddFileFromObject(source, "grown.txt", 6));
    // The first total is the length the source claimed, the second the bytes really read.
    EXPECT_EQ((std::vector<std::string>{"Init 1 grown.txt | ", "Total 60000", "Total 150000", "End 150000"}),
              callback.m_events);
    CZipFileHeader header;
    ASSERT_TRUE(zip.GetFileInfo(header, 0));
    EXPECT_EQ(150000u, header.m_uUncomprSize);
    zip.Close();
}

}  // namespace
