// Adding entries: the smartness rules, .bf0 entries, buffer sizes, the efficiency check, the
// 65535-entry and 4 GiB limits, and the source file closed however an add ends.
#include "mfc/FileException.h"
#include "mfc/tests/TempFolder.h"
#include "zip/Blowfish.h"
#include "zip/ZipArchive.h"
#include "zip/ZipException.h"
#include "zip/ZipMemFile.h"
#include "zip/ZipPlatform.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ZipTest;

namespace {

std::string Noise(size_t n, unsigned seed = 7)
{
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = (char)(seed >> 16);
    }
    return s;
}

class ZipArchiveAddTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_zip.Open(m_archive, CZipArchive::zipCreate)); }

    std::string Source(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(m_folder.WriteBytes(name, bytes));
        return m_folder.PathOf(name);
    }

    CZipFileHeader Header(WORD uIndex)
    {
        CZipFileHeader header;
        EXPECT_TRUE(m_zip.GetFileInfo(header, uIndex));
        return header;
    }

    // The archive closed and read back.
    Entries ClosedEntries(const char* lpszPassword = nullptr)
    {
        m_zip.Close();
        Load(m_read, std::string((const char*)m_archive.GetData(), m_archive.GetLength()));
        return ReadEntries(m_read, lpszPassword);
    }

    TempFolder m_folder;
    CZipMemFile m_archive;
    CZipMemFile m_read;
    CZipArchive m_zip;
    CRecordingCallback m_callback;
};

TEST_F(ZipArchiveAddTest, SmallFilesAreStoredAndEmptyOnesNotEncrypted)
{
    ASSERT_TRUE(m_zip.SetPassword("pw"));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("three.txt", "abc").c_str(), "three.txt", 9));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("empty.txt", "").c_str(), "empty.txt", 9));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("five.txt", "abcde").c_str(), "five.txt", 9));
    EXPECT_EQ(0, Header(0).m_uMethod);
    EXPECT_TRUE(Header(0).IsEncrypted());
    EXPECT_EQ(3u + 12u, Header(0).m_uComprSize);
    EXPECT_FALSE(Header(1).IsEncrypted());
    EXPECT_EQ(0u, Header(1).m_uComprSize);
    EXPECT_EQ(8, Header(2).m_uMethod);
    EXPECT_EQ(2, Header(2).m_uFlag & 6);
    // The password is back for the entries that follow.
    EXPECT_EQ(std::string("pw"), std::string(m_zip.GetPassword()));
    Entries entries = ClosedEntries("pw");
    EXPECT_EQ((Entries{{"three.txt", "abc"}, {"empty.txt", ""}, {"five.txt", "abcde"}}), entries);
}

// Each encrypted entry's header starts with bytes of its own, though the entries are written in
// the same second: with one header for all, every entry's data would be enciphered by the same
// stream, and a wrong password that passes one entry's one-byte check would pass them all.
TEST_F(ZipArchiveAddTest, EncryptedEntriesWrittenInOneSecondHaveHeadersOfTheirOwn)
{
    ASSERT_TRUE(m_zip.SetPassword("pw"));
    const WORD uEntries = 8;
    const std::string path = Source("same.txt", "the same text in every entry");
    for (WORD i = 0; i < uEntries; ++i)
        ASSERT_TRUE(m_zip.AddFileFromPath(path.c_str(), ("copy" + std::to_string(i) + ".txt").c_str(), 0));
    std::vector<DWORD> offsets;
    for (WORD i = 0; i < uEntries; ++i)
        offsets.push_back(Header(i).m_uOffset);
    ClosedEntries("pw");
    const std::string bytes((const char*)m_archive.GetData(), m_archive.GetLength());
    std::set<std::string> headers;
    for (DWORD uOffset : offsets) {
        const size_t nData = uOffset + 30 + (BYTE)bytes[uOffset + 26] + 256 * (BYTE)bytes[uOffset + 27] +
                             (BYTE)bytes[uOffset + 28] + 256 * (BYTE)bytes[uOffset + 29];
        headers.insert(bytes.substr(nData, 12));
    }
    EXPECT_EQ((size_t)uEntries, headers.size()) << "entries share their encryption header";

    // A wrong password that passes the first entry's check is refused by the others'.
    std::string passing;
    for (int n = 0; n < 10000 && passing.empty(); ++n) {
        const std::string candidate = "wrong " + std::to_string(n);
        m_read.SeekToBegin();
        CZipArchive reading;
        ASSERT_TRUE(reading.Open(m_read, CZipArchive::zipOpenReadOnly));
        reading.SetPassword(candidate.c_str());
        try {
            if (reading.OpenFile(0)) {
                reading.CloseFile(nullptr, true);
                passing = candidate;
                EXPECT_TRUE(reading.IsPasswordRefused());
                EXPECT_TRUE(reading.IsWrongPasswordFault(CZipException::dataError));
            }
        } catch (CException* e) {
            e->Delete();
        }
        reading.Close();
    }
    EXPECT_FALSE(passing.empty()) << "no wrong password passes the entry's check";
}

