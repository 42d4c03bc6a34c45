// Vaultra.exe in its own process, run as a schedule runs it (-e -job), on jobs whose backups lie on
// the removable drive R: while a person changes its disks: two disks used in turn, a run killed on
// one of them and the other put in the drive, a disk taken out while a run writes, a disk too full
// for the new backup changed at the question of a run in the window. Every disk in the drive may
// report the drive's one volume serial, so only what lies on a disk shows whose files are there: a
// run or an opening that meets another disk leaves that disk's backup as it is and the killed
// run's record for later; once the run's own disk is back, an opening puts its earlier backup back
// under its name and leaves nothing of the run's on it.
#include "mfc/testkit/RemovableDisks.h"
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

#include <memory>
#include <vector>

namespace ProgramOwnNamesTests
{

class ProgramDisksTest : public OwnNamesJobTest
{
protected:
    ProgramDisksTest() : m_disks(m_folder.PathOf("Disks"))
    {
        ::CreateDirectoryA(m_folder.PathOf("Disks").c_str(), nullptr);
        // The window neither asks whether to validate nor whether to close.
        CSettings settings;
        settings.Load();
        settings.m_nVerifyT = 2;
        settings.m_nQuitb = 1;
        settings.Save();
    }

    // Disks of a few megabytes, on the small file system the environment mounts in the drive's own
    // folder; false when there is none (mounting needs root).
    bool MakeSmallDisks()
    {
        const std::string own = m_disks.OwnFolder();
        ULARGE_INTEGER uFree, uTotal, uTotalFree;
        if (own.empty() || !::GetDiskFreeSpaceExA((own + "\\").c_str(), &uFree, &uTotal, &uTotalFree) ||
            uTotal.QuadPart > 16 * 1024 * 1024)
            return false;
        m_smallFolder.reset(new TempFolder((own + "\\").c_str()));
        m_smallDisks.reset(new RemovableDisks(m_smallFolder->Path()));
        return true;
    }

    // The job run in the program's window, chosen from its jobs menu, until it asks for a disk:
    // the question's box.
    HWND RunUntilAsked(ProgramRun& run)
    {
        ::DeleteFileA(GetBackupSkinPath(GetCurrentJob()));
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        EXPECT_NE(nullptr, hMain);
        if (hMain == nullptr)
            return nullptr;
        ChooseFromJobsMenu(hMain, kJob);
        HWND hBox = run.WaitForWindow(kMessageBoxTextId, "Vaultra");
        EXPECT_NE(nullptr, hBox) << "the run asks for no disk";
        CString strAsked;
        strAsked.Format(LoadText(IDS_INSERT_MEDIUM), 1);
        EXPECT_EQ(std::string(strAsked), std::string(GetControlText(hBox, kMessageBoxTextId)));
        return hBox;
    }
    // The same run answered at each of its questions once the person did what the answer needs:
    // it completes, and the window is closed.
    void AnswerAndComplete(const std::vector<std::function<void()>>& answers)
    {
        ProgramRun run(Program(), "", TestProgramFolder());
        HWND hBox = RunUntilAsked(run);
        for (size_t i = 0; i < answers.size(); ++i) {
            if (i > 0) {
                ASSERT_TRUE(ProgramRun::WaitUntil([hBox] { return ::IsWindow(hBox) == FALSE; }));
                hBox = run.WaitForWindow(kMessageBoxTextId, "Vaultra");
            }
            ASSERT_NE(nullptr, hBox) << "question " << i + 1 << " is not asked: " << Report();
            answers[i]();
            ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hBox, IDOK));
        }
        const std::string done = (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE);
        EXPECT_TRUE(WaitLong([&] { return Report().find(done) != std::string::npos; }, 60000)) << Report();
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        ::PostMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(run.WaitForExit());
    }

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
    Files DiskFiles(const std::string& disk) const { return FilesOn(m_disks, disk); }
    static Files FilesOn(const RemovableDisks& disks, const std::string& disk)
    {
        return EngineTest::ReadFolderFiles(disks.FolderOf(disk));
    }
    // The disk in the drive holds the version's backup whole, and only its label besides.
    void ExpectBackupOnDisk(const std::string& disk, int nVersion, size_t nBig)
    {
        ExpectBackupAndUsersFiles(nVersion, nBig, {{".windows-label", disk + "\n"}});
    }

    RemovableDisks m_disks;
    std::unique_ptr<TempFolder> m_smallFolder;
    std::unique_ptr<RemovableDisks> m_smallDisks;   // goes first: the drive gets its own folder back
};

