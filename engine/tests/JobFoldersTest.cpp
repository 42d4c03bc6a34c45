// Jobs in their folders: creating, switching, renaming and removing them, their lists, their
// shortcut and their report files.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/JobLists.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/WildCardFolder.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileHandle.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "foundation/OwnedObArray.h"
#include "foundation/tests/RunLogCapture.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ShellLinkRead.h"
#include "mfc/testkit/TestFiles.h"
#include "resources/ResourceIds.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

class JobFolders : public DataFolderTest
{
protected:
    // Makes the current job the named one with a folder of its own and one wildcard folder.
    void MakeJob(LPCSTR pszName, LPCSTR pszWildCard)
    {
        CCurrentJob& job = GetCurrentJob();
        ASSERT_TRUE(SelectJob(""));
        ASSERT_TRUE(job.Rename(pszName));
        job.m_strFolder = m_scratch.Path().c_str();
        ASSERT_TRUE(job.SetBackupName(pszName));
        CWildCardFolder* pFolder = new CWildCardFolder;
        pFolder->m_strPath = pszWildCard;
        job.m_mapWildCardFolders.SetAt(pszWildCard, pFolder);
        job.m_listStrings.AddTail(pszWildCard);
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
    }

    static std::vector<CString> Jobs()
    {
        CStringArray names;
        ListJobNames(names);
        std::vector<CString> jobs;
        for (int i = 0; i < names.GetSize(); i++)
            jobs.push_back(names[i]);
        std::sort(jobs.begin(), jobs.end());
        return jobs;
    }

    static std::string JobFolder(LPCSTR pszJob) { return (LPCSTR)GetAppDataProductFolder(pszJob); }

    static std::string JobFile(LPCSTR pszJob, LPCSTR pszFile)
    {
        return std::string(GetAppDataProductFolder(pszJob)) + "\\" + pszFile;
    }
};

std::vector<CString> Keys(const CMapStringToOb& map)
{
    std::vector<CString> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CObject* pValue = nullptr;
        map.GetNextAssoc(pos, key, pValue);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

TEST_F(JobFolders, TwoJobsAreCreatedSwitchedAndKeepTheirOwnFolders)
{
    MakeJob("Daily", "C:\\Daily\\Docs");
    MakeJob("Weekly", "C:\\Weekly\\Photos");
    EXPECT_TRUE(Exists(JobFile("Daily", "ProjectData.xdat")));
    EXPECT_TRUE(Exists(JobFile("Weekly", "ProjectData.xdat")));
    EXPECT_EQ((std::vector<CString>{"Daily", "Weekly"}), Jobs());

    CCurrentJob& job = GetCurrentJob();
    ASSERT_TRUE(SelectJob("Daily"));
    EXPECT_FALSE(job.IsNewJob());
    EXPECT_EQ(CString("Daily"), job.m_strName);
    EXPECT_EQ(std::vector<CString>{"C:\\Daily\\Docs"}, Keys(job.m_mapWildCardFolders));
    EXPECT_EQ(1, (int)job.m_listStrings.GetCount());

    // Switching does not merge the folders of the job before.
    ASSERT_TRUE(SelectJob("Weekly"));
    EXPECT_EQ(std::vector<CString>{"C:\\Weekly\\Photos"}, Keys(job.m_mapWildCardFolders));
    EXPECT_EQ(CString("C:\\Weekly\\Photos"), job.m_listStrings.GetHead());
    EXPECT_EQ(1, (int)job.m_listStrings.GetCount());
    ASSERT_TRUE(SaveCurrentJob());
    ASSERT_TRUE(SelectJob("Daily"));
    ASSERT_TRUE(SelectJob("Weekly"));
    EXPECT_EQ(1, (int)job.m_mapWildCardFolders.GetCount());
}

TEST_F(JobFolders, SelectingTheCurrentJobDoesNotReloadIt)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    job.SetDescription("changed in memory");
    ASSERT_TRUE(SelectJob("Daily"));
    EXPECT_EQ(CString("changed in memory"), job.GetDescription());
}

