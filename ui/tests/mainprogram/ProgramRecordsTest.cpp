// Vaultra.exe in its own process, run as a schedule runs it (-e -job), on what the records of killed
// runs of one backup do when they meet: records are sorted out newest first, and what an earlier
// run set aside never takes a name that a later run of the backup completed or set free, so the
// newest complete backup ends under the backup's name. A leftover is the run's own only by what
// that run alone wrote into it: an update's copy carries the run's mark from its first byte, so a
// copy of the backup the person saves under its name stays. What a recovery leaves in place (a
// record it waits on or cannot read) is named where the person looks: in the message of an
// opening that fails and in the next run's report, with the file that holds the earlier backup;
// the run log says it once.
#include "mfc/testkit/RemovableDisks.h"
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

#include "foundation/AppPaths.h"

#include <shlobj.h>

#include <algorithm>

namespace ProgramOwnNamesTests
{

class ProgramRecordsTest : public OwnNamesJobTest
{
protected:
    ProgramRecordsTest() : m_disks(m_folder.PathOf("Disks"))
    {
        ::CreateDirectoryA(m_folder.PathOf("Disks").c_str(), nullptr);
    }

    // The version of the tree that the backup's file under the name holds; 0 when none does.
    int VersionUnderTheName(size_t nBig) const
    {
        const Files files = EngineTest::JoinStoredFiles(EngineTest::ReadZip(BackupPath()));
        auto it = files.find(StoredName("notes.txt"));
        for (int nVersion = 1; it != files.end() && nVersion < 20; ++nVersion) {
            if (it->second == NotesOf(nVersion) && files.at(StoredName("big.bin")) == BigOf(nVersion, nBig))
                return nVersion;
        }
        return 0;
    }

    // A copy of the backup outside its folder: the program started on it opens the backup by the
    // restore page's Open, as a person does while nothing may lie under its name.
    std::string KeepCopy()
    {
        const std::string copy = m_folder.PathOf("Copy.zbm");
        EXPECT_TRUE(::CopyFileA(BackupPath().c_str(), copy.c_str(), FALSE));
        return copy;
    }

    // The person opens the backup on the restore page of a program started on the copy: the
    // text of the message that the opening shows, empty when it shows none and opens the backup.
    std::string OpenAsAPerson(const std::string& copy)
    {
        ProgramRun second(Program(), "\"" + copy + "\"", TestProgramFolder());
        HWND hMain = second.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        EXPECT_NE(nullptr, hMain);
        if (hMain == nullptr)
            return std::string();
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == copy; })) << "the copy was not opened";
        OpenOnRestorePage(hMain, BackupPath());
        std::string said;
        HWND hBox = nullptr;
        // Opened, the page shows the job's name from the backup's header.
        EXPECT_TRUE(ProgramRun::WaitUntil([&] {
            hBox = FindMessageBoxOf(hMain);
            return hBox != nullptr ||
                   (PathShown(hMain) == BackupPath() && WindowText(FindDescendant(hMain, IDC_RINFO_NAME)) == kJob);
        })) << "the opening neither showed the backup nor said anything: " << PathShown(hMain);
        if (hBox != nullptr) {
            said = WindowText(::GetDlgItem(hBox, kMessageBoxTextId));
            SaveScreenshot(::GetDesktopWindow(), "records-open-message");
            ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(ProgramRun::WaitUntil([&] { return !::IsWindow(hBox); }));
        }
        EXPECT_TRUE(CloseMainWindow(hMain));
        EXPECT_TRUE(second.WaitForExit());
        return said;
    }

    // The records of ended runs in the program's data folder.
    static std::vector<std::string> RunRecords()
    {
        std::vector<std::string> records;
        const std::string folder = (LPCSTR)GetSpecialFolder(CSIDL_APPDATA) + std::string("\\Zelvo-Soft\\ZBMData\\Runs");
        for (const std::string& name : FilesBelow(folder)) {
            if (name.size() > 5 && name.substr(name.size() - 5) == ".zrun")
                records.push_back(folder + "\\" + name);
        }
        return records;
    }

    RemovableDisks m_disks;
};

