/*
 * Checks the header record of an archive entry and the storage it is read through: times,
 * attributes, names, sizes and the comparison of a local header with its central record. Block,
 * TimeBlock and LocalHeader lay out raw bytes by hand, so the input does not depend on the writing
 * code of the header class. For the comparison those bytes go into a memory file, which is
 * attached to a storage that the central header then reads from. Failures are compared by the
 * cause of the exception.
 */
#include "zip/ZipCompatibility.h"
#include "zip/ZipFileHeader.h"
#include "zip/ZipMemFile.h"
#include "zip/ZipStorage.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZipTest;

namespace {

// _mkgmtime takes the fields as UTC, so the result does not change with the time zone. struct tm
// counts years from 1900 and months from 0: June 2021 goes in as 121 and 5.
time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return _mkgmtime(&t);
}

// The attribute is stored raw, past the conversion that SetHostAttributes makes, so a row can hold
// exactly what a foreign system wrote, such as 0x81A40000.
CZipFileHeader Header(int iSystem, DWORD uExternalAttr, LPCSTR lpszName)
{
    CZipFileHeader h;
    h.SetSystemCompatibility(iSystem);
    h.m_uExternalAttr = uExternalAttr;
    h.SetFileName(lpszName);
    return h;
}

TEST(ZipFileHeaderTest, DosTimeRoundTrip)
{
    // The test environment runs in UTC, so local and universal time agree.
    CZipFileHeader h;
    h.SetTime(Utc(2021, 6, 15, 10, 20, 31));
    EXPECT_EQ(Utc(2021, 6, 15, 10, 20, 30), h.GetTime());   // odd seconds are rounded down
    // The year since 1980 stands above bit 8, the month in bits 5 to 8 and the day in the low
    // five: 41, 6 and 15 make 0x52CF.
    EXPECT_EQ(((2021 - 1980) << 9) | (6 << 5) | 15, h.m_uModDate);
    // Seconds are kept in units of two, so 31 is stored as 15 and comes back as 30.
    EXPECT_EQ((10 << 11) | (20 << 5) | 15, h.m_uModTime);
    // Only the year is raised to 1980; month, day and hour survive.
    h.SetTime(Utc(1975, 3, 2, 8, 0, 0));
    EXPECT_EQ(0, h.m_uModDate >> 9);                          // 1980 and earlier: year field 0
    EXPECT_EQ(Utc(1980, 3, 2, 8, 0, 0), h.GetTime());
}

// Tag and length take two bytes each, low byte first, and the length counts the data without these
// four bytes: Block(0x000A, "ntfs") starts with 0A 00 04 00.
std::string Block(WORD uTag, const std::string& data)
{
    std::string block(4, '\0');
    block[0] = (char)(uTag & 0xFF);
    block[1] = (char)(uTag >> 8);
    block[2] = (char)(data.size() & 0xFF);
    block[3] = (char)(data.size() >> 8);
    return block + data;
}

// The data is a flags byte and a 32-bit time, low byte first. uExtra adds filler where further
// times would stand: with 8 the block's length is 1 + 4 + 8 = 13.
std::string TimeBlock(BYTE uFlags, DWORD uTime, size_t uExtra = 0)
{
    std::string data(1, (char)uFlags);
    for (int i = 0; i < 4; ++i)
        data += (char)(uTime >> (8 * i));
    return Block(CZipFileHeader::timeFieldTag, data + std::string(uExtra, '\x11'));
}

void SetExtra(CZipFileHeader& h, const std::string& extra)
{
    h.m_pExtraField.Allocate((DWORD)extra.size());
    if (!extra.empty())
        memcpy(h.m_pExtraField, extra.data(), extra.size());
}

// The size is passed on because the bytes contain zeros, at which a plain C string would end.
std::string ExtraOf(const CZipFileHeader& h)
{
    return std::string(h.m_pExtraField.GetBuffer(), h.m_pExtraField.GetSize());
}

