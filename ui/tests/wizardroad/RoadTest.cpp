// The backup road through the wizard's pages in the host, as a person takes it, then what the
// progress page does (the report's head, the gathering, the header files, the backup) and the
// job saved: the normal road (data selection, My Files, a program, the settings) and the easy road
// (a protected backup, twice in a row without a question). A second process reads the saved job
// back. A run into a destination whose parent is a file, and one onto a full disk, fail and leave
// the saved job and the earlier backup as they were. The backups stay in written-road\ for
// Debian's unzip and 7-Zip (check-road.py), with what each entry must hold.
#include "ui/tests/wizard/WizardTestSupport.h"

#include "controls/CheckListCtrl.h"
#include "controls/ShellFolderTree.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/SelectionCategories.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/ProgramsItem.h"
#include "items/tests/ItemsTestSupport.h"
#include "items/tests/ProgramTestSupport.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"
#include "ui/tests/wizardroad/RoadSupport.h"
#include "ui/wizard/Page_BackupApps.h"
#include "ui/wizard/Page_BackupFolders.h"
#include "ui/dialogs/PlaceholderList.h"
#include "ui/wizard/Page_EasySettings.h"
#include "ui/wizard/Page_Programs.h"
#include "ui/wizard/Page_ProjectSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

using namespace EngineTest;
using namespace WizardTest;

namespace {

const char kSource[] = "C:\\zelvo-road-source";
const char kProgramFolder[] = "C:\\zelvo-road-program";
const char kPassword[] = "Open Sesame";

std::string WrittenFolder()
{
    return TestProgramFolder() + "\\written-road";
}

BOOL RunCommand(const std::string& command)
{
    CSystemActions system;
    DWORD dwExit = 1;
    return system.RunAndWait(command.c_str(), &dwExit) && dwExit == 0;
}

// The job's stored fields that a second process must read back alike (not the date and time,
// which loading stamps anew).
std::string DescribeJob(const CProjectData& job)
{
    std::ostringstream out;
    out << "name=" << (LPCSTR)job.m_strName << "\ndescription=" << (LPCSTR)job.m_strDescription
        << "\nbackup=" << (LPCSTR)job.m_strBackupFileName << "\npath=" << (LPCSTR)job.m_strBackupPath
        << "\nfolder=" << (LPCSTR)job.m_strFolder << "\nmedia=" << job.m_nMediaKind << "\nstorage=" << job.m_nStorage
        << "\nprotection=" << job.m_nProtection << "\npassword=" << (LPCSTR)job.GetPassword()
        << "\ncompression=" << job.GetCompressionLevel() << "\ntype=" << job.m_nBackupType
        << "\nvalidate=" << job.GetValidateAfterBackup() << "\nmail=" << job.GetMailAfterJob() << "/"
        << job.GetMailChoice() << "\ndestination=" << job.GetDestinationChoice()
        << "\nselfextracting=" << job.m_bSelfExtracting << "\n";
    return out.str();
}

class RoadTest : public WizardFixture
{
protected:
    static void SetUpTestSuite()
    {
        // Once for the program (the derived suite comes here too): the script-made tree and the
        // backups stay for the host's check.
        static bool s_bMade = false;
        if (s_bMade)
            return;
        s_bMade = true;
        DeleteTree(kSource, TRUE, TRUE);
        ASSERT_TRUE(RunCommand("xcopy /e /i /q /y \"" + TestFixturePath("road\\source") + "\" \"" + kSource + "\""));
        DeleteTree(WrittenFolder().c_str(), TRUE, TRUE);
        ::CreateDirectoryA(WrittenFolder().c_str(), nullptr);
    }

