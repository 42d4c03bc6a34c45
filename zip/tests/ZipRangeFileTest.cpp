/*
 * Checks that CZipRangeFile presents a slice of a disk file as a file of its own, with length and
 * positions counted from the start of the slice. The fixture writes 20 known bytes and opens them,
 * and each test then sets its range before reading. A read can be cut short by the end of the
 * range or by the compressed limit, measured against the compressed size reported so far. The last
 * test hands a range to an archive and looks at the time stored for it.
 */
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/ZipRangeFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZipRangeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.WriteBytes("data.bin", "0123456789abcdefghij"));
        ASSERT_TRUE(m_file.Open(m_folder.PathOf("data.bin").c_str(), CFile::modeRead | CFile::shareDenyWrite, false));
    }

    // Reads until a call returns 0, so it ends only if the range does; nChunk may not exceed the
    // 64-byte buffer.
    std::string ReadAll(UINT nChunk)
    {
        std::string all;
        char buf[64];
        for (UINT n; (n = m_file.Read(buf, nChunk)) > 0;)
            all.append(buf, n);
        return all;
    }

    // Declared before m_file and so destroyed after it: the folder outlives the file opened inside
    // it.
    TempFolder m_folder;
    CZipRangeFile m_file;
};

TEST_F(ZipRangeFileTest, ReadsOnlyItsRange)
{
    // The end is exclusive: 12 - 5 gives 7 bytes, which chunks of 3 fetch as 3, 3 and 1.
    m_file.SetRange(5, 12);
    EXPECT_EQ(7u, m_file.GetLength());
    EXPECT_EQ(0u, m_file.GetPosition());
    EXPECT_EQ("56789ab", ReadAll(3));
    EXPECT_EQ(7u, m_file.GetPosition());
    EXPECT_EQ(m_folder.PathOf("data.bin"), std::string(m_file.GetFilePath()));
}

TEST_F(ZipRangeFileTest, StopsAtTheCompressedLimit)
{
    m_file.SetRange(0, 20);
    EXPECT_EQ(1u, m_file.SetCompressedLimit(100));   // limit 99
    EXPECT_TRUE(m_file.SetCompressedSoFar(95));
    char buf[16];
    // 95 + 10 would pass the limit of 99, so the read is cut to 99 - 95 = 4 bytes.
    EXPECT_EQ(4u, m_file.Read(buf, 10));
    EXPECT_EQ("0123", std::string(buf, 4));
    // A read that reaches the limit exactly is not cut.
    m_file.SetCompressedSoFar(89);
    EXPECT_EQ(10u, m_file.Read(buf, 10));
}

TEST_F(ZipRangeFileTest, NothingIsReadPastTheLimit)
{
    m_file.SetRange(0, 20);
    m_file.SetCompressedLimit(100);
    m_file.SetCompressedSoFar(99);
    char buf[16];
    EXPECT_EQ(0u, m_file.Read(buf, 10));
    // Already 51 past the limit: the room left must count as none rather than wrap round to a huge
    // unsigned number.
    m_file.SetCompressedSoFar(150);
    EXPECT_EQ(0u, m_file.Read(buf, 10));
    EXPECT_EQ(0u, m_file.GetPosition());
}

TEST_F(ZipRangeFileTest, SeekingPastTheEndRaisesIt)
{
    m_file.SetRange(2, 6);
    // Offset 2 in the range is offset 4 in the file, hence "45" from the range "2345".
    EXPECT_EQ(2u, m_file.Seek(2, CZipAbstractFile::begin));
    char buf[16];
    EXPECT_EQ(2u, m_file.Read(buf, 16));
    EXPECT_EQ("45", std::string(buf, 2));
    // The range held 4 bytes, so 2 past its end is position 6, and the length grows to match.
    EXPECT_EQ(6u, m_file.Seek(2, CZipAbstractFile::end));
    EXPECT_EQ(6u, m_file.GetLength());
}

// A piece of a file added from its range carries the file's modification time, as the file added
// whole does: the restore gives a file cut across parts its own time, not the time of the backup.
TEST_F(ZipRangeFileTest, APieceAddedFromTheRangeCarriesTheFilesTime)
{
    m_file.Close();
    const std::string path = m_folder.PathOf("data.bin");
    HANDLE hFile = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    // 2019-04-17 18:40:00 UTC, whole seconds of the archive's two-second steps.
    const time_t tFile = 1555526400;
    ULARGE_INTEGER uTime;
    // File times count 100-nanosecond units from 1601, which lies 11644473600 seconds before 1970.
    uTime.QuadPart = ((ULONGLONG)tFile + 11644473600ull) * 10000000ull;
    FILETIME ft = {uTime.LowPart, uTime.HighPart};
    // The last argument is the modification time; the null ones leave creation and access times
    // alone.
    ASSERT_TRUE(::SetFileTime(hFile, nullptr, nullptr, &ft));
    ::CloseHandle(hFile);

    ASSERT_TRUE(m_file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, false));
    m_file.SetRange(5, 12);
    CZipArchive zip;
    zip.Open(m_folder.PathOf("pieces.zip").c_str(), CZipArchive::zipCreate);
    ASSERT_TRUE(zip.AddFileFromObject(m_file, "data.bin.001", -1, CZipAddNewFileInfo::smSafe));
    CZipFileHeader header;
    ASSERT_TRUE(zip.GetFileInfo(header, 0));
    zip.Close();
    EXPECT_EQ(tFile, header.GetTime());
}

}  // namespace
