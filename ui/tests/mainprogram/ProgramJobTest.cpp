// Vaultra.exe in its own process on a saved job "Docs" whose My Files ticks name a tree made here,
// run the way a schedule or a job's shortcut runs it. A quick run backs up, validates, writes its
// report and ends by itself; -noexit keeps the window; the countdown's Start Now runs the job; a
// disc job is written through the program's own disc writer. Runs that cannot succeed (a missing
// job, a destination below a file, a full disk) end by themselves too, with a failing code, their
// reason in the run log and the report, and the earlier backup as it was, under its name even when
// the run is killed. Files beside the backup named like its parts that no backup wrote stay, and a
// set update killed in its commit is put back before the next run decides what to do. A job
// chosen from the home page's jobs menu runs at once, without a countdown. However a run ends (by
// itself, failed, killed and run again, or closed by a person), nothing of it stays in the
// temporary folders, and no folder of the user's goes with them; its backup leaves out the system
// files that no backup takes, and what a killed run of it left unfinished.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/VolumeSetWorker.h"
#include "engine/WildCardFolder.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileHandle.h"
#include "foundation/FileLists.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "platform/HtmlView.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

#include <ctype.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <shlobj.h>
#include <string.h>

using EngineTest::FullDiskDrive;
using EngineTest::MakeBytes;

namespace {

const char kMainCaption[] = "Zelvo Backup";
const char kJob[] = "Docs";
// The tree the job backs up; it stays for the check of the written backups with Debian's tools.
const char kSource[] = "C:\\zelvo-program-docs";
const char* const kSourceFiles[] = {"notes.txt", "Letters\\to anna.txt", "Letters\\2025\\rent.txt", "photo.bin"};

std::string WrittenFolder()
{
    return TestProgramFolder() + "\\written-program";
}

// The names of the files in the folder that match the pattern.
std::set<std::string> FileNames(const std::string& folder, const char* pszPattern)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\" + pszPattern).c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return names;
}

std::set<std::string> RunLogFiles()
{
    return FileNames(TestProgramFolder(), "LOG*_.log");
}

// The folders in the bases where the program makes its temporary working folders: its own
// "ZBackupTempDir" in the system's temporary folder and in the "Temp" folder of each fixed drive.
std::set<std::string> ProgramTempFolders()
{
    char szTemp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, szTemp);
    std::vector<std::string> bases{std::string(szTemp) + "ZBackupTempDir"};
    char szDrives[512] = "";
    ::GetLogicalDriveStringsA(sizeof(szDrives), szDrives);
    for (const char* pszRoot = szDrives; *pszRoot != '\0'; pszRoot += strlen(pszRoot) + 1) {
        // Z: is the host's root: never the program's.
        if (::GetDriveTypeA(pszRoot) == DRIVE_FIXED && toupper(*pszRoot) != 'Z')
            bases.push_back(std::string(pszRoot) + "Temp\\ZBackupTempDir");
    }
    std::set<std::string> folders;
    for (const std::string& base : bases) {
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA((base + "\\*").c_str(), &data);
        if (hFind == INVALID_HANDLE_VALUE)
            continue;
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && strcmp(data.cFileName, ".") != 0 &&
                strcmp(data.cFileName, "..") != 0)
                folders.insert(base + "\\" + data.cFileName);
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    return folders;
}

// The program's temporary folders that were not there before.
std::vector<std::string> NewTempFolders(const std::set<std::string>& before)
{
    std::vector<std::string> added;
    for (const std::string& folder : ProgramTempFolders()) {
        if (before.count(folder) == 0)
            added.push_back(folder);
    }
    return added;
}

