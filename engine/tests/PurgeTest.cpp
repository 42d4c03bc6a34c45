// The purge of older backups: the purge list purge.dat and the deletion of old backups, on real
// dummy backups with split parts and volume-set folders.
#include "engine/CDTOCItemManager.h"
#include "engine/JobFolders.h"
#include "engine/ProjectData.h"
#include "engine/ProjectDataPurge.h"
#include "engine/TrailerRecord.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/OwnedObArray.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/testkit/AllocationTracker.h"
#include "mfc/testkit/StoredStream.h"

#include <gtest/gtest.h>
#include <vector>

using namespace EngineTest;

namespace {

// Seconds in a day, the unit in which the tests set their backups apart.
const LONG kDay = 86400;

// A plain copy of a stored record, so the list that owns the loaded objects can be destroyed as
// soon as ReadList returns.
struct PurgeRecord
{
    CString path;
    LONG modified;
    // FALSE for a volume set: the path then names the header inside the set's folder, and a purge
    // removes the whole folder.
    BOOL isFile;
};

// A test puts a backup on disk, then Run makes it the job's current one and calls WritePurgeList.
// That call takes the records of earlier runs from purge.dat, adds the current backup, deletes
// what the purge rule drops and stores the rest. ReadList shows what was stored, so each run
// builds on the file left by the one before.
class Purge : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_job.m_strName = "Daily";
        m_job.m_strExtension = ".zbm";
        m_job.m_strFolder = m_scratch.Path().c_str();
        m_job.m_nMediaKind = CProjectData::mediaFolder;
        m_job.m_nStorage = CProjectData::storageOneFile;
        m_job.m_nPurgeMode = CProjectData::purgeKeepCount;
        m_job.m_nPurgeKeep = 5;
        // The folder of the job Daily, in which purge.dat is kept; it has to exist before the list
        // can be written.
        ASSERT_TRUE(::CreateDirectoryA(GetAppDataProductFolder("Daily"), nullptr));
    }

    std::string Path(const std::string& name) const { return m_scratch.PathOf(name); }

    // A one-file backup with its split parts (its trailer lists them), modified at the time.
    void MakeBackup(const std::string& stem, int nParts, LONG tModified)
    {
        // The trailer at the end of the .zbm file carries the number of parts, and the purge goes
        // by that number when it deletes them.
        BYTE record[trailerSize];
        BuildTrailerRecord(nParts, "", record);
        ASSERT_TRUE(m_scratch.WriteBytes(stem + ".zbm", "zbm" + std::string((const char*)record, sizeof(record))));
        for (int i = 0; i < nParts; i++) {
            char part[16];
            // Three digits, counted from zero: a backup with two parts has .000 and .001.
            snprintf(part, sizeof(part), ".%.3d", i);
            ASSERT_TRUE(m_scratch.WriteBytes(stem + part, "part"));
        }
        // Comes last, because writing the file sets its modification time to the present.
        SetTime(Path(stem + ".zbm"), tModified);
    }

    static void SetTime(const std::string& path, LONG tModified)
    {
        // Asks only for the right to change attributes, which is all SetFileTime needs. The backup
        // flag lets the call open a folder as well as a file.
        HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        // A FILETIME counts steps of 100 nanoseconds from 1601, so the seconds are multiplied by
        // ten million and the distance from 1601 to 1970 is added. The cast comes first because
        // the product would not fit into a LONG.
        ULONGLONG nTicks = (ULONGLONG)tModified * 10000000ULL + 116444736000000000ULL;
        FILETIME ft = {(DWORD)nTicks, (DWORD)(nTicks >> 32)};
        ::SetFileTime(h, nullptr, nullptr, &ft);
        ::CloseHandle(h);
    }

    // Runs the purge step after the backup named stem.
    BOOL Run(const std::string& stem)
    {
        m_job.m_strBackupFileName = (stem + ".zbm").c_str();
        // Must come before WritePurgeList, which takes the job's current backup from the name and
        // path built here.
        m_job.BuildBackupFileName();
        return m_job.WritePurgeList();
    }

    std::string PurgeFile() const { return std::string(GetProjectFolderPath(m_job, "purge.dat")); }

    // The records of purge.dat; the stream must end with the array.
    std::vector<PurgeRecord> ReadList() const
    {
        std::vector<PurgeRecord> records;
        CFile file(PurgeFile().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, 4096);
        COwnedObArray list;
        list.Serialize(ar);
        BYTE extra = 0;
        // Asks for one byte more than the list holds. Any result but 0 means that the file is
        // longer than its list, for example because an older, longer list was not cut off.
        EXPECT_EQ(0u, ar.Read(&extra, 1)) << "bytes after the list";
        for (INT_PTR i = 0; i < list.GetSize(); i++) {
            const CProjectDataPurge* p = static_cast<const CProjectDataPurge*>(list[i]);
            // The fields are copied, since the objects belong to the list and go with it.
            records.push_back({p->m_strPath, p->m_tModified, p->m_bIsFile});
        }
        return records;
    }

    CProjectData m_job;
};

}  // namespace

