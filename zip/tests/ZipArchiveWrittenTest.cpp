// Archives written here for the host's tools: this program writes a corpus and archives of it
// into written\ beside itself, and checks them with its own reader; zip/tests/check-written.py
// then runs Debian's unzip, zipinfo and 7z over them (a CTest test that follows this program).
#include "zip/ZipArchive.h"
#include "zip/ZipPlatform.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZipTest;

namespace {

struct CorpusFile
{
    const char* name;   // ANSI; "\" at the end for a folder
    std::string bytes;
};

std::string Random(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)(seed >> 16);
    }
    return s;
}

std::string Text(size_t n)
{
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "line " + std::to_string(i) + " of a text that compresses well, as most documents do\r\n";
    s.resize(n);
    return s;
}

std::vector<CorpusFile> Corpus()
{
    return {
        {"empty.txt", ""},
        {"one.bin", "\x01"},
        {"three.txt", "abc"},
        {"four.txt", "abcd"},
        {"five.txt", "abcde"},
        {"64k-1.bin", Random(65535, 1)},
        {"64k.bin", Random(65536, 2)},
        {"64k+1.bin", Random(65537, 3)},
        {"docs\\random.bin", Random(1000000, 4)},
        {"docs\\text.txt", Text(10000000)},
        {"docs\\caf\xe9 \xfc\xdf.txt", "names above 127\n"},
        {"empty\\", ""},
        {"nested\\inner\\", ""},
    };
}

class ZipArchiveWrittenTest : public ::testing::Test
{
protected:
    static std::string Written(const std::string& name) { return WrittenPath(name); }

    static void SetUpTestSuite()
    {
        ZipPlatform::ForceDirectory(Written("corpus").c_str());
        for (const CorpusFile& f : Corpus()) {
            std::string name = f.name;
            if (name.back() == '\\') {
                ZipPlatform::ForceDirectory(Written("corpus\\" + name).c_str());
                continue;
            }
            ZipPlatform::ForceDirectory(Written("corpus\\" + name.substr(0, name.find_last_of('\\') + 1)).c_str());
            WriteWholeFile(Written("corpus\\" + name), f.bytes);
        }
    }

    // Adds the whole corpus with the level (and password), as the backup writers add files.
    static void WriteCorpus(const std::string& archive, int iLevel, const char* lpszPassword = nullptr)
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Written(archive).c_str(), CZipArchive::zipCreate));
        if (lpszPassword != nullptr) {
            ASSERT_TRUE(zip.SetPassword(lpszPassword));
        }
        for (const CorpusFile& f : Corpus()) {
            std::string name = f.name;
            std::string path = Written("corpus\\" + name);
            if (name.back() == '\\')
                path.pop_back();
            ASSERT_TRUE(zip.AddFileFromPath(path.c_str(), f.name, iLevel)) << f.name;
        }
        zip.Close();
    }

    // Every entry reads back with its bytes.
    static void ExpectCorpus(const std::string& archive, const char* lpszPassword = nullptr)
    {
        std::vector<CorpusFile> corpus = Corpus();
        auto entries = ReadEntries(Written(archive), lpszPassword);
        ASSERT_EQ(corpus.size(), entries.size());
        for (size_t i = 0; i < corpus.size(); ++i) {
            EXPECT_EQ(std::string(corpus[i].name), entries[i].first);
            EXPECT_TRUE(corpus[i].bytes == entries[i].second) << corpus[i].name;
        }
    }
};

TEST_F(ZipArchiveWrittenTest, CorpusAtEveryLevel)
{
    for (int iLevel : {-1, 0, 1, 2, 6, 9}) {
        std::string archive = "level" + std::to_string(iLevel) + ".zip";
        WriteCorpus(archive, iLevel);
        ExpectCorpus(archive);
    }
}

TEST_F(ZipArchiveWrittenTest, CorpusWithAPassword)
{
    WriteCorpus("password.zip", 6, "secret pass");
    WritePassword("password.zip", "secret pass");
    ExpectCorpus("password.zip", "secret pass");
}

TEST_F(ZipArchiveWrittenTest, Bf0EntriesAndStoredIncompressibleFiles)
{
    // Enciphered .bf0 entries beside plain ones, and files that compression would make larger.
    std::string archive = "blowfish-efficiency.zip";
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Written(archive).c_str(), CZipArchive::zipCreate));
    ASSERT_TRUE(zip.AddFileFromPath(Written("corpus\\docs\\text.txt").c_str(), "maindata.ini", 6));
    const int smartness[] = {CZipAddNewFileInfo::smCheckEfficiency,
                             CZipAddNewFileInfo::smCheckEfficiency | CZipAddNewFileInfo::smCheckInMemory};
    for (int iSmart : smartness) {
        CZipAddNewFileInfo info(Written("corpus\\docs\\random.bin").c_str(), ("random" + std::to_string(iSmart)).c_str());
        info.m_iComprLevel = 9;
        info.m_iSmartLevel = iSmart;
        ASSERT_TRUE(zip.AddNewFile(info));
    }
    zip.SetBlowfishMode(true, "");
    zip.SetBlowfishKey("backup key");
    ASSERT_TRUE(zip.AddFileFromPath(Written("corpus\\docs\\text.txt").c_str(), "text.txt", 6));
    ASSERT_TRUE(zip.AddFileFromPath(Written("corpus\\five.txt").c_str(), "five.txt", 6));
    CZipFileHeader header;
    ASSERT_TRUE(zip.GetFileInfo(header, 1));
    EXPECT_EQ(0, header.m_uMethod);
    ASSERT_TRUE(zip.GetFileInfo(header, 2));
    EXPECT_EQ(0, header.m_uMethod);
    zip.Close();
    WriteExpectedNames(archive, {"maindata.ini", "random8", "random24", "text.txt.bf0", "five.txt.bf0"});
}

}  // namespace
