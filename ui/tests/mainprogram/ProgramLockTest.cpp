// Vaultra.exe in its own process, run as a schedule runs a job (-e -job), and held from outside at
// an exact step (HeldProgram) while a second run of the same job starts: the second is refused,
// changes nothing and says why, whatever the person keeps under the names of the lock beside the
// backup (a file, a read-only file, a folder): those stay as they were, and the run's own lock goes
// with it, also when it is killed. A disc job started twice is refused the same way. A run whose
// lock cannot be made (the backup's path leaves no room for its name) does not run: it fails with
// the reason and the earlier backup stays as it was. A volume set without its header fails its
// validation, saying so, and saying too that a run is writing it while one holds its lock.
#include "engine/BackupLock.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/FolderLock.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using EngineTest::Exists;
using EngineTest::MakeBytes;

// Named, not anonymous: the test files are compiled in batches, where anonymous names meet.
namespace ProgramLockTests
{

const char kLockJob[] = "Locks";
const char kLockSource[] = "C:\\zelvo-program-locks";

// What the person keeps under one of the lock's names beside the backup.
struct PersonsThing
{
    int nName;               // the name's number in the walk
    const char* pszBytes;    // nullptr: a folder holding a file
    bool bReadOnly;
};

class ProgramLockTest : public ::testing::Test
{
protected:
    ProgramLockTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.Save();
        RemoveProjectFolder(kLockJob);
        DeleteTree(kLockSource, TRUE, TRUE);
        ::CreateDirectoryA(kLockSource, nullptr);
    }
    ~ProgramLockTest() override
    {
        for (const std::string& path : m_readOnly)
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveProjectFolder(kLockJob);
        DeleteTree(kLockSource, TRUE, TRUE);
        ::RemoveDirectoryA(kLockSource);
        GetCurrentJob().ResetToDefaults();
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string SourcePath(const std::string& file) { return std::string(kLockSource) + "\\" + file; }
    static std::string JobArguments() { return std::string("-e -job \"") + kLockJob + "\" -quick -novalidate"; }

    // The tree in its version, newer than any copy of it: big enough that a run passes many steps
    // of its archive.
    void WriteSources(int nVersion)
    {
        ASSERT_TRUE(WriteWholeFile(SourcePath("notes.txt"), MakeBytes(3000, 10 + (unsigned)nVersion, true)));
        ASSERT_TRUE(WriteWholeFile(SourcePath("big.bin"), MakeBytes(600000, 50 + (unsigned)nVersion, false)));
        for (const char* pszFile : {"notes.txt", "big.bin"})
            EngineTest::MakeHoursNewer(SourcePath(pszFile), nVersion);
    }
    std::string Version(int nVersion) const { return MakeBytes(600000, 50 + (unsigned)nVersion, false); }

    // Saves the job backing up the tree into the folder as one archive file "Docs.zbm", or as the
    // volume set "Vset"; its My Files tick made as the folders page makes it.
    void SaveJob(const std::string& destination, bool bSet)
    {
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kLockJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = bSet ? CProjectData::storageVolumeSet : CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_bSelfExtracting = FALSE;
        job.m_strBackupFileName = bSet ? "Vset.zbm" : "Docs.zbm";
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kLockSource)) << "the tree's folder was not ticked";
    }
    void SaveBackupType(int nBackupType)
    {
        GetCurrentJob().m_nBackupType = nBackupType;
        ASSERT_TRUE(SaveCurrentJob());
    }

    std::string BackupPath() const { return (LPCSTR)GetCurrentJob().GetBackupFilePath(); }
    std::string SetFolder() const { return (LPCSTR)GetVolumeSetFolder(GetCurrentJob()); }
    std::string Destination() const { return (LPCSTR)GetCurrentJob().GetDestinationFolder(); }
    std::string Report() const { return ReadReplacedFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // Runs the job to its end: its exit code.
    DWORD RunJob()
    {
        ProgramRun run(Program(), JobArguments(), TestProgramFolder());
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.WaitForExit()) << "the job waits for a person";
        return run.ExitCode();
    }

    // The path of the lock's name number nName beside the backup or set of the path.
    static std::string LockPath(const std::string& target, int nName)
    {
        const size_t nSlash = target.rfind('\\');
        return target.substr(0, nSlash + 1) + (LPCSTR)CBackupLock::LockName(target.substr(nSlash + 1).c_str(), nName);
    }

    void PutPersonsThings(const std::string& target, const std::vector<PersonsThing>& things)
    {
        for (const PersonsThing& thing : things) {
            const std::string path = LockPath(target, thing.nName);
            if (thing.pszBytes == nullptr) {
                ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << path;
                ASSERT_TRUE(WriteWholeFile(path + "\\inside.txt", "the person's own")) << path;
                continue;
            }
            ASSERT_TRUE(WriteWholeFile(path, thing.pszBytes)) << path;
            if (thing.bReadOnly) {
                ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
                m_readOnly.push_back(path);
            }
        }
    }
    void ExpectPersonsThings(const std::string& target, const std::vector<PersonsThing>& things)
    {
        for (const PersonsThing& thing : things) {
            const std::string path = LockPath(target, thing.nName);
            if (thing.pszBytes == nullptr) {
                EXPECT_EQ("the person's own", ReadWholeFile(path + "\\inside.txt")) << path;
                continue;
            }
            EXPECT_TRUE(Exists(path)) << path;
            EXPECT_EQ(thing.pszBytes, ReadWholeFile(path)) << path;
            EXPECT_EQ(thing.bReadOnly, (::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0) << path;
        }
    }

    // The stored bytes of big.bin in the backup or set under its name.
    std::string StoredBig(bool bSet) const
    {
        std::string stored = SourcePath("big.bin");
        stored.erase(1, 1);   // the drive's colon
        if (bSet)
            return ReadWholeFile(SetFolder() + "\\" + stored);
        const std::map<std::string, std::string> entries = EngineTest::ReadZip(BackupPath());
        auto it = entries.find(stored);
        return it != entries.end() ? it->second : std::string();
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
    std::vector<std::string> m_readOnly;
};

// The person's things under the first names of the lock beside a one-file backup and beside a
// volume set. Every run leaves them as they were; a run held in its archive holds a lock of its
// own all the same, so the same job started meanwhile is refused and changes nothing; the run
// killed there leaves no lock, and the next run goes ahead.
TEST_F(ProgramLockTest, TheSameJobStartedTwiceIsRefusedWhateverLiesUnderTheLocksNames)
{
    struct Case
    {
        const char* pszWhat;
        bool bSet;
        std::vector<PersonsThing> things;
    };
    const Case cases[] = {
        {"one file", false, {{0, "the person's notes", false}, {1, "read-only notes", true}, {2, nullptr, false}}},
        {"volume set", true, {{0, "read-only notes", true}, {1, "", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const std::string destination = m_folder.PathOf(c.bSet ? "Sets" : "Files");
        ASSERT_TRUE(::CreateDirectoryA(destination.c_str(), nullptr));
        WriteSources(1);
        SaveJob(destination, c.bSet);
        const std::string target = c.bSet ? SetFolder() : BackupPath();
        PutPersonsThings(target, c.things);
        ASSERT_EQ(0u, RunJob()) << Report();
        ExpectPersonsThings(target, c.things);
        const int nRunsName = (int)c.things.size();
        EXPECT_EQ(CFolderLock::foundNothing, CFolderLock::Look(destination.c_str(), GetFileNamePart(LockPath(target, nRunsName).c_str())));

        WriteSources(2);
        {
            HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "archive-chunk#2");
            ASSERT_TRUE(run.WaitHeld()) << "the run never wrote its archive";
            EXPECT_TRUE(CBackupLock::IsTaken(target.c_str()));
            const std::map<std::string, std::string> during = EngineTest::ReadFolderFiles(destination);
            EXPECT_NE(0u, RunJob());
            EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_BACKUP_IN_USE))) << Report();
            EXPECT_TRUE(during == EngineTest::ReadFolderFiles(destination)) << "the second run changed the backup's files";
            run.Release();
            ASSERT_TRUE(run.Run().WaitForExit());
            EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
        }
        EXPECT_TRUE(StoredBig(c.bSet) == Version(2));
        ExpectPersonsThings(target, c.things);

        WriteSources(3);
        {
            HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "archive-chunk#2");
            ASSERT_TRUE(run.WaitHeld()) << "the run never wrote its archive";
            ASSERT_TRUE(run.Run().Kill(99));
        }
        EXPECT_FALSE(CBackupLock::IsTaken(target.c_str())) << "the killed run's lock stayed";
        EXPECT_FALSE(Exists(LockPath(target, nRunsName))) << "the killed run's lock stayed";
        ExpectPersonsThings(target, c.things);
        ASSERT_EQ(0u, RunJob()) << Report();
        EXPECT_TRUE(StoredBig(c.bSet) == Version(3));
        ExpectPersonsThings(target, c.things);
        for (const std::string& path : m_readOnly)
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        m_readOnly.clear();
    }
}

