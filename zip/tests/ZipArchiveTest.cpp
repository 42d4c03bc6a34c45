// The archive object: opening and closing, settings, passwords, finding and predicting names.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/ZipRangeFile.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZipTest;

namespace {

// Checks CZipArchive from opening to extraction: what it refuses while open or closed, which
// settings and passwords outlast an opening, how it finds entries and predicts names, and what it
// writes to disk. Several tests load a fixture into a string, change chosen bytes of its headers
// and open the result from memory, so the damage is exact and the fixture stays as it was. The
// time test goes the whole way round: it writes an archive, copies the entries into a second one
// and extracts from both. Failures come back in two ways, as a false result or as an exception,
// whose cause CauseOf turns into a number to compare.
std::string Str(const CString& s)
{
    return std::string((LPCSTR)s, (size_t)s.GetLength());
}

TEST(ZipArchiveTest, OpeningTwiceLeavesTheFirstArchiveOpen)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    WORD uCount = zip.GetCount();
    // A second opening is refused with false, not with an exception, and must not touch the
    // directory already loaded.
    EXPECT_FALSE(zip.Open(TestFixturePath("many.zip").c_str(), CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(uCount, zip.GetCount());
    // Reads the data of an entry, which shows that the file behind the object is still the first
    // one, not just the count.
    EXPECT_TRUE(zip.TestFile(0));
    zip.Close();
    EXPECT_TRUE(zip.IsClosed());
    // A closed archive answers questions as an empty one would, without an exception.
    EXPECT_EQ(0, zip.GetCount());
    EXPECT_EQ(-1, zip.FindFile("text.txt"));
}

TEST(ZipArchiveTest, FailedOpeningLeavesTheObjectClosed)
{
    CZipArchive zip;
    EXPECT_EQ(-1, CauseOf([&] { zip.Open(TestFixturePath("missing.zip").c_str()); }));   // CFileException
    EXPECT_TRUE(zip.IsClosed());
    // This file exists and can be opened, but has no end record, so the cause is a different one
    // from that of a missing file.
    EXPECT_EQ(CZipException::cdirNotFound, CauseOf([&] { zip.Open(ContentPath("text.txt").c_str()); }));
    EXPECT_TRUE(zip.IsClosed());
    EXPECT_TRUE(zip.IsClosed(false));
    // The same object is used again after two failed openings: nothing of them may stay behind and
    // block a good one.
    EXPECT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    zip.Close();
}

TEST(ZipArchiveTest, AdvancedSettingsOnlyWhileClosed)
{
    CZipArchive zip;
    // The order is write, general, search. 100 and 0 are too small and are raised to 1024; 65536
    // is taken as given.
    zip.SetAdvanced(100, 65536, 0);
    int iWrite = 0, iGeneral = 0, iSearch = 0;
    zip.GetAdvanced(&iWrite, &iGeneral, &iSearch);
    EXPECT_EQ(1024, iWrite);
    EXPECT_EQ(65536, iGeneral);
    EXPECT_EQ(1024, iSearch);
    // A search buffer of 1024 still finds the end record behind a long comment.
    ASSERT_TRUE(zip.Open(TestFixturePath("comment.zip").c_str(), CZipArchive::zipOpenReadOnly));
    // The archive is open now, so the call changes nothing: the three values read back are those
    // from before the opening.
    zip.SetAdvanced(1000000, 2048, 4096);
    zip.GetAdvanced(&iWrite, &iGeneral, &iSearch);
    EXPECT_EQ(1024, iWrite);
    EXPECT_EQ(65536, iGeneral);
    EXPECT_EQ(1024, iSearch);
    zip.Close();
}

TEST(ZipArchiveTest, OpenExRemembersTheDestinationAndEmptiesTheKeys)
{
    CZipArchive zip;
    zip.SetBlowfishMode(true, "C:\\staging");
    // Set before the opening on purpose, since the test is about what OpenEx does with a key that
    // is already there.
    zip.SetBlowfishKey("key");
    zip.SetAppendOnExtract(1);
    CString szPath = TestFixturePath("level6.zip").c_str();
    ASSERT_TRUE(zip.OpenEx(szPath, CZipArchive::zipOpenReadOnly, 0));
    EXPECT_EQ(Str(szPath), Str(zip.GetDestinationPath()));
    // The key belongs to one opening: a search appends no ".bf0" now.
    EXPECT_GE(zip.FindFile("text.txt"), 0);
    zip.Close();
}

TEST(ZipArchiveTest, SystemOfTheFirstEntry)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    // The number is taken from the entries: this fixture gives 3, dos.zip below gives 0.
    EXPECT_EQ(3, zip.GetSystemCompatibility());
    // A system that is not supported is refused; the next line shows that a supported one can
    // still be set afterwards.
    EXPECT_FALSE(zip.SetSystemCompatibility(2));
    EXPECT_TRUE(zip.SetSystemCompatibility(0));
    zip.Close();
    ASSERT_TRUE(zip.Open(TestFixturePath("dos.zip").c_str(), CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(0, zip.GetSystemCompatibility());
    zip.Close();

    // Made on an unsupported system (VAX/VMS): this platform's own system stays.
    std::string bytes = ReadWholeFile(TestFixturePath("level6.zip"));
    // Byte 5 of a central record is the upper half of its "version made by" field, the system
    // number. It is changed in every record, so the first entry is covered wherever its record
    // stands.
    for (size_t at : CentralRecords(bytes))
        bytes[at + 5] = 2;
    CZipMemFile file;
    Load(file, bytes);
    ASSERT_TRUE(zip.Open(file, CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(0, zip.GetSystemCompatibility());
    // The memory file was declared after the archive and is destroyed before it, so the archive
    // has to let go of it here.
    zip.Close();
}

TEST(ZipArchiveTest, CloseCanSetTheArchiveTimeToTheNewestEntry)
{
    TempFolder folder;
    std::string path = folder.PathOf("copy.zip");
    // Works on a copy because closing changes the write time of the archive file.
    ASSERT_TRUE(WriteWholeFile(path, ReadWholeFile(TestFixturePath("level6.zip"))));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str()));
    zip.Close(CZipArchive::afNoException, true);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    SYSTEMTIME st;
    ::FileTimeToSystemTime(&data.ftLastWriteTime, &st);
    // The newest entry of the fixtures was last written at 2021-06-15 10:20:31 (UTC here), as its
    // extended timestamp says; its DOS time is rounded up to 10:20:32.
    EXPECT_EQ(2021, st.wYear);
    EXPECT_EQ(15, st.wDay);
    EXPECT_EQ(10, st.wHour);
    EXPECT_EQ(20, st.wMinute);
    // An odd second shows that the extended timestamp was used: DOS times count in steps of two
    // seconds and could give only 30 or 32.
    EXPECT_EQ(31, st.wSecond);
}

TEST(ZipArchiveTest, PasswordsAreSevenBitText)
{
    CZipArchive zip;
    EXPECT_TRUE(zip.SetPassword("secret"));
    EXPECT_EQ("secret", Str(zip.GetPassword()));
    // The byte 0xE4 is above 0x7F. The refusal also clears the password set before, so "secret" is
    // not left in force by mistake.
    EXPECT_FALSE(zip.SetPassword("p\xe4ssword"));
    EXPECT_EQ("", Str(zip.GetPassword()));
    EXPECT_TRUE(zip.SetPassword(""));
    // Set while closed, only to show below that opening drops it.
    EXPECT_TRUE(zip.SetPassword("secret pass"));

    ASSERT_TRUE(zip.Open(TestFixturePath("password.zip").c_str(), CZipArchive::zipOpenReadOnly));
    // Opening releases the password: it belongs to the archive.
    EXPECT_EQ("", Str(zip.GetPassword()));
    zip.SetPassword("secret pass");
    ASSERT_TRUE(zip.OpenFile((WORD)zip.FindFile("small.txt")));
    // While an entry is open its password cannot be changed, and here, unlike above, the refused
    // call leaves the old one in place.
    EXPECT_FALSE(zip.SetPassword("other"));
    EXPECT_EQ("secret pass", Str(zip.GetPassword()));
    char buf[16];
    // The buffer holds 16 bytes but the entry only 6, so the count returned is what was really
    // read. With all of it read, CloseFile answers closeOk.
    EXPECT_EQ(6u, zip.ReadFile(buf, sizeof(buf)));
    EXPECT_EQ("hello\n", std::string(buf, 6));
    EXPECT_EQ(CZipArchive::closeOk, zip.CloseFile());
    zip.Close();
}

TEST(ZipArchiveTest, PlainEntriesReadPlainWhileAPasswordIsSet)
{
    // Whether an entry is deciphered is the entry's own flag, not the archive's password.
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_TRUE(zip.SetPassword("secret pass"));
    for (WORD i = 0; i < zip.GetCount(); ++i)
        EXPECT_TRUE(zip.TestFile(i)) << i;
    TempFolder folder;
    // The last argument is the buffer size; 0 is answered with false and not with an exception.
    EXPECT_FALSE(zip.ExtractFile(0, folder.Path().c_str(), true, nullptr, 0));   // no buffer
    zip.Close();
}

TEST(ZipArchiveTest, AFolderEntryWithDataFailsItsTest)
{
    std::string bytes = ReadWholeFile(TestFixturePath("tiny.zip"));
    size_t at = 0;
    // The name follows the 46 fixed bytes of a central record, with the forward slash of the zip
    // format. FindFile below needs the backslash form of the same name.
    for (size_t record : CentralRecords(bytes))
        if (bytes.compare(record + 46, 2, "d/") == 0)
            at = record;
    // 0 can stand for "not found" because the file begins with a local header, never with a
    // central record.
    ASSERT_NE(0u, at);
    // Offset 24 is the uncompressed size: the folder now claims 5 bytes of data.
    PutDword(bytes, at + 24, 5);
    CZipMemFile file;
    Load(file, bytes);
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(file, CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(CZipException::dirWithSize, CauseOf([&] { zip.TestFile((WORD)zip.FindFile("d\\")); }));
    // The folder entry that was not changed still passes, so it is the size that is objected to
    // and not the folder.
    EXPECT_TRUE(zip.TestFile((WORD)zip.FindFile("xx\\")));
    zip.Close();
}

TEST(ZipArchiveTest, ReadingHalfwayGivesNotAllRead)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("stream.zip").c_str(), CZipArchive::zipOpenReadOnly));
    WORD i = (WORD)zip.FindFile("text.txt");
    ASSERT_TRUE(zip.OpenFile(i));
    EXPECT_FALSE(zip.OpenFile(i));   // one entry at a time
    char buf[1000];
    EXPECT_EQ(1000u, zip.ReadFile(buf, sizeof(buf)));
    // A null buffer or a length of 0 reads nothing and does no harm: the entry stays open, as the
    // first CloseFile below shows.
    EXPECT_EQ(0u, zip.ReadFile(nullptr, 10));
    EXPECT_EQ(0u, zip.ReadFile(buf, 0));
    // 1000 bytes are less than the entry holds. Closing early is reported by the result, not by an
    // exception, and the entry can be tested from its start afterwards.
    EXPECT_EQ(CZipArchive::closeNotAllRead, zip.CloseFile());
    EXPECT_EQ(CZipArchive::closeNotOpen, zip.CloseFile());
    EXPECT_TRUE(zip.TestFile(i));
    zip.Close();
}

TEST(ZipArchiveTest, WrongCrcOrDescriptorIsFoundAtClose)
{
    // A stored entry of a plain archive: the CRC is in both headers.
    std::string plain = ReadWholeFile(TestFixturePath("level0.zip"));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("level0.zip").c_str(), CZipArchive::zipOpenReadOnly));
    CZipFileHeader h;
    zip.GetFileInfo(h, (WORD)zip.FindFile("small.txt"));
    zip.Close();
    // The central record of small.txt is the one whose field at 42, the offset of the local
    // header, matches. Its CRC is at 16; flipping one bit makes sure that it differs.
    for (size_t at : CentralRecords(plain))
        if (ReadDword(plain, at + 42) == h.m_uOffset)
            PutDword(plain, at + 16, h.m_uCrc32 ^ 1);
    // The local header gets the same wrong CRC at its offset 14. The two headers then agree with
    // each other, and only the data can contradict them.
    PutDword(plain, h.m_uOffset + 14, h.m_uCrc32 ^ 1);

    // An entry with a data descriptor: the CRC of the descriptor differs from the central one.
    std::string streamed = ReadWholeFile(TestFixturePath("stream.zip"));
    ASSERT_TRUE(zip.Open(TestFixturePath("stream.zip").c_str(), CZipArchive::zipOpenReadOnly));
    CZipFileHeader s;
    zip.GetFileInfo(s, (WORD)zip.FindFile("small.txt"));
    zip.Close();
    // The descriptor follows directly after the compressed data.
    size_t uDescriptor = DataOffset(streamed, s.m_uOffset) + s.m_uComprSize;
    // The descriptor's signature is optional in the zip format. The CRC is at offset 4 only if the
    // signature is there, so this is checked before the bytes are changed.
    ASSERT_EQ(0x08074B50u, ReadDword(streamed, uDescriptor));
    PutDword(streamed, uDescriptor + 4, s.m_uCrc32 ^ 1);

    const std::pair<std::string, int> cases[] = {{plain, CZipException::badCrc}, {streamed, CZipException::badZipFile}};
    for (const auto& c : cases) {
        CZipMemFile file;
        Load(file, c.first);
        ASSERT_TRUE(zip.Open(file, CZipArchive::zipOpenReadOnly));
        WORD i = (WORD)zip.FindFile("small.txt");
        ASSERT_TRUE(zip.OpenFile(i));
        char buf[16];
        EXPECT_EQ(6u, zip.ReadFile(buf, sizeof(buf)));
        // All 6 bytes were handed out before the error is known: the caller learns of it only by
        // closing the entry.
        EXPECT_EQ(c.second, CauseOf([&] { zip.CloseFile(); }));
        // The entry stays open until the caller gives it up.
        EXPECT_FALSE(zip.OpenFile(i));
        // With true as second argument the entry is given up without the check that has just
        // failed.
        EXPECT_EQ(CZipArchive::closeOk, zip.CloseFile(nullptr, true));
        EXPECT_EQ(c.second, CauseOf([&] { zip.TestFile(i); }));
        // TestFile does not leave the bad entry open when it throws, so the next entry can be
        // tested at once.
        EXPECT_TRUE(zip.TestFile((WORD)zip.FindFile("tool.sh")));
        zip.Close();
    }
}