TEST_F(JobFolders, NameWithoutFolderGivesAFreshDefaultJob)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    ASSERT_TRUE(SelectJob("Unknown"));
    EXPECT_TRUE(job.IsNewJob());
    EXPECT_EQ(LoadText(IDS_PROJECT_DEFAULT_NAME), job.m_strName);
    EXPECT_TRUE(job.m_mapWildCardFolders.IsEmpty());
}

TEST_F(JobFolders, ADamagedJobFileIsNotSelectedAndTheReasonGoesToTheRunLog)
{
    MakeJob("Daily", "C:\\Daily");
    MakeJob("Weekly", "C:\\Weekly");
    std::string bytes = ReadWholeFile(JobFile("Daily", "ProjectData.xdat"));
    ASSERT_TRUE(WriteWholeFile(JobFile("Daily", "ProjectData.xdat"), bytes.substr(0, bytes.size() / 2)));
    CCurrentJob& job = GetCurrentJob();
    RunLogCapture log;
    EXPECT_FALSE(SelectJob("Daily"));
    EXPECT_EQ(CString("Weekly"), job.m_strName);
    EXPECT_EQ(std::vector<CString>{"C:\\Weekly"}, Keys(job.m_mapWildCardFolders));
    EXPECT_TRUE(log.Contains("The job Daily is not loaded : ")) << log.Text();
}

TEST_F(JobFolders, JobListHoldsFoldersOnly)
{
    MakeJob("Daily", "C:\\Daily");
    ASSERT_TRUE(WriteRestoreSkinFile("<html>restored</html>"));
    ASSERT_TRUE(WriteWholeFile(std::string(GetAppDataProductFolder("notes.txt")), "x"));
    EXPECT_EQ(std::vector<CString>{"Daily"}, Jobs());
}

TEST_F(JobFolders, RenameMovesTheFolderWithItsReportAndPurgeList)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>last backup</html>"));
    ASSERT_TRUE(WriteWholeFile(JobFile("Daily", "purge.dat"), "list"));
    ASSERT_TRUE(job.Rename("Nightly"));
    EXPECT_FALSE(Exists(JobFile("Daily", "")));
    EXPECT_EQ("<html>last backup</html>", ReadWholeFile(JobFile("Nightly", "backup.html")));
    EXPECT_EQ("list", ReadWholeFile(JobFile("Nightly", "purge.dat")));
    EXPECT_TRUE(HasBackupSkin(job));
    EXPECT_EQ(CString("Nightly"), job.m_strName);

    CProjectData stored;
    ASSERT_TRUE(stored.Load(GetAppDataProductFolder("Nightly")));
    EXPECT_EQ(CString("Nightly"), stored.m_strName);
}

TEST_F(JobFolders, RenameOntoAnotherJobIsRefusedAndChangesNothing)
{
    MakeJob("Weekly", "C:\\Weekly");
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_JOB_NAME_TAKEN).Left(20));
        EXPECT_FALSE(job.Rename("weekly"));
    }
    EXPECT_EQ(CString("Daily"), job.m_strName);
    CProjectData weekly;
    ASSERT_TRUE(weekly.Load(GetAppDataProductFolder("Weekly")));
    EXPECT_EQ(CString("Weekly"), weekly.m_strName);
    EXPECT_TRUE(weekly.m_mapWildCardFolders.GetCount() == 1);
}

TEST_F(JobFolders, RenameProjectFilesRenamesTheStoredJob)
{
    MakeJob("Weekly", "C:\\Weekly");
    MakeJob("Daily", "C:\\Daily");
    EXPECT_FALSE(RenameProjectFiles("Weekly", "Daily"));
    EXPECT_FALSE(RenameProjectFiles("Weekly", "a\"b"));
    EXPECT_TRUE(RenameProjectFiles("Gone", "Other"));
    ASSERT_TRUE(RenameProjectFiles("Weekly", "Monthly"));
    CProjectData monthly;
    ASSERT_TRUE(monthly.Load(GetAppDataProductFolder("Monthly")));
    EXPECT_EQ(CString("Monthly"), monthly.m_strName);
    EXPECT_EQ(CString("Monthly.zbm"), monthly.m_strBackupFileName);
    EXPECT_EQ((std::vector<CString>{"Daily", "Monthly"}), Jobs());
}