    void SetUp() override
    {
        WizardFixture::SetUp();
        CSettings& settings = GetGlobals().m_settings;
        settings.m_strModulePath = m_program.Path().c_str();
        ::CreateDirectoryA(m_program.PathOf("Scrivo").c_str(), nullptr);
        for (const char* pszName : {"Main.zpc", "tiny.zpc"})
            ASSERT_TRUE(::CopyFileA(TestFixturePath(std::string("programs\\Scrivo\\") + pszName).c_str(),
                                    m_program.PathOf(std::string("Scrivo\\") + pszName).c_str(), FALSE));
        for (const char* pszLibrary : {"Pagrel.dll", "Helvar.dll"})
            ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "\\" + pszLibrary).c_str(), m_program.PathOf(pszLibrary).c_str(),
                                    FALSE));
        DeleteTree(kProgramFolder, TRUE, TRUE);
        ::CreateDirectoryA(kProgramFolder, nullptr);
        ProgramTest::InstallTinyProgram(kProgramFolder);
        m_manager.SetItem(CBackupManger::slotPrograms, &m_programs);
        m_manager.SetProgramsCollector(&m_programs);
        StartReport(m_manager);
        // The road makes its job itself: no folder of it yet.
        RemoveProjectFolder(kJobName);
    }

    void TearDown() override
    {
        m_manager.SetProgramsCollector(nullptr);
        m_programs.ClearData();
        ProgramTest::RemoveTinyProgram();
        GetCurrentJob().CleanupBackupTempDir();
        WizardFixture::TearDown();
    }

    // The job of the normal road on the project settings page, after the home page's reset: a new
    // job named by typing, or the saved one chosen in the jobs list; its backup goes into the
    // folder as one archive file (the default). On to the media page.
    void NameJob(const std::string& destination)
    {
        GetCurrentJob().ResetSelection();
        m_host.ShowPage(IDD_PAGE_PROJECT_SETTINGS);
        CPage_ProjectSettings* pPage = m_host.Page<CPage_ProjectSettings>(IDD_PAGE_PROJECT_SETTINGS);
        ASSERT_NE(nullptr, pPage);
        HWND hPage = pPage->m_hWnd;
        if (JobFolderExists(kJobName)) {
            CCheckListCtrl& list = *pPage->GetJobList();
            int nRow = FindListRow(list.m_hWnd, kJobName);
            ASSERT_GT(nRow, 0);
            SelectListRow(list, nRow);
            PumpPending();
            ASSERT_EQ(CString(kJobName), GetCurrentJob().m_strName);
        } else {
            TypeInto(hPage, IDC_PSET_JOB_NAME, kJobName);
            TypeInto(hPage, IDC_PSET_DESCRIPTION, "The road's own job");
            TypeInto(hPage, IDC_PSET_BACKUP_NAME, "Road");
        }
        // The destination as the folder page leaves it.
        GetCurrentJob().SetBackupFolder(destination.c_str());
        ASSERT_TRUE(m_host.ClickNext());
        ASSERT_EQ((UINT)IDD_PAGE_MEDIA_TYPE, m_host.Current());
    }

    // A picture of the host when the road has a name for its pictures.
    void Shot(const char* pszRoad, const char* pszPage)
    {
        if (pszRoad != nullptr)
            SaveScreenshot(m_host.m_hWnd, (std::string(pszRoad) + "_" + pszPage).c_str());
    }

    // On the data selection page: My Files (Documents whole, Photos\2024 alone) ticked in the
    // folders page's tree, then the program in the applications page's list (the folders page's
    // button leads there), and on with Next to the page after them.
    void ChooseData(bool bProgram, const char* pszExtraFolder = nullptr, const char* pszRoad = nullptr)
    {
        ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, m_host.Current());
        CPage_Programs* pPage = m_host.Page<CPage_Programs>(IDD_PAGE_PROGRAMS);
        ASSERT_NE(nullptr, pPage);
        Shot(pszRoad, "132_data");
        // The entry is selected anew (a click on the selected one changes nothing).
        ASSERT_TRUE(ClickTreeItem(pPage->GetTree().m_hWnd, FindEntry(pPage->GetTree(), categoryRoot)));
        ASSERT_TRUE(ClickTreeItem(pPage->GetTree().m_hWnd, FindEntry(pPage->GetTree(), categoryMyFiles)));
        ASSERT_EQ((UINT)IDD_PAGE_BACKUP_FOLDERS, m_host.Current());
        CPage_BackupFolders* pFolders = m_host.Page<CPage_BackupFolders>(IDD_PAGE_BACKUP_FOLDERS);
        ASSERT_NE(nullptr, pFolders);
        CShellFolderTree& tree = *pFolders->GetTree();
        std::vector<std::string> folders = {std::string(kSource) + "\\Documents", std::string(kSource) + "\\Photos\\2024"};
        if (pszExtraFolder != nullptr)
            folders.push_back(pszExtraFolder);
        for (const std::string& folder : folders) {
            RoadSupport::TickFolder(tree, folder);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        Shot(pszRoad, "142_folders");
        if (bProgram) {
            ASSERT_TRUE(ClickControl(pFolders->m_hWnd, IDC_PAGE_TO_APPS));
            PumpPending();
            ASSERT_EQ((UINT)IDD_PAGE_BACKUP_APPS, m_host.Current());
            CPage_BackupApps* pApps = m_host.Page<CPage_BackupApps>(IDD_PAGE_BACKUP_APPS);
            ASSERT_NE(nullptr, pApps);
            CCheckListCtrl& list = *pApps->GetList();
            int nRow = FindListRow(list.m_hWnd, "Tiny Program");
            ASSERT_GE(nRow, 0);
            if (list.GetCheckState(nRow) != 2) {
                ASSERT_TRUE(ClickAt(list.m_hWnd, ListBoxPoint(list.m_hWnd, nRow)));
            }
            ASSERT_EQ(2, list.GetCheckState(nRow));
            Shot(pszRoad, "248_apps");
        }
        // The easy road goes from here to the progress page.
        if (GetGlobals().m_settings.m_nLayout == 1) {
            ASSERT_TRUE(m_host.EnterProgressPage());
        } else {
            ASSERT_TRUE(m_host.ClickNext());
        }
    }

    // The normal road into the folder: media, data, My Files and the program, settings; then the
    // progress page's steps.
    JobRun RunNormalRoad(const std::string& destination, bool bProgram, const char* pszExtraFolder = nullptr,
                         const char* pszRoad = nullptr)
    {
        NameJob(destination);
        if (::testing::Test::HasFatalFailure())
            return JobRun();
        Shot(pszRoad, "156_media");
        EXPECT_TRUE(m_host.ClickNext());
        ChooseData(bProgram, pszExtraFolder, pszRoad);
        EXPECT_EQ((UINT)IDD_PAGE_BACKUP_SETTINGS, m_host.Current());
        Shot(pszRoad, "135_settings");
        EXPECT_TRUE(m_host.EnterProgressPage());
        return RunProgressSteps();
    }

    // What the progress page does once its size check has gone on (the road stopped at the check,
    // the steps taken here one by one): the report's head, the gathering, the header files and the
    // backup. The job was saved by the wizard.
    JobRun RunProgressSteps()
    {
        m_manager.WriteBackupReport();
        EXPECT_EQ(0, m_manager.PrepareJob());
        EXPECT_EQ(1, m_manager.WriteProjectHeaderFiles());
        return RunBackup(m_manager);
    }

    // For the host's check: the form of the backup and, per entry, the file it must equal.
    void WriteForm(const std::string& name, const char* pszPassword, bool bProgram)
    {
        const std::string program = std::string(kProgramFolder) + "\\TinyServer.dll";
        ASSERT_TRUE(RoadSupport::WriteRoadForm(WrittenFolder() + "\\" + name + ".form", kSource, pszPassword,
                                               bProgram ? program.c_str() : nullptr));
    }

    TempFolder m_program;
    CProgramsItem m_programs;
};

}  // namespace