TEST(ZipArchiveTest, FindsByNameCaseAndFileNameOnly)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    int i = zip.FindFile("docs\\readme.txt");
    ASSERT_GE(i, 0);
    // Without a flag the search follows the archive's own setting, which ignores case until
    // SetCaseSensitivity(true) below. ffCaseSens and ffNoCaseSens decide for one call.
    EXPECT_EQ(i, zip.FindFile("DOCS\\README.TXT"));
    EXPECT_EQ(-1, zip.FindFile("DOCS\\README.TXT", CZipArchive::ffCaseSens));
    EXPECT_EQ(i, zip.FindFile("docs\\readme.txt", CZipArchive::ffCaseSens));
    EXPECT_EQ(i, zip.FindFile("Docs\\ReadMe.txt", CZipArchive::ffNoCaseSens));
    // With true as last argument only the part after the last backslash is compared, so the folder
    // docs does not matter.
    EXPECT_EQ(i, zip.FindFile("README.TXT", CZipArchive::ffDefault, true));
    // Names are held with backslashes and the name searched for is not converted, so a forward
    // slash finds nothing.
    EXPECT_EQ(-1, zip.FindFile("docs/readme.txt"));
    EXPECT_EQ(-1, zip.FindFile("nothing"));
    zip.SetCaseSensitivity(true);
    EXPECT_EQ(-1, zip.FindFile("DOCS\\README.TXT"));
    EXPECT_EQ(i, zip.FindFile("docs\\readme.txt"));
    // The path is first reduced to readme.txt and then compared with file names only, which gives
    // the index of docs\readme.txt.
    EXPECT_EQ(i, zip.WillBeDuplicated("C:\\elsewhere\\readme.txt", false, true));
    EXPECT_EQ(-1, zip.WillBeDuplicated("C:\\elsewhere\\unknown.txt", false, true));
    CZipFileHeader h;
    // An index past the last entry is answered with false by all three calls, not with an
    // exception.
    EXPECT_FALSE(zip.GetFileInfo(h, 999));
    EXPECT_FALSE(zip.OpenFile(999));
    EXPECT_FALSE(zip.TestFile(999));
    zip.Close();
}

