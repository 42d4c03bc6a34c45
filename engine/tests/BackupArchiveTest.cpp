// The backup archive in volume-set mode: entries found through the catalog, copies tested,
// extracted and deleted in the set's folder.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DiscCopy.h"
#include "engine/tests/EngineTestSupport.h"
#include "engine/tests/RecordingDiscServices.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

using namespace EngineTest;

namespace {

// Tests the archive whose entries are plain files in a folder, with a catalog holding their names,
// sizes and CRCs. The fixture writes each copy to disk and enters it in the catalog, then opens
// the archive on that folder; the tests address entries by their number, which is their place in
// the catalog. The tests after the fixture's cover the catalog's CRC index and the burning of
// discs, with a recording writer in place of a real one. CRCs are computed here with zlib, apart
// from the engine's own code.
DWORD Crc(const std::string& bytes)
{
    return crc32(0, (const Bytef*)bytes.data(), (uInt)bytes.size());
}

class VolumeSetArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_set.MakeFolder("C");
        m_set.MakeFolder("C\\Docs");
        m_set.MakeFolder("C\\Docs\\Old");
        // The order of these calls sets the numbers the tests use: a.txt is 0, b.txt 1, c.txt 2
        // and d.txt 3.
        AddCopy("C\\a.txt", "first file");
        AddCopy("C\\Docs\\b.txt", "second file");
        AddCopy("C\\Docs\\Old\\c.txt", "third file");
        AddCopy("C\\Docs\\d.txt", "fourth file");
        CBackupArchive& archive = m_manager.GetArchive();
        archive.SetMode(CBackupArchive::modeVolumeSet);
        ASSERT_TRUE(archive.OpenEx(m_set.Path().c_str(), CZipArchive::zipCreate, 0, true));
        m_job.m_nRestoreMode = 1;
        m_job.SetRestoreSource(m_set.Path().c_str());
    }
    void TearDown() override
    {
        m_manager.GetArchive().ResetStorageCounters();
        // The job is the global one and outlives the fixture, so its restore mode and source are
        // put back for the tests that follow.
        m_job.m_nRestoreMode = 0;
        m_job.SetRestoreSource("");
        m_job.CleanupBackupTempDir();
    }

    // The name must begin with a drive letter and a backslash: the two characters are skipped to
    // build the source path, so "C\Docs\b.txt" comes from "C:\Docs\b.txt". A failed ASSERT in here
    // leaves only this method, and SetUp carries on.
    void AddCopy(const char* pszName, const std::string& bytes)
    {
        ASSERT_TRUE(m_set.WriteBytes(pszName, bytes));
        CCDTOCItemManager& catalog = m_manager.GetCatalog();
        if (catalog.GetVolumeCount() == 0)
            catalog.NewVolume();
        std::string source = std::string("C:\\") + (pszName + 2);
        catalog.AddEntry(source.c_str(), pszName, (DWORD)bytes.size(), -1, "");
        catalog.SetEntryCrc(pszName, Crc(bytes));
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CCurrentJob& m_job = GetCurrentJob();
    CBackupManger m_manager;
    TempFolder m_set;
};

// With four entries, 4 is the first number that must be refused. 65,537 cut to 16 bits would be 1,
// a valid entry, so a narrowed number would show up as a false success.
TEST_F(VolumeSetArchiveTest, EntriesAreDescribedByTheCatalog)
{
    CZipFileHeader header;
    ASSERT_TRUE(m_manager.GetArchive().GetFileInfo(header, 1));
    EXPECT_STREQ("C\\Docs\\b.txt", header.GetFileName());
    EXPECT_EQ(11u, header.m_uUncomprSize);
    EXPECT_EQ(Crc("second file"), header.m_uCrc32);
    EXPECT_FALSE(m_manager.GetArchive().GetFileInfo(header, 4));
    // Numbers past 65,535 are numbers of their own.
    EXPECT_FALSE(m_manager.GetArchive().GetFileInfo(header, 65536 + 1));
}