// The earlier backup moved by the person into a folder whose path leaves the backup's name 254
// characters: its files fit the path limit, the lock beside it does not. The run does not go on
// without its lock: it fails with the reason in its report and changes nothing of the backup.
TEST_F(ProgramLockTest, ARunWhoseLockCannotBeMadeFailsWithTheReasonAndChangesNothing)
{
    WriteSources(1);
    const std::string shortFolder = m_folder.PathOf("Short");
    ASSERT_TRUE(::CreateDirectoryA(shortFolder.c_str(), nullptr));
    SaveJob(shortFolder, false);
    ASSERT_EQ(0u, RunJob()) << Report();

    std::string longFolder = m_folder.PathOf("L");
    const size_t nBackupName = std::string("\\Docs.zbm").size();
    longFolder += std::string(254 - nBackupName - longFolder.size(), 'o');
    ASSERT_TRUE(::MoveFileA(shortFolder.c_str(), longFolder.c_str()));
    SaveJob(longFolder, false);
    ASSERT_EQ(254u, BackupPath().size());
    const std::map<std::string, std::string> before = EngineTest::ReadFolderFiles(longFolder);
    ASSERT_EQ(1u, before.size());

    WriteSources(2);
    EXPECT_NE(0u, RunJob());
    const std::string report = Report();
    const std::string reason = (LPCSTR)LoadText(IDS_BACKUP_LOCK_NOT_MADE);
    EXPECT_NE(std::string::npos, report.find(reason.substr(0, reason.find('(')))) << report;
    EXPECT_NE(std::string::npos, report.find(LockPath(BackupPath(), 0))) << report;
    EXPECT_TRUE(before == EngineTest::ReadFolderFiles(longFolder)) << "the run changed the backup";
}

