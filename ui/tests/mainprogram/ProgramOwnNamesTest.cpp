// Vaultra.exe in its own process, run as a schedule runs it (-e -job) on a job whose backup is
// written in parts, beside files of the person's named as the run names its own: parts being
// written (".new"), an earlier backup set aside (".old"), numbered parts that no backup of this
// job wrote. Neither a run, nor a run killed at a chosen step of its swap (through the program's
// step hold) and the opening or run after it, nor an opening of a backup of which the person moved
// a part away, touches any of them: what a run made is known from its own record. The same for a
// volume set beside the person's folders and files under the names its runs make ("<set>.zbnew",
// "<set>.zbold", numbered), through full runs and updates killed at each step of putting their
// set in place. A volume set whose run was killed between the renames of its commit opens, also
// when the program is started on it.
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

namespace ProgramOwnNamesTests
{

class ProgramOwnNamesTest : public OwnNamesJobTest
{
};

// The person's parts-in-the-making and older copies beside the backup's names: a first run and a
// run over its backup (which sets the earlier one aside) leave every one, and end with the backup
// whole; names with a number beyond any part's too. Then the person keeps a file under the name of
// a part that the next backup takes (Docs.005, the new backup of nine parts): that run is refused
// and says why once, in its report and in its run log in the same words; it takes away the parts
// it wrote and puts the earlier backup back, each said in one line with the number of files, and
// the earlier backup is whole under its names.
TEST_F(ProgramOwnNamesTest, RunsLeaveThePersonsFilesNamedLikeTheirOwn)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Folder"), 1000000);
    Files users = WriteUsersFiles({"Docs.000.new", "Docs.007.new", "Docs.zbm.new", "Docs.zbm.old",
                                   "Docs.000.old", "Docs.001.old"});
    for (int nVersion = 1; nVersion <= 2; ++nVersion) {
        SCOPED_TRACE("run " + std::to_string(nVersion));
        WriteSources(nVersion, nBig);
        ASSERT_EQ(0u, RunJob()) << Report();
        ExpectBackupAndUsersFiles(nVersion, nBig, users);
    }

    CStringArray earlier;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), earlier));
    const Files theirs = WriteUsersFiles({"Docs.005"});
    users.insert(theirs.begin(), theirs.end());
    WriteSources(3, 8000000);
    const RunLogEnds logs = TakeRunLogEnds();
    EXPECT_NE(0u, RunJob()) << "a run over the person's file succeeded";
    std::string refused = (LPCSTR)LoadText(IDS_REPORT_NAME_IN_THE_WAY);
    refused.replace(refused.find("%s"), 2, InDestination("Docs.005"));
    const std::string log = RunLogTextSince(logs);
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t nAt = text.find(what); nAt != std::string::npos; nAt = text.find(what, nAt + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(1u, count(Report(), refused)) << Report();
    EXPECT_EQ(1u, count(log, refused)) << log;
    EXPECT_EQ(1u, count(log, " unfinished backup files, ")) << log;
    EXPECT_EQ(1u, count(log, std::to_string(earlier.GetSize()) + " earlier backup files took their names back"))
        << log;
    EXPECT_EQ(0u, count(log, "Removing the unfinished backup file") + count(log, "Putting back the backup file")) << log;
    EXPECT_EQ("", RunLogFaultsSince(logs)) << log;
    ExpectBackupAndUsersFiles(2, nBig, users);
}

// The person moved a part of the backup away and keeps older copies of it under ".old" names:
// opening the backup deletes nothing and renames nothing.
TEST_F(ProgramOwnNamesTest, OpeningABackupWithAPartMovedAwayLeavesTheOlderCopies)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Moved"), 1000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    ASSERT_TRUE(Exists(InDestination("Docs.001"))) << "the backup has fewer parts than the test needs";
    WriteUsersFiles({"Docs.zbm.old", "Docs.000.old", "Docs.001.old"});
    ASSERT_TRUE(::MoveFileA(InDestination("Docs.001").c_str(), m_folder.PathOf("Docs.001").c_str()));
    const Files before = EngineTest::ReadFolderFiles(Destination());
    OpenInSecondCopy();
    EXPECT_TRUE(before == EngineTest::ReadFolderFiles(Destination())) << "the opening changed the folder";
}

