// Damaged archives, wrong passwords and files that are no archives give their causes; none crashes.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace ZipTest;

namespace {

// Feeds damaged or foreign bytes to the archive class and compares the cause of each failure.
// Damage is made on a copy of a fixture in a string, which OpenCause loads into a memory file and
// opens, so the files on disk stay as they are. Failures at opening are checked apart from those
// that show only when an entry is tested or extracted. The memory file is declared before the
// archive in each test, because an open archive goes on reading from it. The last two tests go
// through a tiny archive byte by byte.
const char s_wrongPassword[] = "wrong password";   // the fixtures make sure it fails every check

// Opens the bytes from memory; the cause of the failure, or 0.
int OpenCause(CZipArchive& zip, CZipMemFile& file, const std::string& bytes)
{
    Load(file, bytes);
    return CauseOf([&] { zip.Open(file, CZipArchive::zipOpenReadOnly); });
}

// The archive's bytes with one byte flipped in the middle of the data of the named entry.
std::string FlipInData(const std::string& archive, const char* lpszName)
{
    std::string bytes = ReadWholeFile(TestFixturePath(archive));
    CZipArchive zip;
    zip.Open(TestFixturePath(archive).c_str(), CZipArchive::zipOpenReadOnly);
    CZipFileHeader h;
    zip.GetFileInfo(h, (WORD)zip.FindFile(lpszName));
    zip.Close();
    // The offset of the local header is turned into the start of the data, and half the compressed
    // size is added: 1000 bytes of data are hit at byte 500. XOR with a nonzero value is sure to
    // change the byte. The entry must have data, or the change lands on whatever follows it.
    bytes[DataOffset(bytes, h.m_uOffset) + h.m_uComprSize / 2] ^= 0x10;
    return bytes;
}

TEST(ZipArchiveDamageTest, FlippedByteInDataGivesACrcOrZlibCause)
{
    for (const char* archive : {"level0.zip", "level6.zip", "level9.zip", "password.zip"}) {
        SCOPED_TRACE(archive);
        CZipMemFile file;
        CZipArchive zip;
        ASSERT_EQ(0, OpenCause(zip, file, FlipInData(archive, "text.txt")));
        // Set for all four archives; it does not disturb entries that are not encrypted.
        zip.SetPassword("secret pass");
        WORD i = (WORD)zip.FindFile("text.txt");
        int iCause = CauseOf([&] { zip.TestFile(i); });
        // Damaged deflate data may either stop the inflater or inflate to wrong bytes that only
        // the CRC catches, so both kinds of cause are accepted.
        EXPECT_TRUE(iCause == CZipException::badCrc || iCause >= CZipException::streamEnd) << iCause;
        // Stored data passes through no inflater, which leaves the CRC as the only check that can
        // notice the flip.
        if (std::string(archive) == "level0.zip") {
            EXPECT_EQ(CZipException::badCrc, iCause);
        }
        // The damaged entry is given up: the others still read.
        EXPECT_TRUE(zip.TestFile((WORD)zip.FindFile("docs\\readme.txt")));
        TempFolder folder;
        // Extraction must fail with the same cause as the test of the entry.
        EXPECT_EQ(iCause, CauseOf([&] { zip.ExtractFile(i, folder.Path().c_str()); }));
        EXPECT_TRUE(zip.ExtractFile((WORD)zip.FindFile("docs\\readme.txt"), folder.Path().c_str()));
        zip.Close();
    }
}

TEST(ZipArchiveDamageTest, WrongOrMissingPasswordGives110)
{
    for (const char* archive : {"password.zip", "crc-password.zip"}) {
        SCOPED_TRACE(archive);
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(TestFixturePath(archive).c_str(), CZipArchive::zipOpenReadOnly));
        for (WORD i = 0; i < zip.GetCount(); ++i) {
            CZipFileHeader h;
            zip.GetFileInfo(h, i);
            // Plain entries need no password, so the failures expected below do not apply to them.
            if (!h.IsEncrypted())
                continue;
            SCOPED_TRACE(h.GetFileName());
            zip.SetPassword(nullptr);
            EXPECT_EQ(CZipException::badPassword, CauseOf([&] { zip.TestFile(i); }));
            zip.SetPassword(s_wrongPassword);
            EXPECT_EQ(CZipException::badPassword, CauseOf([&] { zip.TestFile(i); }));
            // The right password must work on the same open archive after two failures.
            zip.SetPassword("secret pass");
            EXPECT_TRUE(zip.TestFile(i));
        }
        zip.Close();
    }
}