// A copy of a finished set without its header, and a set whose update is held once its new
// catalog is in and its header not yet: no open reads either, and the validation says so, and
// for the second that a run is writing the set. The update then ends with a set that validates.
TEST_F(ProgramLockTest, AVolumeSetWithoutItsHeaderFailsItsValidation)
{
    const std::string destination = m_folder.PathOf("Sets");
    ASSERT_TRUE(::CreateDirectoryA(destination.c_str(), nullptr));
    WriteSources(1);
    SaveJob(destination, true);
    ASSERT_EQ(0u, RunJob()) << Report();
    const std::string noHeader = (LPCSTR)LoadText(IDS_VERIFY_NO_SET_HEADER);
    const std::string inUse = (LPCSTR)LoadText(IDS_VERIFY_SET_IN_USE);

    const std::string copy = m_folder.PathOf("Copy");
    for (const auto& file : EngineTest::ReadFolderFiles(SetFolder())) {
        if (file.first == "main.zbm")
            continue;
        const std::string path = copy + "\\" + file.first;
        CreateFolderPath(path.substr(0, path.rfind('\\')).c_str());
        ASSERT_TRUE(WriteWholeFile(path, file.second)) << file.first;
    }
    ASSERT_TRUE(Exists(copy + "\\index.zdx"));
    EXPECT_EQ(16u, EngineTest::ValidateBackup(GetBackupManager(), copy, 0));
    std::string report = (LPCSTR)GetBackupManager().m_report.GetText();
    EXPECT_NE(std::string::npos, report.find(noHeader)) << report;
    EXPECT_EQ(std::string::npos, report.find(inUse)) << report;

    WriteSources(2);
    SaveBackupType(1);
    std::string holds;
    const int nHolds = 40;
    for (int n = 1; n <= nHolds; ++n)
        holds += (n > 1 ? "," : "") + std::string("set-commit#") + std::to_string(n);
    HeldProgram run(Program(), JobArguments(), TestProgramFolder(), holds);
    bool bCatalogIn = false;
    for (int n = 1; n <= nHolds && !bCatalogIn; ++n) {
        ASSERT_TRUE(run.WaitHeld()) << "the update never put its catalog in";
        bCatalogIn = Exists(SetFolder() + "\\indexcrc.zdx") && !Exists(SetFolder() + "\\main.zbm");
        if (!bCatalogIn)
            run.Release();
    }
    ASSERT_TRUE(bCatalogIn);
    EXPECT_EQ(16u, EngineTest::ValidateBackup(GetBackupManager(), SetFolder(), 0));
    report = (LPCSTR)GetBackupManager().m_report.GetText();
    EXPECT_NE(std::string::npos, report.find(noHeader)) << report;
    EXPECT_NE(std::string::npos, report.find(inUse)) << report;
    for (int n = 0; n < nHolds && !run.Run().WaitForExit(); ++n)
        run.Release();
    EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
    EXPECT_EQ(17u, EngineTest::ValidateBackup(GetBackupManager(), SetFolder(), 0));
}