// Runs only as the second process of the road test: reads the saved job named by the environment.
TEST(RoadSecondProcess, DISABLED_ReadsTheSavedJob)
{
    char szName[MAX_PATH] = "", szOut[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetEnvironmentVariableA("ZELVO_ROAD_JOB", szName, MAX_PATH));
    ASSERT_NE(0u, ::GetEnvironmentVariableA("ZELVO_ROAD_OUT", szOut, MAX_PATH));
    CProjectData project;
    ASSERT_TRUE(project.Load(GetAppDataProductFolder(szName)));
    ASSERT_TRUE(WriteWholeFile(szOut, DescribeJob(project)));
}

TEST_F(RoadTest, TheNormalRoadBacksUpTheChosenFilesAndProgramAndSavesTheJob)
{
    std::string destination = WrittenFolder() + "\\normal";
    UnattendedPrompts prompts;
    JobRun run = RunNormalRoad(destination, true, nullptr, "road_normal");
    ASSERT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_EQ(0, run.nFinalValue);
    EXPECT_EQ(0u, prompts.Count());
    std::string backup = destination + "\\Road.zbm";
    ASSERT_TRUE(IsExistingFile(backup.c_str()));
    ASSERT_TRUE(::CopyFileA(backup.c_str(), (WrittenFolder() + "\\normal.zbm").c_str(), FALSE));
    WriteForm("normal", nullptr, true);

    // The entries with our own reader too: each chosen file, and nothing left unticked.
    std::map<std::string, std::string> entries = ReadZip(backup);
    std::string letter = ReadWholeFile(std::string(kSource) + "\\Documents\\letter.txt");
    int nLetters = 0, nBeaches = 0;
    for (const auto& entry : entries) {
        nLetters += entry.second == letter ? 1 : 0;
        nBeaches += entry.first.find("beach.jpg") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(1, nLetters);
    EXPECT_EQ(0, nBeaches);

    // A second process reads the saved job with the same fields.
    std::string out = m_program.PathOf("job.txt");
    ::SetEnvironmentVariableA("ZELVO_ROAD_JOB", kJobName);
    ::SetEnvironmentVariableA("ZELVO_ROAD_OUT", out.c_str());
    {
        ProgramRun child(TestProgramPath(), "--gtest_filter=RoadSecondProcess.DISABLED_ReadsTheSavedJob --gtest_also_run_disabled_tests",
                         TestProgramFolder());
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.WaitForExit());
    }
    EXPECT_EQ(DescribeJob(GetCurrentJob()), ReadWholeFile(out));
}