TEST_F(JobFolders, RemoveDeletesTheJobFolderOnly)
{
    MakeJob("Daily", "C:\\Daily");
    MakeJob("Weekly", "C:\\Weekly");
    ASSERT_TRUE(WriteWholeFile(JobFile("Daily", "purge.dat"), "list"));
    EXPECT_TRUE(RemoveProjectFolder("Daily"));
    EXPECT_EQ(std::vector<CString>{"Weekly"}, Jobs());
    // Names that leave the data folder are refused.
    EXPECT_FALSE(RemoveProjectFolder(".."));
    EXPECT_FALSE(RemoveProjectFolder(""));
    EXPECT_EQ(std::vector<CString>{"Weekly"}, Jobs());
}

TEST_F(JobFolders, ReportWrittenTwiceHoldsTheSecondTextWithCrLf)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nfirst, longer report text\n</html>\n"));
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nsecond\r\n</html>"));
    EXPECT_EQ("<html>\r\nsecond\r\n</html>", ReadWholeFile(JobFile("Daily", "backup.html")));
    ASSERT_TRUE(WriteTestLogHtml("a\nb"));
    EXPECT_EQ("a\r\nb", ReadWholeFile(std::string(GetTestLogPath())));
    ::DeleteFileA(GetTestLogPath());
    ASSERT_TRUE(WriteRestoreSkinFile("r\n"));
    EXPECT_EQ("r\r\n", ReadWholeFile(std::string(GetAppDataProductFolder("Restore.html"))));
}

// A report is written beside its place first, under a name made new: files of others named as
// that name would be (in the job's folder, and in the temporary folder every program shares) stay
// as they are, and nothing is left beside the report.
TEST_F(JobFolders, ReportsWrittenBesideTheirPlaceLeaveOthersFilesOfTheNamesTheyTake)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    const std::string report = JobFile("Daily", "backup.html");
    const std::string testLog = (LPCSTR)GetTestLogPath();
    const std::vector<std::string> others = {report + ".writing", report + ".writing1", testLog + ".writing"};
    for (const std::string& other : others)
        ASSERT_TRUE(WriteWholeFile(other, "someone's " + other));
    for (int nRun = 0; nRun < 2; ++nRun) {
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nthe report\n</html>"));
        ASSERT_TRUE(WriteTestLogHtml("the test\n"));
    }
    EXPECT_EQ("<html>\r\nthe report\r\n</html>", ReadWholeFile(report));
    EXPECT_EQ("the test\r\n", ReadWholeFile(testLog));
    for (const std::string& other : others) {
        EXPECT_EQ("someone's " + other, ReadWholeFile(other)) << other;
        ::DeleteFileA(other.c_str());
    }
    EXPECT_FALSE(EngineTest::Exists(report + ".writing2")) << "left beside the report";
    EXPECT_FALSE(EngineTest::Exists(testLog + ".writing1")) << "left beside the test log";
    ::DeleteFileA(testLog.c_str());
}

