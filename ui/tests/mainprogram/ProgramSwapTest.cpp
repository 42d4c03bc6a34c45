// Vaultra.exe in its own process, held from outside at an exact step of putting its new backup in
// the earlier one's place (HeldProgram), while a second copy of the program opens the backup as a
// person does (the program started on the backup's file, as the shell opens it): a full run of a
// backup in parts and a set update's commit end with their own backup whole under its name and
// the earlier one whole until then, whatever the second copy does meanwhile. The same job started
// again while its run swaps fails, touching nothing. A full set run killed at any step of its
// swap leaves one complete set under the set's name, the newest, found so by the next run, which
// leaves nothing beside it; the killed run's lock goes with it.
#include "engine/BackupLock.h"
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileLists.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/MainWindowClose.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using EngineTest::Exists;
using EngineTest::MakeBytes;

// Named, not anonymous: the test files are compiled in batches, where anonymous names meet.
namespace ProgramSwapTests
{

const char kSwapJob[] = "Swap";
const char kSwapSource[] = "C:\\zelvo-program-swap";
const char kMainCaption[] = "Zelvo Backup";

// The bytes of each source file in a version of the tree.
std::string NotesOf(int nVersion)
{
    return MakeBytes(3000, 10 + (unsigned)nVersion, true);
}
std::string BigOf(int nVersion, size_t nSize)
{
    return MakeBytes(nSize, 50 + (unsigned)nVersion, false);
}

// The name under which the backup keeps a source file.
std::string StoredName(const std::string& file)
{
    return std::string(kSwapSource).erase(1, 1) + "\\" + file;
}

// The text of the restore page's path box in the program's main window; empty while the
// program's window thread does not answer (a program held at a step).
std::string PathShown(HWND hMain)
{
    HWND hPath = FindDescendant(hMain, IDC_RINFO_PATH);
    char szText[MAX_PATH * 2] = "";
    DWORD_PTR nResult = 0;
    if (hPath == nullptr ||
        !::SendMessageTimeoutA(hPath, WM_GETTEXT, sizeof(szText), (LPARAM)szText, SMTO_ABORTIFHUNG, 200, &nResult))
        return std::string();
    return szText;
}

// Opens the file on the restore page in the program's main window as a person does: Open, the
// file's path typed into the file dialog, OK.
void OpenOnRestorePage(HWND hMain, const std::string& path)
{
    HWND hOpen = FindDescendant(hMain, IDC_RINFO_OPEN);
    ASSERT_NE(nullptr, hOpen);
    ::PostMessageA(::GetParent(hOpen), WM_COMMAND, MAKEWPARAM(IDC_RINFO_OPEN, BN_CLICKED), (LPARAM)hOpen);
    HWND hDialog = WaitForOwnedDialog(hMain);
    ASSERT_NE(nullptr, hDialog);
    HWND hName = nullptr;
    ::EnumChildWindows(
        hDialog,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            char szClass[16] = "";
            ::GetClassNameA(hChild, szClass, sizeof(szClass));
            if (_stricmp(szClass, "Edit") != 0 || !::IsWindowVisible(hChild))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hChild;
            return FALSE;
        },
        (LPARAM)&hName);
    ASSERT_NE(nullptr, hName) << "the file dialog has no box for the file's name";
    ::SendMessageA(hName, WM_SETTEXT, 0, (LPARAM)path.c_str());
    ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hDialog, IDOK));
}

// The names of the files and folders of the folder.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
            names.insert(data.cFileName);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return names;
}

