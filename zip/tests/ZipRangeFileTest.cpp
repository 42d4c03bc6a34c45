#include "mfc/tests/TempFolder.h"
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

    std::string ReadAll(UINT nChunk)
    {
        std::string all;
        char buf[64];
        for (UINT n; (n = m_file.Read(buf, nChunk)) > 0;)
            all.append(buf, n);
        return all;
    }

    TempFolder m_folder;
    CZipRangeFile m_file;
};

TEST_F(ZipRangeFileTest, ReadsOnlyItsRange)
{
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
    m_file.SetCompressedSoFar(150);
    EXPECT_EQ(0u, m_file.Read(buf, 10));
    EXPECT_EQ(0u, m_file.GetPosition());
}

TEST_F(ZipRangeFileTest, SeekingPastTheEndRaisesIt)
{
    m_file.SetRange(2, 6);
    EXPECT_EQ(2u, m_file.Seek(2, CZipAbstractFile::begin));
    char buf[16];
    EXPECT_EQ(2u, m_file.Read(buf, 16));
    EXPECT_EQ("45", std::string(buf, 2));
    EXPECT_EQ(6u, m_file.Seek(2, CZipAbstractFile::end));
    EXPECT_EQ(6u, m_file.GetLength());
}

}  // namespace