// A disc job, burned from the temporary folder, started again while its run writes: the second
// run is refused, saying why, and the first ends with its backup on the disc.
TEST_F(ProgramLockTest, TheSameDiscJobStartedTwiceIsRefused)
{
    const std::string disc = "S:\\Docs.zbm";
    if (::GetDriveTypeA("S:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "the test environment has no CD-ROM drive S:";
    ::DeleteFileA(disc.c_str());
    WriteSources(1);
    SaveJob(m_folder.PathOf("Unused"), false);
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.m_strFolder2 = "S:\\";
    job.m_nDiscDrive = 0;
    job.SetDiscListIndex(0);
    job.SetDiscFileCopy(FALSE);
    job.ForgetMeasuredDisc();
    job.BuildBackupFileName();
    ASSERT_TRUE(SaveCurrentJob());
    // The lock of a burned backup lies in the job's folder, under the backup's name: what the
    // person keeps there stays.
    const std::string jobsBackup = (LPCSTR)GetProjectFolderPath(job, "Docs.zbm");
    const std::vector<PersonsThing> things = {{0, "the person's notes", false}};
    PutPersonsThings(jobsBackup, things);

    {
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "archive-chunk#2");
        ASSERT_TRUE(run.WaitHeld()) << "the run never wrote its archive";
        EXPECT_NE(0u, RunJob());
        EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_BACKUP_IN_USE))) << Report();
        EXPECT_FALSE(Exists(disc)) << "the second run burned a disc";
        run.Release();
        ASSERT_TRUE(run.Run().WaitForExit());
        EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
    }
    EXPECT_TRUE(Exists(disc)) << Report();
    ExpectPersonsThings(jobsBackup, things);
    ::DeleteFileA(disc.c_str());
}

}  // namespace ProgramLockTests