// The extended timestamp keeps the second the MS-DOS time rounds away; an entry without one (an
// older backup, another tool's archive), or with one that is cut short or says it holds no
// modification time, reads with its MS-DOS time as before.
TEST(ZipFileHeaderTest, ExtendedTimestampKeepsTheSecond)
{
    const time_t tOdd = Utc(2026, 3, 4, 3, 4, 5);
    const time_t tDos = Utc(2026, 3, 4, 3, 4, 4);
    // The explicit 11 is needed: without it the string would end at the first zero, after two
    // bytes.
    const std::string other = Block(0x7875, std::string("\x01\x04\0\0\0\0\x04\0\0\0\0", 11));
    struct Case
    {
        const char* what;
        std::string extra;
        time_t expected;
    };
    // Bit 0 of the flags announces the modification time, so 7 has it and 6 does not. The block
    // cut to 7 bytes keeps its head, the flags and two of the four time bytes, while its length
    // still says 5.
    const Case table[] = {
        {"no extra field", "", tDos},
        {"the time field alone", TimeBlock(1, (DWORD)tOdd), tOdd},
        {"after another tool's block, with access and creation times", other + TimeBlock(7, (DWORD)tOdd, 8), tOdd},
        {"flags without the modification time", TimeBlock(6, (DWORD)tOdd), tDos},
        {"a block shorter than its time", Block(CZipFileHeader::timeFieldTag, "\x01\x05"), tDos},
        {"a length that runs past the field", TimeBlock(1, (DWORD)tOdd).substr(0, 7), tDos},
        {"another block only", other, tDos},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        CZipFileHeader h;
        h.SetTime(tOdd);
        SetExtra(h, c.extra);
        EXPECT_EQ(tDos, h.GetTime());
        EXPECT_EQ(c.expected, h.GetExactTime());
    }
}

TEST(ZipFileHeaderTest, SettingTheExactTimeReplacesOnlyTheTimeField)
{
    const time_t tOdd = Utc(2026, 3, 4, 3, 4, 5);
    const std::string other = Block(0x7875, std::string("\x01\x04\0\0\0\0\x04\0\0\0\0", 11));
    CZipFileHeader h;
    // The old time block stands between two foreign ones, so it has to be taken out of the middle.
    // The new one goes to the end, and the foreign blocks keep their order and bytes.
    SetExtra(h, other + TimeBlock(1, 12345) + Block(0x000A, "ntfs"));
    h.SetExactTime(tOdd);
    EXPECT_EQ(other + Block(0x000A, "ntfs") + TimeBlock(1, (DWORD)tOdd), ExtraOf(h));
    EXPECT_EQ(tOdd, h.GetExactTime());
    EXPECT_EQ(Utc(2026, 3, 4, 3, 4, 4), h.GetTime());
    // A time the field cannot hold leaves it out: the MS-DOS time is all there is.
    CZipFileHeader early;
    // One day before 1970, so the value is negative.
    early.SetExactTime(-86400);
    EXPECT_EQ(0u, early.m_pExtraField.GetSize());
}

TEST(ZipFileHeaderTest, AttributesOfTheHostSystems)
{
    struct Case
    {
        int iSystem;
        DWORD uExternal;
        const char* name;
        DWORD uExpected;
    };
    // For system 3 the upper 16 bits are the Unix mode. 0x81A4 is a regular file with 0644; the
    // missing execute right gives archive (0x20), which 0755 does not get. A missing write right
    // adds read-only (0x01) and a missing read right adds hidden (0x02), so mode 0x8000 gives
    // 0x23.
    const Case table[] = {
        {3, 0x81A40000, "f", 0x20},                 // -rw-r--r--: archive
        {3, 0x81240000, "f", 0x21},                 // -r--r--r--: read-only too
        {3, 0x81ED0000, "f", 0x00},                 // -rwxr-xr-x
        {3, 0x80000000, "f", 0x23},                 // no permissions: hidden and read-only
        {3, 0x41ED0010, "d/", 0x10},
        {0, 0x00000021, "f", 0x21},
        {0, 0x00000000, "d\\", 0x41FF0010},         // no attributes, a folder by its name
        {10, 0x00000006, "f", 0x06},
        {7, 0x00000037, "f", 0x11},                 // Macintosh keeps the folder and read-only bits
        {2, 0x12345678, "d/", 0x41FF0010},          // unknown systems get the defaults
        {2, 0x12345678, "f", 0x81A40020},
        {12, 0x00000001, "f", 0x81A40020},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.iSystem);
        EXPECT_EQ(c.uExpected, Header(c.iSystem, c.uExternal, c.name).GetHostAttributes());
    }
}

