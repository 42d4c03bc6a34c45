/*
 * Checks the file kept in memory: how its buffer grows, how reads, moves and length changes treat
 * the end, and when it refuses to grow. The buffer's size and the file's length are separate
 * values, and only the length limits a read.
 */
#include "zip/ZipException.h"
#include "zip/ZipMemFile.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZipMemFileTest, GrowsInWholeSteps)
{
    CZipMemFile file(1024);
    EXPECT_TRUE(file.IsClosed());
    std::string data(2500, 'a');
    file.Write(data.data(), (UINT)data.size());
    // Growth goes in whole steps of 1024: 2500 bytes need three, 3072, and the length 4000 below
    // needs four, 4096.
    EXPECT_EQ(3072u, file.GetBufferSize());
    EXPECT_EQ(2500u, file.GetLength());
    EXPECT_EQ(2500u, file.GetPosition());
    EXPECT_FALSE(file.IsClosed());
    file.Write("b", 1);
    EXPECT_EQ(3072u, file.GetBufferSize());
    file.SetLength(4000);
    EXPECT_EQ(4096u, file.GetBufferSize());
    EXPECT_EQ(4000u, file.GetLength());
}

TEST(ZipMemFileTest, ReadsWhatWasWrittenAndNothingPastTheEnd)
{
    CZipMemFile file;
    file.Write("0123456789", 10);
    file.SeekToBegin();
    char buf[16] = {};
    EXPECT_EQ(4u, file.Read(buf, 4));
    EXPECT_EQ("0123", std::string(buf, 4));
    EXPECT_EQ(8u, file.Seek(-2, CZipAbstractFile::end));
    EXPECT_EQ(2u, file.Read(buf, 16));
    EXPECT_EQ("89", std::string(buf, 2));
    // Moving past the end is allowed and leaves the length at 10; only the write below extends the
    // file.
    file.Seek(20, CZipAbstractFile::begin);
    EXPECT_EQ(0u, file.Read(buf, 16));
    // A write past the end leaves zeros in the gap.
    file.Write("x", 1);
    EXPECT_EQ(21u, file.GetLength());
    file.Seek(10, CZipAbstractFile::begin);
    EXPECT_EQ(11u, file.Read(buf, 16));
    EXPECT_EQ(std::string(10, '\0') + "x", std::string(buf, 11));
    // Shortening within the buffer moves the position to the new end.
    file.SetLength(5);
    EXPECT_EQ(5u, file.GetPosition());
    EXPECT_EQ(5u, file.GetLength());
}

TEST(ZipMemFileTest, CannotGrowWithoutAStep)
{
    BYTE bytes[4] = {1, 2, 3, 4};
    // Made over the caller's four bytes and without a growth step, so a write of eight cannot fit.
    CZipMemFile file(bytes, sizeof(bytes));
    EXPECT_EQ(4u, file.GetLength());
    EXPECT_EQ(CZipException::memError, ZipTest::CauseOf([&] { file.Write("abcdefgh", 8); }));
    // The caller's bytes are not freed at close.
    file.Close();
    EXPECT_TRUE(file.IsClosed());
    EXPECT_EQ(1, bytes[0]);
    CZipMemFile noStep(0);
    EXPECT_EQ(CZipException::memError, ZipTest::CauseOf([&] { noStep.Write("a", 1); }));
}

}  // namespace