// A file someone is reading (a browser showing the last report, another copy of the program
// loading the job) is replaced once the reader lets it go: what is saved meanwhile is not lost.
TEST_F(JobFolders, AFileBeingReadIsReplacedOnceItsReaderLetsItGo)
{
    struct Case {
        const char* pszFile;
        std::function<BOOL()> save;   // on the saving thread, the second time
        std::string (*saved)();       // what the file holds once saved
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"backup.html", [] { return WriteBackupSkinFile(GetCurrentJob(), "<html>\nthe last step\n</html>"); },
         [] { return ReadWholeFile(JobFile("Daily", "backup.html")); }, "<html>\r\nthe last step\r\n</html>"},
        {"ProjectData.xdat", [] { return SaveCurrentJob(); },
         [] {
             CProjectData loaded;
             return loaded.Load(GetAppDataProductFolder("Daily")) ? std::string(loaded.m_strDescription) : "";
         },
         "the job as last saved"},
    };
    MakeJob("Daily", "C:\\Daily");
    ASSERT_TRUE(WriteBackupSkinFile(GetCurrentJob(), "<html>\nthe first step\n</html>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        const std::string path = JobFile("Daily", c.pszFile);
        // The reader opens the file as a job is loaded: others may read it, nobody write it.
        HANDLE hReader = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hReader);
        GetCurrentJob().m_strDescription = "the job as last saved";
        struct Saving {
            const Case* pCase;
            BOOL bSaved = FALSE;
            static DWORD WINAPI Run(LPVOID pParam)
            {
                Saving* pSaving = static_cast<Saving*>(pParam);
                pSaving->bSaved = pSaving->pCase->save();
                return 0;
            }
        } saving{&c};
        HANDLE hThread = ::CreateThread(nullptr, 0, &Saving::Run, &saving, 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        // The reader holds the file while the saving tries, then lets it go.
        ::WaitForSingleObject(hThread, 300);
        ::CloseHandle(hReader);
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 30000));
        ::CloseHandle(hThread);
        EXPECT_TRUE(saving.bSaved);
        EXPECT_EQ(c.expected, c.saved());
        const std::vector<std::string> besides = {path + ".new", path + ".writing"};
        for (const std::string& beside : besides)
            EXPECT_FALSE(EngineTest::Exists(beside)) << "left beside the file: " << beside;
    }
}

// A report that cannot replace backup.html while someone holds it is kept beside it, and is the
// job's report. A file the person puts in the kept one's place, even a copy of it, is not the
// program's: it is not taken for the job's report, and the next report that takes backup.html's
// place leaves it as it is.
TEST_F(JobFolders, AKeptReportThatThePersonReplacedIsNeitherShownNorRemoved)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    const std::string report = JobFile("Daily", "backup.html");
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nfirst\n</html>"));
    {
        CFileHandle reader(
            ::CreateFileA(report.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader.IsOpen());
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nsecond\n</html>"));
    }
    const std::string kept = JobFile("Daily", "backup.kept.html");
    ASSERT_EQ(kept, std::string(GetBackupSkinPath(job)));
    const std::string copy = ReadWholeFile(kept);
    EXPECT_NE(std::string::npos, copy.find("<html>\r\nsecond\r\n</html>")) << copy;

    // The person's copy takes the kept report's place: the same bytes in another file.
    ASSERT_TRUE(WriteWholeFile(kept + ".copy", copy));
    ASSERT_TRUE(::DeleteFileA(kept.c_str()));
    ASSERT_TRUE(::MoveFileA((kept + ".copy").c_str(), kept.c_str()));
    EXPECT_EQ(report, std::string(GetBackupSkinPath(job)));
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nthird\n</html>"));
    EXPECT_EQ("<html>\r\nthird\r\n</html>", ReadWholeFile(report));
    EXPECT_EQ(copy, ReadWholeFile(kept));
    EXPECT_EQ(report, std::string(GetBackupSkinPath(job)));
    ::DeleteFileA(kept.c_str());
}