// A run over an earlier backup of two parts, beside the person's Docs.001 (and files of the names
// the run would first give its first part and the earlier backup's file set aside), writing a
// backup of three parts, killed at each step of its swap in turn: 1 once its new parts are
// complete, before anything is set aside; 2 with the earlier backup's own file aside; 3 with both
// aside. An opening after the kill finds the earlier backup whole, the person's files as they
// were, nothing of the run's left; a next run of two parts succeeds and leaves them too.
TEST_F(ProgramOwnNamesTest, ARunKilledAtItsSwapLeavesTheEarlierBackupAndThePersonsNumberedFile)
{
    const size_t nBig = 1200000;
    const size_t nLarger = 2200000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Killed"), 1000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
    ASSERT_EQ(2, parts.GetSize()) << "the earlier backup is not of two parts";
    const Files users = WriteUsersFiles({"Docs.001", "Docs.000.new", "Docs.zbm.old"});
    const std::string copy = m_folder.PathOf("Copy");
    ::CreateDirectoryA(copy.c_str(), nullptr);
    ASSERT_TRUE(::CopyFileA(BackupPath().c_str(), (copy + "\\Docs.zbm").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(InDestination("Docs.000").c_str(), (copy + "\\Docs.000").c_str(), FALSE));
    for (int nStep = 1; nStep <= 3; ++nStep) {
        SCOPED_TRACE("killed at step " + std::to_string(nStep));
        WriteSources(2, nLarger);
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "backup-rename#" + std::to_string(nStep));
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached its swap";
        ASSERT_TRUE(run.Run().Kill(99));
        OpenInSecondCopy(copy + "\\Docs.zbm");
        ExpectBackupAndUsersFiles(1, nBig, users);
    }
    WriteSources(3, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(3, nBig, users);
}

// An update of a one-file backup (the job saved with the update mode, run as the schedule runs
// it) beside the person's Docs.zbm.new and Docs.zbm.new1, the names its copy of the backup would
// first take: a run, then runs killed at each step of the update (the copy made; mid-update; just
// before the copy's rename; just after it), each followed by an opening of the backup. The
// person's files stay byte for byte, the backup under its name is whole after each kill (the
// earlier, or the updated once its rename was made), and nothing of the run's is left once the
// backup was opened; a last update succeeds beside them.
TEST_F(ProgramOwnNamesTest, AnUpdateKilledAtItsStepsLeavesThePersonsNewFilesAndAWholeBackup)
{
    const size_t nBig = 1500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Update"), 100000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
    ASSERT_EQ(1, parts.GetSize()) << "the backup is not of one file";
    const Files users = WriteUsersFiles({"Docs.zbm.new", "Docs.zbm.new1"});
    GetCurrentJob().m_nBackupType = 1;
    ASSERT_TRUE(SaveCurrentJob());
    WriteSources(2, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(2, nBig, users);
    const struct
    {
        const char* hold;
        int nVersionAfter;      // of the backup under its name once the run is killed
        bool bCopyBeside;       // the run's copy lies beside the backup while held
    } cases[] = {
        {"update-copy#1", 2, true},
        {"archive-chunk#2", 2, true},
        {"backup-rename#1", 2, true},
        {"update-replaced#1", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        WriteSources(3, nBig);
        {
            HeldProgram run(Program(), JobArguments(), TestProgramFolder(), c.hold);
            ASSERT_TRUE(run.WaitHeld()) << "the update never reached " << c.hold;
            EXPECT_EQ(c.bCopyBeside, Exists(InDestination("Docs.zbm.new2")));
            ASSERT_TRUE(run.Run().Kill(99));
        }
        for (const auto& file : users)
            EXPECT_TRUE(file.second == ReadWholeFile(InDestination(file.first))) << "changed: " << file.first;
        const Files stored = EngineTest::ReadZip(BackupPath());
        EXPECT_TRUE(stored.count(StoredName("big.bin")) != 0 &&
                    stored.at(StoredName("big.bin")) == BigOf(c.nVersionAfter, nBig))
            << "no whole backup of version " << c.nVersionAfter << " under its name";
        OpenInSecondCopy();
        ExpectBackupAndUsersFiles(c.nVersionAfter, nBig, users);
    }
    WriteSources(4, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(4, nBig, users);
}

// A file of the person's kept inside the set's folder, and the person's folder named as a set run
// names the folder it writes into, stay as they are through full runs; nothing else is left
// beside the set.
TEST_F(ProgramOwnNamesTest, FullSetRunsLeaveThePersonsFileInTheSetAndFolderBesideIt)
{
    const size_t nBig = 30000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Sets"), 0);
    const std::string setName = SetFolder().substr(SetFolder().rfind('\\') + 1);
    const std::string plan = SetFolder() + ".zbnew\\plan.txt";
    CreateFolderPath((SetFolder() + ".zbnew").c_str());
    ASSERT_TRUE(WriteWholeFile(plan, "the person's plan"));
    ASSERT_EQ(0u, RunJob()) << Report();
    const std::string notes = SetFolder() + "\\my notes.txt";
    ASSERT_TRUE(WriteWholeFile(notes, "the person's notes"));
    WriteSources(2, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_EQ("the person's notes", ReadWholeFile(notes));
    EXPECT_EQ("the person's plan", ReadWholeFile(plan));
    EXPECT_TRUE(ReadWholeFile(SetFolder() + "\\" + StoredName("notes.txt")) == NotesOf(2));
    EXPECT_TRUE(ReadWholeFile(SetFolder() + "\\" + StoredName("big.bin")) == BigOf(2, nBig));
    for (const auto& file : EngineTest::ReadFolderFiles(Destination())) {
        EXPECT_TRUE(file.first.find(setName + "\\") == 0 || file.first == setName + ".zbnew\\plan.txt")
            << "left beside the set: " << file.first;
    }
}

// A full set run killed between the two renames of its commit (the earlier set aside, the new one
// complete beside it, nothing under the set's name): opened by its folder, as the restore and the
// validation name it, or by its header's path typed on the restore page of a second copy, the new
// set is under its name again and opens.
TEST_F(ProgramOwnNamesTest, ASetKilledBetweenItsRenamesOpensUnderItsName)
{
    const size_t nBig = 30000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Renames"), 0);
    ASSERT_EQ(0u, RunJob()) << Report();
    // A copy of the set, opened in the second copy of the program before the set is.
    const std::string copy = m_folder.PathOf("SetCopy");
    for (const auto& file : EngineTest::ReadFolderFiles(SetFolder())) {
        CreateFolderPath(GetFolderPart((copy + "\\" + file.first).c_str()));
        ASSERT_TRUE(WriteWholeFile(copy + "\\" + file.first, file.second));
    }
    for (int nVersion = 2; nVersion <= 3; ++nVersion) {
        const bool bByHeader = nVersion == 3;
        SCOPED_TRACE(bByHeader ? "opened by its header" : "opened by its folder");
        WriteSources(nVersion, nBig);
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "set-swap#1,set-swap#3");
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached its commit";
        run.Release();
        ASSERT_TRUE(run.WaitHeld()) << "the run never set the earlier set aside";
        ASSERT_TRUE(run.Run().Kill(99));
        ASSERT_FALSE(Exists(SetFolder())) << "the kill was not between the renames";
        if (bByHeader) {
            OpenInSecondCopy(copy + "\\main.zbm", copy, SetFolder() + "\\main.zbm", SetFolder(), "program_set_killed_between_renames_opened");
        } else {
            EXPECT_TRUE(ReadVolumeSetHeader(SetFolder().c_str()));
            GetCurrentJob().ClearRestoreState();
        }
        EXPECT_TRUE(ReadWholeFile(SetFolder() + "\\" + StoredName("notes.txt")) == NotesOf(nVersion));
    }
}

// A set whose full run was killed between the two renames of its commit has nothing (or an empty
// folder) under its name; the program started on it as the shell starts it, on the set's header
// or on its folder, puts the new set under its name, opens it and restores its files.
TEST_F(ProgramOwnNamesTest, TheProgramStartedOnASetKilledBetweenItsRenamesOpensAndRestoresIt)
{
    const size_t nBig = 30000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Started"), 0);
    ASSERT_EQ(0u, RunJob()) << Report();
    const struct
    {
        const char* pszCase;
        bool bEmptyFolder;   // an empty folder under the set's name after the kill
        bool bByHeader;      // started on the set's header, else on its folder
    } cases[] = {
        {"on its header, nothing under its name", false, true},
        {"on its header, an empty folder under its name", true, true},
        {"on its folder, an empty folder under its name", true, false},
    };
    int nVersion = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        WriteSources(++nVersion, nBig);
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "set-swap#1,set-swap#3");
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached its commit";
        run.Release();
        ASSERT_TRUE(run.WaitHeld()) << "the run never set the earlier set aside";
        ASSERT_TRUE(run.Run().Kill(99));
        ASSERT_FALSE(Exists(SetFolder())) << "the kill was not between the renames";
        if (c.bEmptyFolder) {
            ASSERT_TRUE(::CreateDirectoryA(SetFolder().c_str(), nullptr));
        }

        const std::string started = c.bByHeader ? SetFolder() + "\\main.zbm" : SetFolder();
        ProgramRun program(Program(), "\"" + started + "\"", TestProgramFolder());
        HWND hMain = program.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == SetFolder(); }))
            << "the set is not open: " << PathShown(hMain);
        if (nVersion == 2)
            SaveScreenshot(::GetDesktopWindow(), "program_started_on_set_killed_between_renames_opened");
        const std::string target = m_folder.PathOf("Restored" + std::to_string(nVersion));
        ASSERT_TRUE(::CreateDirectoryA(target.c_str(), nullptr));
        ASSERT_NO_FATAL_FAILURE(StartRestoreBelow(hMain, kJob, target, 2));
        const std::string done = (LPCSTR)LoadText(IDS_RESTORE_DONE);
        std::string status;
        EXPECT_TRUE(WaitLong([&] { return (status = WindowText(FindDescendant(hMain, IDC_RPROG_STATUS))) == done; }, 60000))
            << "the restore does not end: " << status;
        if (nVersion == 2)
            SaveScreenshot(::GetDesktopWindow(), "program_started_on_set_killed_between_renames_restored");
        EXPECT_TRUE(CloseMainWindow(hMain));
        EXPECT_TRUE(program.WaitForExit());
        const std::string restored = target + std::string(kSource).substr(2) + "\\";
        EXPECT_TRUE(ReadWholeFile(restored + "notes.txt") == NotesOf(nVersion)) << "not version " << nVersion;
        EXPECT_TRUE(ReadWholeFile(restored + "big.bin") == BigOf(nVersion, nBig)) << "not version " << nVersion;
        EXPECT_TRUE(ReadWholeFile(SetFolder() + "\\" + StoredName("notes.txt")) == NotesOf(nVersion))
            << "the new set is not under its name";
    }
}

