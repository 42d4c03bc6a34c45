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

// Runs CZipArchive over archives split into volumes, first reading a ready-made set and then
// writing new ones. The reading tests share a fixture that copies the six files into a temporary
// folder, so a test can delete a volume there and leave the originals alone; its callback records
// each request for a volume and can put the deleted one back. The writing tests each create
// set.zbm in a folder of their own: two check the sizes of the numbered volumes and read the set
// back, the third cancels partway and checks what is left.
const char* const s_volumes[] = {"backup.000", "backup.001", "backup.002", "backup.003", "backup.004", "backup.zbm"};

// Answers a request for a missing volume by putting it back, or refuses.
class CVolumeCallback : public CZipSpanCallback
{
public:
    bool Callback(int iCode) override
    {
        // Noted before the answer is decided, so a refused request is listed as well. The form is
        // code, volume number, path, as in "-5 3 ...\backup.002".
        m_requests.push_back(std::to_string(iCode) + " " + std::to_string(m_uDiskNeeded) + " " +
                             std::string(m_szExternalFile));
        if (!m_bRestore)
            return false;
        std::string name = std::string(m_szExternalFile);
        // Keeps what follows the last backslash. Without a backslash find_last_of gives npos, npos
        // + 1 wraps to 0, and the whole name stays.
        name = name.substr(name.find_last_of('\\') + 1);
        // A failed write answers false too, so the archive takes a volume that could not be put
        // back for a refusal.
        return WriteWholeFile((LPCSTR)m_szExternalFile, ReadWholeFile(TestFixturePath("split\\" + name)));
    }

    std::vector<std::string> m_requests;
    // Must be set before the missing volume is reached; until then each request is refused.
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
    // Members are destroyed in reverse order, m_callback before m_zip. Closing here ends the
    // archive's work while its callback still exists.
    void TearDown() override { m_zip.Close(); }

    // Stops with false at the first entry that cannot be extracted. Differing bytes do not stop
    // it: they fail the test through EXPECT_EQ and the loop goes on. Folder entries have no
    // content to compare.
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
    // Extraction ended at the last entry, so this pass has to go back to the start of the set.
    for (WORD i = 0; i < m_zip.GetCount(); ++i)
        EXPECT_TRUE(m_zip.TestFile(i)) << i;
    EXPECT_TRUE(m_callback.m_requests.empty());
}

TEST_F(ZipArchiveSplitTest, AMissingVolumeIsAskedFor)
{
    ASSERT_TRUE(::DeleteFileA(m_folder.PathOf("backup.002").c_str()));
    // Opening succeeds without backup.002: the volume is asked for only once the data of an entry
    // needs it.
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
    // Entries that can be read without the missing volume give cause 0; the first one that needs
    // it ends the loop with its cause.
    for (WORD i = 0; i < m_zip.GetCount() && iCause == 0; ++i)
        iCause = CauseOf([&] { m_zip.TestFile(i); });
    EXPECT_EQ(CZipException::aborted, iCause);
}

// Notes what the disk-change functor is asked while split volumes are written.
class CSplitWatcher : public CZipSpanCallback
{
public:
    bool Callback(int iCode) override
    {
        m_requests.push_back(std::to_string(iCode) + " " + std::to_string(m_uDiskNeeded));
        return true;
    }
    std::vector<std::string> m_requests;
};

TEST(ZipArchiveSplitWriteTest, TheFunctorIsAskedBeforeEveryVolumeAfterTheFirstWhenSoSet)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("data.bin", std::string(5000, 'd')));
    // Both rounds use the same folder and names, so the second writes its set over the first
    // one's.
    for (int iFlag : {0, 1}) {
        CSplitWatcher watcher;
        CZipArchive zip;
        zip.SetSpanCallback(&watcher);
        zip.SetStorageFlag(iFlag);
        ASSERT_TRUE(zip.Open(folder.PathOf("set.zbm").c_str(), CZipArchive::zipCreateSpan, 2000));
        // Level 0 stores the 5000 bytes as they are. With 2000 bytes to a volume two are filled
        // and a third takes the rest, hence the requests for volumes 2 and 3 below.
        ASSERT_TRUE(zip.AddFileFromPath(folder.PathOf("data.bin").c_str(), "data.bin", 0));
        zip.Close();
        std::vector<std::string> expected;
        if (iFlag != 0)
            expected = {"1 2", "1 3"};
        EXPECT_EQ(expected, watcher.m_requests);
        EXPECT_EQ(2000u, ReadWholeFile(folder.PathOf("set.000")).size());
        EXPECT_EQ(2000u, ReadWholeFile(folder.PathOf("set.001")).size());
        auto entries = ReadEntries(folder.PathOf("set.zbm"));
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(std::string(5000, 'd'), entries[0].second);
    }
}

TEST(ZipArchiveSplitWriteTest, AHeaderLargerThanAVolumeMakesItsVolumeLarger)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("data.bin", "data"));
    // Together with the 30 fixed bytes of a local header this name is far beyond the 1024 bytes of
    // a volume.
    std::string name(3000, 'n');
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(folder.PathOf("set.zbm").c_str(), CZipArchive::zipCreateSpan, 1024));
    ASSERT_TRUE(zip.AddFileFromPath(folder.PathOf("data.bin").c_str(), name.c_str(), 0));
    zip.Close();
    // The span marker alone on the first volume, the whole local header (with its time field) on
    // the second, which is made as large as that; the data follows on the third.
    EXPECT_EQ(4u, ReadWholeFile(folder.PathOf("set.000")).size());
    EXPECT_EQ(30u + 3000u + CZipFileHeader::timeFieldSize, ReadWholeFile(folder.PathOf("set.001")).size());
    auto entries = ReadEntries(folder.PathOf("set.zbm"));
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(name, entries[0].first);
    EXPECT_EQ("data", entries[0].second);
}

TEST(ZipArchiveSplitWriteTest, ACancelInTheMiddleOfAnEntryLeavesItIncomplete105)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("data.bin", std::string(200000, 'd')));
    CZipArchive zip;
    CRecordingCallback progress;
    progress.m_iRefuseAt = 1;
    zip.SetCallback(&progress, CZipActionCallback::cbAdd);
    ASSERT_TRUE(zip.Open(folder.PathOf("set.zbm").c_str(), CZipArchive::zipCreateSpan, 65536));
    // The first progress report is refused while data is still to come, so the cause is
    // abortedAction, not the abortedSafely of a cancel that leaves a whole archive.
    EXPECT_EQ(CZipException::abortedAction,
              CauseOf([&] { zip.AddFileFromPath(folder.PathOf("data.bin").c_str(), "data.bin", 0); }));
    // Nothing of a written volume is taken back.
    EXPECT_FALSE(zip.RemoveLast(true));
    // The archive object must still be closed after the exception; this way of closing does not
    // finish the set.
    zip.Close(CZipArchive::afAfterException);
    EXPECT_TRUE(zip.IsClosed());
    // The set keeps its numbered names: it is no whole archive.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(folder.PathOf("set.zbm").c_str()));
}

}  // namespace