// The reports of one job's folder whose names begin with "backup".
std::vector<std::string> BackupReportNames(const std::string& folder)
{
    CStringArray names;
    ListFolderEntries(names, folder.c_str(), "backup*", TRUE);
    std::vector<std::string> sorted;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        sorted.push_back((LPCSTR)names[i]);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// A reader that holds a report open as a browser does: others may read it, nobody write it or
// remove it.
HANDLE HoldForReading(const std::string& path)
{
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The report is written again at each step of a run: while backup.html is held, every step's text
// goes into the one report kept beside it, and the run log names it once.
TEST_F(JobFolders, AReportWrittenAgainWhileBackupHtmlIsHeldGoesIntoTheOneKeptBesideIt)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    const std::string report = JobFile("Daily", "backup.html");
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nfirst\n</html>"));
    RunLogCapture log;
    {
        CFileHandle reader(HoldForReading(report));
        ASSERT_TRUE(reader.IsOpen());
        for (const char* pszStep : {"<html>\nthe backup\n</html>", "<html>\nthe backup, validated\n</html>"})
            ASSERT_TRUE(WriteBackupSkinFile(job, pszStep));
    }
    const std::string kept = JobFile("Daily", "backup.kept.html");
    EXPECT_EQ((std::vector<std::string>{"backup.html", "backup.kept.html"}), BackupReportNames(JobFolder("Daily")));
    EXPECT_EQ(kept, std::string(GetBackupSkinPath(job)));
    const std::string text = ReadWholeFile(kept);
    EXPECT_NE(std::string::npos, text.find("<html>\r\nthe backup, validated\r\n</html>")) << text;
    EXPECT_EQ(std::string::npos, text.find("</html><")) << "the earlier step's text is left in the kept report: " << text;
    const std::string line = "The report is kept as " + kept;
    const std::string logged = log.Text();
    EXPECT_NE(std::string::npos, logged.find(line)) << logged;
    EXPECT_EQ(logged.find("The report is kept as "), logged.rfind("The report is kept as ")) << logged;
}

// The person opens the kept report too. A report that finds both held is kept under a name of its
// own, the one held staying noted beside it; the report that takes backup.html's place again cannot
// remove the one held either: its note stays, backup.html is the job's report, and the next report
// after the kept one is let go removes it with its note.
TEST_F(JobFolders, AKeptReportHeldOpenStaysNotedUntilALaterReportCanRemoveIt)
{
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    const std::string report = JobFile("Daily", "backup.html");
    const std::string kept = JobFile("Daily", "backup.kept.html");
    const std::string note = JobFile("Daily", "KeptReport.dat");
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\ncompleted\n</html>"));
    {
        CFileHandle reader(HoldForReading(report));
        ASSERT_TRUE(reader.IsOpen());
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nfailed\n</html>"));
        ASSERT_EQ(kept, std::string(GetBackupSkinPath(job)));
        CFileHandle keptReader(HoldForReading(kept));
        ASSERT_TRUE(keptReader.IsOpen());
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\nfailed again\n</html>"));
    }
    const std::string kept1 = JobFile("Daily", "backup.kept1.html");
    EXPECT_EQ(kept1, std::string(GetBackupSkinPath(job)));
    EXPECT_NE(std::string::npos, ReadWholeFile(kept1).find("failed again"));
    EXPECT_EQ((std::vector<std::string>{"backup.html", "backup.kept.html", "backup.kept1.html"}),
              BackupReportNames(JobFolder("Daily")));
    {
        CFileHandle keptReader(HoldForReading(kept));
        ASSERT_TRUE(keptReader.IsOpen());
        RunLogCapture log;
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\ncompleted again\n</html>"));
        EXPECT_EQ(report, std::string(GetBackupSkinPath(job)));
        EXPECT_EQ("<html>\r\ncompleted again\r\n</html>", ReadWholeFile(report));
        EXPECT_EQ((std::vector<std::string>{"backup.html", "backup.kept.html"}), BackupReportNames(JobFolder("Daily")));
        EXPECT_TRUE(EngineTest::Exists(note)) << "the note of the kept report held open is gone";
        EXPECT_TRUE(log.Contains(kept + " was not removed: ")) << log.Text();
    }
    EXPECT_EQ(report, std::string(GetBackupSkinPath(job)));
    ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\ncompleted once more\n</html>"));
    EXPECT_EQ((std::vector<std::string>{"backup.html"}), BackupReportNames(JobFolder("Daily")));
    EXPECT_FALSE(EngineTest::Exists(note));
    EXPECT_EQ(report, std::string(GetBackupSkinPath(job)));
}

// A note of the kept reports that cannot be read (damaged, cut short, emptied) never makes the
// earlier backup.html the job's report: the newest report in the job's folder stands. What it
// cannot confirm as its own the program never removes: the kept report stays when backup.html
// takes a later report, which is then the job's report.
TEST_F(JobFolders, AKeptReportsNoteThatCannotBeReadLeavesTheNewestReportTheJobsReport)
{
    struct Damage
    {
        const char* pszName;
        std::function<std::string(std::string)> damage;
    };
    const std::vector<Damage> damages = {
        {"cut short", [](std::string note) { return note.substr(0, note.size() - 7); }},
        {"its header changed", [](std::string note) { return note.replace(0, 5, "Zolvo"); }},
        {"a number damaged", [](std::string note) { return note.replace(note.find('\t') + 1, 1, "x"); }},
        {"emptied", [](std::string) { return std::string(); }},
        {"of other bytes", [](std::string note) { return std::string(note.size(), '\xFF'); }},
    };
    MakeJob("Daily", "C:\\Daily");
    CCurrentJob& job = GetCurrentJob();
    const std::string report = JobFile("Daily", "backup.html");
    const std::string note = JobFile("Daily", "KeptReport.dat");
    std::vector<std::string> stay;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.pszName);
        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\ncompleted\n</html>"));
        {
            CFileHandle reader(HoldForReading(report));
            ASSERT_TRUE(reader.IsOpen());
            ASSERT_TRUE(WriteBackupSkinFile(job, (std::string("<html>\nfailed, ") + damage.pszName + "\n</html>").c_str()));
        }
        const std::string kept = (LPCSTR)GetBackupSkinPath(job);
        ASSERT_NE(report, kept);
        ASSERT_TRUE(WriteWholeFile(note, damage.damage(ReadWholeFile(note))));
        EXPECT_EQ(kept, std::string(GetBackupSkinPath(job))) << "the earlier report is taken for the job's";
        EXPECT_NE(std::string::npos, ReadWholeFile(kept).find(damage.pszName));

        ASSERT_TRUE(WriteBackupSkinFile(job, "<html>\ncompleted later\n</html>"));
        EXPECT_EQ(report, std::string(GetBackupSkinPath(job)));
        stay.push_back(kept);
        for (const std::string& earlier : stay)
            EXPECT_TRUE(EngineTest::Exists(earlier)) << "removed without its note: " << earlier;
    }
}