class ProgramSwapTest : public ::testing::Test
{
protected:
    ProgramSwapTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.Save();
        RemoveProjectFolder(kSwapJob);
        DeleteTree(kSwapSource, TRUE, TRUE);
        ::CreateDirectoryA(kSwapSource, nullptr);
    }
    ~ProgramSwapTest() override
    {
        RemoveProjectFolder(kSwapJob);
        DeleteTree(kSwapSource, TRUE, TRUE);
        ::RemoveDirectoryA(kSwapSource);
        GetCurrentJob().ResetToDefaults();
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string SourcePath(const std::string& file) { return std::string(kSwapSource) + "\\" + file; }
    static std::string JobArguments() { return std::string("-e -job \"") + kSwapJob + "\" -quick -novalidate"; }

    // The tree in its version: notes.txt and big.bin (of the size), both newer than any copy of
    // them.
    void WriteSources(int nVersion, size_t nBigSize)
    {
        ASSERT_TRUE(WriteWholeFile(SourcePath("notes.txt"), NotesOf(nVersion)));
        ASSERT_TRUE(WriteWholeFile(SourcePath("big.bin"), BigOf(nVersion, nBigSize)));
        // Each version hours of its own: the next is written within the seconds of the run
        // before, and a time of the same second would be taken for the file unchanged.
        for (const char* pszFile : {"notes.txt", "big.bin"})
            EngineTest::MakeHoursNewer(SourcePath(pszFile), nVersion);
    }

    // Saves the job backing up the tree into the folder, as one file in parts of the size (0: a
    // volume set), with the backup type; its My Files tick made as the folders page makes it.
    void SaveJob(const std::string& destination, int nPartSize, int nBackupType = 0)
    {
        ::CreateDirectoryA(destination.c_str(), nullptr);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kSwapJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = nPartSize > 0 ? CProjectData::storageOneFile : CProjectData::storageVolumeSet;
        job.m_nMediaKind = CProjectData::mediaFolder;
        if (nPartSize > 0) {
            job.m_strMediaSize3.Format("%d bytes", nPartSize);
            job.m_nVolumeSize0 = nPartSize;
        }
        // A backup in parts that is not self-extracting: the size check lets it go into parts
        // without asking, as for a job saved in the window.
        job.m_bSelfExtracting = FALSE;
        job.m_strBackupFileName = "Swap.zbm";
        job.m_nBackupType = nBackupType;
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kSwapSource)) << "the tree's folder was not ticked";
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

    // The files of the backup in parts, as its trailer lists them.
    std::vector<std::string> Parts() const
    {
        CStringArray parts;
        EXPECT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            names.push_back((LPCSTR)parts[i]);
        return names;
    }

    // The backup in parts under its name holds the tree of the version, big.bin joined from its
    // pieces, and nothing but its own parts lies in its folder.
    void ExpectPartsHold(int nVersion, size_t nBigSize)
    {
        std::map<std::string, std::string> entries;
        std::set<std::string> names;
        for (const std::string& part : Parts()) {
            ASSERT_TRUE(Exists(part)) << "a part of the backup is missing: " << part;
            for (const auto& entry : EngineTest::ReadZip(part))
                entries.insert(entry);
            names.insert(part.substr(part.rfind('\\') + 1));
        }
        std::map<std::string, std::string> files = EngineTest::JoinStoredFiles(entries);
        EXPECT_TRUE(files[StoredName("notes.txt")] == NotesOf(nVersion));
        const std::string& big = files[StoredName("big.bin")];
        EXPECT_TRUE(big == BigOf(nVersion, nBigSize)) << "big.bin comes back with " << big.size() << " bytes";
        EXPECT_EQ(names, NamesIn(Destination()));
    }

    // The set under its name is complete and holds the version's tree; no other complete set
    // lies beside it (a run's own folder beside it holds none, its header not written yet).
    void ExpectSetHolds(int nVersion, size_t nBigSize)
    {
        const std::string set = SetFolder();
        EXPECT_TRUE(Exists(set + "\\main.zbm")) << "no set under its name";
        EXPECT_TRUE(ReadWholeFile(set + "\\" + StoredName("notes.txt")) == NotesOf(nVersion)) << "version " << nVersion;
        EXPECT_TRUE(ReadWholeFile(set + "\\" + StoredName("big.bin")) == BigOf(nVersion, nBigSize)) << "version " << nVersion;
        for (const std::string& name : NamesIn(Destination())) {
            const std::string path = Destination() + "\\" + name;
            if (path != set) {
                EXPECT_FALSE(Exists(path + "\\main.zbm")) << "a complete set beside the set: " << name;
            }
        }
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
};

// A person opens the backup in parts in a second Vaultra.exe (Open on the restore page, where
// another backup is open, and the backup's name typed) while a full run swaps its new parts in,
// held at its first rename of a new part: every file of the earlier backup lies aside then, and
// nothing answers to the backup's name. The second copy's opening leaves the run's files as they
// lie; the run ends with its backup whole under the name and nothing of either run beside.
TEST_F(ProgramSwapTest, ASecondCopyOpeningABackupInPartsWhileARunSwapsItLeavesTheRunsFiles)
{
    const size_t nBig = 3500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Parts"), 1000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    const size_t nEarlier = Parts().size();
    ASSERT_LT(3u, nEarlier) << "big.bin is cut across the parts";
    // A copy of it elsewhere, open in the second copy of the program before the run.
    const std::string copy = m_folder.PathOf("Copy");
    ::CreateDirectoryA(copy.c_str(), nullptr);
    for (const std::string& part : Parts())
        ASSERT_TRUE(::CopyFileA(part.c_str(), (copy + part.substr(part.rfind('\\'))).c_str(), FALSE));
    const std::string copied = copy + BackupPath().substr(BackupPath().rfind('\\'));
    ProgramRun second(Program(), "\"" + copied + "\"", TestProgramFolder());
    HWND hMain = second.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == copied; })) << "the copy was not opened";

    WriteSources(2, nBig);
    HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "backup-rename#" + std::to_string(nEarlier + 1));
    ASSERT_TRUE(run.WaitHeld()) << "the run never reached its swap";
    EXPECT_FALSE(Exists(BackupPath()));
    EXPECT_TRUE(Exists(BackupPath() + CBackupLock::s_szSuffix)) << "the run holds no lock beside its backup";
    OpenOnRestorePage(hMain, BackupPath());
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == BackupPath(); })) << "no opening";
    run.Release();
    ASSERT_TRUE(run.Run().WaitForExit());
    EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
    ExpectPartsHold(2, nBig);
    EXPECT_TRUE(CloseMainWindow(hMain));
    EXPECT_TRUE(second.WaitForExit());
}