TEST_F(VolumeSetArchiveTest, CopiesAreTestedInTheSetFolder)
{
    CBackupArchive& archive = m_manager.GetArchive();
    EXPECT_TRUE(archive.TestFile(0));
    // The changed copy has the same 11 bytes of length as the original, so only the CRC can tell
    // them apart.
    ASSERT_TRUE(m_set.WriteBytes("C\\Docs\\b.txt", "second fil!"));
    int nCause = 0;
    try {
        archive.TestFile(1);
    } catch (CZipException* e) {
        // The cause is copied out first, because Delete frees the exception.
        nCause = e->m_iCause;
        e->Delete();
    }
    EXPECT_EQ(CZipException::badCrc, nCause);
    // Without a known CRC only the length counts.
    m_manager.GetCatalog().AddEntry("C:\\e.txt", "C\\e.txt", 4, -1, "");
    ASSERT_TRUE(m_set.WriteBytes("C\\e.txt", "abcd"));
    EXPECT_TRUE(archive.TestFile(4));
    EXPECT_FALSE(archive.TestFile(9));
}

TEST_F(VolumeSetArchiveTest, ACopyIsExtractedIntoTheFolder)
{
    TempFolder target;
    // Entry 2 is stored as "C\Docs\Old\c.txt" but lands directly in the target as "c.txt", without
    // its stored folders.
    EXPECT_TRUE(m_manager.GetArchive().ExtractFile(2, target.Path().c_str()));
    EXPECT_EQ("third file", target.ReadBytes("c.txt"));
    EXPECT_FALSE(m_manager.GetArchive().ExtractFile(7, target.Path().c_str()));
}

// The numbers are handed over in ascending order. Were 1 removed first, c.txt would move from 2 to
// 1 and the next deletion would hit d.txt. The number 99 has no entry and must do no harm.
TEST_F(VolumeSetArchiveTest, DeletingGoesFromTheLastNumberAndLeavesNoEmptyFolder)
{
    CDWordArray numbers;
    numbers.Add(1);
    numbers.Add(2);
    numbers.Add(99);
    m_manager.GetArchive().DeleteFiles(numbers);
    // The deletion shifted the later entries, so the map is rebuilt before FindByName is asked:
    // d.txt has gone from number 3 to 1.
    m_manager.GetCatalog().RebuildNameMap();
    EXPECT_FALSE(Exists(m_set.PathOf("C\\Docs\\b.txt")));
    EXPECT_FALSE(Exists(m_set.PathOf("C\\Docs\\Old")));
    EXPECT_TRUE(Exists(m_set.PathOf("C\\Docs\\d.txt")));   // the folder still holds a file
    EXPECT_EQ(2, m_manager.GetCatalog().GetCount());
    int nNumber = -1, nVolume = -1;
    EXPECT_TRUE(m_manager.GetCatalog().FindByName("C\\Docs\\d.txt", nNumber, nVolume));
    EXPECT_EQ(1, nNumber);
    // The set folder itself always stays.
    numbers.RemoveAll();
    numbers.Add(0);
    numbers.Add(1);
    m_manager.GetArchive().DeleteFiles(numbers);
    EXPECT_TRUE(Exists(m_set.Path()));
}

