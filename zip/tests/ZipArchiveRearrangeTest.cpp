// Deleting, replacing and copying entries, and cancelling adds, deletions and the directory:
// every result is read back here and left in written\ for unzip -t.
#include "zip/ZipArchive.h"
#include "zip/ZipMemFile.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZipTest;

namespace {

std::string Content(int i, size_t n)
{
    std::string s;
    while (s.size() < n)
        s += "entry " + std::to_string(i) + " line " + std::to_string(s.size()) + "\n";
    s.resize(n);
    return s;
}

std::string RearrangeNoise(size_t n)
{
    std::string s(n, '\0');
    unsigned seed = 99;
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = (char)(seed >> 16);
    }
    return s;
}

void Add(CZipArchive& zip, const std::string& name, const std::string& bytes, int iLevel = 6, int iReplace = -1)
{
    CZipMemFile file;
    Load(file, bytes);
    CZipAddNewFileInfo info(&file, name.c_str());
    info.m_iComprLevel = iLevel;
    info.m_iReplaceIndex = iReplace;
    ASSERT_TRUE(zip.AddNewFile(info)) << name;
}

class ZipArchiveRearrangeTest : public ::testing::Test
{
protected:
    // Five entries e1 ... e5 of different sizes.
    void MakeFive(const std::string& archive)
    {
        m_path = WrittenPath(archive);
        ASSERT_TRUE(m_zip.Open(m_path.c_str(), CZipArchive::zipCreate));
        for (int i = 1; i <= 5; ++i) {
            m_expected.emplace_back("e" + std::to_string(i) + ".txt", Content(i, 3000 * i));
            Add(m_zip, m_expected.back().first, m_expected.back().second);
        }
    }

    // Closes the archive, then it must hold exactly the expected entries, here and for unzip.
    void CloseAndExpect(const std::string& archive)
    {
        m_zip.Close();
        std::vector<std::string> names;
        for (const auto& e : m_expected)
            names.push_back(e.first);
        WriteExpectedNames(archive, names);
        Entries actual = ReadEntries(m_path);
        ASSERT_EQ(m_expected.size(), actual.size()) << archive;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(m_expected[i].first, actual[i].first) << archive;
            EXPECT_TRUE(m_expected[i].second == actual[i].second) << archive << " " << actual[i].first;
        }
    }

    CZipArchive m_zip;
    std::string m_path;
    Entries m_expected;
    CRecordingCallback m_callback;
};

TEST_F(ZipArchiveRearrangeTest, DeletingOneAndThreeOfFive)
{
    MakeFive("deleted.zip");
    EXPECT_EQ(4, m_zip.FindFile("e5.txt"));
    CWordArray indexes;
    indexes.Add(3);
    indexes.Add(1);
    m_zip.DeleteFiles(indexes);
    m_expected.erase(m_expected.begin() + 3);
    m_expected.erase(m_expected.begin() + 1);
    CZipFileHeader first, second;
    ASSERT_TRUE(m_zip.GetFileInfo(first, 0));
    ASSERT_TRUE(m_zip.GetFileInfo(second, 1));
    // e3 moved down by the size of e2 and now follows e1.
    EXPECT_EQ(first.m_uOffset + first.HeaderSize(true) + first.m_uComprSize, second.m_uOffset);
    // Finding by name knows the new indexes.
    EXPECT_EQ(2, m_zip.FindFile("e5.txt"));
    EXPECT_EQ(-1, m_zip.FindFile("e2.txt"));
    CloseAndExpect("deleted.zip");
}

TEST_F(ZipArchiveRearrangeTest, RepeatedIndexesDeleteOneEntry)
{
    MakeFive("deleted-repeated.zip");
    CWordArray indexes;
    for (int i = 0; i < 5; ++i)
        indexes.Add(1);
    indexes.Add(900);
    m_zip.DeleteFiles(indexes);
    m_expected.erase(m_expected.begin() + 1);
    CloseAndExpect("deleted-repeated.zip");
}

