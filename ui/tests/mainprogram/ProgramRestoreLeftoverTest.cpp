// Vaultra.exe in its own process restores a backup of big.bin (one archive, or parts that cut the
// file across them) and is killed in the middle of the file, held at one of its steps: after a
// chunk was written and noted, with a chunk noted before its bytes went in, or with its bytes in
// before they were noted. The person then saves another version of big.bin over what the restore
// left (a copy over a file keeps its index): the same first 4 KB, other bytes after, of the size
// left or of a size within a chunk of it. The next start of the program keeps the person's file
// byte for byte; without the person's file, it removes what the restore left. What the restore
// left is never taken for a file of the person's: open in the person's viewer, it is counted among
// the files not restored, with the reason; of its whole size but killed before its check, it goes.
// The backups are made once by the program's own runs and shared by the tests.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Settings.h"
#include "mfc/testkit/FileHolder.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Named, not anonymous: the test files are compiled in batches, where anonymous names meet.
namespace ProgramRestoreLeftoverTests
{

const char kLeftoverJob[] = "Leftover";
const char kLeftoverSource[] = "C:\\zelvo-restore-leftover";
const size_t kHead = 4096;
const size_t kChunk = 65536;

struct Case
{
    const char* what;
    const char* hold;
    size_t nLeft;        // the bytes the restore left; 0: more than the first piece, of 1,000,000
    bool bSaved;         // the person saves another version over it
    long nSizeChange;    // of the version saved, from the size left
};

// A backup of big.bin that the program's own run made, shared by the tests that restore it.
struct Backup
{
    size_t nSize;
    int nPartSize;
    std::string path;   // the file the program is started on
};

class ProgramRestoreLeftoverTest : public ::testing::Test
{
protected:
    ProgramRestoreLeftoverTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.m_nQuitb = 1;
        settings.Save();
    }
    ~ProgramRestoreLeftoverTest() override { GetCurrentJob().ResetToDefaults(); }

    static void TearDownTestSuite()
    {
        RemoveProjectFolder(kLeftoverJob);
        DeleteTree(kLeftoverSource, TRUE, TRUE);
        s_backups.clear();
        s_pBackupFolder.reset();
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string Source() { return std::string(kLeftoverSource) + "\\big.bin"; }

    // The backup of big.bin of the size, in one archive or in parts of the size, is the one the
    // test restores: the program's own run of a saved job makes it the first time a test asks for
    // it, the next tests share it.
    void BackUp(size_t nBig, int nPartSize)
    {
        m_bytes = EngineTest::MakeBytes(nBig, 2, false);
        for (const Backup& backup : s_backups) {
            if (backup.nSize == nBig && backup.nPartSize == nPartSize) {
                m_backup = backup.path;
                return;
            }
        }
        if (!s_pBackupFolder) {
            RemoveProjectFolder(kLeftoverJob);
            DeleteTree(kLeftoverSource, TRUE, TRUE);
            ::CreateDirectoryA(kLeftoverSource, nullptr);
            s_pBackupFolder.reset(new TempFolder);
        }
        ASSERT_TRUE(WriteWholeFile(Source(), m_bytes));
        const std::string destination = s_pBackupFolder->PathOf(std::to_string(s_backups.size()));
        ASSERT_TRUE(::CreateDirectoryA(destination.c_str(), nullptr));
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kLeftoverJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        if (nPartSize > 0) {
            job.m_strMediaSize3.Format("%d bytes", nPartSize);
            job.m_nVolumeSize0 = nPartSize;
        }
        job.m_bSelfExtracting = FALSE;
        job.m_strBackupFileName = "Leftover.zbm";
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kLeftoverSource));
        ProgramRun run(Program(), std::string("-e -job \"") + kLeftoverJob + "\" -quick -novalidate", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
        ASSERT_EQ(0u, run.ExitCode());
        m_backup = (LPCSTR)job.GetBackupFilePath();
        s_backups.push_back({nBig, nPartSize, m_backup});
    }