TEST(ZipFileHeaderTest, AttributesIntoTheUnixForm)
{
    // The way back starts from the rights 0664 (0x1B4). Hidden takes away the read bits and
    // read-only the write bits: 0x21 leaves 0444 (0x124), 0x02 leaves 0220 (0x90) and 0x03 leaves
    // only the file type.
    const DWORD pairs[][2] = {
        {0x20, 0x81B40000}, {0x21, 0x81240000}, {0x10, 0x41B40010}, {0x02, 0x80900000}, {0x03, 0x80000000},
    };
    for (const auto& p : pairs) {
        // The name is "f" for the folder attribute 0x10 too, so the folder type in 0x41B40010
        // comes from the attribute and not from a trailing separator.
        CZipFileHeader h = Header(ZipCompatibility::zcUnix, 0, "f");
        h.SetHostAttributes(p[0]);
        EXPECT_EQ(p[1], h.m_uExternalAttr) << p[0];
    }
    // Either system number can be refused: 1 in the first place here, 9 in the second below.
    EXPECT_EQ(CZipException::platfNotSupp, CauseOf([] { ZipCompatibility::ConvertToSystem(0x20, 1, 0); }));
    EXPECT_EQ(CZipException::platfNotSupp, CauseOf([] { ZipCompatibility::ConvertToSystem(0x20, 0, 9); }));
    EXPECT_EQ(0x20u, ZipCompatibility::ConvertToSystem(0x20, 11, 3));
}

TEST(ZipFileHeaderTest, NamesTakeThisPlatformsForm)
{
    // In a DOS name the accented letters are OEM bytes: 0x82 becomes 0xE9 in the ANSI code page.
    // The separator changes with them, and false undoes both.
    CZipFileHeader dos = Header(ZipCompatibility::zcDosFat, 0, "DIR/CAF\x82\x81.TXT");
    dos.ConvertName(true);
    EXPECT_EQ("DIR\\CAF\xe9\xfc.TXT", std::string(dos.GetFileName()));
    dos.ConvertName(false);
    EXPECT_EQ("DIR/CAF\x82\x81.TXT", std::string(dos.GetFileName()));
    // In a Unix name only the separator changes; the two bytes of the accented letter stay as they
    // are.
    CZipFileHeader unix = Header(ZipCompatibility::zcUnix, 0, "dir/caf\xc3\xa9");
    unix.ConvertName(true);
    EXPECT_EQ("dir\\caf\xc3\xa9", std::string(unix.GetFileName()));
}

// A local header in memory, with the name "a.txt" behind it.
std::string LocalHeader(WORD uFlag, WORD uMethod, DWORD uCrc, DWORD uComprSize, DWORD uSize, WORD uNameSize = 5)
{
    // The fixed part of a local header is 30 bytes; the fields not set below stay zero.
    std::string bytes(30, '\0');
    auto put = [&bytes](size_t offset, DWORD value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[offset + i] = (char)(value >> (8 * i));
    };
    put(0, CZipFileHeader::localSignature, 4);
    put(6, uFlag, 2);
    put(8, uMethod, 2);
    put(14, uCrc, 4);
    put(18, uComprSize, 4);
    put(22, uSize, 4);
    // The stated length may disagree with the five bytes of the name, which one row uses to get a
    // refusal.
    put(26, uNameSize, 2);
    put(28, 3, 2);
    return bytes + "a.txt" + "XYZ";
}