TEST_F(Purge, KeepFiveWithFourRecordsDeletesNothing)
{
    // At the fifth run the file holds four records. Together with the new backup that makes
    // exactly the five to keep, so nothing may go yet.
    for (int i = 1; i <= 5; i++) {
        std::string stem = "B" + std::to_string(i);
        MakeBackup(stem, 2, (LONG)kMay31Noon + i * kDay);
        ASSERT_TRUE(Run(stem));
    }
    std::vector<PurgeRecord> list = ReadList();
    ASSERT_EQ(5u, list.size());
    for (int i = 1; i <= 5; i++) {
        std::string stem = "B" + std::to_string(i);
        EXPECT_TRUE(Exists(Path(stem + ".zbm")) && Exists(Path(stem + ".001"))) << stem;
        // The records stand in the order of the runs, the oldest first, with the modification time
        // of the backup's own file.
        EXPECT_EQ(CString(Path(stem + ".zbm").c_str()), list[i - 1].path);
        EXPECT_EQ((LONG)kMay31Noon + i * kDay, list[i - 1].modified);
        EXPECT_TRUE(list[i - 1].isFile);
    }
}

TEST_F(Purge, KeepFiveWithSevenRecordsDeletesTheThreeOldest)
{
    // High enough that the first seven runs only collect records and delete nothing.
    m_job.m_nPurgeKeep = 100;
    for (int i = 1; i <= 7; i++) {
        std::string stem = "B" + std::to_string(i);
        MakeBackup(stem, 2, (LONG)kMay31Noon + i * kDay);
        ASSERT_TRUE(Run(stem));
    }
    m_job.m_nPurgeKeep = 5;
    // With B8 there are eight backups and five may stay, so B1 to B3 go. B8 has no parts, hence
    // the i < 8 in the checks below.
    MakeBackup("B8", 0, (LONG)kMay31Noon + 8 * kDay);
    ASSERT_TRUE(Run("B8"));
    for (int i = 1; i <= 8; i++) {
        std::string stem = "B" + std::to_string(i);
        bool bKept = i > 3;
        EXPECT_EQ(bKept, Exists(Path(stem + ".zbm"))) << stem;
        EXPECT_EQ(bKept && i < 8, Exists(Path(stem + ".000"))) << stem;
        EXPECT_EQ(bKept && i < 8, Exists(Path(stem + ".001"))) << stem;
    }
    std::vector<PurgeRecord> list = ReadList();
    ASSERT_EQ(5u, list.size());
    EXPECT_EQ(CString(Path("B4.zbm").c_str()), list.front().path);
    EXPECT_EQ(CString(Path("B8.zbm").c_str()), list.back().path);
}