TEST_F(JobFolders, ReportOfAJobWithoutOneIsNotOpened)
{
    MakeJob("Daily", "C:\\Daily");
    EXPECT_FALSE(HasBackupSkin(GetCurrentJob()));
    EXPECT_FALSE(OpenJobReport("Daily"));
    EXPECT_FALSE(OpenJobReport("Nobody"));
}

TEST_F(JobFolders, ReportThatCannotBeWrittenFails)
{
    CProjectData orphan;
    orphan.m_strName = "No Folder";
    EXPECT_FALSE(WriteBackupSkinFile(orphan, "x"));
}

TEST_F(JobFolders, ShortcutStartsTheJobUnattended)
{
    CSettings& settings = GetGlobals().m_settings;
    int nOldVerify = settings.m_nVerifyT;
    settings.m_nVerifyT = 2;
    CString strFolder = m_scratch.Path().c_str();
    ASSERT_TRUE(CreateJobShortcut("Daily", strFolder));
    settings.m_nVerifyT = 1;
    ASSERT_TRUE(CreateJobShortcut("Weekly", strFolder));
    // A second call keeps the first shortcut.
    ASSERT_TRUE(CreateJobShortcut("Daily", strFolder));
    settings.m_nVerifyT = nOldVerify;

    ShortcutRead daily = ReadShortcut(strFolder + "\\Daily.lnk");
    EXPECT_EQ(CString("-e -job \"Daily\" -novalidate"), daily.arguments);
    CString strProgram = TestProgramPath().c_str();
    EXPECT_EQ(0, daily.path.CompareNoCase(strProgram)) << (LPCSTR)daily.path;
    EXPECT_EQ(0, daily.workingDir.CompareNoCase(strProgram.Left(strProgram.ReverseFind('\\'))));
    EXPECT_EQ(CString("-e -job \"Weekly\""), ReadShortcut(strFolder + "\\Weekly.lnk").arguments);
    EXPECT_FALSE(CreateJobShortcut("a\"b", strFolder));
}

