// Vaultra.exe in its own process restores a backup of big.bin (one archive, or parts that cut the
// file across them) and is killed in the middle of the file, held at one of its steps: after a
// chunk was written and noted, with a chunk noted before its bytes went in, or with its bytes in
// before they were noted. The person then saves another version of big.bin over what the restore
// left (a copy over a file keeps its index): the same first 4 KB, other bytes after, of the size
// left or of a size within a chunk of it. The next start of the program keeps the person's file
// byte for byte; without the person's file, it removes what the restore left.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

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

class ProgramRestoreLeftoverTest : public ::testing::Test
{
protected:
    ProgramRestoreLeftoverTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.m_nQuitb = 1;
        settings.Save();
        RemoveProjectFolder(kLeftoverJob);
        DeleteTree(kLeftoverSource, TRUE, TRUE);
        ::CreateDirectoryA(kLeftoverSource, nullptr);
    }
    ~ProgramRestoreLeftoverTest() override
    {
        RemoveProjectFolder(kLeftoverJob);
        DeleteTree(kLeftoverSource, TRUE, TRUE);
        GetCurrentJob().ResetToDefaults();
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string Source() { return std::string(kLeftoverSource) + "\\big.bin"; }

    // big.bin of the size backed up by the program's own run of a saved job, in one archive or
    // in parts of the size.
    void BackUp(size_t nBig, int nPartSize)
    {
        ASSERT_TRUE(WriteWholeFile(Source(), EngineTest::MakeBytes(nBig, 2, false)));
        const std::string destination = m_folder.PathOf("Backups");
        ::CreateDirectoryA(destination.c_str(), nullptr);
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
    }

    // The restore killed at the case's hold, the person's version saved over what it left, the
    // program started again: what is at big.bin's place then.
    void KillSaveAndStartAgain(const Case& c)
    {
        TempFolder target;
        const std::string big = target.Path() + std::string(kLeftoverSource).substr(2) + "\\big.bin";
        {
            HeldProgram run(Program(), "\"" + std::string((LPCSTR)GetCurrentJob().GetBackupFilePath()) + "\"",
                            TestProgramFolder(), c.hold);
            ASSERT_NO_FATAL_FAILURE(RestoreBelowUntilHeld(run, kLeftoverJob, target.Path(), c.hold));
            ASSERT_TRUE(run.Run().Kill(1));
        }
        const std::string left = ReadWholeFile(big);
        if (c.nLeft != 0) {
            ASSERT_EQ(c.nLeft, left.size());
        } else {
            ASSERT_LT(1000000u, left.size()) << "killed in the first piece";
            ASSERT_GT(ReadWholeFile(Source()).size(), left.size());
        }
        ASSERT_TRUE(left == ReadWholeFile(Source()).substr(0, left.size()));
        std::string version;
        if (c.bSaved) {
            const size_t nSize = (size_t)((long)left.size() + c.nSizeChange);
            version = left.substr(0, kHead) + EngineTest::MakeBytes(nSize - kHead, 77, false);
            const std::string saved = target.PathOf("version.bin");
            ASSERT_TRUE(WriteWholeFile(saved, version));
            FileIdentity before, after;
            ASSERT_TRUE(GetFileIdentity(big.c_str(), before));
            ASSERT_TRUE(::CopyFileA(saved.c_str(), big.c_str(), FALSE));
            ASSERT_TRUE(GetFileIdentity(big.c_str(), after));
            ASSERT_TRUE(before == after) << "the copy did not keep the file's index";
        }
        ProgramRun again(Program(), "", TestProgramFolder());
        ASSERT_TRUE(again.Started());
        HWND hMain = again.WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
        ASSERT_NE(nullptr, hMain);
        if (c.bSaved) {
            EXPECT_TRUE(version == ReadWholeFile(big)) << "the person's file is gone or changed";
        } else {
            EXPECT_FALSE(EngineTest::Exists(big)) << "what the restore left stays";
        }
        ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_TRUE(again.WaitForExit());
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
};

// Killed after its second chunk of big.bin was written and noted.
TEST_F(ProgramRestoreLeftoverTest, AnotherVersionSavedOverWhatAKilledRestoreLeftStays)
{
    ASSERT_NO_FATAL_FAILURE(BackUp(300000, 0));
    const Case cases[] = {
        {"another version of the size left", "archive-chunk#2", 2 * kChunk, true, 0},
        {"another version 40,000 bytes longer", "archive-chunk#2", 2 * kChunk, true, 40000},
        {"nothing saved over it", "archive-chunk#2", 2 * kChunk, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(KillSaveAndStartAgain(c));
    }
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(KillSaveAndStartAgain(c));
    }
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(KillSaveAndStartAgain(c));
    }
}

}  // namespace ProgramRestoreLeftoverTests
