// Archives made by Debian's zip (and 7-Zip) list as zipinfo shows them, extract byte-exact and test.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZipTest;

namespace {

const char s_password[] = "secret pass";

class ZipArchiveFixtureTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        m_table = ReadTable(GetParam());
        ASSERT_FALSE(m_table.empty());
        ASSERT_TRUE(m_zip.Open(TestFixturePath(GetParam()).c_str(), CZipArchive::zipOpenReadOnly));
        ASSERT_TRUE(m_zip.SetPassword(s_password));
    }
    void TearDown() override { m_zip.Close(); }

    WORD IndexOf(const ExpectedEntry& e)
    {
        int i = m_zip.FindFile(e.name.c_str(), CZipArchive::ffCaseSens);
        EXPECT_GE(i, 0) << e.name;
        return (WORD)i;
    }

    std::vector<ExpectedEntry> m_table;
    CZipArchive m_zip;
};

TEST_P(ZipArchiveFixtureTest, ListsWhatZipinfoShows)
{
    EXPECT_EQ(m_table.size(), m_zip.GetCount());
    for (const ExpectedEntry& e : m_table) {
        SCOPED_TRACE(e.name);
        CZipFileHeader h;
        ASSERT_TRUE(m_zip.GetFileInfo(h, IndexOf(e)));
        EXPECT_EQ(e.name, std::string(h.GetFileName()));
        EXPECT_EQ(e.system, h.GetSystemCompatibility());
        EXPECT_EQ(e.method, h.m_uMethod);
        // zipinfo tells the deflate level class (bits 1 and 2) of deflated entries only.
        EXPECT_EQ(e.flags, h.m_uFlag & (e.method == 8 ? 0x0F : 0x09));
        EXPECT_EQ(e.crc, h.m_uCrc32);
        EXPECT_EQ(e.compressedSize, h.m_uComprSize);
        EXPECT_EQ(e.size, h.m_uUncomprSize);
        EXPECT_EQ(e.attributes, h.m_uExternalAttr & 0xFFFF00FF);
        EXPECT_EQ(e.source.empty(), h.IsDirectory());
        // The test environment's time zone is UTC: the local time of the entry is the DOS time.
        time_t t = h.GetTime();
        struct tm* tm = gmtime(&t);
        ASSERT_NE(nullptr, tm);
        EXPECT_EQ(e.year, tm->tm_year + 1900);
        EXPECT_EQ(e.month, tm->tm_mon + 1);
        EXPECT_EQ(e.day, tm->tm_mday);
        EXPECT_EQ(e.hour, tm->tm_hour);
        EXPECT_EQ(e.minute, tm->tm_min);
        EXPECT_EQ(e.second, tm->tm_sec);
    }
}

TEST_P(ZipArchiveFixtureTest, EveryEntryTests)
{
    for (WORD i = 0; i < m_zip.GetCount(); ++i)
        EXPECT_TRUE(m_zip.TestFile(i)) << i;
}

TEST_P(ZipArchiveFixtureTest, ExtractsByteExactWithTimesAndAttributes)
{
    TempFolder folder;
    for (const ExpectedEntry& e : m_table) {
        SCOPED_TRACE(e.name);
        WORD i = IndexOf(e);
        // A small buffer makes every file pass through many chunks.
        ASSERT_TRUE(m_zip.ExtractFile(i, folder.Path().c_str(), true, nullptr, 4096));
        CString szTarget = m_zip.PredictExtractedFileName(e.name.c_str(), folder.Path().c_str(), true);
        CZipFileHeader h;
        m_zip.GetFileInfo(h, i);
        DWORD dwAttr = ::GetFileAttributesA(szTarget);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, dwAttr);
        EXPECT_EQ(h.IsDirectory(), (dwAttr & FILE_ATTRIBUTE_DIRECTORY) != 0);
        if (e.source.empty())
            continue;
        EXPECT_EQ(ReadWholeFile(ContentPath(e.source)), ReadWholeFile((LPCSTR)szTarget));
        EXPECT_EQ(h.GetHostAttributes() & FILE_ATTRIBUTE_READONLY, dwAttr & FILE_ATTRIBUTE_READONLY);
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(::GetFileAttributesExA(szTarget, GetFileExInfoStandard, &data));
        // The extended timestamp, where zip wrote one, is the file's own time to the second (zip
        // rounds the DOS time up to an even second); without one the DOS time is all there is.
        if (e.modified >= 0) {
            ULARGE_INTEGER written;
            written.LowPart = data.ftLastWriteTime.dwLowDateTime;
            written.HighPart = data.ftLastWriteTime.dwHighDateTime;
            EXPECT_EQ(e.modified, (long long)(written.QuadPart / 10000000ull) - 11644473600ll);
        } else {
            SYSTEMTIME st;
            ::FileTimeToSystemTime(&data.ftLastWriteTime, &st);
            EXPECT_EQ(e.year, st.wYear);
            EXPECT_EQ(e.day, st.wDay);
            EXPECT_EQ(e.hour, st.wHour);
            EXPECT_EQ(e.minute, st.wMinute);
            EXPECT_EQ(e.second, st.wSecond);
        }
        // Read-only files would keep the temporary folder from being removed.
        ::SetFileAttributesA(szTarget, FILE_ATTRIBUTE_NORMAL);
    }
}

INSTANTIATE_TEST_SUITE_P(DebianZip, ZipArchiveFixtureTest,
                         ::testing::Values("level0.zip", "level1.zip", "level6.zip", "level9.zip", "password.zip",
                                           "crc-password.zip", "stream.zip", "dos.zip", "sfx-adjusted.zip",
                                           "sfx-unadjusted.zip", "comment.zip"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

}  // namespace