TEST(ZipArchiveTest, PredictedNamesInTheArchive)
{
    CZipArchive zip;
    // The drive is taken off in any case; the second argument decides whether the folders stay.
    EXPECT_EQ("data\\a.txt", Str(zip.PredictFileNameInZip("C:\\data\\a.txt", true)));
    EXPECT_EQ("a.txt", Str(zip.PredictFileNameInZip("C:\\data\\a.txt", false)));
    EXPECT_EQ("data\\", Str(zip.PredictFileNameInZip("C:\\data\\", true, CZipArchive::prDir)));
    EXPECT_EQ("", Str(zip.PredictFileNameInZip("", true)));
    // Nothing is left once the separators are taken off, so the name is empty.
    EXPECT_EQ("", Str(zip.PredictFileNameInZip("\\\\", true)));
    ASSERT_TRUE(zip.Open(TestFixturePath("level6.zip").c_str(), CZipArchive::zipOpenReadOnly));
    zip.SetRootPath("C:\\Data\\");
    EXPECT_EQ("C:\\Data", Str(zip.GetRootPath()));
    // Below the root path the rest of the path is kept even though the full path was not asked
    // for. The comparison ignores case: C:\data matches C:\Data.
    EXPECT_EQ("sub\\a.txt", Str(zip.PredictFileNameInZip("C:\\data\\sub\\a.txt", false)));
    // C:\database starts with the same letters but is not below C:\Data. The match has to end at a
    // folder's end, so only the file name remains.
    EXPECT_EQ("b.txt", Str(zip.PredictFileNameInZip("C:\\database\\b.txt", false)));
    EXPECT_EQ("", Str(zip.PredictFileNameInZip("C:\\data", false, CZipArchive::prFile)));
    zip.Close();
}

