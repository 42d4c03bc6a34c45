// .bf0 entries: found and extracted under their plain names, deciphered, cut to their own size.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZipTest;

namespace {

class ZipArchiveBlowfishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_zip.Open(TestFixturePath("blowfish.zip").c_str(), CZipArchive::zipOpenReadOnly));
        m_zip.SetBlowfishMode(true, "");
        m_zip.SetBlowfishKey("backup key");
    }
    void TearDown() override { m_zip.Close(); }

    std::string Extracted(const char* name, DWORD uOwnSize, DWORD nBufSize = 65536)
    {
        int i = m_zip.FindFile(name);
        EXPECT_GE(i, 0) << name;
        EXPECT_TRUE(m_zip.ExtractFile((WORD)i, m_folder.Path().c_str(), true, nullptr, nBufSize, uOwnSize));
        return ReadWholeFile(m_folder.PathOf(name));
    }

    TempFolder m_folder;
    CZipArchive m_zip;
};

TEST_F(ZipArchiveBlowfishTest, FoundAndExtractedUnderThePlainName)
{
    std::string notes = ReadWholeFile(ContentPath("blowfish\\notes.txt"));
    EXPECT_EQ(notes, Extracted("notes.txt", 37));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_folder.PathOf("notes.txt.bf0").c_str()));
    // Without the own size the zero fill stays.
    EXPECT_EQ(notes + std::string(3, '\0'), Extracted("notes.txt", 0));
    // An own size that is no smaller than the entry changes nothing either.
    EXPECT_EQ(notes + std::string(3, '\0'), Extracted("notes.txt", 40));
}

TEST_F(ZipArchiveBlowfishTest, ManyChunksAndAnEntryOfWholeBuffers)
{
    EXPECT_EQ(ReadWholeFile(ContentPath("blowfish\\big.bin")), Extracted("big.bin", 70003));
    // A buffer that is no multiple of 8 still deciphers whole blocks.
    EXPECT_EQ(ReadWholeFile(ContentPath("blowfish\\big.bin")), Extracted("big.bin", 70003, 1000));
    // 65536 enciphered bytes fill the buffer exactly: the cut to the own size still happens.
    EXPECT_EQ(ReadWholeFile(ContentPath("blowfish\\exact.bin")), Extracted("exact.bin", 65530));
}

TEST_F(ZipArchiveBlowfishTest, OnlyBf0EntriesAreDeciphered)
{
    // The catalog files beside the enciphered entries are plain.
    m_zip.SetBlowfishMode(false, "");
    int i = m_zip.FindFile("maindata.ini");
    m_zip.SetBlowfishMode(true, "");
    ASSERT_GE(i, 0);
    ASSERT_TRUE(m_zip.ExtractFile((WORD)i, m_folder.Path().c_str()));
    EXPECT_EQ(ReadWholeFile(ContentPath("blowfish\\maindata.ini")), ReadWholeFile(m_folder.PathOf("maindata.ini")));
}

TEST_F(ZipArchiveBlowfishTest, WithoutTheKeyTheEntryStaysEnciphered)
{
    m_zip.SetBlowfishKey("");
    EXPECT_EQ(-1, m_zip.FindFile("notes.txt"));
    int i = m_zip.FindFile("notes.txt.bf0");
    ASSERT_GE(i, 0);
    ASSERT_TRUE(m_zip.ExtractFile((WORD)i, m_folder.Path().c_str(), true, nullptr, 65536, 37));
    std::string enciphered = ReadWholeFile(m_folder.PathOf("notes.txt.bf0"));
    EXPECT_EQ(40u, enciphered.size());
    EXPECT_NE(ReadWholeFile(ContentPath("blowfish\\notes.txt")), enciphered.substr(0, 37));
}

TEST(ZipArchiveAppendTest, ChunksJoinOntoAnExistingTarget)
{
    TempFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    WORD i = (WORD)zip.FindFile("small.txt");
    zip.SetAppendOnExtract(1);
    // No target yet: it is created.
    ASSERT_TRUE(zip.ExtractFile(i, folder.Path().c_str()));
    EXPECT_EQ("hello\n", ReadWholeFile(folder.PathOf("small.txt")));
    // Later pieces onto the same target append.
    ASSERT_TRUE(zip.ExtractFile(i, folder.Path().c_str()));
    EXPECT_EQ("hello\nhello\n", ReadWholeFile(folder.PathOf("small.txt")));
    // The first piece onto an older file of the name starts it afresh: nothing of the old file
    // may stay in front of the pieces.
    zip.SetAppendOnExtract(1);
    ASSERT_TRUE(WriteWholeFile(folder.PathOf("small.txt"), std::string(100, 'x')));
    ASSERT_TRUE(zip.ExtractFile(i, folder.Path().c_str()));
    EXPECT_EQ("hello\n", ReadWholeFile(folder.PathOf("small.txt")));
    ASSERT_TRUE(zip.ExtractFile(i, folder.Path().c_str()));
    EXPECT_EQ("hello\nhello\n", ReadWholeFile(folder.PathOf("small.txt")));
    zip.Close();
    // Opening turns appending off again.
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_TRUE(zip.ExtractFile(i, folder.Path().c_str()));
    EXPECT_EQ("hello\n", ReadWholeFile(folder.PathOf("small.txt")));
    zip.Close();
}

}  // namespace