TEST_F(Purge, ByAgeDeletesWhatIsAtLeastTheDaysOlder)
{
    m_job.m_nPurgeMode = CProjectData::purgeByAge;
    m_job.m_nPurgeDays = 7;
    LONG tNew = (LONG)kMay31Noon;
    // Exactly seven days older than the newest backup: the limit itself already counts as too old.
    MakeBackup("Week", 1, tNew - 7 * kDay);
    ASSERT_TRUE(Run("Week"));
    // 6.9 days are 596160 seconds, below the limit of 604800, so this one stays.
    MakeBackup("Almost", 1, tNew - (LONG)(6.9 * kDay));
    ASSERT_TRUE(Run("Almost"));
    MakeBackup("New", 1, tNew);
    ASSERT_TRUE(Run("New"));
    EXPECT_FALSE(Exists(Path("Week.zbm")));
    EXPECT_FALSE(Exists(Path("Week.000")));
    EXPECT_TRUE(Exists(Path("Almost.zbm")));
    EXPECT_TRUE(Exists(Path("New.zbm")));
    std::vector<PurgeRecord> list = ReadList();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(CString(Path("Almost.zbm").c_str()), list[0].path);
}

TEST_F(Purge, VolumeSetIsRecordedByItsHeaderAndDeletedAsAFolder)
{
    m_job.m_nStorage = CProjectData::storageVolumeSet;
    // Only one set may stay, so the run for Set2 has to remove Set1.
    m_job.m_nPurgeKeep = 1;
    // A set lies in the folder named after the job; its catalog lists its copies.
    for (const char* dest : {"Set1", "Set2"}) {
        std::string set = std::string(dest) + "\\Daily";
        ASSERT_TRUE(m_scratch.MakeFolder(dest));
        ASSERT_TRUE(m_scratch.MakeFolder(set));
        ASSERT_TRUE(m_scratch.WriteBytes(set + "\\Backup.001", "volume"));
        // A subfolder with a file of its own shows that the set is removed with everything below
        // it.
        ASSERT_TRUE(m_scratch.MakeFolder(set + "\\sub"));
        ASSERT_TRUE(m_scratch.WriteBytes(set + "\\sub\\x.bf0", "volume"));
        CCDTOCItemManager catalog;
        catalog.NewVolume();
        catalog.AddEntry(Path(set + "\\Backup.001").c_str(), "Backup.001", 6, -1, "");
        catalog.AddEntry(Path(set + "\\sub\\x.bf0").c_str(), "sub\\x", 6, -1, "");
        // Writes the set's catalog into its folder. Nothing else in this test creates the main.zbm
        // that the record names.
        ASSERT_TRUE(catalog.WriteVolumeSetCatalog(Path(set).c_str(), FALSE, FALSE));
        // The set lies in the folder Daily below this destination, so the two runs differ in their
        // folder and not in the name of the set.
        m_job.m_strFolder = Path(dest).c_str();
        ASSERT_TRUE(Run(dest));
    }
    EXPECT_FALSE(Exists(Path("Set1\\Daily")));
    EXPECT_TRUE(Exists(Path("Set2\\Daily\\Backup.001")));
    std::vector<PurgeRecord> list = ReadList();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(CString(Path("Set2\\Daily\\main.zbm").c_str()), list[0].path);
    // The record names a file but stands for a folder, and this flag tells the purge so.
    EXPECT_FALSE(list[0].isFile);
    EXPECT_GT(list[0].modified, 0);
}

TEST_F(Purge, OffOrNotAFolderNeitherReadsNorWritesTheList)
{
    MakeBackup("B1", 0, (LONG)kMay31Noon);
    m_job.m_nPurgeMode = CProjectData::purgeOff;
    // FALSE means that no purge step took place; the check further down shows that no list was
    // written either.
    EXPECT_FALSE(Run("B1"));
    m_job.m_nPurgeMode = CProjectData::purgeKeepCount;
    m_job.m_nMediaKind = CProjectData::mediaDisc;
    EXPECT_FALSE(Run("B1"));
    EXPECT_FALSE(Exists(PurgeFile()));
    // A damaged list is not even read then.
    ASSERT_TRUE(WriteWholeFile(PurgeFile(), "\x05"));
    EXPECT_FALSE(Run("B1"));
}