// A job onto a removable disk, its backup of one archive: a run killed while it writes the new
// backup (the earlier one set aside), or whose disk is taken out meanwhile, so that it fails and
// cannot undo its work there. The next run meets the other disk of the rotation and writes its
// backup there; with the first disk back an opening finds the earlier backup under its name and
// nothing else of the run's on the disk, and the next run there succeeds.
// The same with the first disk left too full by the person's own file for the new backup beside
// the earlier one, run in the window: the run asks for a disk, and is killed at that question; the
// next run is given the other disk at its question. With the first disk back, a run is given that
// disk as it is, which the backup's first part fills, and a blank disk at its next question;
// the run after it on the first disk is answered once the person has deleted the file. The
// earlier backup keeps its name on the first disk, even while a disk is asked for, as long as no
// part of a newer backup lies there; once one does, it goes with the next run there. The runs'
// logs say nothing twice and nothing in the system's raw words.
TEST_F(ProgramDisksTest, ABackupLeftOnADiskAwayIsPutBackWhenTheDiskReturns)
{
    const size_t nBig = 600000;
    enum Way { killed, pulled, asked };
    const struct
    {
        const char* pszCase;
        Way nWay;
    } cases[] = {
        {"killed while it writes", killed},
        {"its disk taken out while it writes", pulled},
        {"its disk too full: killed at its question, the other disk given at the next", asked},
    };
    // The first disk is a small one where the environment has a file system for it: the last
    // case fills it.
    const bool bSmall = MakeSmallDisks();
    RemovableDisks& disks = bSmall ? *m_smallDisks : m_disks;
    WriteSources(1, nBig);
    SaveJob("R:\\", 1, CProjectData::mediaRemovable);
    ASSERT_TRUE(disks.Insert("A"));
    ASSERT_EQ(0u, RunJob()) << Report();
    // Each case begins with the backup of the version on the first disk, and ends with a later one.
    int nVersion = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        if (c.nWay == asked && !bSmall)
            GTEST_SKIP() << "no small file system is mounted in the drive's own folder (mounting needs root)";
        const std::string persons = InDestination("photos.bin");
        if (c.nWay != asked) {
            ASSERT_NO_FATAL_FAILURE(KeepCopy());
        } else {
            // The person's file leaves less room than the new backup needs.
            ULARGE_INTEGER uFree, uTotal, uTotalFree;
            ASSERT_TRUE(::GetDiskFreeSpaceExA("R:\\", &uFree, &uTotal, &uTotalFree));
            ASSERT_LT(nBig, uFree.QuadPart);
            ASSERT_TRUE(WriteWholeFile(persons, MakeBytes((size_t)uFree.QuadPart - nBig / 2, 7, false)));
        }
        const Files earlier = FilesOn(disks, "A");
        const RunLogEnds logs = TakeRunLogEnds();
        WriteSources(nVersion + 1, nBig);
        if (c.nWay == asked) {
            ProgramRun run(Program(), "", TestProgramFolder());
            ASSERT_NE(nullptr, RunUntilAsked(run));
            EXPECT_TRUE(earlier == FilesOn(disks, "A")) << "the earlier backup left its name at the question";
            ASSERT_TRUE(run.Kill(99));
        } else {
            HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "archive-chunk#5");
            ASSERT_TRUE(run.WaitHeld()) << "the run never reached archive-chunk#5";
            EXPECT_TRUE(Exists(BackupPath() + ".old")) << "the earlier backup is not aside";
            if (c.nWay == pulled) {
                ASSERT_TRUE(disks.Eject());
                run.Release();
                ASSERT_TRUE(run.Run().WaitForExit());
                EXPECT_NE(0u, run.Run().ExitCode()) << "a run without its disk succeeded";
            } else {
                ASSERT_TRUE(run.Run().Kill(99));
            }
        }
        WriteSources(nVersion + 2, nBig);
        if (c.nWay == asked) {
            ASSERT_NO_FATAL_FAILURE(AnswerAndComplete({[&] { ASSERT_TRUE(m_disks.Insert("B")); }}));
            CString strLeft;
            AfxFormatString2(strLeft, IDS_REPORT_EARLIER_LEFT_ON_DISK, "R:", BackupPath().c_str());
            EXPECT_NE(std::string::npos, Report().find((LPCSTR)strLeft)) << Report();
        } else {
            ASSERT_TRUE(m_disks.Insert("B"));
            ASSERT_EQ(0u, RunJob()) << Report();
        }
        ExpectBackupOnDisk("B", nVersion + 2, nBig);

        ASSERT_TRUE(disks.Insert("A"));
        // What the question left needs no opening to be put right.
        if (c.nWay != asked)
            OpenByCopy();
        EXPECT_TRUE(earlier == FilesOn(disks, "A")) << "the earlier backup is not back as it was";
        WriteSources(nVersion + 3, nBig);
        if (c.nWay != asked) {
            ASSERT_EQ(0u, RunJob()) << Report();
            ExpectBackupOnDisk("A", nVersion + 3, nBig);
            EXPECT_EQ("", RunLogFaultsSince(logs)) << RunLogTextSince(logs);
            nVersion += 3;
            continue;
        }
        // The same disk given at the question as it is: the backup's first part fills it, and a
        // blank disk given at the next question takes the rest. The earlier backup on the first
        // disk is the older one now: it goes once that disk is seen again.
        ASSERT_NO_FATAL_FAILURE(AnswerAndComplete({[] {}, [&] { ASSERT_TRUE(m_disks.Insert("D")); }}));
        CString strWaits = LoadText(IDS_RECOVERY_PLACED_WAITS_DISK);
        strWaits = strWaits.Left(strWaits.Find("%2"));
        strWaits.Replace("%1", BackupPath().c_str());
        EXPECT_NE(std::string::npos, Report().find((LPCSTR)strWaits)) << Report();
        ASSERT_TRUE(disks.Insert("A"));
        const std::string firstPart = ReadWholeFile(InDestination("Docs.000"));
        ASSERT_FALSE(firstPart.empty()) << "the backup's first part is not on the first disk";
        // Given once the person has deleted the file, a run on the first disk completes there; the
        // part of the backup that went on onto the other disk stays.
        WriteSources(nVersion + 4, nBig);
        ASSERT_NO_FATAL_FAILURE(AnswerAndComplete({[&] { ASSERT_TRUE(::DeleteFileA(persons.c_str())); }}));
        ExpectBackupAndUsersFiles(nVersion + 4, nBig, {{".windows-label", "A\n"}, {"Docs.000", firstPart}});
        EXPECT_EQ("", RunLogFaultsSince(logs)) << RunLogTextSince(logs);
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