// A folder named as the job's shortcut is in its place: no shortcut can be saved there, so none is
// said to be made, and the folder stays as it was.
TEST_F(JobFolders, AFolderInTheShortcutsPlaceIsNoShortcut)
{
    m_scratch.MakeFolder("Daily.lnk");
    ASSERT_TRUE(m_scratch.WriteBytes("Daily.lnk\\note.txt", "the user's own"));
    EXPECT_FALSE(CreateJobShortcut("Daily", m_scratch.Path().c_str()));
    EXPECT_TRUE(IsExistingFolder(m_scratch.PathOf("Daily.lnk").c_str()));
    EXPECT_EQ("the user's own", ReadWholeFile(m_scratch.PathOf("Daily.lnk\\note.txt")));
}

namespace {

// A report-style list view with three columns, destroyed at the end.
class ListWindow
{
public:
    ListWindow()
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        m_hWnd = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 400, 300, nullptr, nullptr,
                                   nullptr, nullptr);
        for (int i = 0; i < 3; i++) {
            LVCOLUMNA column = {};
            column.mask = LVCF_WIDTH;
            column.cx = 100;
            ::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, (WPARAM)i, (LPARAM)&column);
        }
    }
    ~ListWindow() { ::DestroyWindow(m_hWnd); }

    int Count() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    CString Text(int nRow, int nColumn) const
    {
        char sz[512] = "";
        LVITEMA item = {};
        item.iSubItem = nColumn;
        item.pszText = sz;
        item.cchTextMax = sizeof(sz);
        ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)nRow, (LPARAM)&item);
        return sz;
    }
    int Selected() const { return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED); }

    HWND m_hWnd;
};

}  // namespace

TEST_F(JobFolders, ListsShowTheJobs)
{
    MakeJob("Daily", "C:\\Daily");
    ASSERT_TRUE(WriteWholeFile(m_scratch.PathOf("Daily.zbm"), "backup"));
    MakeJob("Weekly", "C:\\Weekly");
    ASSERT_TRUE(::CreateDirectoryA(GetAppDataProductFolder(LoadText(IDS_JOBLIST_HIDDEN_ENTRY)), nullptr));

    ListWindow projects;
    ASSERT_NE(nullptr, projects.m_hWnd);
    FillProjectListControl(projects.m_hWnd);
    ASSERT_EQ(3, projects.Count());
    EXPECT_EQ(LoadText(IDS_JOBLIST_NEW_JOB), projects.Text(0, 0));
    int nSelected = projects.Selected();
    ASSERT_GT(nSelected, 0);
    EXPECT_EQ(CString("Weekly"), projects.Text(nSelected, 0));

    // The easy backup's folder is no job of the lists.
    ListWindow names;
    FillJobNameList(names.m_hWnd);
    EXPECT_EQ(2, names.Count());
    CStringArray jobs;
    ListJobNames(jobs);
    EXPECT_EQ(2, (int)jobs.GetSize());

    ASSERT_TRUE(::RemoveDirectoryA(GetAppDataProductFolder(LoadText(IDS_JOBLIST_HIDDEN_ENTRY))));
    COwnedObArray loaded;
    std::vector<CJobBackupRow> rows;
    ListJobBackups(loaded, rows);
    ASSERT_EQ(2u, rows.size());
    ASSERT_EQ(1, (int)loaded.GetSize());
    for (const CJobBackupRow& row : rows) {
        bool bDaily = row.strName == "Daily";
        EXPECT_EQ(CString(m_scratch.PathOf(bDaily ? "Daily.zbm" : "Weekly.zbm").c_str()), row.strPath);
        EXPECT_EQ(LoadText(bDaily ? IDS_JOBLIST_BACKUP_FOUND : IDS_JOBLIST_BACKUP_MISSING), row.strStatus);
        if (bDaily) {
            EXPECT_EQ(CString("Daily"), static_cast<CProjectData*>(loaded[row.nProject - 1])->m_strName);
        } else {
            EXPECT_EQ(0, row.nProject);
        }
    }
}