    // The test's own copy of the backup it restores, every file beside it copied, is the one it
    // restores from now on: the program is started on the copy.
    void CopyBackup(const TempFolder& folder)
    {
        const std::string from = m_backup.substr(0, m_backup.rfind('\\'));
        CStringArray names;
        ASSERT_TRUE(ListFolderEntries(names, from.c_str(), "*", TRUE));
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            const std::string name = (LPCSTR)names[i];
            ASSERT_TRUE(::CopyFileA((from + "\\" + name).c_str(), folder.PathOf(name).c_str(), TRUE));
        }
        m_backup = folder.PathOf(m_backup.substr(m_backup.rfind('\\') + 1));
    }

    // big.bin below the folder a restore of the backup is made to.
    static std::string BigBelow(const std::string& folder)
    {
        return folder + std::string(kLeftoverSource).substr(2) + "\\big.bin";
    }

    // The program started on the backup, as opening it in the shell starts it, restores it below
    // the folder until the restore reaches the hold, and is killed there.
    void KillAt(const std::string& folder, const std::string& hold)
    {
        HeldProgram run(Program(), "\"" + m_backup + "\"", TestProgramFolder(), hold);
        ASSERT_NO_FATAL_FAILURE(RestoreBelowUntilHeld(run, kLeftoverJob, folder, hold));
        ASSERT_TRUE(run.Run().Kill(1));
    }

    // The program started on the backup restores it below the folder to its end, the advanced
    // settings' choice for files already there clicked unless nFileExists is -1: whether the status
    // line it shows then says the restore succeeded (else it says that it ended with errors).
    bool RestoreToEnd(const std::string& folder, int nFileExists)
    {
        ProgramRun run(Program(), "\"" + m_backup + "\"", TestProgramFolder());
        EXPECT_TRUE(run.Started());
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
        EXPECT_NE(nullptr, hMain);
        if (hMain == nullptr)
            return false;
        StartRestoreBelow(hMain, kLeftoverJob, folder, nFileExists);
        const std::string status = WaitForRestoreEnd(hMain);
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.WaitForExit());
        return status == (LPCSTR)LoadText(IDS_RESTORE_DONE);
    }

    // What one case left, and what the person saved over it.
    struct Left
    {
        TempFolder target;
        std::string big;
        bool bSaved = false;
        std::string version;
    };

    // Each case's restore killed at its hold, and the person's version saved over what it left;
    // each start of the program after a kill must deal with what the kill left: the start of the
    // next case's restore, and a last start after them all.
    void KillSaveAndStartAgain(const std::vector<Case>& cases)
    {
        std::unique_ptr<Left> pBefore;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::unique_ptr<Left> pLeft(new Left);
            pLeft->big = BigBelow(pLeft->target.Path());
            ASSERT_NO_FATAL_FAILURE(KillAt(pLeft->target.Path(), c.hold));
            if (pBefore) {
                SCOPED_TRACE("the start after the case before");
                ExpectDealtWith(*pBefore);
            }
            ASSERT_NO_FATAL_FAILURE(SaveOver(c, *pLeft));
            pBefore = std::move(pLeft);
        }
        ProgramRun again(Program(), "", TestProgramFolder());
        ASSERT_TRUE(again.Started());
        HWND hMain = again.WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
        ASSERT_NE(nullptr, hMain);
        if (pBefore) {
            SCOPED_TRACE(cases.back().what);
            ExpectDealtWith(*pBefore);
        }
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(again.WaitForExit());
    }

    // What the kill of the case left: the first bytes of big.bin, as many as the case says; the
    // person's version saved over it when the case says so.
    void SaveOver(const Case& c, Left& left)
    {
        const std::string bytes = ReadWholeFile(left.big);
        if (c.nLeft != 0) {
            ASSERT_EQ(c.nLeft, bytes.size());
        } else {
            ASSERT_LT(1000000u, bytes.size()) << "killed in the first piece";
            ASSERT_GT(m_bytes.size(), bytes.size());
        }
        ASSERT_TRUE(bytes == m_bytes.substr(0, bytes.size()));
        left.bSaved = c.bSaved;
        if (!c.bSaved)
            return;
        const size_t nSize = (size_t)((long)bytes.size() + c.nSizeChange);
        left.version = bytes.substr(0, kHead) + EngineTest::MakeBytes(nSize - kHead, 77, false);
        const std::string saved = left.target.PathOf("version.bin");
        ASSERT_TRUE(WriteWholeFile(saved, left.version));
        FileIdentity before, after;
        ASSERT_TRUE(GetFileIdentity(left.big.c_str(), before));
        ASSERT_TRUE(::CopyFileA(saved.c_str(), left.big.c_str(), FALSE));
        ASSERT_TRUE(GetFileIdentity(left.big.c_str(), after));
        ASSERT_TRUE(before == after) << "the copy did not keep the file's index";
    }

    // Once the program started again: the person's version stays byte for byte, what the restore
    // left goes.
    static void ExpectDealtWith(const Left& left)
    {
        if (left.bSaved) {
            EXPECT_TRUE(left.version == ReadWholeFile(left.big)) << "the person's file is gone or changed";
        } else {
            EXPECT_FALSE(EngineTest::Exists(left.big)) << "what the restore left stays";
        }
    }

    // One byte of the stored bytes of big.bin changed where big.bin holds the bytes at nAt: in
    // whichever file of the backup holds them.
    void DamageStoredBytes(size_t nAt)
    {
        const std::string needle = m_bytes.substr(nAt, 64);
        const std::string destination = m_backup.substr(0, m_backup.rfind('\\'));
        CStringArray names;
        ASSERT_TRUE(ListFolderEntries(names, destination.c_str(), "*", TRUE));
        int nDamaged = 0;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            const std::string path = destination + "\\" + (LPCSTR)names[i];
            std::string bytes = ReadWholeFile(path);
            const size_t nFound = bytes.find(needle);
            if (nFound == std::string::npos)
                continue;
            bytes[nFound + 32] ^= 0x55;
            ASSERT_TRUE(WriteWholeFile(path, bytes));
            ++nDamaged;
        }
        ASSERT_EQ(1, nDamaged) << "the stored bytes are not found once";
    }

    // The restore's report of the program's last restore.
    static std::string RestoreReport() { return ReadWholeFile((LPCSTR)GetRestoreReportPath()); }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    std::string m_backup;   // the backup the test restores
    std::string m_bytes;    // big.bin's bytes in it
    static std::vector<Backup> s_backups;
    static std::unique_ptr<TempFolder> s_pBackupFolder;
};