TEST_F(ZipArchiveAddTest, TheEntryTakesTheFilesTimeAndAttributes)
{
    std::string path = Source("old.txt", "written long ago");
    struct tm t = {};
    t.tm_year = 121;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 10;
    t.tm_min = 20;
    t.tm_sec = 31;
    t.tm_isdst = -1;
    ASSERT_TRUE(ZipPlatform::SetFileModTime(path.c_str(), mktime(&t)));
    ASSERT_TRUE(ZipPlatform::SetFileAttr(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(m_zip.AddFileFromPath(path.c_str(), "old.txt", 6));
    CZipFileHeader header = Header(0);
    // DOS times count in steps of two seconds.
    EXPECT_EQ(mktime(&t) - 1, header.GetTime());
    EXPECT_EQ(0x21u, header.GetHostAttributes() & 0xFF);
    EXPECT_EQ(0x8124u, header.m_uExternalAttr >> 16);   // a regular file, read-only for all
    ZipPlatform::SetFileAttr(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// What the caller's folder walk saw of a file is taken instead of asking the system again; a
// file that grew since is stored whole all the same.
TEST_F(ZipArchiveAddTest, TheStatusAWalkSawIsTakenAndAFileThatGrewSinceIsStoredWhole)
{
    std::string bytes = std::string(3000, 'a') + Noise(5000);
    std::string path = Source("grew.txt", bytes);
    CZipAddNewFileInfo info(path.c_str(), "grew.txt");
    info.m_iComprLevel = 6;
    info.m_bStatusKnown = true;
    info.m_uAttr = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
    info.m_uFileSize = 3000;         // before it grew
    info.m_tModTime = 1600000000;    // an even number of seconds: a DOS time holds it exactly
    m_zip.SetCallback(&m_callback);
    ASSERT_TRUE(m_zip.AddNewFile(info));
    EXPECT_EQ((std::vector<std::string>{"Init 1 grew.txt | " + path, "Total 3000", "Total 8000", "End 8000"}),
              m_callback.m_events);
    CZipFileHeader header = Header(0);
    EXPECT_EQ(8000u, header.m_uUncomprSize);
    EXPECT_EQ(1600000000, header.GetTime());
    EXPECT_EQ(0x21u, header.GetHostAttributes() & 0xFF);
    EXPECT_EQ((Entries{{"grew.txt", bytes}}), ClosedEntries());
}

TEST_F(ZipArchiveAddTest, AFlushedArchiveIsWholeAndTakesMoreEntries)
{
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("a.txt", "first entry").c_str(), "a.txt", 6));
    m_zip.Flush();
    Load(m_read, std::string((const char*)m_archive.GetData(), m_archive.GetLength()));
    EXPECT_EQ((Entries{{"a.txt", "first entry"}}), ReadEntries(m_read));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("b.txt", "second entry").c_str(), "b.txt", 6));
    // An archive is no source of its own entries.
    EXPECT_FALSE(m_zip.GetFromArchive(m_zip, 0));
    EXPECT_EQ((Entries{{"a.txt", "first entry"}, {"b.txt", "second entry"}}), ClosedEntries());
}