// The person keeps, beside a volume set, folders and files under every name a run of the set
// makes or uses: "<set>.zbnew" holding a complete copy of the set and a file "zbaside",
// "<set>.zbnew1" holding a file named as a run's mark, "<set>.zbold" holding an older copy of the
// set, a file "<set>.zbold1". The
// first run over them finds no record of a run and says so, touching nothing; full runs killed at
// each step of their swap, an update killed in its commit and once its header is in, and the
// openings and runs after them, leave each of the person's things as it was, and the set under its
// name the newest complete one.
TEST_F(ProgramOwnNamesTest, SetRunsAndTheirKillsLeaveThePersonsThingsNamedLikeTheirOwn)
{
    const size_t nBig = 30000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Persons"), 0);
    ASSERT_EQ(0u, RunJob()) << Report();
    const std::string set = SetFolder();
    const Files earlier = EngineTest::ReadFolderFiles(set);
    auto copySet = [&earlier](const std::string& folder) {
        for (const auto& file : earlier) {
            CreateFolderPath(GetFolderPart((folder + "\\" + file.first).c_str()));
            ASSERT_TRUE(WriteWholeFile(folder + "\\" + file.first, file.second));
        }
    };
    copySet(set + ".zbnew");
    ASSERT_TRUE(WriteWholeFile(set + ".zbnew\\zbaside", "the person's zbaside"));
    CreateFolderPath((set + ".zbnew1").c_str());
    ASSERT_TRUE(WriteWholeFile(set + ".zbnew1\\plan.txt", "the person's plan"));
    // Named as the mark a run leaves in its own folder.
    ASSERT_TRUE(WriteWholeFile(set + ".zbnew1\\zelvo.run", "Zelvo run 0123456789ABCDEF"));
    copySet(set + ".zbold");
    ASSERT_TRUE(WriteWholeFile(set + ".zbold1", "the person's zbold1"));
    const std::vector<std::string> names = {".zbnew", ".zbnew1", ".zbold"};
    auto persons = [&]() {
        std::map<std::string, Files> things;
        for (const std::string& name : names)
            things[name] = EngineTest::ReadFolderFiles(set + name);
        things[".zbold1"] = {{"", ReadWholeFile(set + ".zbold1")}};
        return things;
    };
    const std::map<std::string, Files> theirs = persons();
    auto expectSet = [&](int nVersion) {
        EXPECT_TRUE(ReadWholeFile(set + "\\" + StoredName("notes.txt")) == NotesOf(nVersion)) << "not version " << nVersion;
        EXPECT_TRUE(ReadWholeFile(set + "\\" + StoredName("big.bin")) == BigOf(nVersion, nBig)) << "not version " << nVersion;
        EXPECT_TRUE(Exists(set + "\\main.zbm"));
        EXPECT_TRUE(theirs == persons()) << "the person's things changed";
        for (const char* name : {".zbnew2", ".zbold2"})
            EXPECT_FALSE(Exists(set + name)) << "left beside the set: " << name;
    };

    const RunLogEnds logs = TakeRunLogEnds();
    WriteSources(2, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_NE(std::string::npos, RunLogTextSince(logs).find("No record of an ended run of the backup set"));
    EXPECT_EQ("", RunLogFaultsSince(logs)) << RunLogTextSince(logs);
    expectSet(2);

    // Full runs killed at each step of the swap: 1 before their catalog is written, 2 once the new
    // set is complete and ready beside the set, 3 between the renames, 4 before the set aside is
    // deleted. An opening sorts out the first and the last, the next run the others, whose run
    // log says nothing twice.
    int nVersion = 2;
    for (int nStep = 1; nStep <= 4; ++nStep) {
        SCOPED_TRACE("full run killed at step " + std::to_string(nStep) + " of its swap");
        WriteSources(++nVersion, nBig);
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "set-swap#" + std::to_string(nStep));
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached its swap";
        ASSERT_TRUE(run.Run().Kill(99));
        if (nStep == 1 || nStep == 4) {
            OpenInSecondCopy(std::string(), std::string(), set + "\\main.zbm", set);
            expectSet(nStep == 1 ? nVersion - 1 : nVersion);
            if (nStep == 1)
                --nVersion;
        } else {
            WriteSources(++nVersion, nBig);
            const RunLogEnds next = TakeRunLogEnds();
            ASSERT_EQ(0u, RunJob()) << Report();
            expectSet(nVersion);
            EXPECT_EQ("", RunLogFaultsSince(next)) << RunLogTextSince(next);
        }
    }

    // An update killed in its commit, then once its header is in; each opened after.
    GetCurrentJob().m_nBackupType = 1;
    ASSERT_TRUE(SaveCurrentJob());
    for (const char* pszHold : {"set-commit#3", "set-committed#1"}) {
        SCOPED_TRACE(std::string("update killed at ") + pszHold);
        const bool bPlaced = strcmp(pszHold, "set-committed#1") == 0;
        WriteSources(++nVersion, nBig);
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), pszHold);
        ASSERT_TRUE(run.WaitHeld()) << "the update never reached its commit";
        ASSERT_TRUE(run.Run().Kill(99));
        OpenInSecondCopy(std::string(), std::string(), set + "\\main.zbm", set);
        if (!bPlaced)
            --nVersion;
        expectSet(nVersion);
    }
    ASSERT_EQ(0u, RunJob()) << Report();
    expectSet(nVersion);
}

}  // namespace ProgramOwnNamesTests