TEST_F(RoadTest, TheEasyRoadProtectsTheBackupAndTwoBackupsInARowAskNothing)
{
    GetGlobals().m_settings.m_nLayout = 1;
    for (int nRun = 0; nRun < 2; ++nRun) {
        std::string name = "easy" + std::to_string(nRun);
        std::string destination = WrittenFolder() + "\\" + name;
        ::CreateDirectoryA(destination.c_str(), nullptr);
        PromptScript script;
        script.ExpectFolder(destination.c_str());
        // The home page's reset, then the easy road's first page.
        GetCurrentJob().ResetSelection();
        m_host.ShowPage(IDD_PAGE_EASY_SETTINGS);
        HWND hPage = m_host.PageWnd(IDD_PAGE_EASY_SETTINGS);
        TypeInto(hPage, IDC_EASY_NAME, "Easy Road");
        ASSERT_TRUE(ClickControl(hPage, IDC_EASY_BROWSE));
        if (IsDlgButtonChecked(hPage, IDC_EASY_PROTECT) != BST_CHECKED) {
            ASSERT_TRUE(ClickControl(hPage, IDC_EASY_PROTECT));
        }
        TypeInto(hPage, IDC_EASY_PASSWORD, kPassword);
        TypeInto(hPage, IDC_EASY_CONFIRMATION, kPassword);
        if (nRun == 0)
            SaveScreenshot(m_host.m_hWnd, "road_easy_277_easy");
        ASSERT_TRUE(m_host.ClickNext());
        ASSERT_EQ((UINT)IDD_PAGE_PROGRAMS, m_host.Current());
        ChooseData(false, nullptr, nRun == 0 ? "road_easy" : nullptr);
        JobRun run = RunProgressSteps();
        ASSERT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_EQ(CString(LoadText(IDS_JOBLIST_HIDDEN_ENTRY)), GetCurrentJob().m_strName);
        std::string backup = destination + "\\Easy Road.zbm";
        ASSERT_TRUE(IsExistingFile(backup.c_str())) << nRun;
        ASSERT_TRUE(::CopyFileA(backup.c_str(), (WrittenFolder() + "\\" + name + ".zbm").c_str(), FALSE));
        WriteForm(name, kPassword, false);
        // Our own reader needs the password too.
        EXPECT_EQ(ReadWholeFile(std::string(kSource) + "\\Photos\\2024\\garden.jpg"),
                  ReadZip(backup, kPassword)["C\\zelvo-road-source\\Photos\\2024\\garden.jpg"]);
        EXPECT_EQ(1u, script.Asked().size()) << nRun;
        // The easy backup's job as the road left it, for its command line and schedule.
        CProjectData stored;
        ASSERT_TRUE(stored.Load(GetAppDataProductFolder(LoadText(IDS_JOBLIST_HIDDEN_ENTRY)))) << nRun;
        EXPECT_EQ(CString(destination.c_str()), stored.m_strFolder);
        EXPECT_EQ(CString("Easy Road.zbm"), stored.GetBackupFileName());
        EXPECT_EQ(1, stored.m_nProtection);
        EXPECT_EQ(CString(kPassword), stored.GetPassword());
    }
    RemoveProjectFolder(LoadText(IDS_JOBLIST_HIDDEN_ENTRY));
}