TEST_F(ZipArchiveAddTest, AFolderIsAStoredEntryWithoutData)
{
    ASSERT_TRUE(m_folder.MakeFolder("docs"));
    ASSERT_TRUE(m_zip.SetPassword("pw"));
    ASSERT_TRUE(m_zip.AddFileFromPath(m_folder.PathOf("docs\\").c_str(), "docs", 6));
    CZipFileHeader header = Header(0);
    EXPECT_EQ("docs\\", std::string(header.GetFileName()));
    EXPECT_EQ(0, header.m_uMethod);
    EXPECT_FALSE(header.IsEncrypted());
    EXPECT_TRUE(header.IsDirectory());
    EXPECT_EQ(0u, header.m_uComprSize);
    EXPECT_EQ(10, header.m_uVersionNeeded);
}

TEST_F(ZipArchiveAddTest, ProgressOfAnAdd)
{
    m_zip.SetCallback(&m_callback);
    std::string path = Source("data.bin", Noise(150000));
    ASSERT_TRUE(m_zip.AddFileFromPath(path.c_str(), "data.bin", 1));
    EXPECT_EQ((std::vector<std::string>{"Init 1 data.bin | " + path, "Total 150000", "End 150000"}),
              m_callback.m_events);
    EXPECT_EQ((std::vector<int>{65536, 65536, 18928}), m_callback.m_steps);
}

TEST_F(ZipArchiveAddTest, Bf0EntriesAreEncipheredOnceWhateverTheBuffers)
{
    // Odd read buffers, and one larger than the general buffer, become whole blocks.
    m_zip.Close();
    m_zip.SetAdvanced(65536, 5001, 32768);
    ASSERT_TRUE(m_zip.Open(m_archive, CZipArchive::zipCreate));
    m_zip.SetBlowfishMode(true, "");
    m_zip.SetBlowfishKey("backup key");
    std::string big = Noise(70003);
    std::string path = Source("big.bin", big);
    const DWORD buffers[] = {1001, 200000, 7};
    for (DWORD nBuffer : buffers) {
        CZipAddNewFileInfo info(path.c_str(), ("big" + std::to_string(nBuffer)).c_str());
        info.m_nBufSize = nBuffer;
        ASSERT_TRUE(m_zip.AddNewFile(info));
    }
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("ten.bin", "0123456789").c_str(), "ten.bin", 6));
    EXPECT_EQ(16u, Header(3).m_uUncomprSize);
    Entries entries = ClosedEntries();
    CBlowfish cipher("backup key");
    ASSERT_EQ(4u, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& plain = i < 3 ? big : std::string("0123456789");
        std::string expected(CBlowfish::PaddedLength((UINT)plain.size()), '\0');
        cipher.Encrypt(reinterpret_cast<const BYTE*>(plain.data()), (UINT)plain.size(),
                       reinterpret_cast<BYTE*>(&expected[0]));
        EXPECT_EQ(std::string(i < 3 ? "big" + std::to_string(buffers[i]) : "ten.bin") + ".bf0", entries[i].first);
        EXPECT_TRUE(expected == entries[i].second) << entries[i].first;
    }
}

TEST_F(ZipArchiveAddTest, AdvancedBufferSizesAreWholeBlocks)
{
    m_zip.Close();
    m_zip.SetAdvanced(5001, 70001, 3003);
    int iWrite, iGeneral, iSearch;
    m_zip.GetAdvanced(&iWrite, &iGeneral, &iSearch);
    EXPECT_EQ(5000, iWrite);
    EXPECT_EQ(70000, iGeneral);
    EXPECT_EQ(3000, iSearch);
}

TEST_F(ZipArchiveAddTest, CompressionThatDoesNotPayIsUndone)
{
    m_zip.SetCallback(&m_callback);
    std::string noise = Noise(50000);
    std::string path = Source("noise.bin", noise);
    const int smartness[] = {CZipAddNewFileInfo::smCheckEfficiency,
                             CZipAddNewFileInfo::smCheckEfficiency | CZipAddNewFileInfo::smCheckInMemory};
    for (int iSmart : smartness) {
        CZipAddNewFileInfo info(path.c_str(), ("noise" + std::to_string(iSmart)).c_str());
        info.m_iComprLevel = 9;
        info.m_iSmartLevel = iSmart;
        ASSERT_TRUE(m_zip.AddNewFile(info));
    }
    EXPECT_EQ(2, m_zip.GetCount());
    EXPECT_EQ(0, Header(0).m_uMethod);
    EXPECT_EQ(0, Header(1).m_uMethod);
    // Stored again after compressing: the second pass reports as kind 0x4.
    EXPECT_EQ("Init 4 noise8 | " + path, m_callback.m_events[3]);
    Entries entries = ClosedEntries();
    EXPECT_TRUE(entries[0].second == noise && entries[1].second == noise);
}