TEST(ZipArchiveDamageTest, TruncatedArchivesAndOtherFiles)
{
    const std::string archive = ReadWholeFile(TestFixturePath("level6.zip"));
    // Searched from the back, since the end record stands behind the entries and the central
    // directory.
    const size_t uEnd = archive.rfind("PK\5\6");
    const std::vector<size_t> records = CentralRecords(archive);
    struct Case
    {
        const char* what;
        // Called only in the loop below; the lambdas refer to archive, uEnd and records, which
        // must outlive the table.
        std::function<std::string()> bytes;
        int iCause;
    };
    // As a rule, cdirNotFound means that no end record signature was found, badZipFile that one
    // was found but what it describes does not hold. A comment has at most 65535 bytes, so the
    // 22-byte end record starts no more than 65557 bytes before the end of the file; 70000 extra
    // bytes push it out of reach.
    const Case table[] = {
        {"end record cut short", [&] { return archive.substr(0, archive.size() - 10); }, CZipException::badZipFile},
        {"first half", [&] { return archive.substr(0, archive.size() / 2); }, CZipException::cdirNotFound},
        {"central directory cut out",
         [&] { return archive.substr(0, records[0]) + archive.substr(uEnd); }, CZipException::badZipFile},
        {"text file", [] { return ReadWholeFile(ContentPath("text.txt")); }, CZipException::cdirNotFound},
        {"empty file", [] { return std::string(); }, CZipException::cdirNotFound},
        {"signature alone", [] { return std::string("PK\5\6"); }, CZipException::badZipFile},
        {"entries but no directory size",
         [&] {
             std::string b = archive;
             // Offset 12 of the end record holds the size of the central directory; the entry
             // counts before it stay as they were.
             PutDword(b, uEnd + 12, 0);
             return b;
         },
         CZipException::badZipFile},
        {"two records at one local header",
         [&] {
             std::string b = archive;
             // Offset 42 of a central record holds the offset of its local header, so the second
             // record now points at the first entry.
             PutDword(b, records[1] + 42, ReadDword(b, records[0] + 42));
             return b;
         },
         CZipException::badZipFile},
        {"directory on another disk",
         [&] {
             std::string b = archive;
             // Offset 6 of the end record is the low byte of the number of the disk where the
             // central directory starts.
             b[uEnd + 6] = 3;
             return b;
         },
         CZipException::badZipFile},
        {"a central record with a wrong signature",
         [&] {
             std::string b = archive;
             // The last of the four signature bytes, 2 in a valid record. The third record is
             // used, so the fixture needs at least three entries.
             b[records[2] + 3] = 9;
             return b;
         },
         CZipException::badZipFile},
        {"end record beyond the reach of a comment",
         [&] { return archive + std::string(70000, 'x'); }, CZipException::cdirNotFound},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        CZipMemFile file;
        CZipArchive zip;
        EXPECT_EQ(c.iCause, OpenCause(zip, file, c.bytes()));
        // A failed open must leave the archive closed, which is why no Close follows.
        EXPECT_TRUE(zip.IsClosed());
    }
}

TEST(ZipArchiveDamageTest, EveryPrefixOfAnArchiveIsRefused)
{
    const std::string archive = ReadWholeFile(TestFixturePath("tiny.zip"));
    // Stops one byte short of the full length, as the whole archive would open.
    for (size_t n = 0; n < archive.size(); ++n) {
        CZipMemFile file;
        CZipArchive zip;
        int iCause = OpenCause(zip, file, archive.substr(0, n));
        EXPECT_TRUE(iCause == CZipException::badZipFile || iCause == CZipException::cdirNotFound) << n << " " << iCause;
    }
}

// Flips each byte in turn; every outcome must be a result or a CZipException, never a crash.
TEST(ZipArchiveDamageTest, EveryFlippedByteEndsInAResultOrACause)
{
    for (const char* name : {"tiny.zip", "tiny-password.zip"}) {
        SCOPED_TRACE(name);
        const std::string archive = ReadWholeFile(TestFixturePath(name));
        std::set<int> causes;
        for (size_t n = 0; n < archive.size(); ++n) {
            std::string bytes = archive;
            // Every byte changes, because the mask is not zero: the letter P, 0x50, becomes 0x0A.
            bytes[n] ^= 0x5A;
            CZipMemFile file;
            CZipArchive zip;
            int iCause = OpenCause(zip, file, bytes);
            // Some flips still let the archive open, so its entries are tested too; a flip that
            // harms nothing adds no cause.
            if (iCause == 0) {
                zip.SetPassword("pw");
                for (WORD i = 0; i < zip.GetCount(); ++i) {
                    int iTest = CauseOf([&] { zip.TestFile(i); });
                    if (iTest != 0)
                        causes.insert(iTest);
                }
                zip.Close();
            } else {
                causes.insert(iCause);
            }
        }
        EXPECT_EQ(0u, causes.count(-1)) << "an exception other than CZipException";
        // At least one flip must be refused at opening or testing with this cause, so the loop
        // cannot pass without having met any damage.
        EXPECT_EQ(1u, causes.count(CZipException::badZipFile));
    }
}

}  // namespace