std::vector<Backup> ProgramRestoreLeftoverTest::s_backups;
std::unique_ptr<TempFolder> ProgramRestoreLeftoverTest::s_pBackupFolder;

// Killed after its second chunk of big.bin was written and noted.
TEST_F(ProgramRestoreLeftoverTest, AnotherVersionSavedOverWhatAKilledRestoreLeftStays)
{
    ASSERT_NO_FATAL_FAILURE(BackUp(300000, 0));
    const Case cases[] = {
        {"another version of the size left", "archive-chunk#2", 2 * kChunk, true, 0},
        {"another version 40,000 bytes longer", "archive-chunk#2", 2 * kChunk, true, 40000},
        {"nothing saved over it", "archive-chunk#2", 2 * kChunk, false, 0},
    };
    ASSERT_NO_FATAL_FAILURE(KillSaveAndStartAgain(std::vector<Case>(std::begin(cases), std::end(cases))));
}

// big.bin cut across parts of 1,000,000 bytes, killed in the middle of its second piece: the
// bytes of both pieces are the run's.
TEST_F(ProgramRestoreLeftoverTest, AnotherVersionSavedOverAFileCutAcrossPartsStays)
{
    ASSERT_NO_FATAL_FAILURE(BackUp(2500000, 1000000));
    const Case cases[] = {
        {"another version of the size left", "archive-chunk#20", 0, true, 0},
        {"nothing saved over it", "archive-chunk#20", 0, false, 0},
    };
    ASSERT_NO_FATAL_FAILURE(KillSaveAndStartAgain(std::vector<Case>(std::begin(cases), std::end(cases))));
}

// The restore's record notes what big.bin will hold once a chunk is written before the chunk goes
// in, and takes it as what big.bin holds after: killed between, what it left is of either size.
// Another version of the size left, or of the other size the record notes, stays.
TEST_F(ProgramRestoreLeftoverTest, AKillAroundTheWriteOfAChunkLeavesTheVersionSavedOverIt)
{
    ASSERT_NO_FATAL_FAILURE(BackUp(300000, 0));
    const long nChunk = (long)kChunk;
    const Case cases[] = {
        {"a chunk noted, not in: another version of the size left", "restore-write#3", 2 * kChunk,
         true, 0},
        {"a chunk noted, not in: another version of the size noted", "restore-write#3", 2 * kChunk,
         true, nChunk},
        {"a chunk noted, not in: nothing saved over it", "restore-write#3", 2 * kChunk, false, 0},
        {"a chunk in, not noted: another version of the size left", "restore-written#3", 3 * kChunk,
         true, 0},
        {"a chunk in, not noted: another version of the size noted before", "restore-written#3", 3 * kChunk,
         true, -nChunk},
        {"a chunk in, not noted: nothing saved over it", "restore-written#3", 3 * kChunk, false, 0},
    };
    ASSERT_NO_FATAL_FAILURE(KillSaveAndStartAgain(std::vector<Case>(std::begin(cases), std::end(cases))));
}

// Runs only as the child of FileHolder: the person's viewer.
TEST(ProgramRestoreLeftoverHelper, HoldFileOpen)
{
    HoldFileForParent();
}