TEST_F(Purge, AListNamingARecordTwiceIsRefusedBeforeAnythingIsDeleted)
{
    MakeBackup("B1", 0, (LONG)kMay31Noon);
    ASSERT_TRUE(Run("B1"));
    MakeBackup("B2", 0, (LONG)kMay31Noon + kDay);
    // Runs the second purge step while noting where each object starts in the stored bytes, which
    // the next lines need to cut the file at the right place.
    StoredStream stream = StoreAndRecord([&]() { ASSERT_TRUE(Run("B2")); }, [&]() { return ReadWholeFile(PurgeFile()); });
    std::vector<CArchive::StoredObject> records = stream.Records();
    ASSERT_EQ(2u, records.size());
    // B2's record names B1's again: kept to one backup, B1 would be deleted twice.
    std::string twice = stream.bytes.substr(0, (size_t)records[1].nTag) + BackReference(records[0].nNumber);
    ASSERT_TRUE(WriteWholeFile(PurgeFile(), twice));
    m_job.m_nPurgeKeep = 1;
    MakeBackup("B3", 0, (LONG)kMay31Noon + 2 * kDay);
    // Does the first half of Run by hand, so that only WritePurgeList is inside the allocation
    // check.
    m_job.m_strBackupFileName = "B3.zbm";
    m_job.BuildBackupFileName();
    // Matches no cause, so the check below also fails when nothing is thrown.
    int nCause = -1;
    {
        AllocationScope scope;
        try {
            m_job.WritePurgeList();
        } catch (CArchiveException* e) {
            nCause = e->m_cause;
            e->Delete();
        }
        // The error comes in the middle of loading. The records made until then must all be freed,
        // and each of them once.
        EXPECT_TRUE(scope.NothingLive());
        EXPECT_EQ(0u, scope.BadDeletes());
    }
    EXPECT_EQ(CArchiveException::badIndex, nCause);
    EXPECT_TRUE(Exists(Path("B1.zbm")));
    EXPECT_TRUE(Exists(Path("B2.zbm")));
    // The refused list is still there byte for byte, so it was not written anew.
    EXPECT_EQ(twice, ReadWholeFile(PurgeFile()));
}

TEST_F(Purge, KeepCountBelowOneKeepsTheNewBackup)
{
    // Both counts work like 1: the older backup goes, and the one just made stays. Taken
    // literally, they would delete the new backup too.
    for (int nKeep : {0, -3}) {
        SCOPED_TRACE(nKeep);
        // Each pass first records Old without any purge, then lowers the count for the run that is
        // tested.
        m_job.m_nPurgeKeep = 100;
        MakeBackup("Old", 1, (LONG)kMay31Noon);
        ASSERT_TRUE(Run("Old"));
        m_job.m_nPurgeKeep = nKeep;
        MakeBackup("New", 1, (LONG)kMay31Noon + kDay);
        ASSERT_TRUE(Run("New"));
        EXPECT_FALSE(Exists(Path("Old.zbm")));
        EXPECT_TRUE(Exists(Path("New.zbm")));
        std::vector<PurgeRecord> list = ReadList();
        ASSERT_EQ(1u, list.size());
        EXPECT_EQ(CString(Path("New.zbm").c_str()), list[0].path);
        ::DeleteFileA(PurgeFile().c_str());
    }
}

TEST_F(Purge, TheJobsOwnBackupIsNeverDeleted)
{
    m_job.m_nPurgeKeep = 1;
    MakeBackup("Same", 2, (LONG)kMay31Noon);
    // Three runs under one name give one record, because a path already on the list is not added
    // again. Otherwise, with one backup to keep, the older record would delete the very file that
    // the newer one names.
    ASSERT_TRUE(Run("Same"));
    ASSERT_TRUE(Run("Same"));
    ASSERT_TRUE(Run("Same"));
    EXPECT_TRUE(Exists(Path("Same.zbm")));
    EXPECT_TRUE(Exists(Path("Same.001")));
    EXPECT_EQ(1u, ReadList().size());
}