TEST_F(ZipArchiveAddTest, ReplacingThroughTheTemporaryArchiveKeepsTheBlowfishName)
{
    m_zip.SetBlowfishMode(true, "");
    m_zip.SetBlowfishKey("backup key");
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("a.txt", std::string(3000, 'a')).c_str(), "a.txt", 6));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("b.txt", std::string(3000, 'b')).c_str(), "b.txt", 6));
    CZipAddNewFileInfo info(Source("a2.txt", std::string(9000, 'c')).c_str(), "a.txt");
    info.m_iReplaceIndex = -2;
    ASSERT_TRUE(m_zip.AddNewFile(info));
    EXPECT_EQ(2, m_zip.GetCount());
    EXPECT_EQ(0, m_zip.FindFile("a.txt"));
    EXPECT_EQ("a.txt.bf0", std::string(Header(0).GetFileName()));
    ASSERT_TRUE(m_zip.ExtractFile(0, m_folder.Path().c_str(), true, "out.txt", 65536, 9000));
    EXPECT_EQ(std::string(9000, 'c'), m_folder.ReadBytes("out.txt"));
}

TEST_F(ZipArchiveAddTest, TheSourceIsClosedHoweverTheAddEnds)
{
    std::string path = Source("data.bin", Noise(200000));
    ASSERT_TRUE(m_zip.AddFileFromPath(path.c_str(), "plain", 6));
    CZipAddNewFileInfo info(path.c_str(), "efficiency");
    info.m_iSmartLevel = CZipAddNewFileInfo::smCheckEfficiency;
    ASSERT_TRUE(m_zip.AddNewFile(info));
    m_zip.SetCallback(&m_callback);
    m_callback.m_iRefuseAt = 1;
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.AddFileFromPath(path.c_str(), "cancelled", 6); }));
    // Deleting fails while any handle without delete sharing is open on the file.
    EXPECT_TRUE(::DeleteFileA(path.c_str()));
}

// A source whose reading fails after a while, as a file on a failing disk does.
class CFailingFile : public CZipMemFile
{
public:
    UINT Read(void* lpBuf, UINT nCount) override
    {
        if (GetPosition() >= 100000)
            AfxThrowFileException(CFileException::genericException, ERROR_CRC, "failing");
        return CZipMemFile::Read(lpBuf, nCount);
    }
};

TEST_F(ZipArchiveAddTest, ASourceThatFailsLeavesTheArchiveWhole)
{
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("a.txt", std::string(5000, 'a')).c_str(), "a.txt", 6));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("b.txt", std::string(5000, 'b')).c_str(), "b.txt", 6));
    CFailingFile failing;
    Load(failing, Noise(300000));
    for (int iReplace : {-1, 0}) {
        CZipAddNewFileInfo info(&failing, "failing.bin");
        info.m_iReplaceIndex = iReplace;
        info.m_iComprLevel = 0;
        failing.SeekToBegin();
        EXPECT_EQ(-1, CauseOf([&] { m_zip.AddNewFile(info); }));
    }
    // Appended, the entry is cut off again; replacing, the old entry is gone and the new one too,
    // and no gap is left where they were.
    EXPECT_EQ((Entries{{"b.txt", std::string(5000, 'b')}}), ClosedEntries());
    std::string bytes((const char*)m_archive.GetData(), m_archive.GetLength());
    EXPECT_EQ("PK\x03\x04" "b.txt", bytes.substr(0, 4) + bytes.substr(30, 5));
    WriteWholeFile(WrittenPath("failed-source.zip"), bytes);
    WriteExpectedNames("failed-source.zip", {"b.txt"});
}