TEST(ZipArchiveTest, ExtractedNamesStayInsideTheTarget)
{
    struct Case
    {
        const char* name;
        bool bFullPath;
        // When not null, used in place of the entry's own name and treated with the same care.
        const char* newName;
        // An empty string means that the name is refused altogether.
        const char* expected;
    };
    // Parts made of dots and spaces only are dropped, not resolved: a\.\b\..\c becomes a\b\c and
    // not a\c, so no name can climb out of the target. A colon, from a drive or a stream, refuses
    // the whole name.
    const Case table[] = {
        {"docs\\readme.txt", true, nullptr, "C:\\out\\docs\\readme.txt"},
        {"docs\\readme.txt", false, nullptr, "C:\\out\\readme.txt"},
        {"docs\\", true, nullptr, "C:\\out\\docs"},
        {"..\\..\\evil.txt", true, nullptr, "C:\\out\\evil.txt"},
        {"a\\.\\b\\..\\c", true, nullptr, "C:\\out\\a\\b\\c"},
        {"\\\\server\\share\\x", true, nullptr, "C:\\out\\server\\share\\x"},
        {"/abs//x", true, nullptr, "C:\\out\\abs\\x"},
        {"a\\. .\\...\\b", true, nullptr, "C:\\out\\a\\b"},
        {"..", true, nullptr, "C:\\out\\"},
        {"C:\\windows\\x", true, nullptr, ""},
        {"file.txt:stream", true, nullptr, ""},
        {"x", true, "y\\z.txt", "C:\\out\\y\\z.txt"},
        {"x", true, "..\\z.txt", "C:\\out\\z.txt"},
        {"notes.txt.bf0", true, nullptr, "C:\\out\\notes.txt.bf0"},
    };
    CZipArchive zip;
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Str(zip.PredictExtractedFileName(c.name, "C:\\out\\", c.bFullPath, c.newName)));
    }
    EXPECT_EQ("a\\b", Str(zip.PredictExtractedFileName("a/b", "", true)));
    // With the Blowfish mode and a key, ".bf0" (exactly so) goes.
    zip.SetBlowfishMode(true, "");
    // The mode alone is not enough, a key has to be set as well. The last row of the table shows
    // the same name keeping its ".bf0" without them.
    zip.SetBlowfishKey("key");
    EXPECT_EQ("C:\\out\\notes.txt", Str(zip.PredictExtractedFileName("notes.txt.bf0", "C:\\out", true)));
    EXPECT_EQ("C:\\out\\notes.txt.BF0", Str(zip.PredictExtractedFileName("notes.txt.BF0", "C:\\out", true)));
}