TEST_F(Purge, ShorterListLeavesNoOldBytesBehind)
{
    m_job.m_nPurgeKeep = 100;
    // The long names make the stored list much longer than the one that the last run leaves.
    for (const char* stem : {"A Backup With A Long Name 1", "A Backup With A Long Name 2", "A Backup With A Long Name 3"}) {
        MakeBackup(stem, 0, (LONG)kMay31Noon);
        ASSERT_TRUE(Run(stem));
    }
    m_job.m_nPurgeKeep = 1;
    MakeBackup("S", 0, (LONG)kMay31Noon);
    ASSERT_TRUE(Run("S"));
    // ReadList also fails when bytes follow the list, so this shows that the file was cut to its
    // new length.
    EXPECT_EQ(1u, ReadList().size());
}

TEST_F(Purge, StoredListOfTheIndependentFixtureIsKept)
{
    // The three stored records and the new one stay below this count, so the purge has no reason
    // to drop any of them.
    m_job.m_nPurgeKeep = 10;
    ASSERT_TRUE(::CopyFileA(ProjectFixturePath("purge-3.dat").c_str(), PurgeFile().c_str(), FALSE));
    MakeBackup("B4", 0, (LONG)kMay31Noon);
    ASSERT_TRUE(Run("B4"));
    std::vector<PurgeRecord> list = ReadList();
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ(CString("C:\\Backups\\Weekly 1.zbm"), list[0].path);
    EXPECT_EQ(1717000000, list[0].modified);
    EXPECT_EQ(CString("C:\\Backups\\Weekly 2\\main.zbm"), list[1].path);
    EXPECT_FALSE(list[1].isFile);
    // A time of -1 comes back as it was stored and is not replaced by a time read from the disk.
    EXPECT_EQ(-1, list[2].modified);
    EXPECT_EQ(CString(Path("B4.zbm").c_str()), list[3].path);
}

TEST_F(Purge, EmptyListFileCountsAsNoList)
{
    // A file without a single byte has no count to read, yet it must not be treated as damaged:
    // the run starts a new list.
    ASSERT_TRUE(WriteWholeFile(PurgeFile(), ""));
    MakeBackup("B1", 0, (LONG)kMay31Noon);
    ASSERT_TRUE(Run("B1"));
    ASSERT_EQ(1u, ReadList().size());
}