TEST_F(ZipArchiveRearrangeTest, ASourceThatCannotBeOpenedReplacesNothing)
{
    MakeFive("replaced-unreadable.zip");
    // Another program holds the file without sharing it.
    std::string path = WrittenPath("locked.txt");
    ASSERT_TRUE(WriteWholeFile(path, "locked"));
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // Compressed through the temporary archive, and stored straight into the room.
    for (int iLevel : {6, 0}) {
        for (int iReplace : {4, 2}) {
            CZipAddNewFileInfo info(path.c_str(), "e5.txt");
            info.m_iReplaceIndex = iReplace;
            info.m_iComprLevel = iLevel;
            EXPECT_FALSE(m_zip.AddNewFile(info));
        }
    }
    ::CloseHandle(h);
    ::DeleteFileA(path.c_str());
    CloseAndExpect("replaced-unreadable.zip");
}

TEST_F(ZipArchiveRearrangeTest, DeletingEverythingLeavesTheEndRecord)
{
    MakeFive("deleted-all.zip");
    CWordArray indexes;
    for (WORD i = 0; i < 5; ++i)
        indexes.Add(i);
    m_zip.DeleteFiles(indexes);
    m_expected.clear();
    CloseAndExpect("deleted-all.zip");
    EXPECT_EQ(22u, ReadWholeFile(m_path).size());
}

TEST_F(ZipArchiveRearrangeTest, DeletingTheLastEntryCutsTheFile)
{
    MakeFive("deleted-last.zip");
    CZipFileHeader last;
    ASSERT_TRUE(m_zip.GetFileInfo(last, 4));
    CWordArray indexes;
    indexes.Add(4);
    m_zip.DeleteFiles(indexes);
    m_expected.pop_back();
    CloseAndExpect("deleted-last.zip");
    std::string bytes = ReadWholeFile(m_path);
    EXPECT_EQ(last.m_uOffset, ReadDword(bytes, bytes.size() - 22 + 16));
}

struct ReplaceCase
{
    const char* archive;
    size_t size;
    int level;
};

TEST_F(ZipArchiveRearrangeTest, ReplacingTheMiddleEntry)
{
    const ReplaceCase cases[] = {
        {"replaced-larger.zip", 40000, 6},
        {"replaced-smaller.zip", 100, 6},
        {"replaced-larger-stored.zip", 40000, 0},
        {"replaced-smaller-stored.zip", 100, 0},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.archive);
        m_expected.clear();
        MakeFive(c.archive);
        m_expected[2].second = RearrangeNoise(c.size);
        Add(m_zip, "e3.txt", m_expected[2].second, c.level, 2);
        CloseAndExpect(c.archive);
    }
}

TEST_F(ZipArchiveRearrangeTest, ReplacingByNameOrTheLastEntry)
{
    MakeFive("replaced-by-name.zip");
    // -2 finds the entry of the name; a name that is not there is appended.
    m_expected[1].second = "second, replaced by name";
    Add(m_zip, "e2.txt", m_expected[1].second, 6, -2);
    m_expected.emplace_back("e6.txt", "new");
    Add(m_zip, "e6.txt", "new", 6, -2);
    // The last entry is cut off and the new one appended in its place.
    m_expected[5].second = Content(6, 5000);
    Add(m_zip, "e6.txt", m_expected[5].second, 6, 5);
    EXPECT_EQ(5, m_zip.FindFile("e6.txt"));
    EXPECT_EQ(1, m_zip.FindFile("e2.txt"));
    CloseAndExpect("replaced-by-name.zip");
}

TEST_F(ZipArchiveRearrangeTest, CancellingWhileRoomIsMadeFinishesTheReplace)
{
    MakeFive("cancelled-replace.zip");
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbReplace | CZipActionCallback::cbAddTmp);
    m_callback.m_iRefuseAt = 1;
    m_expected[1].second = RearrangeNoise(70000);
    CZipMemFile file;
    Load(file, m_expected[1].second);
    CZipAddNewFileInfo info(&file, "e2.txt");
    info.m_iReplaceIndex = 1;
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.AddNewFile(info); }));
    CloseAndExpect("cancelled-replace.zip");
}