TEST_F(ZipArchiveAddTest, NamesUpTo65535BytesAndNoPasswordChangeMeanwhile)
{
    ASSERT_TRUE(m_zip.SetPassword("pw"));
    CZipFileHeader longest;
    longest.SetFileName(std::string(65535, 'n').c_str());
    ASSERT_TRUE(m_zip.OpenNewFile(longest, 6));
    EXPECT_FALSE(m_zip.SetPassword("other"));
    EXPECT_EQ(std::string("pw"), std::string(m_zip.GetPassword()));
    ASSERT_TRUE(m_zip.WriteNewFile("data", 4));
    ASSERT_TRUE(m_zip.CloseNewFile());
    CZipFileHeader tooLong;
    tooLong.SetFileName(std::string(65536, 'n').c_str());
    EXPECT_EQ(CZipException::tooLongFileName, CauseOf([&] { m_zip.OpenNewFile(tooLong, 6); }));
    EXPECT_EQ(1, m_zip.GetCount());
    Entries entries = ClosedEntries("pw");
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(65535u, entries[0].first.size());
    EXPECT_EQ("data", entries[0].second);
}

TEST_F(ZipArchiveAddTest, The65536thEntryCannotBeOpened)
{
    for (int i = 0; i < 0xFFFF; ++i) {
        CZipFileHeader header;
        header.SetFileName(("f" + std::to_string(i)).c_str());
        ASSERT_TRUE(m_zip.OpenNewFile(header, 0)) << i;
        ASSERT_TRUE(m_zip.CloseNewFile());
    }
    CZipFileHeader header;
    header.SetFileName("one too many");
    EXPECT_FALSE(m_zip.OpenNewFile(header, 0));
    m_zip.Close();
    Load(m_read, std::string((const char*)m_archive.GetData(), m_archive.GetLength()));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(m_read, CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(0xFFFF, zip.GetCount());
}

TEST_F(ZipArchiveAddTest, WritingTheDirectoryReportsEvery256Entries)
{
    for (int i = 0; i < 600; ++i) {
        CZipFileHeader header;
        header.SetFileName(("f" + std::to_string(i)).c_str());
        ASSERT_TRUE(m_zip.OpenNewFile(header, 0));
        ASSERT_TRUE(m_zip.CloseNewFile());
    }
    m_zip.SetCallback(&m_callback, CZipActionCallback::cbSave);
    m_zip.Close();
    EXPECT_EQ((std::vector<std::string>{"Init 128  | ", "Total 600", "End 768"}), m_callback.m_events);
    EXPECT_EQ((std::vector<int>{256, 256, 256}), m_callback.m_steps);
}

TEST(ZipArchiveLimitTest, ASourceOf4GiBIsRefused)
{
    TempFolder folder;
    std::string path = folder.PathOf("huge.bin");
    ASSERT_TRUE(MakeSparseFile(path, 0x100000001ull));
    CZipMemFile archive;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(archive, CZipArchive::zipCreate));
    EXPECT_EQ(CZipException::fileTooLarge, CauseOf([&] { zip.AddFileFromPath(path.c_str(), "huge.bin", 6); }));
    EXPECT_EQ(0, zip.GetCount());
    EXPECT_EQ("File too large", std::string(CZipException::GetErrorDescription(27, true)));
    zip.Close();
}

TEST(ZipArchiveLimitTest, NoByteOfAnArchivePast4GiB)
{
    // An empty archive whose end record lies 100 bytes before 4 GiB.
    TempFolder folder;
    std::string path = folder.PathOf("full.zip");
    std::string endRecord("PK\x05\x06", 4);
    endRecord.resize(22, '\0');
    ASSERT_TRUE(MakeSparseFile(path, 0xFFFFFFFFull - 100 + 22, endRecord));
    ASSERT_TRUE(folder.WriteBytes("data.bin", std::string(1000, 'x')));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str()));
    EXPECT_EQ(CZipException::fileTooLarge,
              CauseOf([&] { zip.AddFileFromPath(folder.PathOf("data.bin").c_str(), "data.bin", 0); }));
    EXPECT_EQ(0, zip.GetCount());
    zip.Close();
    // Still an archive, with its directory where it was.
    ASSERT_TRUE(zip.Open(path.c_str(), CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(0, zip.GetCount());
    zip.Close();
}

}  // namespace