// The same during a set update's commit: the update is held once it has moved a copy of the set
// aside (the set's header still in place, so a second copy opens the set), the second copy opens
// it, and the update is held again once its own files are in; whatever the second copy would put
// back meanwhile, the set ends as the update wrote it, and validates.
TEST_F(ProgramSwapTest, ASecondCopyOpeningASetWhileAnUpdateCommitsLeavesTheUpdatesFiles)
{
    const size_t nBig = 40000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Sets"), 0);
    ASSERT_EQ(0u, RunJob()) << Report();
    WriteSources(2, nBig);
    SaveBackupType(1);

    HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "set-commit#2,set-committed#1");
    ASSERT_TRUE(run.WaitHeld()) << "the update never reached its commit";
    EXPECT_TRUE(Exists(SetFolder() + CBackupLock::s_szSuffix)) << "the update holds no lock beside its set";
    {
        // Held in its sorting out of the set, the second copy would wait for the update's files.
        HeldProgram second(Program(), "\"" + SetFolder() + "\\main.zbm\"", TestProgramFolder(), "set-recover#1");
        HWND hMain = second.Run().WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        bool bSecondHeld = false;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            bSecondHeld = bSecondHeld || second.IsHeld();
            return bSecondHeld || PathShown(hMain) == SetFolder();
        })) << "no opening";
        run.Release();
        ASSERT_TRUE(run.WaitHeld()) << "the update never put its files in";
        second.Release();
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == SetFolder(); })) << "no opening";
        run.Release();
        ASSERT_TRUE(run.Run().WaitForExit());
        EXPECT_TRUE(CloseMainWindow(hMain));
        EXPECT_TRUE(second.Run().WaitForExit());
    }
    EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
    ExpectSetHolds(2, nBig);
    EXPECT_EQ(17u, EngineTest::ValidateBackup(GetBackupManager(), SetFolder(), 0));
}

// The same job started again (a schedule, a person) while its run swaps: the second run changes
// nothing and fails, saying why; the first ends with its backup whole.
TEST_F(ProgramSwapTest, TheSameJobStartedWhileItsRunSwapsChangesNothingAndFails)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    SaveJob(m_folder.PathOf("Twice"), 1000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    const size_t nEarlier = Parts().size();

    WriteSources(2, nBig);
    HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "backup-rename#" + std::to_string(nEarlier + 2));
    ASSERT_TRUE(run.WaitHeld()) << "the run never reached its swap";
    const std::map<std::string, std::string> during = EngineTest::ReadFolderFiles(Destination());
    EXPECT_NE(0u, RunJob());
    EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_BACKUP_IN_USE))) << Report();
    EXPECT_TRUE(during == EngineTest::ReadFolderFiles(Destination())) << "the second run changed the backup's files";
    run.Release();
    ASSERT_TRUE(run.Run().WaitForExit());
    EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
    ExpectPartsHold(2, nBig);
}

// A full set run killed at each step of its swap, in turn: 1 before its catalog is written beside
// the set, 2 once it is, 3 between the set put aside and the new one renamed into its place, 4
// before the set put aside is deleted. The next run, held before its own catalog, finds one
// complete set under the name: the newest complete one (the killed run's once its catalog was
// written). The set left between the renames also validates at once, as the validation page
// opens it. The last run leaves its set alone under the name, nothing beside.
TEST_F(ProgramSwapTest, AFullSetRunKilledAtAnyStepOfItsSwapLeavesTheNewestCompleteSet)
{
    const size_t nBig = 20000;
    WriteSources(0, nBig);
    SaveJob(m_folder.PathOf("Kills"), 0);
    ASSERT_EQ(0u, RunJob()) << Report();
    int nNewest = 0;
    for (int nStep = 1; nStep <= 5; ++nStep) {
        SCOPED_TRACE(nStep < 5 ? "killed at step " + std::to_string(nStep) + " of the swap" : "the last run");
        WriteSources(nStep, nBig);
        std::string holds = "set-swap#1";
        if (nStep > 1 && nStep < 5)
            holds += ",set-swap#" + std::to_string(nStep);
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), holds);
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached its swap";
        ExpectSetHolds(nNewest, nBig);
        if (nStep == 5) {
            run.Release();
            ASSERT_TRUE(run.Run().WaitForExit());
            EXPECT_EQ(0u, run.Run().ExitCode()) << Report();
            break;
        }
        if (nStep > 1) {
            run.Release();
            ASSERT_TRUE(run.WaitHeld());
            nNewest = nStep;
        }
        ASSERT_TRUE(run.Run().Kill(99));
        EXPECT_FALSE(Exists(SetFolder() + CBackupLock::s_szSuffix)) << "the killed run's lock stayed";
        if (nStep == 3) {
            EXPECT_FALSE(Exists(SetFolder()));
            EXPECT_EQ(17u, EngineTest::ValidateBackup(GetBackupManager(), SetFolder(), 0));
            ExpectSetHolds(nNewest, nBig);
        }
    }
    ExpectSetHolds(5, nBig);
    EXPECT_EQ((std::set<std::string>{kSwapJob}), NamesIn(Destination()));
}

}  // namespace ProgramSwapTests