// A top window of the test whose HTML view shows a page, as the program's report opens.
class PageWindow : public CWnd
{
public:
    ~PageWindow() override
    {
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
    bool Show(const std::string& path)
    {
        if (!CreateEx(0, nullptr, "Backup report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 760, 620, nullptr, nullptr))
            return false;
        RECT rc;
        GetClientRect(&rc);
        if (!m_view.CreateView(WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, this, 1))
            return false;
        m_view.Navigate2(path.c_str());
        return ProgramRun::WaitUntil([&] { return m_view.GetDocumentHeight() > 0; });
    }

private:
    CHtmlView m_view;
};

class ProgramJobTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        DeleteTree(WrittenFolder().c_str(), TRUE, TRUE);
        ::CreateDirectoryA(WrittenFolder().c_str(), nullptr);
    }

    ProgramJobTest()
    {
        // A program that has run before, with nothing of its own to show or say.
        CSettings settings;
        MakeQuietSettings(settings);
        settings.Save();
        RemoveProjectFolder(kJob);
        DeleteTree(kSource, TRUE, TRUE);
        ::CreateDirectoryA(kSource, nullptr);
        ::CreateDirectoryA((std::string(kSource) + "\\Letters").c_str(), nullptr);
        ::CreateDirectoryA((std::string(kSource) + "\\Letters\\2025").c_str(), nullptr);
        unsigned nSeed = 1;
        for (const char* pszFile : kSourceFiles) {
            const bool bText = std::string(pszFile).find(".txt") != std::string::npos;
            EXPECT_TRUE(WriteWholeFile(SourcePath(pszFile), MakeBytes(bText ? 3000 * nSeed : 60000, nSeed, bText)));
            ++nSeed;
        }
    }
    ~ProgramJobTest() override
    {
        RemoveProjectFolder(kJob);
        GetCurrentJob().ResetToDefaults();
        for (const std::string& name : m_newLogs)
            ::DeleteFileA((TestProgramFolder() + "\\" + name).c_str());
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string SourcePath(const char* pszFile) { return std::string(kSource) + "\\" + pszFile; }

    // Saves the job "Docs" backing up the tree into the folder as one file, validated after the
    // backup; its My Files ticks are made in a shell tree as the folders page makes them. The saved
    // job is only the precondition of these tests of the unattended run; that a job made by clicks
    // is saved and runs so is shown by PersonsJobLastsTest.
    void SaveJob(const std::string& destination, const char* pszBackupFile = "Docs.zbm",
                 int nStorage = CProjectData::storageOneFile)
    {
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = nStorage;
        job.m_strBackupFileName = pszBackupFile;
        job.SetValidateAfterBackup(TRUE);
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());

        ASSERT_TRUE(SaveMyFilesTick(kSource)) << "the tree's folder was not ticked";
    }

    // The same job onto the removable disk R: (the tree as one archive at its root).
    void SaveRemovableJob()
    {
        SaveJob(FullDiskDrive() + "\\");
        CCurrentJob& job = GetCurrentJob();
        job.m_nMediaKind = CProjectData::mediaRemovable;
        job.SetRemovableDrive((FullDiskDrive() + "\\").c_str());
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
    }

    std::string BackupPath() const { return (LPCSTR)GetCurrentJob().GetBackupFilePath(); }
    std::string Report() const { return ReadReplacedFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // Runs the program to its end (it must end by itself); its exit code, the lines of its run log
    // in m_log.
    // Whatever its end, the run leaves nothing in the temporary folders.
    DWORD RunToEnd(const std::string& arguments)
    {
        const std::set<std::string> before = RunLogFiles();
        const std::set<std::string> tempBefore = ProgramTempFolders();
        DWORD dwCode = STILL_ACTIVE;
        {
            ProgramRun run(Program(), arguments, TestProgramFolder());
            EXPECT_TRUE(run.Started());
            EXPECT_TRUE(run.WaitForExit()) << "the job waits for a person";
            dwCode = run.ExitCode();
        }
        ReadNewLog(before);
        EXPECT_EQ(std::vector<std::string>(), NewTempFolders(tempBefore)) << "the run left its temporary folder";
        return dwCode;
    }

    void ReadNewLog(const std::set<std::string>& before)
    {
        m_log.clear();
        for (const std::string& name : RunLogFiles()) {
            if (before.count(name) != 0)
                continue;
            m_newLogs.push_back(name);
            m_log += ReadWholeFile(TestProgramFolder() + "\\" + name);
        }
    }

    // The backup holds the tree: Debian's unzip and 7-Zip check it after the tests.
    void WriteForm(const std::string& name, const std::string& backup)
    {
        ASSERT_TRUE(::CopyFileA(backup.c_str(), (WrittenFolder() + "\\" + name + ".zbm").c_str(), FALSE));
        std::string form = "zip\n\n";
        for (const char* pszFile : kSourceFiles)
            form += "file " + SourcePath(pszFile) + "\n";
        ASSERT_TRUE(WriteWholeFile(WrittenFolder() + "\\" + name + ".form", form));
    }

    // A first backup that succeeds: its bytes.
    std::string FirstBackup(const std::string& destination)
    {
        SaveJob(destination);
        EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
        std::string bytes = ReadWholeFile(BackupPath());
        EXPECT_FALSE(bytes.empty());
        return bytes;
    }

    // A source large enough that a run writing it is still under way when it is ended: its path.
    std::string WriteBigSource()
    {
        const std::string big = SourcePath("big.bin");
        EXPECT_TRUE(WriteWholeFile(big, MakeBytes(48 * 1024 * 1024, 12, false)));
        return big;
    }

    // Runs the job and ends its program from outside once a file it writes (of those named) has
    // passed the size.
    void KillWhileWriting(const std::vector<std::string>& files, ULONGLONG uSize)
    {
        ProgramRun run(Program(), std::string("-e -job \"") + kJob + "\" -quick", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        const bool bWriting = ProgramRun::WaitUntil([&] {
            for (const std::string& file : files) {
                WIN32_FILE_ATTRIBUTE_DATA data = {};
                if (::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) &&
                    ((ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow) > uSize)
                    return true;
            }
            return false;
        });
        ASSERT_TRUE(bWriting) << "the run wrote nothing, or ended before it could be killed";
        ASSERT_TRUE(run.Kill(99));
    }

    // The backup holds every file of the tree and the big file (when one is named) byte for byte.
    void ExpectTreeStored(const std::string& backup, const std::string& big = std::string())
    {
        const std::map<std::string, std::string> entries = EngineTest::ReadZip(backup);
        std::vector<std::string> sources;
        if (!big.empty())
            sources.push_back(big);
        for (const char* pszFile : kSourceFiles)
            sources.push_back(SourcePath(pszFile));
        for (std::string stored : sources) {
            const std::string source = stored;
            stored.erase(1, 1);   // the drive's colon
            auto it = entries.find(stored);
            ASSERT_NE(entries.end(), it) << stored;
            EXPECT_TRUE(ReadWholeFile(source) == it->second) << stored;
        }
    }

    // The run log says the job failed and why; the report holds the reason (a text of the
    // resource library).
    void ExpectFailureTold(const std::string& logReason, UINT nReportReasonId)
    {
        EXPECT_NE(std::string::npos, m_log.find("The job ended without success")) << m_log;
        EXPECT_NE(std::string::npos, m_log.find(logReason)) << m_log;
        const std::string report = Report();
        EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(nReportReasonId))) << report;
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
    std::string m_log;
    std::vector<std::string> m_newLogs;
};

}  // namespace

TEST_F(ProgramJobTest, AQuickRunBacksUpValidatesReportsAndEndsByItself)
{
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    ASSERT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    ASSERT_TRUE(EngineTest::Exists(BackupPath())) << m_log;
    WriteForm("quick", BackupPath());
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << report;
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_VERIFY_PASSED))) << report;
    EXPECT_NE(std::string::npos, m_log.find("Start The Application")) << "the unattended run keeps no log";

    // -noexit: the same run leaves the window open once the job ended, and closing it asks nothing.
    ASSERT_TRUE(::DeleteFileA(GetBackupSkinPath(GetCurrentJob())));
    const std::set<std::string> before = RunLogFiles();
    ProgramRun run(Program(), std::string("-e -job \"") + kJob + "\" -quick -noexit", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    const std::string passed = (LPCSTR)LoadText(IDS_VERIFY_PASSED);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return Report().find(passed) != std::string::npos; }));
    EXPECT_EQ((DWORD)STILL_ACTIVE, run.ExitCode()) << "-noexit ended the program";
    SaveScreenshot(hMain, "program_after_noexit");
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(0u, run.ExitCode());
    ReadNewLog(before);
}