// A backup of one archive on a removable disk. A run killed while it writes sets the backup
// aside; the person copies that file back under the backup's name by hand, so that the run's
// record cannot put it back and waits. A later run completes (or is killed just as it marks that
// record superseded, its backup complete under the name); another one is killed with that backup
// aside. However the records are listed, an opening puts the newest complete backup back under
// the name: the earlier one stays under the name it has, and the completing run's report says
// where. Done twice: a record listed first in one round may come second in the next.
TEST_F(ProgramRecordsTest, TheNewestCompleteBackupEndsUnderTheNameWhateverOrderTheRecordsMeetIn)
{
    const size_t nBig = 3000000;
    ASSERT_TRUE(m_disks.Insert("A"));
    SaveJob("R:\\", 1, CProjectData::mediaRemovable);
    int nVersion = 1;
    WriteSources(nVersion, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    Files kept = {{".windows-label", "A\n"}};
    for (int nRound = 1; nRound <= 2; ++nRound) {
        SCOPED_TRACE("round " + std::to_string(nRound));
        const std::string earlier = ReadWholeFile(BackupPath());
        WriteSources(++nVersion, nBig);
        ASSERT_NO_FATAL_FAILURE(KillAt("archive-chunk#30"));
        std::string aside;
        for (const auto& file : EngineTest::ReadFolderFiles(Destination())) {
            if (file.second == earlier && file.first != "Docs.zbm")
                aside = file.first;
        }
        ASSERT_FALSE(aside.empty()) << "the backup is not aside";
        const std::string asidePath = BackupPath().substr(0, BackupPath().rfind('\\') + 1) + aside;
        ASSERT_TRUE(::CopyFileA(asidePath.c_str(), BackupPath().c_str(), TRUE));
        kept[aside] = earlier;

        WriteSources(++nVersion, nBig);
        if (nRound == 1) {
            ASSERT_EQ(0u, RunJob()) << Report();
            EXPECT_NE(std::string::npos, Report().find(asidePath))
                << "the report does not say where the earlier backup stays: " << Report();
        } else {
            ASSERT_NO_FATAL_FAILURE(KillAt("record-superseded#1"));
        }
        ASSERT_EQ(nVersion, VersionUnderTheName(nBig));
        const std::string complete = ReadWholeFile(BackupPath());
        const std::string copy = KeepCopy();
        WriteSources(nVersion + 1, nBig);
        ASSERT_NO_FATAL_FAILURE(KillAt("archive-chunk#30"));
        ASSERT_FALSE(Exists(BackupPath())) << "the killed run left something under the name";
        EXPECT_EQ("", OpenAsAPerson(copy));
        EXPECT_TRUE(complete == ReadWholeFile(BackupPath())) << "an older backup took the newest one's name";
        Files expected = kept;
        expected["Docs.zbm"] = complete;
        EXPECT_TRUE(expected == EngineTest::ReadFolderFiles(Destination())) << "the earlier backups did not stay as they were";
        ++nVersion;
    }
}

// An update of a one-file backup killed while it copies the backup, once it made its copy and
// while the update's deletions move the copy's entries: the person then saves a copy of the
// backup under the copy's name (a copy over a file keeps its number). The next run leaves the
// person's file byte for byte and updates the backup; killed at the same step with nothing
// saved over, the run's copy goes with the next run.
TEST_F(ProgramRecordsTest, AnUpdatesCopyIsKnownByItsRunsMarkNotByTheBackupsBytes)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Update"), 100000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    GetCurrentJob().m_nBackupType = 1;
    ASSERT_TRUE(SaveCurrentJob());
    const char* holds[] = {"copy-made#1", "copy-chunk#2", "delete-chunk#1"};
    int nVersion = 1;
    Files users;
    for (const char* pszHold : holds) {
        SCOPED_TRACE(pszHold);
        const std::string leftover = BackupPath() + ".new" + (users.empty() ? "" : std::to_string(users.size()));
        const std::string name = leftover.substr(leftover.rfind('\\') + 1);
        WriteSources(++nVersion, nBig);
        ASSERT_NO_FATAL_FAILURE(KillAt(pszHold));
        ASSERT_TRUE(Exists(leftover)) << "the update made no copy";
        const FileIdentity before = EngineTest::IdentityOf(leftover);
        ASSERT_TRUE(::CopyFileA(BackupPath().c_str(), leftover.c_str(), FALSE));
        ASSERT_TRUE(before == EngineTest::IdentityOf(leftover)) << "the copy got a number of its own";
        users[name] = ReadWholeFile(leftover);
        ASSERT_EQ(0u, RunJob()) << Report();
        ExpectBackupAndUsersFiles(nVersion, nBig, users);

        WriteSources(++nVersion, nBig);
        ASSERT_NO_FATAL_FAILURE(KillAt(pszHold));
        ASSERT_EQ(0u, RunJob()) << Report();
        ExpectBackupAndUsersFiles(nVersion, nBig, users);
    }
}

