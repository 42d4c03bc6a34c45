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

    // Adds the whole corpus with the level (and password), as the backup writers add files;
    // with a volume size, into a set of split volumes.
    static void WriteCorpus(const std::string& archive, int iLevel, const char* lpszPassword = nullptr,
                            int iVolumeSize = 0)
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Written(archive).c_str(), iVolumeSize > 0 ? CZipArchive::zipCreateSpan : CZipArchive::zipCreate,
                             iVolumeSize));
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

// Stretches that do not compress go into the deflate stream stored, also after stretches that do;
// what compresses after them (in the file, or in the next file through the same stream) is
// deflated again.
TEST_F(ZipArchiveWrittenTest, StretchesThatDoNotCompressAreStoredInTheStream)
{
    const std::string noise = Random(3000000, 7);
    const std::string mixed = Random(1200000, 8) + Text(2000000) + Random(3000000, 9);
    const std::string text = Text(300000);
    ZipPlatform::ForceDirectory(Written("stretches").c_str());
    WriteWholeFile(Written("stretches\\noise.bin"), noise);
    WriteWholeFile(Written("stretches\\mixed.bin"), mixed);
    WriteWholeFile(Written("stretches\\text.txt"), text);
    const struct
    {
        const char* pszFile;
        const char* pszName;
        int iLevel;
        size_t uMaxCompressed;
    } kEntries[] = {
        {"noise.bin", "noise6.bin", 6, 3000000 + 3000},
        // The stream ended storing: the next file is deflated at its own level.
        {"text.txt", "text6.txt", 6, 300000 / 5},
        {"mixed.bin", "mixed6.bin", 6, 1200000 + 2000000 / 5 + 3000000 + 3000},
        // The stream stored a stretch and deflated again: it is reset for the next file.
        {"text.txt", "text6-again.txt", 6, 300000 / 5},
        {"noise.bin", "noise9.bin", 9, 3000000 + 3000},
        {"mixed.bin", "mixed1.bin", 1, 1200000 + 2000000 / 5 + 3000000 + 3000},
        {"text.txt", "text1.txt", 1, 300000 / 5},
    };
    std::string archive = "stretches.zip";
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Written(archive).c_str(), CZipArchive::zipCreate));
    std::vector<std::string> names;
    for (const auto& e : kEntries) {
        ASSERT_TRUE(zip.AddFileFromPath(Written(std::string("stretches\\") + e.pszFile).c_str(), e.pszName, e.iLevel));
        names.push_back(e.pszName);
    }
    for (WORD i = 0; i < (WORD)names.size(); ++i) {
        CZipFileHeader header;
        ASSERT_TRUE(zip.GetFileInfo(header, i));
        EXPECT_EQ(Z_DEFLATED, header.m_uMethod) << names[i];
        EXPECT_GE(kEntries[i].uMaxCompressed, header.m_uComprSize) << names[i];
    }
    zip.Close();
    auto entries = ReadEntries(Written(archive));
    ASSERT_EQ(names.size(), entries.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& expected = kEntries[i].pszFile[0] == 'n' ? noise : kEntries[i].pszFile[0] == 'm' ? mixed : text;
        EXPECT_TRUE(expected == entries[i].second) << names[i];
    }
    WriteExpectedNames(archive, names);
}