namespace {

// A saved job: its name, the backup name it writes, and a new name given later (NULL: none).
struct SavedJob
{
    const char* pszName;
    const char* pszBackup;
    const char* pszRenamed;
};

struct FreeNameCase
{
    const char* pszLabel;
    std::vector<SavedJob> jobs;
    // Entries already in the default destination: files, or folders when they end in a backslash.
    std::vector<std::string> entries;
    const char* pszProposed;
};

}  // namespace

TEST_F(JobFolders, ANewJobNeverProposesABackupNameThatIsWrittenOrInTheDestination)
{
    const FreeNameCase cases[] = {
        {"nothing saved", {}, {}, "My Backup"},
        {"a job renamed keeps writing its old backup name",
         {{"My Backup", "My Backup", nullptr}, {"My Backup(1)", "My Backup(1)", "Check1"}},
         {},
         "My Backup(2)"},
        {"a job of another name writes it, whatever the case", {{"Check1", "MY BACKUP", nullptr}}, {}, "My Backup(1)"},
        {"the easy backup writes it", {{"Easy Backup", "My Backup", nullptr}}, {}, "My Backup(1)"},
        {"a backup file in the destination", {}, {"My Backup.zbm"}, "My Backup(1)"},
        {"a volume set's folder in the destination", {}, {"My Backup\\"}, "My Backup(1)"},
        {"a self-extracting backup in the destination", {}, {"My Backup.exe"}, "My Backup(1)"},
        {"numbered on past each",
         {{"My Backup", "Other", nullptr}, {"Check2", "My Backup(1)", nullptr}},
         {"My Backup(2).zbm"},
         "My Backup(3)"},
    };
    CCurrentJob& job = GetCurrentJob();
    job.ResetToDefaults();
    const std::string destination = (LPCSTR)job.GetDestinationFolder();
    const CString strData = GetAppDataProductFolder(nullptr);
    for (const FreeNameCase& test : cases) {
        DeleteTree(strData, TRUE, TRUE);
        CreateDataFolder();
        DeleteTree(destination.c_str(), TRUE, TRUE);
        CreateFolderPath(destination.c_str());
        for (const SavedJob& saved : test.jobs) {
            job.ResetToDefaults();
            job.m_strName = saved.pszName;
            job.m_strBackupFileName = saved.pszBackup;
            job.BuildBackupFileName();
            ASSERT_TRUE(SaveCurrentJob()) << test.pszLabel;
            if (saved.pszRenamed != nullptr) {
                ASSERT_TRUE(job.Rename(saved.pszRenamed)) << test.pszLabel;
            }
        }
        for (const std::string& entry : test.entries) {
            const std::string path = destination + "\\" + entry;
            const bool bMade = entry.back() == '\\' ? ::CreateDirectoryA(path.c_str(), nullptr) != FALSE
                                                     : WriteWholeFile(path, "an earlier backup");
            ASSERT_TRUE(bMade) << test.pszLabel;
        }
        job.ResetToDefaults();
        EXPECT_EQ(CString(test.pszProposed), job.m_strName) << test.pszLabel;
        EXPECT_EQ(CString(test.pszProposed) + ".zbm", job.GetBackupFileName()) << test.pszLabel;
        // A second new job, while the first is not saved yet, proposes the same free name.
        job.ResetToDefaults();
        EXPECT_EQ(CString(test.pszProposed), job.m_strName) << test.pszLabel;
    }
    DeleteTree(destination.c_str(), TRUE, TRUE);
    ::RemoveDirectoryA(destination.c_str());
}