TEST_F(RoadTest, TheBackupRoadTakesEveryItemAsABackupItemFromAFreshStartAndAfterARestore)
{
    const std::pair<const char*, CBackupItem*> items[] = {
        {"desktop", &m_desktop},   {"favorites", &m_favorites}, {"fonts", &m_fonts},     {"registry", &m_registry},
        {"ie", &m_ieSettings},     {"windows", &m_winSettings}, {"address book", &m_wab}, {"my files", &m_myFiles},
        {"eudora", &m_eudora},     {"programs", &m_programs},
    };
    for (bool bAfterRestore : {false, true}) {
        if (bAfterRestore) {
            m_host.ShowPage(IDD_PAGE_RESTORE_INFO);
            for (const auto& item : items)
                ASSERT_EQ(1, item.second->GetMode()) << item.first;
        } else {
            for (const auto& item : items)
                ASSERT_NE(0, item.second->GetMode()) << item.first;
        }
        m_host.ShowPage(IDD_PAGE_HOME);
        m_host.ShowPage(IDD_PAGE_PROJECT_SETTINGS);
        for (const auto& item : items)
            EXPECT_EQ(0, item.second->GetMode()) << item.first << (bAfterRestore ? " after a restore" : " fresh");
        EXPECT_EQ(0, m_manager.GetMode());
    }
}

namespace {

class FailedRoadTest : public RoadTest
{
protected:
    // A backup into the first folder, then the same job into the second, which cannot take it
    // (with pszExtraFolder ticked as well): the second run fails with the engine's report, and the
    // saved job and the first backup stay byte for byte.
    void FailSecondRun(const std::string& good, const std::string& bad, const char* pszExtraFolder)
    {
        UnattendedPrompts prompts;
        JobRun first = RunNormalRoad(good, false);
        ASSERT_EQ(10u, first.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        std::string backup = good + "\\Road.zbm";
        std::string backupBytes = ReadWholeFile(backup);
        ASSERT_FALSE(backupBytes.empty());
        ASSERT_TRUE(IsExistingFile(GetProjectFolderPath("ProjectData.xdat"))) << "the road did not save its job";

        StartReport(m_manager);
        JobRun second = RunNormalRoad(bad, false, pszExtraFolder);
        EXPECT_EQ(11u, second.nFinalStatus);
        CString strReport = m_manager.m_report.GetText();
        EXPECT_GE(strReport.Find(LoadText(IDS_REPORT_BACKUP_FAILED)), 0) << (LPCSTR)strReport;
        CString strWriteFailed = LoadText(IDS_REPORT_WRITE_FAILED);
        CString strNotMade = LoadText(IDS_REPORT_FOLDER_NOT_MADE);
        EXPECT_TRUE(strReport.Find(LoadText(IDS_REPORT_CANNOT_CREATE)) >= 0 ||
                    strReport.Find(strWriteFailed.Left(strWriteFailed.Find("%s"))) >= 0 ||
                    strReport.Find(strNotMade.Left(strNotMade.Find("%1"))) >= 0)
            << (LPCSTR)strReport;
        // The job is kept as the user left its settings: the second destination with it.
        CProjectData stored;
        ASSERT_TRUE(stored.Load(GetAppDataProductFolder(kJobName)));
        EXPECT_EQ(CString(bad.c_str()), stored.m_strFolder);
        EXPECT_EQ(CString("Road.zbm"), stored.GetBackupFileName());
        EXPECT_TRUE(ReadWholeFile(backup) == backupBytes);
        EXPECT_EQ(0u, prompts.Count());
    }
};

}  // namespace

TEST_F(FailedRoadTest, ADestinationWhoseParentIsAFile)
{
    std::string file = WrittenFolder() + "\\not a folder.txt";
    ASSERT_TRUE(WriteWholeFile(file, "a file where the backup's folder would go"));
    FailSecondRun(WrittenFolder() + "\\earlier", file + "\\Backups", nullptr);
    EXPECT_EQ("a file where the backup's folder would go", ReadWholeFile(file));
}

TEST_F(FailedRoadTest, AFullDisk)
{
    if (FullDiskDrive().empty())
        GTEST_SKIP() << "no small tmpfs is mounted on the drive R: (mounting needs root)";
    std::string disk = FullDiskDrive() + "\\road";
    DeleteTree(disk.c_str(), TRUE, TRUE);
    // More than the disk holds, beside the tree.
    std::string big = std::string(kSource) + "-big";
    ::CreateDirectoryA(big.c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(big + "\\big.bin", MakeBytes(3 * 1024 * 1024, 11, false)));
    FailSecondRun(disk, disk, big.c_str());
    DeleteTree(big.c_str(), TRUE, TRUE);
    DeleteTree(disk.c_str(), TRUE, TRUE);
}