namespace {

// An update may add a file again under its name: every lookup finds the entry added last.
TEST_F(ZipArchiveAddTest, ALookupFindsTheLastEntryOfAName)
{
    std::string first = Source("first.txt", "older bytes");
    std::string second = Source("second.txt", "newer bytes");
    ASSERT_TRUE(m_zip.AddFileFromPath(first.c_str(), "Docs\\note.txt"));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("other.txt", "x").c_str(), "Docs\\other.txt"));
    ASSERT_TRUE(m_zip.AddFileFromPath(second.c_str(), "Docs\\note.txt"));
    EXPECT_EQ(2, m_zip.FindFile("Docs\\note.txt"));
    EXPECT_EQ(2, m_zip.FindFile("DOCS\\NOTE.TXT", CZipArchive::ffNoCaseSens));
    EXPECT_EQ(2, m_zip.FindFile("note.txt", CZipArchive::ffDefault, true));
    EXPECT_EQ(1, m_zip.FindFile("Docs\\other.txt"));
}

}  // namespace

namespace {

// The archive's first entry carries its head mark in the extra field of its local header and its
// central record alike, so that a file cut short before its directory still shows whose it is;
// the entries after it carry none, and an entry copied in from another archive loses the mark it
// came with. Any zip tool reads the archive as before.
TEST_F(ZipArchiveAddTest, TheFirstEntryCarriesTheHeadMarkAndNoOtherDoes)
{
    m_zip.SetHeadMark("0123456789ABCDEF");
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("one.txt", Noise(5000)).c_str(), "one.txt", 6));
    ASSERT_TRUE(m_zip.AddFileFromPath(Source("two.txt", "two").c_str(), "two.txt", 6));
    EXPECT_EQ("0123456789ABCDEF", std::string(Header(0).GetExtraText(CZipFileHeader::headMarkTag)));
    EXPECT_TRUE(Header(1).GetExtraText(CZipFileHeader::headMarkTag).IsEmpty());
    EXPECT_EQ((Entries{{"one.txt", Noise(5000)}, {"two.txt", "two"}}), ClosedEntries());
    const std::string bytes((const char*)m_archive.GetData(), m_archive.GetLength());
    const std::string marked = WrittenPath("head-mark.zip");
    ASSERT_TRUE(WriteWholeFile(marked, bytes));
    WriteExpectedNames("head-mark.zip", {"one.txt", "two.txt"});
    EXPECT_EQ("0123456789ABCDEF", std::string(CZipArchive::ReadHeadMark(marked.c_str())));
    // Cut off after the first entry's header: the mark is there all the same.
    ASSERT_TRUE(m_folder.WriteBytes("cut.zip", bytes.substr(0, 100)));
    EXPECT_EQ("0123456789ABCDEF", std::string(CZipArchive::ReadHeadMark(m_folder.PathOf("cut.zip").c_str())));
    for (const std::string& other : {std::string(), std::string("PK\x03\x04 too short"), Noise(200)}) {
        ASSERT_TRUE(m_folder.WriteBytes("other.bin", other));
        EXPECT_TRUE(CZipArchive::ReadHeadMark(m_folder.PathOf("other.bin").c_str()).IsEmpty());
    }

    // Copied into an archive of another mark: first, it takes that mark; second, it has none.
    CZipArchive source;
    m_read.SeekToBegin();
    ASSERT_TRUE(source.Open(m_read, CZipArchive::zipOpenReadOnly));
    CZipMemFile copyFile;
    CZipArchive copy;
    ASSERT_TRUE(copy.Open(copyFile, CZipArchive::zipCreate));
    copy.SetHeadMark("FEDCBA9876543210");
    ASSERT_TRUE(copy.GetFromArchive(source, 1));
    ASSERT_TRUE(copy.GetFromArchive(source, 0));
    CZipFileHeader header;
    ASSERT_TRUE(copy.GetFileInfo(header, 0));
    EXPECT_EQ("FEDCBA9876543210", std::string(header.GetExtraText(CZipFileHeader::headMarkTag)));
    ASSERT_TRUE(copy.GetFileInfo(header, 1));
    EXPECT_TRUE(header.GetExtraText(CZipFileHeader::headMarkTag).IsEmpty());
    copy.Close();
    source.Close();
}

}  // namespace