TEST(CatalogCrcs, TheCopiesCrcsAreWrittenAndReadBack)
{
    TestHost host;
    CCDTOCItemManager catalog;
    catalog.NewVolume();
    catalog.AddEntry("C:\\a", "a", 1, -1, "");
    catalog.SetEntryCrc("a", 0xDEADBEEF);
    // No entry named "b" was added, yet its CRC must be written and read back too.
    catalog.SetEntryCrc("b", 7);
    ASSERT_TRUE(catalog.WriteVolumeSetCatalog(host.m_folder.Path().c_str(), FALSE, FALSE));
    CCDTOCItemManager loaded;
    EXPECT_TRUE(loaded.LoadCrcIndex(host.m_folder.Path().c_str()));
    DWORD nCrc = 0;
    EXPECT_TRUE(loaded.GetEntryCrc("a", nCrc));
    EXPECT_EQ(0xDEADBEEFu, nCrc);
    EXPECT_TRUE(loaded.GetEntryCrc("b", nCrc));
    EXPECT_EQ(7u, nCrc);
    EXPECT_FALSE(loaded.GetEntryCrc("c", nCrc));
    ::DeleteFileA(host.m_folder.PathOf("indexcrc.zdx").c_str());
    // A failed load must also drop the CRCs loaded before, so that "a" is no longer known.
    EXPECT_FALSE(loaded.LoadCrcIndex(host.m_folder.Path().c_str()));
    EXPECT_FALSE(loaded.GetEntryCrc("a", nCrc));
}

// The refusal must show in three places: the FALSE result, the writer's text in the report, and a
// single logged prompt. The folder set with SetBlowfishFolder is removed with its file although
// nothing was burned.
TEST(DiscSteps, ARefusedBurnIsReportedAndTheBlowfishFolderGoes)
{
    CTestResourceModule pentra("Pentra.dll");
    TestHost host;
    TempFolder disc;
    RecordingDiscServices writer(disc.Path());
    writer.m_bSucceed = FALSE;
    CCDTOCItemManager catalog;
    catalog.NewVolume();
    catalog.AddEntry("C:\\a", "C\\a", 1, -1, "");
    std::string blowfish = host.m_folder.PathOf("temp\\bf00V3");
    ::CreateDirectoryA(blowfish.c_str(), nullptr);
    host.m_folder.WriteBytes("temp\\bf00V3\\x.bf0", "12345678");
    catalog.SetBlowfishFolder(1, blowfish.c_str());
    UnattendedPrompts prompts;
    EXPECT_FALSE(catalog.BurnCurrentVolume("Backups\\Job", 1));
    EXPECT_NE(std::string::npos, std::string((LPCSTR)host.m_report.GetText()).find("(stand-in)"));
    ASSERT_EQ(1u, prompts.Logged().size());
    CString strBurnFailed;
    // The expected text is read from the resources, so a new wording there does not break the
    // test.
    strBurnFailed.LoadString(IDS_BURN_FAILED);
    EXPECT_EQ(strBurnFailed, prompts.Logged()[0].strText);
    EXPECT_FALSE(Exists(blowfish));
    ASSERT_EQ(1u, writer.m_calls.size());
    EXPECT_EQ("Backups\\Job", writer.m_calls[0].strDestination);

    // An empty list opens no dialog.
    CStringArray none;
    EXPECT_FALSE(CopyFilesToDisc(none, none, FALSE, "S:\\", 0));
    // The count is still the one from the burn above, so the writer was not reached.
    EXPECT_EQ(1u, writer.m_calls.size());
}

TEST(DiscSteps, TheCopyFromTheTemporaryFolderOnlySaysItIsSwitchedOff)
{
    TestHost host;
    TempFolder disc;
    RecordingDiscServices writer(disc.Path());
    // The file is really there, so the missing writer calls cannot be put down to there being
    // nothing to copy; it must also stay unchanged.
    ASSERT_TRUE(host.m_folder.WriteBytes("temp\\Job.zbm", "backup"));
    UnattendedPrompts prompts;
    CopyBackupFileFromTemp2CD();
    ASSERT_EQ(1u, prompts.Logged().size());
    EXPECT_EQ(promptMessageBox, prompts.Logged()[0].kind);
    EXPECT_STREQ("CopyBackupFileFromTemp2CD:: Disabled", prompts.Logged()[0].strText);
    EXPECT_TRUE(writer.m_calls.empty());
    EXPECT_EQ(0, writer.m_nDvdCreated);
    EXPECT_TRUE(host.m_report.GetText().IsEmpty());
    EXPECT_EQ("backup", host.m_folder.ReadBytes("temp\\Job.zbm"));
}

}  // namespace