// A job under a password: the catalog files and lists that it keeps in the clear in its temporary
// folder while it runs are gone once it ended.
TEST_F(ProgramJobTest, APasswordJobLeavesNothingInTheTemporaryFolders)
{
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    CCurrentJob& job = GetCurrentJob();
    job.m_nProtection = 1;
    job.SetPassword("Secret7");
    job.SetPasswordConfirmation("Secret7");
    ASSERT_TRUE(SaveCurrentJob());
    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    EXPECT_TRUE(EngineTest::Exists(BackupPath())) << m_log;
}

// The system files that no backup takes, where this Windows keeps them: the profile's application
// data lies at <profile>\AppData\Roaming here. With AutoExclude on, as it is by default, a My Files
// backup of the user's profile folder holding the registry hive NTUSER.DAT and Internet Explorer's
// index.dat at its top, and a folder of the Windows temporary folder in it, stores none of them
// and the run log names them, while the user's files of the same names in <profile>\AppData are
// stored; with AutoExclude off every one is stored. The profile's filter takes just those names:
// the rest of the profile is no part of the question.
TEST_F(ProgramJobTest, TheBuiltInExclusionsLeaveTheSystemsFilesOut)
{
    char szTemp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string cache = std::string(szTemp) + "zelvo-program-cache";
    char szProfile[MAX_PATH] = "";
    char szAppData[MAX_PATH] = "";
    ASSERT_EQ(S_OK, ::SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, 0, szProfile));
    ASSERT_EQ(S_OK, ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, szAppData));
    const std::string profile = szProfile;
    ASSERT_EQ(profile + "\\AppData\\Roaming", std::string(szAppData)) << "the layout this test is about";
    ASSERT_EQ(0, _strnicmp(szTemp, (profile + "\\").c_str(), profile.size() + 1)) << "the temporary folder is the profile's";
    ::CreateDirectoryA(cache.c_str(), nullptr);
    const std::vector<std::string> systemFiles = {profile + "\\NTUSER.DAT", profile + "\\index.dat",
                                                  cache + "\\cache.txt"};
    const std::vector<std::string> usersFiles = {profile + "\\AppData\\NTUSER.DAT", profile + "\\AppData\\index.dat"};
    for (const std::string& file : systemFiles)
        ASSERT_TRUE(WriteWholeFile(file, "system data"));
    for (const std::string& file : usersFiles)
        ASSERT_TRUE(WriteWholeFile(file, "the user's data"));
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    CWildCardFolder* pFilter = new CWildCardFolder;
    pFilter->m_strPath = profile.c_str();
    pFilter->m_nFilterMode = 0;
    pFilter->m_strFilter = "NTUSER.DAT;index.dat;cache.txt";
    pFilter->m_bChecked = TRUE;
    GetCurrentJob().m_mapWildCardFolders.SetAt(profile.c_str(), pFilter);
    ASSERT_TRUE(SaveCurrentJob());
    ASSERT_TRUE(SaveMyFilesTicks({kSource, profile})) << "the folders were not ticked";

    auto lower = [](std::string text) {
        for (char& c : text)
            c = (char)tolower((unsigned char)c);
        return text;
    };
    for (int nAutoExclude : {1, 0}) {
        SCOPED_TRACE("AutoExclude " + std::to_string(nAutoExclude));
        CSettings settings;
        settings.Load();
        settings.m_nAutoExclude = nAutoExclude;
        settings.Save();
        ASSERT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
        const std::map<std::string, std::string> entries = EngineTest::ReadZip(BackupPath());
        auto stored = [&entries](std::string path) {
            path.erase(1, 1);   // the drive's colon
            return entries.count(path) != 0;
        };
        auto logged = [&](const std::string& file) {
            return lower(m_log).find(lower("Left out by the built-in exclusions: " + file)) != std::string::npos;
        };
        EXPECT_TRUE(stored(SourcePath("notes.txt")));
        for (const std::string& file : systemFiles) {
            EXPECT_EQ(nAutoExclude == 0, stored(file)) << file;
            EXPECT_EQ(nAutoExclude != 0, logged(file)) << m_log;
        }
        for (const std::string& file : usersFiles) {
            EXPECT_TRUE(stored(file)) << file;
            EXPECT_FALSE(logged(file)) << m_log;
        }
    }
    CSettings settings;
    settings.Load();
    settings.m_nAutoExclude = 1;
    settings.Save();
    for (const std::string& file : systemFiles)
        ::DeleteFileA(file.c_str());
    for (const std::string& file : usersFiles)
        ::DeleteFileA(file.c_str());
    ::RemoveDirectoryA(cache.c_str());
}

TEST_F(ProgramJobTest, AJobThatCannotBeLoadedIsLoggedAndFails)
{
    ASSERT_NE(0u, RunToEnd("-e -job \"No Such Docs\" -quick"));
    EXPECT_FALSE(JobFolderExists("No Such Docs"));
    EXPECT_NE(std::string::npos, m_log.find("Failed to load project name: \"No Such Docs\"")) << m_log;
}

