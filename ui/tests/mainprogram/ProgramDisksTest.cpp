// Vaultra.exe in its own process, run as a schedule runs it (-e -job), on jobs whose backups lie on
// the removable drive R: while a person changes its disks: two disks used in turn, a run killed on
// one of them and the other put in the drive, a disk taken out while a run writes. Every disk in
// the drive reports the drive's one volume serial, so only what lies on a disk shows whose files
// are there: a run or an opening that meets another disk leaves that disk's backup as it is and the
// killed run's record for later; once the run's own disk is back, an opening puts its earlier
// backup back under its name and leaves nothing of the run's on it.
#include "mfc/testkit/RemovableDisks.h"
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

namespace ProgramOwnNamesTests
{

class ProgramDisksTest : public OwnNamesJobTest
{
protected:
    ProgramDisksTest() : m_disks(m_folder.PathOf("Disks")) { ::CreateDirectoryA(m_folder.PathOf("Disks").c_str(), nullptr); }

    // A copy of the backup in the drive, outside it: the program started on the copy opens the
    // backup by the restore page's Open, as a person does while nothing lies under its name.
    void KeepCopy()
    {
        const std::string copy = m_folder.PathOf("Copy");
        ::CreateDirectoryA(copy.c_str(), nullptr);
        CStringArray parts;
        ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            ASSERT_TRUE(::CopyFileA(parts[i], (copy + "\\" + (LPCSTR)GetFileNamePart(parts[i])).c_str(), FALSE));
    }
    void OpenByCopy() { OpenInSecondCopy(m_folder.PathOf("Copy") + "\\Docs.zbm"); }

    // Every file on the disk, read from outside the drive.
    Files DiskFiles(const std::string& disk) const { return EngineTest::ReadFolderFiles(m_disks.FolderOf(disk)); }
    // The disk in the drive holds the version's backup whole, and only its label besides.
    void ExpectBackupOnDisk(const std::string& disk, int nVersion, size_t nBig)
    {
        ExpectBackupAndUsersFiles(nVersion, nBig, {{".windows-label", disk + "\n"}});
    }

    RemovableDisks m_disks;
};

// A job onto a removable disk, its backup of one archive: a run killed while it writes the new
// backup (the earlier one set aside), or whose disk is taken out meanwhile, so that it fails and
// cannot undo its work there. The next run meets the other disk of the rotation and writes its
// backup there; with the first disk back an opening finds the earlier backup under its name and
// nothing else of the run's on the disk, and the next run there succeeds. The runs' logs say
// nothing twice and nothing in the system's raw words.
TEST_F(ProgramDisksTest, ABackupLeftOnADiskAwayIsPutBackWhenTheDiskReturns)
{
    const size_t nBig = 3000000;
    const struct
    {
        const char* pszCase;
        const char* pszHold;
        bool bPulled;   // the disk is taken out at the hold and the run let go; else the run is killed
    } cases[] = {
        {"killed while it writes", "archive-chunk#30", false},
        {"its disk taken out while it writes", "archive-chunk#30", true},
    };
    WriteSources(1, nBig);
    SaveJob("R:\\", 1, CProjectData::mediaRemovable);
    ASSERT_TRUE(m_disks.Insert("A"));
    ASSERT_EQ(0u, RunJob()) << Report();
    // Each case begins with disk A in the drive holding a complete backup of the version.
    int nVersion = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        ASSERT_NO_FATAL_FAILURE(KeepCopy());
        const Files earlier = DiskFiles("A");
        WriteSources(nVersion + 1, nBig);
        const RunLogEnds logs = TakeRunLogEnds();
        {
            HeldProgram run(Program(), JobArguments(), TestProgramFolder(), c.pszHold);
            ASSERT_TRUE(run.WaitHeld()) << "the run never reached " << c.pszHold;
            EXPECT_TRUE(Exists(BackupPath() + ".old")) << "the earlier backup is not aside";
            if (c.bPulled) {
                ASSERT_TRUE(m_disks.Eject());
                run.Release();
                ASSERT_TRUE(run.Run().WaitForExit());
                EXPECT_NE(0u, run.Run().ExitCode()) << "a run without its disk succeeded";
            } else {
                ASSERT_TRUE(run.Run().Kill(99));
            }
        }
        ASSERT_TRUE(m_disks.Insert("B"));
        WriteSources(nVersion + 2, nBig);
        ASSERT_EQ(0u, RunJob()) << Report();
        ExpectBackupOnDisk("B", nVersion + 2, nBig);

        ASSERT_TRUE(m_disks.Insert("A"));
        OpenByCopy();
        EXPECT_TRUE(earlier == DiskFiles("A")) << "the earlier backup is not back as it was";
        WriteSources(nVersion + 3, nBig);
        ASSERT_EQ(0u, RunJob()) << Report();
        ExpectBackupOnDisk("A", nVersion + 3, nBig);
        EXPECT_EQ("", RunLogFaultsSince(logs)) << RunLogTextSince(logs);
        nVersion += 3;
    }
}

// A job in parts into the root of a removable disk, two disks used in turn, each written twice;
// the run on the first disk killed just after its first new part took the name Docs.000. An
// opening with the other disk in the drive leaves that disk's complete backup byte for byte; with
// the first disk back, an opening finds its earlier backup whole under its names.
TEST_F(ProgramDisksTest, ARunKilledOnOneDiskLeavesTheOtherDisksBackupAndComesBackOnItsOwn)
{
    const size_t nBig = 2500000;
    SaveJob("R:\\", 1000000);
    std::map<std::string, Files> disks;
    int nVersion = 0;
    for (const char* pszDisk : {"A", "B", "A", "B"}) {
        ASSERT_TRUE(m_disks.Insert(pszDisk));
        WriteSources(++nVersion, nBig);
        ASSERT_EQ(0u, RunJob()) << Report();
        disks[pszDisk] = DiskFiles(pszDisk);
    }
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
    ASSERT_EQ(3, parts.GetSize()) << "the backup is not of three parts";
    ASSERT_NO_FATAL_FAILURE(KeepCopy());

    ASSERT_TRUE(m_disks.Insert("A"));
    WriteSources(++nVersion, nBig);
    {
        // Three earlier files set aside, then the new parts renamed in: the fifth rename is the
        // second part's.
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "backup-rename#5");
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached its second part's rename";
        ASSERT_TRUE(Exists(InDestination("Docs.000")) && Exists(InDestination("Docs.000.old")))
            << "the first new part has not taken its name";
        ASSERT_TRUE(run.Run().Kill(99));
    }
    ASSERT_TRUE(m_disks.Insert("B"));
    OpenInSecondCopy();
    EXPECT_TRUE(disks["B"] == DiskFiles("B")) << "the other disk's backup changed";
    ASSERT_TRUE(m_disks.Insert("A"));
    OpenByCopy();
    EXPECT_TRUE(disks["A"] == DiskFiles("A")) << "the earlier backup is not back as it was";
}

}  // namespace ProgramOwnNamesTests