TEST(ZipArchiveTest, NewOnlyExtractionLeavesAFileInTheWayAsItIs)
{
    TempFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("tiny.zip").c_str(), CZipArchive::zipOpenReadOnly));
    int iIndex = zip.FindFile("a.txt");
    ASSERT_GE(iIndex, 0);
    zip.SetExtractToNewOnly(true);
    // Nothing there: made, its folder too.
    EXPECT_TRUE(zip.ExtractFile((WORD)iIndex, folder.PathOf("new\\sub").c_str()));
    EXPECT_FALSE(zip.WasTargetInTheWay());
    // Kept to compare with the file after the last extraction, which must bring back the same
    // content.
    std::string bytes = ReadWholeFile(folder.PathOf("new\\sub\\a.txt"));
    EXPECT_FALSE(bytes.empty());
    // A file in the way: refused and told, the file untouched.
    ASSERT_TRUE(folder.WriteBytes("new\\sub\\a.txt", "the user's own"));
    EXPECT_FALSE(zip.ExtractFile((WORD)iIndex, folder.PathOf("new\\sub").c_str()));
    EXPECT_TRUE(zip.WasTargetInTheWay());
    EXPECT_EQ("the user's own", ReadWholeFile(folder.PathOf("new\\sub\\a.txt")));
    // An extraction that fails before it reaches its target says nothing of one in the way.
    EXPECT_FALSE(zip.ExtractFile(9999, folder.PathOf("new\\sub").c_str()));
    // The refusal before had set this answer, so each extraction has to reset it, even one that
    // stops at a bad index.
    EXPECT_FALSE(zip.WasTargetInTheWay());
    // Without new-only the file is replaced.
    zip.SetExtractToNewOnly(false);
    EXPECT_TRUE(zip.ExtractFile((WORD)iIndex, folder.PathOf("new\\sub").c_str()));
    EXPECT_EQ(bytes, ReadWholeFile(folder.PathOf("new\\sub\\a.txt")));
    zip.Close();
}