TEST_F(ProgramJobTest, ADestinationBelowAFileFailsAndKeepsTheEarlierBackup)
{
    const std::string good = m_folder.PathOf("Backups");
    ::CreateDirectoryA(good.c_str(), nullptr);
    const std::string earlier = FirstBackup(good);
    const std::string earlierPath = BackupPath();
    ASSERT_TRUE(m_folder.WriteBytes("not a folder.txt", "a file where the backup's folder would go"));

    SaveJob(m_folder.PathOf("not a folder.txt\\Backups"));
    EXPECT_NE(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick"));
    ExpectFailureTold("cannot be made (", IDS_REPORT_BACKUP_FAILED);
    EXPECT_EQ(earlier, ReadWholeFile(earlierPath));
    EXPECT_EQ("a file where the backup's folder would go", ReadWholeFile(m_folder.PathOf("not a folder.txt")));
}

// Another program reads the job's report (sharing reads) for longer than a run waits to replace it,
// and the run fails: its report is kept beside the earlier one under a name made new, which the
// run log names, and the job's report is that one wherever the program shows or opens it. The next
// run that can replace the report removes the kept one, and the person's page under the name the
// kept report would first have taken stays as it was.
TEST_F(ProgramJobTest, AFailedRunsReportIsKeptBesideTheEarlierOneHeldOpenAndIsTheJobsReport)
{
    const std::string backups = m_folder.PathOf("Backups");
    ::CreateDirectoryA(backups.c_str(), nullptr);
    FirstBackup(backups);
    const std::string report = (LPCSTR)GetBackupSkinPath(GetCurrentJob());
    const std::string done = (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE);
    ASSERT_NE(std::string::npos, ReadWholeFile(report).find(done));
    const std::string jobFolder = report.substr(0, report.rfind('\\'));
    const std::string persons = jobFolder + "\\backup.kept.html";
    const std::string personsPage = "<html><body>the person's own page</body></html>";
    ASSERT_TRUE(WriteWholeFile(persons, personsPage));

    // The person puts a file where the backups' folder was: the run cannot write its backup.
    const std::string moved = m_folder.PathOf("Backups moved");
    ASSERT_TRUE(::MoveFileA(backups.c_str(), moved.c_str()));
    ASSERT_TRUE(WriteWholeFile(backups, "a file where the backups' folder was"));
    {
        CFileHandle reader(
            ::CreateFileA(report.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_NE(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick"));
    }
    ExpectFailureTold("cannot be made (", IDS_REPORT_BACKUP_FAILED);
    const std::string keptLine = "The report is kept as ";
    const size_t nKept = m_log.rfind(keptLine);
    ASSERT_NE(std::string::npos, nKept) << "the run log names no kept report";
    const size_t nPath = nKept + keptLine.size();
    const std::string kept = m_log.substr(nPath, m_log.find_first_of("\r\n", nPath) - nPath);
    const std::string keptName = kept.substr(kept.rfind('\\') + 1);
    EXPECT_EQ((std::set<std::string>{"backup.html", "backup.kept.html", keptName}), FileNames(jobFolder, "backup*"));
    EXPECT_EQ(kept, std::string(GetBackupSkinPath(GetCurrentJob())));
    EXPECT_EQ(personsPage, ReadWholeFile(persons));
    {
        SystemActionsRecorder actions;
        ASSERT_TRUE(OpenJobReport(kJob));
        const std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(kept, std::string(calls[0].strTarget));
        PageWindow window;
        ASSERT_TRUE(window.Show((LPCSTR)calls[0].strTarget));
        EXPECT_FALSE(SaveScreenshot(window.GetSafeHwnd(), "program_failed_run_kept_report").IsEmpty());
    }

    ASSERT_TRUE(::DeleteFileA(backups.c_str()));
    ASSERT_TRUE(::MoveFileA(moved.c_str(), backups.c_str()));
    ASSERT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log;
    EXPECT_EQ(report, std::string(GetBackupSkinPath(GetCurrentJob())));
    EXPECT_NE(std::string::npos, Report().find(done));
    EXPECT_EQ((std::set<std::string>{"backup.html", "backup.kept.html"}), FileNames(jobFolder, "backup*"))
        << "a stale report was left beside the newer one";
    EXPECT_EQ(personsPage, ReadWholeFile(persons));
}

TEST_F(ProgramJobTest, AFullDiskFailsAndKeepsTheEarlierBackup)
{
    if (FullDiskDrive().empty())
        GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
    const std::string disk = FullDiskDrive() + "\\program";
    DeleteTree(disk.c_str(), TRUE, TRUE);
    ::CreateDirectoryA(disk.c_str(), nullptr);
    const std::string earlier = FirstBackup(disk);
    // More than the disk holds.
    const std::string big = SourcePath("big.bin");
    ASSERT_TRUE(WriteWholeFile(big, MakeBytes(3 * 1024 * 1024, 11, false)));
    EXPECT_NE(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick"));
    ::DeleteFileA(big.c_str());
    // The size check finds the disk too small before anything is written.
    ExpectFailureTold((LPCSTR)LoadText(IDS_SIZECALC_NO_SPACE), IDS_SIZECALC_NO_SPACE);
    EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_JOB_NOT_FINISHED)));
    EXPECT_EQ(earlier, ReadWholeFile(BackupPath()));
    DeleteTree(disk.c_str(), TRUE, TRUE);
}

// The job's program ended from outside while it writes (a crash, the task manager, a power cut
// of the process): the earlier backup is still whole, and the job runs again.
TEST_F(ProgramJobTest, AJobKilledMidRunKeepsTheEarlierBackupAndRunsAgain)
{
    const std::string backups = m_folder.PathOf("Backups");
    ::CreateDirectoryA(backups.c_str(), nullptr);
    const std::string earlier = FirstBackup(backups);
    const std::string path = BackupPath();
    const std::map<std::string, std::string> earlierEntries = EngineTest::ReadZip(path);
    ASSERT_FALSE(earlierEntries.empty());
    const std::string big = WriteBigSource();
    const std::set<std::string> tempBefore = ProgramTempFolders();
    const std::string part = path.substr(0, path.rfind('.')) + ".000";
    KillWhileWriting({part, part + ".new"}, 1000000);
    EXPECT_FALSE(NewTempFolders(tempBefore).empty()) << "the killed run left no temporary folder";
    // The earlier backup, byte for byte under its own name (restore and validation open it there),
    // and every entry reads back.
    EXPECT_TRUE(earlier == ReadWholeFile(path)) << "the earlier backup is not under its name";
    EXPECT_EQ(earlierEntries, EngineTest::ReadZip(path));

    // Run again, the job succeeds and its backup holds every file of the tree byte for byte; the
    // folder the killed run left is gone.
    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    ExpectTreeStored(path, big);
    EXPECT_EQ(std::vector<std::string>(), NewTempFolders(tempBefore)) << "the killed run's temporary folder stayed";
    ::DeleteFileA(big.c_str());
}

// The same for the two updates of the backup, which write into a copy beside it: the backup is
// never touched, and the next run replaces the copy the kill left and leaves nothing beside.
TEST_F(ProgramJobTest, AnUpdateKilledMidRunKeepsTheEarlierBackupAndRunsAgain)
{
    for (int nType : {1, 2}) {
        SCOPED_TRACE("backup type " + std::to_string(nType));
        const std::string backups = m_folder.PathOf("Updates" + std::to_string(nType));
        ::CreateDirectoryA(backups.c_str(), nullptr);
        const std::string earlier = FirstBackup(backups);
        const std::string path = BackupPath();
        const std::map<std::string, std::string> earlierEntries = EngineTest::ReadZip(path);
        ASSERT_FALSE(earlierEntries.empty());
        GetCurrentJob().m_nBackupType = nType;
        ASSERT_TRUE(SaveCurrentJob());
        const std::string big = WriteBigSource();
        KillWhileWriting({path + ".new"}, earlier.size() + 1000000);
        EXPECT_EQ(earlier, ReadWholeFile(path));
        EXPECT_EQ(earlierEntries, EngineTest::ReadZip(path));

        EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
        ExpectTreeStored(path, big);
        EXPECT_FALSE(EngineTest::Exists(path + ".new"));
        EXPECT_FALSE(EngineTest::Exists(path + ".old"));
        ::DeleteFileA(big.c_str());
    }
}

// A run ended from outside leaves its unfinished files beside the backup (new parts under ".new",
// the earlier backup's set aside under ".old"). With the backup inside the folder the job backs up,
// the next run takes none of them in, as it takes in no backup of its own: it reports no file
// that could not be backed up, and its backup holds the tree without anything of the backups.
TEST_F(ProgramJobTest, AKilledRunsUnfinishedFilesAreNoPartOfTheNextBackup)
{
    const std::string backups = SourcePath("Backups");
    ::CreateDirectoryA(backups.c_str(), nullptr);
    FirstBackup(backups);
    const std::string path = BackupPath();
    const std::string stem = path.substr(0, path.rfind('.'));
    const std::string big = WriteBigSource();
    KillWhileWriting({stem + ".000.new"}, 1000000);
    ASSERT_TRUE(EngineTest::Exists(stem + ".000.new")) << "the kill left nothing unfinished";

    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    const std::string report = Report();
    const std::string failed = (LPCSTR)LoadText(IDS_REPORT_FILE_FAILED);
    EXPECT_EQ(std::string::npos, report.find(failed.substr(0, failed.find('%')))) << report;
    ExpectTreeStored(path, big);
    for (const auto& entry : EngineTest::ReadZip(path))
        EXPECT_EQ(std::string::npos, entry.first.find("\\Backups\\")) << entry.first;
    ::DeleteFileA(big.c_str());
}

// Files of the person's named like a restore's copies ("<name>.<hex>-<hex>.zrestore"), that no
// restore's record names, are backed up like any file. What the run leaves out as the backup's own
// output by its name alone (here the earlier backup inside the ticked folder) is named in the
// report.
TEST_F(ProgramJobTest, FilesNamedLikeARestoresCopiesAreBackedUpAndWhatIsLeftOutByNameIsNamed)
{
    const std::map<std::string, std::string> users = {{"budget.2024-12.zrestore", "the user's budget"},
                                                      {"Letters\\minutes.cafe-1.zrestore", "the user's minutes"}};
    for (const auto& file : users)
        ASSERT_TRUE(WriteWholeFile(SourcePath(file.first.c_str()), file.second));
    const std::string backups = SourcePath("Backups");
    ::CreateDirectoryA(backups.c_str(), nullptr);
    FirstBackup(backups);

    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    const std::map<std::string, std::string> entries = EngineTest::ReadZip(BackupPath());
    for (const auto& file : users) {
        std::string stored = SourcePath(file.first.c_str());
        stored.erase(1, 1);
        auto it = entries.find(stored);
        ASSERT_NE(entries.end(), it) << stored << " is not in the backup";
        EXPECT_EQ(file.second, it->second);
    }
    ExpectTreeStored(BackupPath());
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find("Left out as the backup's own output, by its name : " + BackupPath()))
        << report;
    const std::string failed = (LPCSTR)LoadText(IDS_REPORT_FILE_FAILED);
    EXPECT_EQ(std::string::npos, report.find(failed.substr(0, failed.find('%')))) << report;
}

// A first run of the program killed before it saved its preferences, which name neither the
// place of its working folder nor any of the program's (they name a folder of the user's, chosen
// once as the working folder): the next start removes that run's folder wherever it was made,
// before the window shows. The user's folder, in which a sub-folder holds a file named like the
// program's lock file, stays at that start and at that run's end, and when a job's working folder
// made in it (the preference names it now) goes.
TEST_F(ProgramJobTest, AKilledFirstRunsFolderGoesAtTheNextStartAndAUsersFolderStays)
{
    const std::string mine = m_folder.PathOf("Mine");
    ASSERT_TRUE(m_folder.MakeFolder("Mine") && m_folder.MakeFolder("Mine\\Project"));
    ASSERT_TRUE(m_folder.WriteBytes("Mine\\Project\\Vaultra.lock", "my notes"));
    ASSERT_TRUE(m_folder.WriteBytes("Mine\\Project\\plan.txt", "my plan"));
    auto usersFolderStays = [&](const char* pszWhen) {
        EXPECT_EQ("my notes", m_folder.ReadBytes("Mine\\Project\\Vaultra.lock")) << pszWhen;
        EXPECT_EQ("my plan", m_folder.ReadBytes("Mine\\Project\\plan.txt")) << pszWhen;
    };
    {
        CSettings settings;
        settings.Load();
        settings.m_nTempType = 0;
        settings.m_strTempAuto.Empty();
        settings.m_strTempLevel = mine.c_str();
        // Closing the window asks nothing.
        settings.m_nQuitb = 1;
        settings.Save();
    }
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    const std::string big = WriteBigSource();
    const std::set<std::string> tempBefore = ProgramTempFolders();
    const std::string part = BackupPath().substr(0, BackupPath().rfind('.')) + ".000";
    KillWhileWriting({part, part + ".new"}, 1000000);
    ::DeleteFileA(big.c_str());
    const std::vector<std::string> left = NewTempFolders(tempBefore);
    ASSERT_EQ(1u, left.size()) << "the killed run left no working folder";
    {
        CSettings settings;
        settings.Load();
        ASSERT_TRUE(settings.m_strTempAuto.IsEmpty()) << "the killed run saved its preferences";
    }

    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    EXPECT_EQ(std::vector<std::string>(), NewTempFolders(tempBefore)) << "the killed run's folder stayed";
    usersFolderStays("at the start");
    ::PostMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(run.WaitForExit());
    usersFolderStays("at the end");

    {
        CSettings settings;
        settings.Load();
        settings.m_nTempType = 1;
        settings.Save();
    }
    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    usersFolderStays("after a job's folder in it went");
    CStringArray kept;
    ListFolderEntries(kept, mine.c_str(), "*", FALSE);
    EXPECT_EQ(1, kept.GetSize()) << "the job's working folder stayed";
}

// Files beside the backup named like its parts, that no backup wrote, are the user's: neither the
// first run into the backup's name nor a run over the earlier backup touches them, also for a
// name with dots.
TEST_F(ProgramJobTest, FilesNamedLikePartsThatNoBackupWroteStay)
{
    for (const char* pszStem : {"Report", "My.Backup.v1"}) {
        SCOPED_TRACE(pszStem);
        const std::string backups = m_folder.PathOf(std::string("Parts-") + pszStem);
        ::CreateDirectoryA(backups.c_str(), nullptr);
        const std::map<std::string, std::string> users = {
            {backups + "\\" + pszStem + ".000", "the user's own .000"},
            {backups + "\\" + pszStem + ".001", "the user's own .001"}};
        for (const auto& file : users)
            ASSERT_TRUE(WriteWholeFile(file.first, file.second));
        SaveJob(backups, (std::string(pszStem) + ".zbm").c_str());
        for (int nRun = 0; nRun < 2; ++nRun) {
            EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
            for (const auto& file : users)
                EXPECT_EQ(file.second, ReadWholeFile(file.first)) << "after run " << nRun + 1;
        }
        EXPECT_FALSE(EngineTest::ReadZip(BackupPath()).empty());
    }
}

// A volume set update run as the schedule runs it, killed at each step of its commit in turn (each
// move of a file of the set aside or of a new copy in, and once its header is in, before the files
// put aside are deleted): an opening of the set, as the validation page opens it, finds one
// complete set under the name, the earlier one until the update's header is in, the update's after
// it, and nothing of the killed run beside it; the person's folder under the name the update would
// first give its own (it takes "<set>.zbnew1") stays as it was. The run after the last kill puts
// back what that run had set aside before it decides anything, runs as an update, and keeps the
// copy of a file that left the source.
TEST_F(ProgramJobTest, ASetUpdateKilledInItsCommitIsUpdatedAsAWholeSetNextTime)
{
    const std::string backups = m_folder.PathOf("Sets");
    ::CreateDirectoryA(backups.c_str(), nullptr);
    SaveJob(backups, "Docs.zbm", CProjectData::storageVolumeSet);
    ASSERT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    const std::string set = (LPCSTR)GetVolumeSetFolder(GetCurrentJob());
    auto stored = [&set](const char* pszFile) {
        std::string name = SourcePath(pszFile);
        return set + "\\" + name.erase(1, 1);   // the drive's colon
    };
    const std::string kept = stored("notes.txt");
    const std::string notes = ReadWholeFile(kept);
    ASSERT_FALSE(notes.empty()) << kept;
    GetCurrentJob().m_nBackupType = 1;
    ASSERT_TRUE(SaveCurrentJob());
    // The person's folder under the name the update would first give its own: it takes the next.
    const std::string persons = set + ".zbnew";
    const std::string staging = set + ".zbnew1";
    ASSERT_TRUE(::CreateDirectoryA(persons.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(persons + "\\main.zbm", "the person's main.zbm"));

    // Each killed update writes a newer letter; a kill before its header is in leaves the letter
    // of the set before it.
    std::string letter = ReadWholeFile(stored("Letters\\to anna.txt"));
    bool bLastKill = false;
    for (int nStep = 1; !bLastKill; ++nStep) {
        SCOPED_TRACE("killed at step " + std::to_string(nStep) + " of the commit");
        const std::string newer = "a newer letter, version " + std::to_string(nStep);
        ASSERT_TRUE(WriteWholeFile(SourcePath("Letters\\to anna.txt"), newer));
        EngineTest::MakeHoursNewer(SourcePath("Letters\\to anna.txt"), nStep);
        std::string holds = "set-commit#" + std::to_string(nStep) + ",set-committed#1";
        HeldProgram run(Program(), std::string("-e -job \"") + kJob + "\" -quick -novalidate", TestProgramFolder(),
                        holds);
        ASSERT_TRUE(run.WaitHeld()) << "the update never reached its commit";
        // Past its commit's last move the update's header is no longer beside the set.
        ASSERT_TRUE(EngineTest::Exists(staging)) << "the update wrote no folder beside the set";
        bLastKill = !EngineTest::Exists(staging + "\\main.zbm");
        ASSERT_TRUE(run.Run().Kill(99));
        if (bLastKill)
            letter = newer;
        EXPECT_EQ(17u, EngineTest::ValidateBackup(GetBackupManager(), set, 0));
        EXPECT_EQ(letter, ReadWholeFile(stored("Letters\\to anna.txt")));
        EXPECT_EQ(notes, ReadWholeFile(kept));
        EXPECT_FALSE(EngineTest::Exists(staging));
        EXPECT_EQ("the person's main.zbm", ReadWholeFile(persons + "\\main.zbm"));
        ASSERT_LT(nStep, 30) << "the update's header never came in";
    }

    // Killed once more with the catalog aside; the next run sorts it out first.
    ASSERT_TRUE(WriteWholeFile(SourcePath("Letters\\to anna.txt"), "the last letter"));
    EngineTest::MakeHoursNewer(SourcePath("Letters\\to anna.txt"), 40);
    {
        std::string holds;
        for (int n = 1; n <= 30; ++n)
            holds += (n > 1 ? "," : "") + std::string("set-commit#") + std::to_string(n);
        HeldProgram run(Program(), std::string("-e -job \"") + kJob + "\" -quick -novalidate", TestProgramFolder(),
                        holds);
        bool bCatalogAside = false;
        for (int n = 1; n <= 30 && !bCatalogAside; ++n) {
            ASSERT_TRUE(run.WaitHeld()) << "the update never moved the set's catalog aside";
            bCatalogAside = !EngineTest::Exists(set + "\\index.zdx");
            if (!bCatalogAside)
                run.Release();
        }
        ASSERT_TRUE(run.Run().Kill(99));
    }
    ASSERT_TRUE(::DeleteFileA(SourcePath("notes.txt").c_str()));
    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    EXPECT_EQ(notes, ReadWholeFile(kept)) << "the update ran as a full backup";
    EXPECT_EQ("the last letter", ReadWholeFile(stored("Letters\\to anna.txt")));
    EXPECT_TRUE(EngineTest::Exists(set + "\\index.zdx"));
    EXPECT_FALSE(EngineTest::Exists(staging));
    EXPECT_EQ((std::map<std::string, std::string>{{"main.zbm", "the person's main.zbm"}}),
              EngineTest::ReadFolderFiles(persons));
}

// A user's file named like the first part of a backup on a removable disk is not the backup's: a
// backup of one part (written under the first part's name first) leaves it as it is, in its first
// run as over an earlier backup of its own (the first run deleted it).
TEST_F(ProgramJobTest, AOnePartBackupOnARemovableDiskLeavesTheUsersFileOfItsFirstPartsName)
{
    if (FullDiskDrive().empty())
        GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
    const std::string users = FullDiskDrive() + "\\Docs.000";
    ASSERT_TRUE(WriteWholeFile(users, "the user's own Docs.000"));
    SaveRemovableJob();
    for (int nRun = 1; nRun <= 2; ++nRun) {
        EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick -nocd")) << m_log << Report();
        EXPECT_EQ("the user's own Docs.000", ReadWholeFile(users)) << "after run " << nRun;
        ASSERT_TRUE(EngineTest::Exists(BackupPath())) << Report();
        ExpectTreeStored(BackupPath());
    }
    ::DeleteFileA(users.c_str());
    ::DeleteFileA(BackupPath().c_str());
}

// An unattended run that may not ask for another disk (-nocd) on a full removable disk ends,
// failed, with the reason in its report (it planned parts of no size without end); the earlier
// backup is back under its name.
TEST_F(ProgramJobTest, AnUnattendedRunOnAFullRemovableDiskEndsFailedWithTheReason)
{
    if (FullDiskDrive().empty())
        GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
    SaveRemovableJob();
    ASSERT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick -nocd")) << m_log << Report();
    const std::string earlier = ReadWholeFile(BackupPath());
    ASSERT_FALSE(earlier.empty());
    {
        EngineTest::DiskFiller filler(FullDiskDrive());
        ASSERT_TRUE(filler.Fill());
        EXPECT_NE(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick -nocd"));
    }
    ExpectFailureTold("The job ended without success", IDS_DISK_FULL);
    EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_FAILED))) << Report();
    EXPECT_EQ(earlier, ReadWholeFile(BackupPath()));
    ::DeleteFileA(BackupPath().c_str());
}