TEST_F(ZipArchiveWrittenTest, CorpusInSplitVolumes)
{
    // check-written.py joins the set with zip -s 0 (under the names zip gives volumes) and tests
    // and extracts the result.
    std::string folder = Written("split");
    ZipPlatform::ForceDirectory(folder.c_str());
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do
            ::DeleteFileA((folder + "\\" + data.cFileName).c_str());
        while (::FindNextFileA(h, &data));
        ::FindClose(h);
    }
    for (const char* password : {(const char*)nullptr, "secret pass"}) {
        std::string archive = password == nullptr ? "split\\corpus.zbm" : "split\\secret.zbm";
        WriteCorpus(archive, 6, password, 65536);
        ExpectCorpus(archive, password);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(Written(archive.substr(0, archive.size() - 3) + "999").c_str()));
        // Every volume but the last holds its 64 KB at most; the first begins with the span marker.
        std::string first = ReadWholeFile(Written(archive.substr(0, archive.size() - 3) + "000"));
        EXPECT_EQ(65536u, first.size());
        EXPECT_EQ(0x08074B50u, ReadDword(first, 0));
        for (int i = 1; i < 30; ++i) {
            char ext[8];
            sprintf(ext, "%.3d", i);
            std::string volume = ReadWholeFile(Written(archive.substr(0, archive.size() - 3) + ext));
            EXPECT_LE(volume.size(), 65536u) << ext;
        }
    }
    WritePassword("split\\secret.zbm", "secret pass");

    // Compressed through a temporary archive and copied in, or stored when that does not pay.
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Written("split\\efficiency.zbm").c_str(), CZipArchive::zipCreateSpan, 65536));
        for (const char* name : {"docs\\random.bin", "docs\\text.txt", "64k+1.bin"}) {
            CZipAddNewFileInfo info(Written(std::string("corpus\\") + name).c_str(), name);
            info.m_iSmartLevel = CZipAddNewFileInfo::smSafe | CZipAddNewFileInfo::smCheckEfficiency;
            ASSERT_TRUE(zip.AddNewFile(info)) << name;
        }
        zip.Close();
        auto efficiency = ReadEntries(Written("split\\efficiency.zbm"));
        ASSERT_EQ(3u, efficiency.size());
        EXPECT_TRUE(efficiency[0].second == Corpus()[8].bytes);
        EXPECT_TRUE(efficiency[1].second == Corpus()[9].bytes);
        EXPECT_TRUE(efficiency[2].second == Corpus()[7].bytes);
        CZipArchive check;
        ASSERT_TRUE(check.Open(Written("split\\efficiency.zbm").c_str(), CZipArchive::zipOpenReadOnly));
        CZipFileHeader header;
        ASSERT_TRUE(check.GetFileInfo(header, 0));
        EXPECT_EQ(0, header.m_uMethod);
        ASSERT_TRUE(check.GetFileInfo(header, 1));
        EXPECT_EQ(8, header.m_uMethod);
        check.Close();
    }

    // Entries that cross one volume boundary at most, for zip -s 0 to join.
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(Written("split\\small.zbm").c_str(), CZipArchive::zipCreateSpan, 65536));
    for (const char* name : {"one.bin", "five.txt", "64k-1.bin", "64k.bin", "64k+1.bin"})
        ASSERT_TRUE(zip.AddFileFromPath(Written(std::string("corpus\\") + name).c_str(), name, 6));
    zip.Close();
    auto entries = ReadEntries(Written("split\\small.zbm"));
    ASSERT_EQ(5u, entries.size());
    EXPECT_TRUE(entries[4].second == Corpus()[7].bytes);
}

TEST_F(ZipArchiveWrittenTest, ASpanThatFitsOnItsFirstVolumeIsAnOrdinaryArchive)
{
    for (const char* password : {(const char*)nullptr, "secret pass"}) {
        std::string name = password == nullptr ? "one-volume" : "one-volume-password";
        std::string set = "split\\" + name + ".zbm";
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Written(set).c_str(), CZipArchive::zipCreateSpan, 10000000));
        if (password != nullptr) {
            ASSERT_TRUE(zip.SetPassword(password));
        }
        std::vector<std::string> names;
        for (const char* entry : {"empty.txt", "one.bin", "five.txt", "64k.bin", "docs\\text.txt", "empty\\"}) {
            std::string path = Written(std::string("corpus\\") + entry);
            if (path.back() == '\\')
                path.pop_back();
            ASSERT_TRUE(zip.AddFileFromPath(path.c_str(), entry, 6));
            std::string stored = entry;
            for (char& c : stored)
                c = c == '\\' ? '/' : c;
            names.push_back(stored);
        }
        EXPECT_EQ(0, CauseOf([&] { zip.Close(); }));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(Written("split\\" + name + ".000").c_str()));
        std::string bytes = ReadWholeFile(Written(set));
        ASSERT_TRUE(WriteWholeFile(Written(name + ".zip"), bytes));
        WriteExpectedNames(name + ".zip", names);
        if (password != nullptr) {
            WritePassword(name + ".zip", password);
            WritePassword(set, password);
        }
        // No span marker; volume numbers 0; descriptors only where encryption needs them.
        EXPECT_EQ(0x04034B50u, ReadDword(bytes, 0));
        for (size_t at : CentralRecords(bytes)) {
            WORD uFlag = ReadWord(bytes, at + 8);
            EXPECT_EQ((uFlag & 1) != 0, (uFlag & 8) != 0) << at;
            EXPECT_EQ(0, ReadWord(bytes, at + 34));
            // The local header has the values too.
            size_t local = ReadDword(bytes, at + 42);
            EXPECT_EQ(ReadWord(bytes, at + 8), ReadWord(bytes, local + 6));
            EXPECT_EQ(bytes.substr(at + 16, 12), bytes.substr(local + 14, 12));
        }
        auto entries = ReadEntries(Written(set), password);
        ASSERT_EQ(6u, entries.size());
        EXPECT_TRUE(entries[4].second == Corpus()[9].bytes);
    }
}