TEST_F(ZipArchiveRearrangeTest, AddingToASelfExtractor)
{
    // The archive behind a program: new entries go behind the old ones, offsets from the archive.
    std::string archive = "sfx-added.zip";
    m_path = WrittenPath(archive);
    ASSERT_TRUE(WriteWholeFile(m_path, ReadWholeFile(TestFixturePath("sfx-adjusted.zip"))));
    ASSERT_TRUE(m_zip.Open(m_path.c_str()));
    WORD uOld = m_zip.GetCount();
    Add(m_zip, "added.txt", Content(8, 20000));
    m_zip.Close();
    Entries entries = ReadEntries(m_path);
    ASSERT_EQ(uOld + 1u, entries.size());
    EXPECT_EQ("added.txt", entries.back().first);
    EXPECT_TRUE(Content(8, 20000) == entries.back().second);
    for (const auto& e : entries) {
        if (e.first == "text.txt") {
            EXPECT_TRUE(ReadWholeFile(ContentPath("text.txt")) == e.second);
        }
    }
}

TEST_F(ZipArchiveRearrangeTest, CopyingAnEncryptedEntryFromAnotherArchive)
{
    std::string archive = "copied.zip";
    m_path = WrittenPath(archive);
    CZipArchive other;
    ASSERT_TRUE(other.Open(TestFixturePath("password.zip").c_str(), CZipArchive::zipOpenReadOnly));
    int iText = other.FindFile("text.txt");
    int iSmall = other.FindFile("small.txt");
    ASSERT_GE(iText, 0);
    ASSERT_TRUE(m_zip.Open(m_path.c_str(), CZipArchive::zipCreate));
    ASSERT_TRUE(m_zip.GetFromArchive(other, (WORD)iText));
    ASSERT_TRUE(m_zip.GetFromArchive(other, (WORD)iSmall));
    other.Close();
    m_zip.Close();
    WriteExpectedNames(archive, {"text.txt", "small.txt"});
    WritePassword(archive, "secret pass");
    Entries actual = ReadEntries(m_path, "secret pass");
    ASSERT_EQ(2u, actual.size());
    EXPECT_TRUE(ReadWholeFile(ContentPath("text.txt")) == actual[0].second);
    EXPECT_EQ(ReadWholeFile(ContentPath("small.txt")), actual[1].second);
}

TEST_F(ZipArchiveRearrangeTest, CancellingAnAddEarlyRemovesTheEntry)
{
    MakeFive("cancelled-early.zip");
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbAdd);
    m_callback.m_iRefuseAt = 1;
    CZipMemFile file;
    Load(file, RearrangeNoise(200000));
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.AddFileFromObject(file, "big.bin", 6); }));
    EXPECT_EQ(5, m_zip.GetCount());
    // The archive goes on as if nothing had been tried.
    m_zip.SetCallback(nullptr);
    m_expected.emplace_back("after.txt", Content(7, 5000));
    Add(m_zip, "after.txt", m_expected.back().second);
    CloseAndExpect("cancelled-early.zip");
}

TEST_F(ZipArchiveRearrangeTest, CancellingOnTheLastPieceKeepsTheEntry)
{
    MakeFive("cancelled-last.zip");
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbAdd);
    m_callback.m_iRefuseAt = 2;
    m_expected.emplace_back("big.bin", RearrangeNoise(65536 + 100));
    CZipMemFile file;
    Load(file, m_expected.back().second);
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.AddFileFromObject(file, "big.bin", 6); }));
    CloseAndExpect("cancelled-last.zip");
}

TEST_F(ZipArchiveRearrangeTest, ARefusalWhileTheDirectoryIsWrittenIsNotHonoured)
{
    MakeFive("cancelled-directory.zip");
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbSave);
    m_callback.m_iRefuseAt = 1;
    CloseAndExpect("cancelled-directory.zip");
    EXPECT_EQ(std::vector<int>{256}, m_callback.m_steps);
}

TEST_F(ZipArchiveRearrangeTest, CancellingWhileDataMovesFinishesTheDeletion)
{
    MakeFive("cancelled-delete.zip");
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbDelete);
    m_callback.m_iRefuseAt = 1;
    CWordArray indexes;
    indexes.Add(0);
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.DeleteFiles(indexes); }));
    m_expected.erase(m_expected.begin());
    CloseAndExpect("cancelled-delete.zip");
}