TEST_F(ProgramJobTest, ADiscJobIsWrittenByTheProgramsOwnDiscWriter)
{
    // The program's writer drives the machine's CD-ROM drive S:, a folder that reads back.
    const std::string disc = "S:\\Docs.zbm";
    if (::GetDriveTypeA("S:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "the test environment has no CD-ROM drive S:";
    ::DeleteFileA(disc.c_str());
    SaveJob(m_folder.PathOf("Backups"));
    CCurrentJob& job = GetCurrentJob();
    job.m_nMediaKind = CProjectData::mediaDisc;
    job.m_strFolder2 = "S:\\";
    job.m_nDiscDrive = 0;
    job.SetDiscListIndex(0);
    job.SetDiscFileCopy(FALSE);
    job.ForgetMeasuredDisc();
    job.BuildBackupFileName();
    ASSERT_TRUE(SaveCurrentJob());

    EXPECT_EQ(0u, RunToEnd(std::string("-e -job \"") + kJob + "\" -quick")) << m_log << Report();
    ASSERT_TRUE(EngineTest::Exists(disc)) << Report();
    WriteForm("disc", disc);
    EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_VERIFY_PASSED))) << Report();
    ::DeleteFileA(disc.c_str());
}

TEST_F(ProgramJobTest, TheCountdownsStartNowRunsTheJob)
{
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    const std::set<std::string> before = RunLogFiles();
    ProgramRun run(Program(), std::string("-e -job \"") + kJob + "\"", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hCountdown = run.WaitForWindow(IDC_COUNTDOWN_START);
    ASSERT_NE(nullptr, hCountdown) << "no countdown";
    SaveScreenshot(hCountdown, "program_countdown");
    ClickButton(hCountdown, IDC_COUNTDOWN_START);
    ASSERT_TRUE(run.WaitForExit()) << "the job waits for a person";
    ReadNewLog(before);
    EXPECT_EQ(0u, run.ExitCode()) << m_log;
    EXPECT_TRUE(EngineTest::Exists(BackupPath()));
}


TEST_F(ProgramJobTest, AJobChosenFromTheJobsMenuRunsWithoutACountdown)
{
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    CSettings settings;
    settings.Load();
    settings.m_nVerifyT = 2;
    settings.m_nQuitb = 1;
    settings.Save();
    CStringArray names;
    ListJobNames(names);
    int nIndex = -1;
    for (int i = 0; i < names.GetSize(); ++i)
        nIndex = names[i] == kJob ? i : nIndex;
    ASSERT_GE(nIndex, 0);

    const std::set<std::string> tempBefore = ProgramTempFolders();
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    HWND hJobs = FindDescendant(hMain, IDC_HOME_JOBS);
    ASSERT_NE(nullptr, hJobs);
    ::PostMessageA(hJobs, BM_CLICK, 0, 0);
    HWND hMenu = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&hMenu] { return (hMenu = FindPopupMenu()) != nullptr; })) << "no jobs menu";
    SaveScreenshot(::GetDesktopWindow(), "program_jobs_menu");
    for (int i = 0; i <= nIndex; ++i)
        ::PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);

    // The job runs at once: no countdown shows meanwhile (the road's pages and its size check
    // accept by themselves).
    const std::string done = (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE);
    bool bCountdown = false;
    const bool bDone = ProgramRun::WaitUntil([&] {
        bCountdown = bCountdown || FindDescendant(::GetDesktopWindow(), IDC_COUNTDOWN_START) != nullptr;
        return Report().find(done) != std::string::npos;
    });
    EXPECT_FALSE(bCountdown);
    SaveScreenshot(::GetDesktopWindow(), "program_jobs_run");
    ASSERT_TRUE(bDone) << Report();
    EXPECT_TRUE(EngineTest::Exists(BackupPath()));
    EXPECT_EQ((DWORD)STILL_ACTIVE, run.ExitCode()) << "a person's run ended the program";
    ::PostMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(std::vector<std::string>(), NewTempFolders(tempBefore)) << "the job's temporary folder stayed";
}