// 100-nanosecond intervals since 1601 of a time in seconds since 1970 and a fraction.
ULONGLONG FileTimeOf(time_t tSeconds, ULONGLONG uFraction)
{
    // 11644473600 is the number of seconds from 1601 to 1970. For tBase below, 1772593445 +
    // 11644473600 = 13417067045 seconds, times 10000000, plus the fraction.
    return ((ULONGLONG)tSeconds + 11644473600ull) * 10000000ull + uFraction;
}

bool SetWriteTime(const std::string& path, ULONGLONG uTime)
{
    // Asks for no more than SetFileTime needs; the content is neither read nor written.
    HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // FILETIME takes the low half first, then the high half.
    FILETIME ft = {(DWORD)uTime, (DWORD)(uTime >> 32)};
    bool bOk = ::SetFileTime(h, nullptr, nullptr, &ft) != FALSE;
    ::CloseHandle(h);
    return bOk;
}

// Seconds since 1970 of the file's last write, -1 when it cannot be read.
long long WriteSeconds(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    ULONGLONG u = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    // The division drops the fraction: a file written 9999999 units into a second still belongs to
    // that second.
    return (long long)(u / 10000000ull) - 11644473600ll;
}

// Every way a file goes into an archive gives its entry the file's time to the second, in the
// local header and the central record, and extracting it gives the file that time again, where
// the MS-DOS time alone would be a second early for an odd second.
TEST(ZipArchiveTest, EntriesKeepTheirFilesTimeToTheSecond)
{
    TempFolder folder;
    const time_t tBase = 1772593445;   // 2026-03-04 03:04:05, an odd second
    struct Case
    {
        const char* name;
        int iLevel;
        int iSmart;
        // The size, attributes and time are given by the caller, as from a walk through a folder.
        bool bStatusKnown;
        // Added through a CZipRangeFile instead of by its path.
        bool bPiece;
        time_t tSeconds;
        ULONGLONG uFraction;
    };
    // The times all differ, so an entry that got the time of another one is noticed. The fractions
    // go from 0 to 9999999, one unit short of the next second, and must never round the time up.
    const Case table[] = {
        {"plain.txt", 6, CZipAddNewFileInfo::smSafe, false, false, tBase, 9999999},
        {"stored.txt", 0, CZipAddNewFileInfo::smSafe, false, false, tBase + 2, 1},
        {"walked.txt", 6, CZipAddNewFileInfo::smSafe, true, false, tBase + 60, 5000000},
        // Added into a temporary archive first and then copied into this one.
        {"checked.bin", 9, CZipAddNewFileInfo::smCheckEfficiency, false, false, tBase + 3600, 1234567},
        {"piece.bin", 6, CZipAddNewFileInfo::smSafe, true, true, tBase + 86401, 0},
    };
    std::string archive = folder.PathOf("times.zip");
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(archive.c_str(), CZipArchive::zipCreate));
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::string source = folder.PathOf(c.name);
        std::string bytes(3000, 'x');
        // Noise that hardly compresses, seeded with the time of the case so that each file has its
        // own bytes and every run the same ones.
        unsigned seed = (unsigned)c.tSeconds;
        for (size_t i = 0; i < bytes.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = (char)(seed >> 16);
        }
        ASSERT_TRUE(folder.WriteBytes(c.name, bytes));
        // Has to come after the bytes are written, since writing sets the file's time to now.
        ASSERT_TRUE(SetWriteTime(source, FileTimeOf(c.tSeconds, c.uFraction)));
        CZipRangeFile range;
        CZipAddNewFileInfo info(source.c_str(), c.name);
        if (c.bPiece) {
            ASSERT_TRUE(range.Open(source.c_str(), CFile::modeRead | CFile::shareDenyNone, false));
            range.SetRange(100, 2000);
            // Replaces the whole object, so the settings that follow must come after it. It keeps
            // a pointer to range, which therefore has to stay open until AddNewFile is done.
            info = CZipAddNewFileInfo(&range, c.name);
        }
        info.m_iComprLevel = c.iLevel;
        info.m_iSmartLevel = c.iSmart;
        info.m_bStatusKnown = c.bStatusKnown;
        info.m_uAttr = FILE_ATTRIBUTE_ARCHIVE;
        info.m_uFileSize = bytes.size();
        info.m_tModTime = c.tSeconds;
        ASSERT_TRUE(zip.AddNewFile(info));
        range.Close();
    }
    zip.Close();

    // Entries copied into another archive (as an update of a backup in parts copies them) keep it.
    std::string copy = folder.PathOf("copy.zip");
    CZipArchive copied;
    ASSERT_TRUE(zip.Open(archive.c_str(), CZipArchive::zipOpenReadOnly));
    ASSERT_TRUE(copied.Open(copy.c_str(), CZipArchive::zipCreate));
    for (WORD i = 0; i < zip.GetCount(); ++i)
        ASSERT_TRUE(copied.GetFromArchive(zip, i));
    // Closed before it is read back below: closing writes the directory.
    copied.Close();
    zip.Close();

    for (const std::string& path : {archive, copy}) {
        SCOPED_TRACE(path);
        std::string bytes = ReadWholeFile(path);
        ASSERT_TRUE(zip.Open(path.c_str(), CZipArchive::zipOpenReadOnly));
        // Entries stand in the order in which they were added, so i serves for the table and the
        // archive alike. The count is checked first to keep table[i] in range.
        ASSERT_EQ((WORD)(sizeof(table) / sizeof(table[0])), zip.GetCount());
        // A new folder for each archive, so files extracted from the first cannot pass for those
        // of the second.
        TempFolder target;
        for (WORD i = 0; i < zip.GetCount(); ++i) {
            const Case& c = table[i];
            SCOPED_TRACE(c.name);
            CZipFileHeader header;
            ASSERT_TRUE(zip.GetFileInfo(header, i));
            EXPECT_EQ(c.tSeconds, header.GetExactTime());
            // The size shows that the time field is the only extra field.
            EXPECT_EQ((DWORD)CZipFileHeader::timeFieldSize, header.m_pExtraField.GetSize());
            // The local header holds the same field.
            ASSERT_EQ(CZipFileHeader::timeFieldSize, ReadWord(bytes, header.m_uOffset + 28));
            // The extra field follows the 30 fixed bytes and the name, whose length is at 26. For
            // plain.txt, 9 characters long, it starts 39 bytes into the header.
            size_t uLocalExtra = header.m_uOffset + 30 + ReadWord(bytes, header.m_uOffset + 26);
            EXPECT_EQ(std::string(header.m_pExtraField.GetBuffer(), CZipFileHeader::timeFieldSize),
                      bytes.substr(uLocalExtra, CZipFileHeader::timeFieldSize));
            ASSERT_TRUE(zip.ExtractFile(i, target.Path().c_str()));
            EXPECT_EQ((long long)c.tSeconds, WriteSeconds(target.PathOf(c.name)));
        }
        zip.Close();
    }
}