TEST(ZipFileHeaderTest, LocalHeaderAgainstTheCentralRecord)
{
    struct Case
    {
        const char* what;
        WORD uCentralFlag;
        WORD uCentralMethod;
        std::string local;
        bool bAccepted;
    };
    // The central record below has crc 1, sizes 2 and 3 and a five-letter name, and a refused row
    // departs from it in one value. Method 12 is the exception: it agrees on both sides and is
    // refused all the same.
    const Case table[] = {
        {"same", 0, 8, LocalHeader(0, 8, 1, 2, 3), true},
        {"flag bits above bit 3 differ", 0, 8, LocalHeader(0x0800, 8, 1, 2, 3), true},
        {"flag bit 0 differs", 0, 8, LocalHeader(1, 8, 1, 2, 3), false},
        {"method 12 on both", 0, 12, LocalHeader(0, 12, 1, 2, 3), false},
        {"methods differ", 0, 8, LocalHeader(0, 0, 1, 2, 3), false},
        {"sizes differ", 0, 8, LocalHeader(0, 8, 1, 2, 4), false},
        {"descriptor: local values not compared", 8, 8, LocalHeader(8, 8, 0, 0, 0), true},
        {"name length differs", 0, 8, LocalHeader(0, 8, 1, 2, 3, 4), false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        CZipFileHeader central = Header(3, 0, "a.txt");
        central.m_uFlag = c.uCentralFlag;
        central.m_uMethod = c.uCentralMethod;
        central.m_uCrc32 = 1;
        central.m_uComprSize = 2;
        central.m_uUncomprSize = 3;
        CZipMemFile file;
        file.Write(c.local.data(), (UINT)c.local.size());
        CZipStorage storage;
        // The storage works on the test's own memory file, which is declared first and so outlives
        // it.
        storage.Attach(&file, 1);
        WORD uExtra = 0;
        EXPECT_EQ(c.bAccepted, central.VerifyLocalHeader(storage, uExtra));
        if (c.bAccepted) {
            EXPECT_EQ(3, uExtra);
            EXPECT_EQ(35u, file.GetPosition());   // at the local extra field
        }
        storage.Close(false);
    }
}

TEST(ZipFileHeaderTest, SizesOfTheHeaders)
{
    CZipFileHeader h = Header(0, 0, "name");
    h.m_pExtraField.Allocate(6);
    h.m_pszComment.Allocate(3);
    EXPECT_EQ(30u + 4 + 6, h.HeaderSize(true));
    // The comment's 3 bytes count only in the central record, never in the local one.
    EXPECT_EQ(46u + 4 + 6 + 3, h.HeaderSize(false));
    h.m_uFlag = CZipFileHeader::flagEncrypted;
    // The 12 bytes of the encryption header are taken off the compressed size: 112 leaves 100.
    // With 5 the result must be 0, as an unsigned subtraction would wrap to a huge size.
    h.m_uComprSize = 5;
    EXPECT_EQ(0u, h.GetDataSize());
    h.m_uComprSize = 112;
    EXPECT_EQ(100u, h.GetDataSize());
}

TEST(ZipStorageTest, ShortReadsAreDamage)
{
    CZipMemFile file;
    file.Write("0123456789", 10);
    CZipStorage storage;
    storage.Attach(&file, 1);
    char buf[16];
    EXPECT_EQ(4u, storage.Read(buf, 4, true));
    // Six bytes are left and ten are asked for: a short read is an error here, not a smaller
    // count.
    EXPECT_EQ(CZipException::badZipFile, CauseOf([&] { storage.Read(buf, 10, false); }));
    EXPECT_EQ(CZipException::badZipFile, CauseOf([&] { storage.Read(buf, 1, true); }));
    // An attached file has no other volumes.
    EXPECT_EQ(CZipException::badZipFile, CauseOf([&] { storage.UpdateSpanMode(2); }));
    EXPECT_EQ(CZipException::badZipFile, CauseOf([&] { storage.ChangeVolume(1); }));
    storage.Close(false);
    EXPECT_EQ(-1, storage.GetCurrentVolume());
}

TEST(ZipStorageTest, NamesOfSplitVolumes)
{
    CZipStorage storage;
    // With false the extension becomes the volume number in three digits, 12 giving .012. With
    // true it becomes zbm, and the number 3 does not show in the name.
    EXPECT_EQ("C:\\b\\backup.000", std::string(storage.GetVolumeName(false, "C:\\b\\backup.zbm", 0)));
    EXPECT_EQ("C:\\b\\backup.012", std::string(storage.GetVolumeName(false, "C:\\b\\backup.zbm", 12)));
    EXPECT_EQ("C:\\b\\backup.zbm", std::string(storage.GetVolumeName(true, "C:\\b\\backup.000", 3)));
    EXPECT_EQ("backup.zbm", std::string(storage.GetVolumeName(true, "backup.001", 3)));
}

}  // namespace
