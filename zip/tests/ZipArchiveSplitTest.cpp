// An archive split by zip into volumes, named backup.000, backup.001, ... and backup.zbm.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/ZipSpanCallback.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZipTest;

namespace {

const char* const s_volumes[] = {"backup.000", "backup.001", "backup.002", "backup.003", "backup.004", "backup.zbm"};

// Answers a request for a missing volume by putting it back, or refuses.
class CVolumeCallback : public CZipSpanCallback
{
public:
    bool Callback(int iCode) override
    {
        m_requests.push_back(std::to_string(iCode) + " " + std::to_string(m_uDiskNeeded) + " " +
                             std::string(m_szExternalFile));
        if (!m_bRestore)
            return false;
        std::string name = std::string(m_szExternalFile);
        name = name.substr(name.find_last_of('\\') + 1);
        return WriteWholeFile((LPCSTR)m_szExternalFile, ReadWholeFile(TestFixturePath("split\\" + name)));
    }

    std::vector<std::string> m_requests;
    bool m_bRestore = false;
};

class ZipArchiveSplitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : s_volumes)
            ASSERT_TRUE(
                WriteWholeFile(m_folder.PathOf(name), ReadWholeFile(TestFixturePath(std::string("split\\") + name))));
        m_zip.SetSpanCallback(&m_callback);
    }
    void TearDown() override { m_zip.Close(); }

    bool ExtractAll()
    {
        for (WORD i = 0; i < m_zip.GetCount(); ++i) {
            CZipFileHeader h;
            m_zip.GetFileInfo(h, i);
            if (!m_zip.ExtractFile(i, m_folder.PathOf("out").c_str()))
                return false;
            std::string name = std::string(h.GetFileName());
            if (!h.IsDirectory()) {
                EXPECT_EQ(ReadWholeFile(ContentPath(name)), ReadWholeFile(m_folder.PathOf("out\\" + name))) << name;
            }
        }
        return true;
    }

    TempFolder m_folder;
    CZipArchive m_zip;
    CVolumeCallback m_callback;
};

TEST_F(ZipArchiveSplitTest, ReadsAcrossTheVolumes)
{
    ASSERT_TRUE(m_zip.Open(m_folder.PathOf("backup.zbm").c_str(), CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(10, m_zip.GetCount());
    EXPECT_TRUE(ExtractAll());
    for (WORD i = 0; i < m_zip.GetCount(); ++i)
        EXPECT_TRUE(m_zip.TestFile(i)) << i;
    EXPECT_TRUE(m_callback.m_requests.empty());
}

TEST_F(ZipArchiveSplitTest, AMissingVolumeIsAskedFor)
{
    ASSERT_TRUE(::DeleteFileA(m_folder.PathOf("backup.002").c_str()));
    ASSERT_TRUE(m_zip.Open(m_folder.PathOf("backup.zbm").c_str(), CZipArchive::zipOpenReadOnly));
    m_callback.m_bRestore = true;
    EXPECT_TRUE(ExtractAll());
    // Asked once, with the volume counted from 1.
    EXPECT_EQ((std::vector<std::string>{"-5 3 " + m_folder.PathOf("backup.002")}), m_callback.m_requests);
}

TEST_F(ZipArchiveSplitTest, ARefusedVolumeAbortsWith104)
{
    ASSERT_TRUE(::DeleteFileA(m_folder.PathOf("backup.002").c_str()));
    ASSERT_TRUE(m_zip.Open(m_folder.PathOf("backup.zbm").c_str(), CZipArchive::zipOpenReadOnly));
    int iCause = 0;
    for (WORD i = 0; i < m_zip.GetCount() && iCause == 0; ++i)
        iCause = CauseOf([&] { m_zip.TestFile(i); });
    EXPECT_EQ(CZipException::aborted, iCause);
}

}  // namespace
