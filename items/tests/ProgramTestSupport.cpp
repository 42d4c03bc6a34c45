/*
 * Installs a tiny program through its setup script, then drives a backup and a restore of it
 * through the manager that GetBackupManager() hands out. SetUp points the module path at a
 * temporary folder holding the definitions and fills in the current job; ChooseTiny, BackUp and
 * Restore build on that state, in that order. The manager, the current job and the global settings
 * are shared, so TearDown detaches the fixture's item and puts back what SetUp changed. Fatal
 * assertions leave just the function they stand in, so callers wrap these helpers in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "items/tests/ProgramTestSupport.h"

#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/TrailerCheck.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/RegFileRestore.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <objbase.h>
#include <shlobj.h>

using namespace EngineTest;

namespace ProgramTest
{

const char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZelvoTinyProgram.exe";
const char kSettingsKey[] = "Software\\Zelvo Test\\TinyProgram";
const char kSettingsRoot[] = "Software\\Zelvo Test";

void CopyInto(const std::string& from, const std::string& to)
{
    // FALSE lets the copy replace a file already at the target, such as one left by an earlier
    // run.
    ASSERT_TRUE(::CopyFileA(from.c_str(), to.c_str(), FALSE)) << from;
}

// An empty result stands for any failure: COM not started, no shell link object, or a file that
// does not load.
std::string ShortcutTarget(const std::string& path)
{
    std::string target;
    if (FAILED(::CoInitialize(nullptr)))
        return target;
    IShellLinkA* pLink = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&pLink))) {
        IPersistFile* pFile = nullptr;
        if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, (void**)&pFile))) {
            // Widens char by char without a code page, so it holds for plain ASCII paths.
            std::wstring wide(path.begin(), path.end());
            char szTarget[MAX_PATH] = "";
            if (SUCCEEDED(pFile->Load(wide.c_str(), STGM_READ)) &&
                SUCCEEDED(pLink->GetPath(szTarget, MAX_PATH, nullptr, 0)))
                target = szTarget;
            // Both interfaces are released before CoUninitialize, as COM requires.
            pFile->Release();
        }
        pLink->Release();
    }
    ::CoUninitialize();
    return target;
}

void InstallTinyProgram(const std::string& folder)
{
    // Its setup script, run by the system's command processor; the outer quotes are the ones it
    // takes away.
    const std::string command = "cmd.exe /c \"\"" + TestFixturePath("programs\\install-tiny.cmd") + "\" \"" + folder +
                                "\" \"" + TestProgramFolder() + "\\..\\engine\" \"" + TestFixturePath("programs") + "\"\"";
    CSystemActions system;
    // Starts as a failure, so an exit code that is never filled in cannot pass for success.
    DWORD dwExit = 1;
    ASSERT_TRUE(system.RunAndWait(command.c_str(), &dwExit)) << command;
    if (dwExit != 0) {
        // Wine's command processor has now and then failed to find reg.exe on a loaded machine
        // ("can't recognize 'reg add'"); the setup is made to be run again from the start.
        RemoveTinyProgram();
        DeleteTree(folder.c_str(), TRUE, TRUE);
        ASSERT_TRUE(system.RunAndWait(command.c_str(), &dwExit)) << command;
    }
    // Judges the last run, whether that was the first or the repeated one.
    ASSERT_EQ(0u, dwExit) << command;
    // Compared inside ASSERT_TRUE so that a mismatch does not print two whole binaries.
    ASSERT_TRUE(ReadWholeFile(TestProgramFolder() + "\\..\\engine\\TinyProgram.exe") == ReadWholeFile(folder + "\\Tiny.exe"));
    ASSERT_EQ(5000u, ReadWholeFile(folder + "\\Plugins\\plugin.dat").size());
    std::string config = std::string((LPCSTR)GetSpecialFolder(CSIDL_APPDATA)) + "\\Zelvo Tiny\\tiny.cfg";
    ASSERT_EQ("[Tiny]\r\nfolder=" + folder + "\r\n", ReadWholeFile(config));
}

void RemoveTinyProgram()
{
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPathsKey);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsRoot);
    DeleteTree((std::string((LPCSTR)GetSpecialFolder(CSIDL_APPDATA)) + "\\Zelvo Tiny").c_str(), TRUE, TRUE);
}

void ProgramsFixture::SetUp()
{
    // Kept for TearDown, because m_program's folder goes away with the fixture.
    m_strOldModulePath = GetGlobals().m_settings.m_strModulePath;
    GetGlobals().m_settings.m_strModulePath = m_program.Path().c_str();
    ::CreateDirectoryA(m_program.PathOf("Scrivo").c_str(), nullptr);
    for (const char* pszName : {"Main.zpc", "tiny.zpc", "broken.zpc"})
        CopyInto(TestFixturePath(std::string("programs\\Scrivo\\") + pszName), m_program.PathOf(std::string("Scrivo\\") + pszName));
    CopyInto(TestProgramFolder() + "\\..\\resources\\Pagrel.dll", m_program.PathOf("Pagrel.dll"));
    m_configFolder = std::string((LPCSTR)GetSpecialFolder(CSIDL_APPDATA)) + "\\Zelvo Tiny";

    CCurrentJob& job = GetCurrentJob();
    // Comes before the assignments below, which it would otherwise wipe out.
    job.ResetToDefaults();
    job.m_strName = "Programs";
    job.m_strFolder = BackupFolder().c_str();
    job.m_nStorage = CProjectData::storageOneFile;
    job.m_nMediaKind = CProjectData::mediaFolder;
    job.m_strBackupFileName = "Programs.zbm";
    job.BuildBackupFileName();
    // A programs.xsel left from an earlier test would bring its ticks into this one, so it is
    // deleted once the folder is there.
    CreateFolderPath(GetProjectFolderPath(""));
    ::DeleteFileA(GetProjectFolderPath("programs.xsel"));
    m_manager.ClearData();
    m_manager.SetItem(CBackupManger::slotPrograms, &m_item);
    m_manager.SetProgramsCollector(&m_item);
    m_item.SetMode(0);
}

void ProgramsFixture::TearDown()
{
    // The manager outlives the fixture, so its pointers to m_item are cleared before m_item is
    // destroyed.
    m_manager.SetProgramsCollector(nullptr);
    m_manager.SetItem(CBackupManger::slotPrograms, nullptr);
    m_manager.ClearData();
    m_item.ClearData();
    RemoveTinyProgram();
    GetCurrentJob().CleanupBackupTempDir();
    GetCurrentJob().ResetToDefaults();
    GetGlobals().m_settings.m_strModulePath = m_strOldModulePath;
}

void ProgramsFixture::ChooseTiny()
{
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    // FALSE leaves out programs that are not installed, and definitions sharing a name share a
    // row, so three definitions come down to one row.
    ASSERT_EQ(1u, m_rows.m_rows.size());
    // State 2 is a ticked row; 1 is an unticked one.
    m_rows.SetCheckState(0, 2);
}

void ProgramsFixture::BackUp(JobRun& run)
{
    UnattendedPrompts prompts;
    StartReport(m_manager);
    {
        MyFilesTree mainTree;
        m_manager.SetItemsTree(&mainTree.Tree());
        m_manager.LoadTreeSelection();
        // The result is held and checked after the tree is detached: a fatal assertion here would
        // return at once and leave the manager pointing at a destroyed tree.
        int nPrepared = m_manager.PrepareJob();
        m_manager.SetItemsTree(nullptr);
        ASSERT_EQ(0, nPrepared);
    }
    ASSERT_EQ(1, m_manager.WriteProjectHeaderFiles());
    // Stored in the caller's variable before the checks, so the run can be examined even when they
    // fail.
    run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    ASSERT_EQ(0, run.nFinalValue);
}

void ProgramsFixture::Restore(const std::string& backup, const std::string& otherFolder)
{
    UnattendedPrompts prompts;
    // Manager and job are emptied first, so the job's values have to come from the backup. The
    // caller must therefore have taken the backup's path beforehand.
    m_manager.ClearData();
    GetCurrentJob().ResetToDefaults();
    ASSERT_TRUE(ReadBackupTrailer(backup.c_str()));
    ASSERT_EQ(0, m_manager.OpenBackupForRestore(backup.c_str()));
    // SetUp chose mode 0 for backing up; mode 1 has to be set before LoadPrograms, which then
    // lists the programs of the opened backup.
    m_item.SetMode(1);
    ASSERT_EQ(1, m_manager.LoadPrograms());
    m_item.FillProgramList(&m_rows, FALSE);
    ASSERT_EQ(1u, m_rows.m_rows.size());
    m_rows.SetCheckState(0, 2);
    CDataApplicationObject& program = *RowProgram(0);
    // Set before GetRestoreFolder is asked below and before the run starts.
    if (!otherFolder.empty()) {
        program.m_bOtherRestoreFolder = TRUE;
        program.m_strOtherRestoreFolder = otherFolder.c_str();
    }
    m_manager.WriteRestoreReport(program.GetRestoreFolder(), (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
    CRegFileRestoreHandler* pOldHandler = m_manager.SetRegFileRestoreHandler(&GetRegFileRestore());
    // EXPECT rather than ASSERT, so a run ending in another status still gets the old handler put
    // back and the archive closed.
    EXPECT_EQ(6u, RunRestoreToEnd(m_manager));
    m_manager.SetRegFileRestoreHandler(pOldHandler);
    m_manager.CloseArchive();
}

std::vector<std::string> ProgramsFixture::Rows() const
{
    std::vector<std::string> rows;
    for (const ItemsTest::RecordedRows::Row& row : m_rows.m_rows) {
        // Column 1 holds the installed version. A ticked row without one reads "Tiny Program|2|",
        // with nothing after the last bar.
        auto version = row.columns.find(1);
        rows.push_back(row.strText + "|" + std::to_string(row.nCheck) + "|" +
                       (version != row.columns.end() ? version->second : ""));
    }
    return rows;
}

CDataApplicationObject* ProgramsFixture::RowProgram(int nRow) const
{
    // The row carries the object's address as a number. The caller does not own the object, and
    // nRow is not checked, so the list must be filled first.
    return reinterpret_cast<CDataApplicationObject*>(m_rows.m_rows[nRow].dwData);
}

}  // namespace ProgramTest