// A run killed with the earlier backup aside leaves a record that the program cannot read (one of
// an earlier program's form): nothing of it is acted on, and an opening of the backup, which finds
// nothing under the name, says which file holds the earlier backup; so does the next run's report,
// and its run log says it once, in the report's words.
TEST_F(ProgramRecordsTest, ARecordThatCannotBeReadIsNamedWhereThePersonLooks)
{
    const size_t nBig = 3000000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Unread"), 100000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    const std::string copy = KeepCopy();
    const std::vector<std::string> others = RunRecords();
    WriteSources(2, nBig);
    // Killed once the earlier backup went aside, before the new one took its name.
    ASSERT_NO_FATAL_FAILURE(KillAt("backup-rename#2"));
    ASSERT_FALSE(Exists(BackupPath()));
    std::vector<std::string> records;
    for (const std::string& record : RunRecords()) {
        if (std::find(others.begin(), others.end(), record) == others.end())
            records.push_back(record);
    }
    ASSERT_EQ(1u, records.size());
    std::string text = ReadWholeFile(records[0]);
    ASSERT_EQ(0u, text.find("Zelvo run record 2\r\n"));
    text.replace(0, 18, "Zelvo run record 1");
    ASSERT_TRUE(WriteWholeFile(records[0], text));

    const std::string said = OpenAsAPerson(copy);
    EXPECT_NE(std::string::npos, said.find(BackupPath() + ".old")) << "the opening says: " << said;
    EXPECT_NE(std::string::npos, said.find(records[0])) << "the opening says: " << said;
    EXPECT_TRUE(Exists(BackupPath() + ".old"));
    EXPECT_TRUE(Exists(records[0]));

    WriteSources(3, nBig);
    const RunLogEnds logs = TakeRunLogEnds();
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_NE(std::string::npos, Report().find(BackupPath() + ".old")) << Report();
    const std::string log = RunLogTextSince(logs);
    const std::string unread = "A run of " + BackupPath() + " that did not end left a record that cannot be read";
    EXPECT_NE(std::string::npos, log.find(unread)) << log;
    EXPECT_EQ("", RunLogFaultsSince(logs)) << log;
    // The program keeps a record it cannot read; the record the test made so goes with the test.
    EXPECT_TRUE(::DeleteFileA(records[0].c_str()));
}

// A backup in parts on a removable disk, run killed on disk A; the next run meets disk B. Its run
// log says once which backup's run waits and for which disk (named by the backup, not by the
// record's file), not once for each part the record names nor at each step that meets the record,
// and says nothing else twice; its report names the waiting run with its disk. With disk A back,
// the run after puts the earlier backup back, and its log too says each thing once.
TEST_F(ProgramRecordsTest, ARecordWaitingForItsDiskIsSaidOnce)
{
    const size_t nBig = 4500000;
    SaveJob("R:\\", 1000000);
    for (const char* pszDisk : {"A", "B"}) {
        ASSERT_TRUE(m_disks.Insert(pszDisk));
        WriteSources(1, nBig);
        ASSERT_EQ(0u, RunJob()) << Report();
    }
    ASSERT_TRUE(m_disks.Insert("A"));
    WriteSources(2, nBig);
    const std::vector<std::string> others = RunRecords();
    // Several new parts are written.
    ASSERT_NO_FATAL_FAILURE(KillAt("part-made#3"));
    std::string record;
    for (const std::string& path : RunRecords()) {
        if (std::find(others.begin(), others.end(), path) == others.end())
            record = path;
    }
    ASSERT_FALSE(record.empty()) << "the killed run left no record";
    ASSERT_TRUE(m_disks.Insert("B"));
    const RunLogEnds logs = TakeRunLogEnds();
    WriteSources(3, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    const std::string log = RunLogTextSince(logs);
    const std::string waits = "A run of R:\\Docs.zbm that did not end waits for its disk";
    size_t nLines = 0;
    for (size_t nAt = log.find(waits); nAt != std::string::npos; nAt = log.find(waits, nAt + 1))
        ++nLines;
    EXPECT_EQ(std::string::npos, log.find("is not where the run left it")) << log;
    EXPECT_EQ(1u, nLines) << log;
    EXPECT_EQ(std::string::npos, log.find(record)) << log;
    EXPECT_EQ("", RunLogFaultsSince(logs)) << log;
    EXPECT_NE(std::string::npos, Report().find(waits)) << Report();

    // The disk back, the next run puts its earlier backup back first and leaves no record.
    ASSERT_TRUE(m_disks.Insert("A"));
    WriteSources(4, nBig);
    const RunLogEnds backLogs = TakeRunLogEnds();
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_EQ("", RunLogFaultsSince(backLogs)) << RunLogTextSince(backLogs);
    ExpectBackupAndUsersFiles(4, nBig, {{".windows-label", "A\n"}});
    EXPECT_FALSE(Exists(record)) << "the record stays";
}

}  // namespace ProgramOwnNamesTests