TEST_F(Purge, DamagedListThrowsAndDeletesNothing)
{
    std::string bytes = ReadWholeFile(ProjectFixturePath("purge-3.dat"));
    // The last record is incomplete. With only one backup to keep, the purge would delete
    // something if it acted on the records read before the error.
    ASSERT_TRUE(WriteWholeFile(PurgeFile(), bytes.substr(0, bytes.size() - 10)));
    m_job.m_nPurgeKeep = 1;
    MakeBackup("B1", 0, (LONG)kMay31Noon);
    bool bThrown = false;
    try {
        Run("B1");
    } catch (CArchiveException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The list is not written either, so the file keeps its damaged bytes.
    EXPECT_EQ(bytes.substr(0, bytes.size() - 10), ReadWholeFile(PurgeFile()));
}

TEST_F(Purge, OldOneFileBackupGoesWithItsPartsUpToTheFirstGap)
{
    // The job needs a current backup other than those deleted here, since DeleteOldBackup refuses
    // the job's own.
    m_job.m_strBackupFileName = "Current.zbm";
    m_job.BuildBackupFileName();
    MakeBackup("old", 2, (LONG)kMay31Noon);
    EXPECT_TRUE(m_job.DeleteOldBackup(Path("old.zbm").c_str(), TRUE));
    EXPECT_FALSE(Exists(Path("old.zbm")));
    EXPECT_FALSE(Exists(Path("old.000")));
    EXPECT_FALSE(Exists(Path("old.001")));

    MakeBackup("gap", 2, (LONG)kMay31Noon);
    // Parts are deleted in order from .000 on until one is missing. The gap stands right at the
    // start, so .001 stays, and the call still reports success for the backup itself.
    ASSERT_TRUE(::DeleteFileA(Path("gap.000").c_str()));
    EXPECT_TRUE(m_job.DeleteOldBackup(Path("gap.zbm").c_str(), TRUE));
    EXPECT_FALSE(Exists(Path("gap.zbm")));
    EXPECT_TRUE(Exists(Path("gap.001")));
}

// Files named like parts that the purged backup's trailer does not list are no backup's: a
// user's, or a later backup's. They stay, also beside names with dots.
TEST_F(Purge, OnlyThePartsTheTrailerListsGo)
{
    m_job.m_strBackupFileName = "Current.zbm";
    m_job.BuildBackupFileName();
    const struct
    {
        const char* pszStem;
        // The number written into the trailer, which decides how many parts belong to the backup.
        int nParts;
    } kCases[] = {{"A", 0}, {"My.Backup.v1", 0}, {"Two", 1}};
    for (const auto& c : kCases) {
        const std::string stem = c.pszStem;
        MakeBackup(stem, c.nParts, (LONG)kMay31Noon);
        // Adds two files numbered right after the real parts. For Two with its one part, .000 is a
        // part, while .001 and .002 belong to the user.
        for (int n = c.nParts; n < c.nParts + 2; n++) {
            char part[16];
            snprintf(part, sizeof(part), ".%.3d", n);
            ASSERT_TRUE(m_scratch.WriteBytes(stem + part, "a user's file"));
        }
        EXPECT_TRUE(m_job.DeleteOldBackup(Path(stem + ".zbm").c_str(), TRUE));
        EXPECT_FALSE(Exists(Path(stem + ".zbm"))) << stem;
        for (int n = 0; n < c.nParts + 2; n++) {
            char part[16];
            snprintf(part, sizeof(part), ".%.3d", n);
            // Only numbers below the trailer's count may be gone. With a count of zero, even .000
            // stays.
            EXPECT_EQ(n >= c.nParts, Exists(Path(stem + part))) << stem << part;
        }
    }
}

TEST_F(Purge, OwnBackupIsRefusedInEveryForm)
{
    MakeBackup("Current", 1, (LONG)kMay31Noon);
    m_job.m_strBackupFileName = "Current.zbm";
    m_job.BuildBackupFileName();
    // Windows file names ignore case, so the comparison with the job's own path must do so too.
    EXPECT_FALSE(m_job.DeleteOldBackup(Path("CURRENT.ZBM").c_str(), TRUE));
    // A self-extracting job also owns the .exe of the same name, so that path is refused as well.
    m_job.m_bSelfExtracting = TRUE;
    EXPECT_FALSE(m_job.DeleteOldBackup(Path("Current.exe").c_str(), TRUE));
    m_job.m_bSelfExtracting = FALSE;
    // A set lies in the folder named after the job, whatever the backup's name.
    m_job.m_nStorage = CProjectData::storageVolumeSet;
    ASSERT_TRUE(m_scratch.MakeFolder("Daily"));
    ASSERT_TRUE(m_scratch.WriteBytes("Daily\\main.zbm", "header"));
    // The set is recognized both by its folder and by the header inside it. The second form
    // matters because the purge list records sets by their header.
    EXPECT_FALSE(m_job.DeleteOldBackup(Path("Daily").c_str(), FALSE));
    EXPECT_FALSE(m_job.DeleteOldBackup(Path("Daily\\main.zbm").c_str(), FALSE));
    EXPECT_TRUE(Exists(Path("Current.zbm")));
    EXPECT_TRUE(Exists(Path("Daily\\main.zbm")));
}