// What a killed restore left of big.bin is open in the person's viewer, which reads it and shares
// reads and writes, when the person runs the same restore again, files already there kept (the
// preference as it comes) or replaced when older. big.bin is the killed run's, no file of the
// person's to keep; it cannot go while the viewer has it, so the restore counts it among the files
// not restored and says why, once, and writes nothing beside it. Once the viewer is closed, the
// restore brings big.bin back whole.
TEST_F(ProgramRestoreLeftoverTest, AHalfFileOpenInAViewerIsCountedNotRestoredUntilTheViewerCloses)
{
    ASSERT_NO_FATAL_FAILURE(BackUp(300000, 0));
    TempFolder target;
    const std::string big = BigBelow(target.Path());
    ASSERT_NO_FATAL_FAILURE(KillAt(target.Path(), "archive-chunk#2"));
    const std::string left = ReadWholeFile(big);
    ASSERT_EQ(2 * kChunk, left.size());
    CString strOpen;
    AfxFormatString1(strOpen, IDS_RESTORE_FILE_OPEN, big.c_str());
    {
        FileHolder viewer(big, "ProgramRestoreLeftoverHelper.HoldFileOpen", FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(viewer.IsHolding());
        const struct
        {
            const char* what;
            int nFileExists;
        } preferences[] = {{"files already there kept", -1}, {"files already there replaced when older", 1}};
        for (const auto& preference : preferences) {
            SCOPED_TRACE(preference.what);
            EXPECT_FALSE(RestoreToEnd(target.Path(), preference.nFileExists)) << "the restore says it succeeded";
            const std::string report = RestoreReport();
            const size_t nAt = report.find((LPCSTR)strOpen);
            EXPECT_NE(std::string::npos, nAt) << report;
            EXPECT_EQ(std::string::npos, report.find((LPCSTR)strOpen, nAt + 1)) << "said twice: " << report;
            CString strCount;
            AfxFormatString1(strCount, IDS_RESTORE_FAILED_COUNT, "1");
            EXPECT_NE(std::string::npos, report.find((LPCSTR)strCount)) << report;
            EXPECT_TRUE(left == ReadWholeFile(big)) << "the file the viewer has changed";
            CStringArray names;
            EXPECT_TRUE(ListFolderEntries(names, big.substr(0, big.rfind('\\')).c_str(), "*", TRUE));
            EXPECT_EQ(1, names.GetSize()) << "the restore wrote beside big.bin";
        }
    }
    EXPECT_TRUE(RestoreToEnd(target.Path(), -1)) << "the restore says it failed";
    EXPECT_TRUE(m_bytes == ReadWholeFile(big)) << "big.bin is not back whole";
}

// The backup's stored bytes of big.bin are damaged (a byte in the middle of the file, or in its
// last piece when it is cut across parts): a restore of it fails, keeping nothing. The same
// restore killed after big.bin's last write and before its check leaves big.bin at its whole
// size, its check never noted: the next start removes it, and the same restore run again counts
// it among the files not restored. Killed with the last write in before the record took it, and
// after the record took it; each kill's restore goes to a folder of its own, and the start of the
// next program deals with what the kill before it left.
TEST_F(ProgramRestoreLeftoverTest, ADamagedFileKilledBeforeItsCheckIsNeverCalledRestored)
{
    const struct
    {
        const char* what;
        size_t nSize;
        int nPartSize;
        size_t nDamagedAt;
        std::vector<const char*> holds;
    } backups[] = {
        {"one archive", 300000, 0, 250000, {"restore-written#5", "archive-chunk#5"}},
        {"parts that cut big.bin across them", 2500000, 1000000, 2400000, {"restore-written#40"}},
    };
    for (const auto& backup : backups) {
        SCOPED_TRACE(backup.what);
        ASSERT_NO_FATAL_FAILURE(BackUp(backup.nSize, backup.nPartSize));
        TempFolder damaged;
        ASSERT_NO_FATAL_FAILURE(CopyBackup(damaged));
        ASSERT_NO_FATAL_FAILURE(DamageStoredBytes(backup.nDamagedAt));
        std::vector<std::unique_ptr<TempFolder>> targets;
        for (const char* hold : backup.holds) {
            SCOPED_TRACE(hold);
            targets.emplace_back(new TempFolder);
            const std::string big = BigBelow(targets.back()->Path());
            ASSERT_NO_FATAL_FAILURE(KillAt(targets.back()->Path(), hold));
            ASSERT_EQ(backup.nSize, ReadWholeFile(big).size()) << "not killed after the last write";
        }
        const std::string big = BigBelow(targets.back()->Path());
        EXPECT_FALSE(RestoreToEnd(targets.back()->Path(), -1)) << "the restore says it succeeded";
        CString strFailed;
        AfxFormatString1(strFailed, IDS_RESTORE_FILE_FAILED, big.c_str());
        EXPECT_NE(std::string::npos, RestoreReport().find((LPCSTR)strFailed)) << RestoreReport();
        for (size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(backup.holds[i]);
            EXPECT_FALSE(EngineTest::Exists(BigBelow(targets[i]->Path()))) << "the damaged big.bin stays";
        }
    }
}

}  // namespace ProgramRestoreLeftoverTests