TEST_F(ZipArchiveWrittenTest, AFlushedSplitSetIsReadBackWithoutClosing)
{
    // Flushing finishes the set: the last volume takes its own name at once, and the entries
    // are read and tested through the same object. A set of several volumes takes no more
    // entries; one that fitted on its first volume is an ordinary archive and still takes them.
    struct Case
    {
        const char* set;
        int iVolumeSize;
        bool bSpanned;
    };
    const std::vector<std::string> names = {"one.bin", "five.txt", "64k-1.bin", "64k.bin", "64k+1.bin"};
    ZipPlatform::ForceDirectory(Written("split").c_str());
    for (const Case& c : {Case{"small-flushed", 65536, true}, Case{"flushed-one-volume", 10000000, false}}) {
        std::string set = std::string("split\\") + c.set;
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(Written(set + ".zbm").c_str(), CZipArchive::zipCreateSpan, c.iVolumeSize));
        for (const std::string& name : names)
            ASSERT_TRUE(zip.AddFileFromPath(Written("corpus\\" + name).c_str(), name.c_str(), 6)) << name;
        ASSERT_EQ(0, CauseOf([&] { zip.Flush(); })) << c.set;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(Written(set + ".zbm").c_str())) << c.set;
        EXPECT_EQ(c.bSpanned, ::GetFileAttributesA(Written(set + ".000").c_str()) != INVALID_FILE_ATTRIBUTES);
        ASSERT_EQ(names.size(), (size_t)zip.GetCount());
        for (WORD i = 0; i < zip.GetCount(); ++i) {
            CZipFileHeader header;
            ASSERT_TRUE(zip.GetFileInfo(header, i));
            EXPECT_EQ(names[i], std::string(header.GetFileName()));
            EXPECT_TRUE(zip.TestFile(i)) << c.set << " " << i;
        }
        ASSERT_TRUE(zip.ExtractFile(4, Written(std::string("out-") + c.set).c_str()));
        EXPECT_TRUE(Corpus()[7].bytes == ReadWholeFile(Written(std::string("out-") + c.set + "\\64k+1.bin")));
        // Written again, the directory of a set would lie behind its last volume's end record.
        EXPECT_EQ(c.bSpanned ? 0 : 1, (int)zip.AddFileFromPath(Written("corpus\\three.txt").c_str(), "three.txt", 6));
        zip.Close();
        auto entries = ReadEntries(Written(set + ".zbm"));
        ASSERT_EQ(names.size() + (c.bSpanned ? 0 : 1), entries.size()) << c.set;
        EXPECT_TRUE(entries[4].second == Corpus()[7].bytes);
        if (!c.bSpanned) {
            EXPECT_EQ("abc", entries[5].second);
            EXPECT_EQ(0x04034B50u, ReadDword(ReadWholeFile(Written(set + ".zbm")), 0));
        }
    }
    // The host's tools: the set with 7z and zip -s 0; the ordinary archive with unzip and 7z.
    ASSERT_TRUE(WriteWholeFile(Written("flushed-one-volume.zip"), ReadWholeFile(Written("split\\flushed-one-volume.zbm"))));
    WriteExpectedNames("flushed-one-volume.zip", {"one.bin", "five.txt", "64k-1.bin", "64k.bin", "64k+1.bin", "three.txt"});
}