// However a person ends the program's window after a job, its menu's File, Exit or the close box,
// the job's temporary folder goes with it.
TEST_F(ProgramJobTest, EndingTheWindowRemovesTheTemporaryFolder)
{
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    const struct
    {
        const char* pszWay;
        UINT nMessage;
        WPARAM wParam;
    } ways[] = {{"File, Exit", WM_COMMAND, ID_MAIN_EXIT}, {"the close box", WM_SYSCOMMAND, SC_CLOSE}};
    const std::string passed = (LPCSTR)LoadText(IDS_VERIFY_PASSED);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pszWay);
        ::DeleteFileA(GetBackupSkinPath(GetCurrentJob()));
        const std::set<std::string> tempBefore = ProgramTempFolders();
        const std::set<std::string> before = RunLogFiles();
        ProgramRun run(Program(), std::string("-e -job \"") + kJob + "\" -quick -noexit", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return Report().find(passed) != std::string::npos; }));
        EXPECT_FALSE(NewTempFolders(tempBefore).empty()) << "the job made no temporary folder";
        ::PostMessageA(hMain, way.nMessage, way.wParam, 0);
        ASSERT_TRUE(run.WaitForExit());
        ReadNewLog(before);
        EXPECT_EQ(std::vector<std::string>(), NewTempFolders(tempBefore)) << m_log;
    }
}