// What the file's first local header carries as its head mark each time data has moved.
class HeadMarkWatch : public CZipActionCallback
{
public:
    explicit HeadMarkWatch(const std::string& path) : m_path(path) {}
    bool Callback(int) override
    {
        m_marks.push_back((LPCSTR)CZipArchive::ReadHeadMark(m_path.c_str()));
        return true;
    }
    std::string m_path;
    std::vector<std::string> m_marks;
};

// An archive with a head mark whose first entries are deleted: the entry that comes to the file's
// start takes the mark before any data moves, so that at every moment of the move (the moment a
// process could be killed) the file shows it; the archive then reads back whole, its new first
// entry marked in its local header and its central record alike.
TEST_F(ZipArchiveRearrangeTest, TheEntryThatComesFirstTakesTheHeadMarkBeforeAnyDataMoves)
{
    const std::string mark = "0123456789ABCDEF";
    MakeFive("deleted-first-marked.zip");
    m_zip.SetHeadMark(mark.c_str());
    HeadMarkWatch watch(m_path);
    m_zip.SetCallback(&watch, CZipActionCallback::cbDelete);
    CWordArray indexes;
    for (WORD i : {0, 1, 3})
        indexes.Add(i);
    m_zip.DeleteFiles(indexes);
    m_expected.erase(m_expected.begin() + 3);
    m_expected.erase(m_expected.begin(), m_expected.begin() + 2);
    ASSERT_FALSE(watch.m_marks.empty());
    for (const std::string& seen : watch.m_marks)
        EXPECT_EQ(mark, seen) << "the file showed another head while its entries moved";
    CZipFileHeader first;
    ASSERT_TRUE(m_zip.GetFileInfo(first, 0));
    EXPECT_EQ(mark, std::string(first.GetExtraText(CZipFileHeader::headMarkTag)));
    CloseAndExpect("deleted-first-marked.zip");
    EXPECT_EQ(mark, std::string(CZipArchive::ReadHeadMark(m_path.c_str())));
}

// A head mark of the same length is rewritten in the bytes of a first local header that carries
// one; any other start is left as it is.
TEST(ZipArchiveHeadMarkTest, AHeadMarkIsRewrittenOnlyWhereOneOfItsLengthIs)
{
    const std::string path = WrittenPath("remarked.zip");
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(path.c_str(), CZipArchive::zipCreate));
        zip.SetHeadMark("0123456789ABCDEF");
        Add(zip, "a.txt", Content(1, 500));
        zip.Close();
    }
    const std::string bytes = ReadWholeFile(path);
    const std::string plain = "plain text, no archive at all";
    const struct
    {
        std::string start;
        const char* pszMark;
    } refused[] = {{bytes, "SHORT"}, {bytes, "FEDCBA98765432100"}, {bytes.substr(0, 40), "FEDCBA9876543210"}, {plain, "FEDCBA9876543210"}};
    for (const auto& c : refused) {
        std::string copy = c.start;
        EXPECT_FALSE(CZipArchive::RemarkHead(&copy[0], (DWORD)copy.size(), c.pszMark)) << c.pszMark;
        EXPECT_TRUE(copy == c.start) << "bytes changed for " << c.pszMark;
    }
    std::string remarked = bytes;
    ASSERT_TRUE(CZipArchive::RemarkHead(&remarked[0], (DWORD)remarked.size(), "FEDCBA9876543210"));
    ASSERT_TRUE(WriteWholeFile(path, remarked));
    WriteExpectedNames("remarked.zip", {"a.txt"});
    EXPECT_EQ("FEDCBA9876543210", std::string(CZipArchive::ReadHeadMark(path.c_str())));
    EXPECT_EQ(Content(1, 500), ReadEntries(path).at(0).second);
}

TEST_F(ZipArchiveRearrangeTest, CancellingWhileCountingChangesNothing)
{
    MakeFive("cancelled-count.zip");
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbDeleteCnt);
    m_callback.m_iRefuseAt = 1;
    // The count reports at entry 0 and every 256th.
    CWordArray indexes;
    indexes.Add(0);
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.DeleteFiles(indexes); }));
    EXPECT_EQ(5, m_zip.GetCount());
    CloseAndExpect("cancelled-count.zip");
}

}  // namespace