TEST(ZipArchiveTest, CraftedNamesCannotWriteOutsideTheTarget)
{
    const std::string original = ReadWholeFile(TestFixturePath("tiny.zip"));
    // The same name is in the local header too; rfind takes the later one, since the central
    // directory stands behind all entries. Only that one is changed.
    const size_t at = original.rfind("xx/yy/evil.txt");   // the name in the central record
    ASSERT_NE(std::string::npos, at);
    struct Case
    {
        // The length must not change, or the name length in the record and the offsets behind it
        // would no longer fit.
        const char* name;   // as long as the original name (14 bytes)
        bool bExtracted;
        const char* where;  // relative to the target
    };
    const Case table[] = {
        {"../../evil.txt", true, "evil.txt"},
        {"//..//evil.txt", true, "evil.txt"},
        {"\\\\/yy/evil.txt", true, "yy\\evil.txt"},
        {"C:/yy/evil.txt", false, nullptr},
        {"x/yy/e.txt:ads", false, nullptr},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The target lies one level below the temporary folder, so a name that climbs out by one
        // step lands where the test can look for it.
        ASSERT_TRUE(folder.MakeFolder("out"));
        std::string bytes = original;
        ASSERT_EQ(14u, strlen(c.name));
        bytes.replace(at, 14, c.name);
        CZipMemFile file;
        Load(file, bytes);
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(file, CZipArchive::zipOpenReadOnly));
        WORD uIndex = 0;
        for (WORD k = 0; k < zip.GetCount(); ++k) {
            CZipFileHeader h;
            zip.GetFileInfo(h, k);
            // The entry can no longer be found by its name. It is known by its size: "must stay
            // inside" and a line feed are 17 bytes.
            if (h.m_uUncomprSize == 17)
                uIndex = k;
        }
        EXPECT_EQ(c.bExtracted, zip.ExtractFile(uIndex, folder.PathOf("out").c_str()));
        zip.Close();
        if (c.where != nullptr) {
            EXPECT_EQ("must stay inside\n", ReadWholeFile(folder.PathOf(std::string("out\\") + c.where)));
        }
        // Checked for the refused names as well: nothing may appear beside the target, nor in a
        // folder on the drive itself.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder.PathOf("evil.txt").c_str()));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("C:\\yy"));
    }
}

}  // namespace