// Test a Backup writes its report page into the temporary folder: the program removes it when it
// ends, and leaves a page of that name it did not write itself.
TEST_F(ProgramJobTest, TheTestReportGoesWithTheProgramAndAnotherPageOfItsNameStays)
{
    SaveJob(m_folder.PathOf("Backups"));
    ::CreateDirectoryA(m_folder.PathOf("Backups").c_str(), nullptr);
    CSettings settings;
    settings.Load();
    settings.m_nQuitb = 1;
    settings.Save();
    const std::string testLog = (LPCSTR)GetTestLogPath();
    const std::string someone = "<html>a page of someone else's</html>";
    ASSERT_TRUE(WriteWholeFile(testLog, someone));
    // Another's file named as the page is first written beside its place: written over by none.
    const std::string beside = testLog + ".writing";
    const std::string besideText = "a file of someone else's";
    ASSERT_TRUE(WriteWholeFile(beside, besideText));
    const std::string passed = (LPCSTR)LoadText(IDS_VERIFY_PASSED);
    {
        ProgramRun run(Program(), std::string("-e -job \"") + kJob + "\" -quick -noexit", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return Report().find(passed) != std::string::npos; }));
        ::PostMessageA(hMain, WM_COMMAND, ID_MAIN_EXIT, 0);
        ASSERT_TRUE(run.WaitForExit());
    }
    EXPECT_EQ(someone, ReadWholeFile(testLog)) << "a page the program did not write went";

    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    ::PostMessageA(hMain, WM_COMMAND, ID_MAIN_TEST_BACKUP, 0);
    HWND hTest = run.WaitForWindow(IDC_TEST_START);
    ASSERT_NE(nullptr, hTest);
    HWND hStart = ::GetDlgItem(hTest, IDC_TEST_START);
    ASSERT_TRUE(ProgramRun::WaitUntil([hStart] { return ::IsWindowEnabled(hStart) != FALSE; }));
    ::PostMessageA(hTest, WM_COMMAND, MAKEWPARAM(IDC_TEST_START, BN_CLICKED), (LPARAM)hStart);
    const std::string testPassed = (LPCSTR)LoadText(IDS_TEST_PASSED);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return GetControlText(hTest, IDC_TEST_STATUS) == testPassed.c_str(); }));
    EXPECT_NE(someone, ReadWholeFile(testLog));
    ::PostMessageA(hTest, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hTest, IDOK));
    ASSERT_TRUE(ProgramRun::WaitUntil([hTest] { return ::IsWindow(hTest) == FALSE; }));
    // The page stays while the program runs: the person may still open it from the report.
    EXPECT_TRUE(EngineTest::Exists(testLog));
    EXPECT_EQ(besideText, ReadWholeFile(beside)) << "a file beside the page was written over";
    ::PostMessageA(hMain, WM_COMMAND, ID_MAIN_EXIT, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_FALSE(EngineTest::Exists(testLog)) << testLog;
    ::DeleteFileA(testLog.c_str());
    ::DeleteFileA(beside.c_str());
}