TEST_F(ZipArchiveWrittenTest, ASpanEndedInTheWriteBufferHasTheBytesOfOneEndedInTheFile)
{
    // With a write buffer of 1,000,000 bytes (as the backup writers set it) the whole archive is
    // still in the buffer when it ends; with smaller ones it has reached the file.
    ZipPlatform::ForceDirectory(Written("split").c_str());
    std::vector<std::string> archives;
    for (int iWriteBuffer : {1024, 65536, 1000000}) {
        std::string set = "split\\buffer" + std::to_string(iWriteBuffer) + ".zbm";
        CZipArchive zip;
        zip.SetAdvanced(iWriteBuffer);
        ASSERT_TRUE(zip.Open(Written(set).c_str(), CZipArchive::zipCreateSpan, 10000000));
        for (const char* entry : {"empty.txt", "one.bin", "64k-1.bin", "64k+1.bin", "five.txt", "empty\\"}) {
            std::string path = Written(std::string("corpus\\") + entry);
            if (path.back() == '\\')
                path.pop_back();
            ASSERT_TRUE(zip.AddFileFromPath(path.c_str(), entry, 6)) << entry;
        }
        zip.Close();
        archives.push_back(ReadWholeFile(Written(set)));
        ::DeleteFileA(Written(set).c_str());
    }
    ASSERT_GT(archives[0].size(), 131072u);
    EXPECT_EQ(0x04034B50u, ReadDword(archives[2], 0));
    EXPECT_TRUE(archives[0] == archives[1]);
    EXPECT_TRUE(archives[0] == archives[2]);
    ASSERT_TRUE(WriteWholeFile(Written("span-in-buffer.zip"), archives[2]));
    WriteExpectedNames("span-in-buffer.zip", {"empty.txt", "one.bin", "64k-1.bin", "64k+1.bin", "five.txt", "empty/"});
}

TEST_F(ZipArchiveWrittenTest, EncryptedEntriesKeepTheirDescriptorsWhenTheSpanEnds)
{
    // Encrypted entries free nothing when the span ends: a volume that would hold the directory
    // only if their descriptors went must not end the span, or the directory would not fit.
    auto write = [](const std::string& set, int iVolumeSize) {
        CZipArchive zip;
        zip.Open(Written(set).c_str(), CZipArchive::zipCreateSpan, iVolumeSize);
        zip.SetPassword("secret pass");
        for (int i = 0; i < 20; ++i) {
            std::string name = "file" + std::to_string(i) + ".txt";
            WriteWholeFile(Written("corpus\\" + name), std::string(100, (char)('a' + i)));
            zip.AddFileFromPath(Written("corpus\\" + name).c_str(), name.c_str(), 0);
            ::DeleteFileA(Written("corpus\\" + name).c_str());
        }
        zip.Close();
    };
    write("split\\measure.zbm", 10000000);
    DWORD uLength = (DWORD)ReadWholeFile(Written("split\\measure.zbm")).size();
    ::DeleteFileA(Written("split\\measure.zbm").c_str());
    ASSERT_GT(uLength, 2000u);
    int iCause = CauseOf([&] { write("split\\tight.zbm", (int)(uLength - 8 * 20)); });
    EXPECT_EQ(0, iCause);
    WritePassword("split\\tight.zbm", "secret pass");
    auto entries = ReadEntries(Written("split\\tight.zbm"), "secret pass");
    ASSERT_EQ(20u, entries.size());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(std::string(100, (char)('a' + i)), entries[(size_t)i].second);
    // The set has two volumes, none larger than asked: the directory went on to the second.
    std::string first = ReadWholeFile(Written("split\\tight.000"));
    EXPECT_FALSE(first.empty());
    EXPECT_LE(first.size(), uLength - 8 * 20);
}

}  // namespace
