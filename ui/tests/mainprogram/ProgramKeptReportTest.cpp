// Vaultra.exe in its own process, run as a schedule runs it (-e -job), while another program holds
// the job's report open (as a browser does: others may read it, nobody write or remove it) longer
// than a run waits for it: the run keeps its report beside it. A run keeps its report once, however
// often it writes it; the job's report is always the newest one, whether the person also opens the
// kept one or the note of the kept reports cannot be read; a kept report goes with its note only
// once its file is gone, and a file the program cannot confirm as its own stays. A run killed at
// each step of keeping or removing a report leaves nothing of it that the next run cannot take away.
#include "foundation/FileHandle.h"
#include "mfc/testkit/SystemActionsRecorder.h"
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

#include <functional>
#include <string.h>

namespace ProgramOwnNamesTests
{

namespace
{

const char kKeptLine[] = "The report is kept as ";

// Holds the file open for reading as a browser does.
HANDLE HoldForReading(const std::string& path)
{
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

class ProgramKeptReportTest : public OwnNamesJobTest
{
protected:
    void SetUp() override
    {
        WriteSources(1, 20000);
        SaveJob(m_folder.PathOf("Backups"), 100000000);
        ASSERT_EQ(0u, RunLogged()) << Report();
        ASSERT_EQ(InJobFolder("backup.html"), JobsReport());
        ASSERT_NE(std::string::npos, Report().find(Done()));
    }

    static std::string Done() { return (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE); }
    static std::string Failed() { return (LPCSTR)LoadText(IDS_REPORT_BACKUP_FAILED); }
    static std::string JobFolder() { return (LPCSTR)GetAppDataProductFolder(kJob); }
    static std::string InJobFolder(const std::string& name) { return JobFolder() + "\\" + name; }
    static std::string JobsReport() { return (LPCSTR)GetBackupSkinPath(GetCurrentJob()); }

    // What the program opens as the job's report (as the jobs list's Report button does); empty
    // when it opens nothing.
    static std::string OpenedReport()
    {
        SystemActionsRecorder actions;
        if (!OpenJobReport(kJob))
            return std::string();
        const std::vector<SystemActionsRecorder::Call> calls = actions.Calls();
        return calls.size() == 1 ? std::string(calls[0].strTarget) : std::string();
    }

    // The job's report wherever the program shows or opens it, and that it is the file named.
    static void ExpectJobsReport(const std::string& path)
    {
        EXPECT_EQ(path, JobsReport());
        EXPECT_EQ(path, OpenedReport());
    }

    // The names of the job folder's reports (those beginning with "backup").
    static std::set<std::string> ReportNames()
    {
        CStringArray names;
        ListFolderEntries(names, JobFolder().c_str(), "backup*", TRUE);
        std::set<std::string> set;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            set.insert((LPCSTR)names[i]);
        return set;
    }

    // Runs the job to its end: its exit code; its run log in m_log.
    DWORD RunLogged()
    {
        const std::set<std::string> before = RunLogNames();
        const DWORD dwCode = RunJob();
        m_log = NewRunLogs(before);
        return dwCode;
    }

    // The person puts a file where the backups' folder was, so that a run cannot write its backup,
    // and takes it away again with Restore.
    void BreakDestination()
    {
        ASSERT_TRUE(::MoveFileA(Destination().c_str(), m_folder.PathOf("Backups moved").c_str()));
        ASSERT_TRUE(WriteWholeFile(Destination(), "a file where the backups' folder was"));
    }
    void RestoreDestination()
    {
        ASSERT_TRUE(::DeleteFileA(Destination().c_str()));
        ASSERT_TRUE(::MoveFileA(m_folder.PathOf("Backups moved").c_str(), Destination().c_str()));
    }

    // A run that fails while backup.html is held open.
    void RunFailingWhileHeld()
    {
        ASSERT_NO_FATAL_FAILURE(BreakDestination());
        {
            CFileHandle reader(HoldForReading(InJobFolder("backup.html")));
            ASSERT_TRUE(reader.IsOpen());
            EXPECT_NE(0u, RunLogged());
        }
        ASSERT_NO_FATAL_FAILURE(RestoreDestination());
    }

    // The reports the run log names as kept, each time it names one.
    std::vector<std::string> KeptInLog() const
    {
        std::vector<std::string> kept;
        for (size_t nAt = m_log.find(kKeptLine); nAt != std::string::npos; nAt = m_log.find(kKeptLine, nAt + 1)) {
            const size_t nPath = nAt + strlen(kKeptLine);
            kept.push_back(m_log.substr(nPath, m_log.find_first_of("\r\n", nPath) - nPath));
        }
        return kept;
    }

    std::string m_log;
};

// One failed run writes its report at several steps, all while backup.html is held: it is kept
// once, under one name that the run log names once, holding the run's last text.
TEST_F(ProgramKeptReportTest, AFailedRunKeepsItsReportOnce)
{
    ASSERT_NO_FATAL_FAILURE(RunFailingWhileHeld());
    const std::string kept = InJobFolder("backup.kept.html");
    EXPECT_EQ(std::vector<std::string>{kept}, KeptInLog()) << m_log;
    EXPECT_EQ((std::set<std::string>{"backup.html", "backup.kept.html"}), ReportNames());
    ExpectJobsReport(kept);
    const std::string text = ReadWholeFile(kept);
    EXPECT_NE(std::string::npos, text.find(Failed())) << text;
    EXPECT_NE(std::string::npos, ReadWholeFile(InJobFolder("backup.html")).find(Done()));
}

// The person's own page lies under the name a kept report would take first. A failed run keeps its
// report as backup.kept1.html, and the person opens that one too (the program opens it as the
// job's report). Later runs succeed while it is held: backup.html, the newest, is the job's report,
// and the kept one stays noted; once it is let go, the next run removes it and its note, and the
// person's page stays.
TEST_F(ProgramKeptReportTest, AKeptReportHeldOpenGoesWithItsNoteOnceItIsLetGo)
{
    const std::string persons = InJobFolder("backup.kept.html");
    const std::string personsPage = "<html><body>the person's own page</body></html>";
    ASSERT_TRUE(WriteWholeFile(persons, personsPage));
    ASSERT_NO_FATAL_FAILURE(RunFailingWhileHeld());
    const std::string kept = InJobFolder("backup.kept1.html");
    EXPECT_EQ(std::vector<std::string>{kept}, KeptInLog()) << m_log;
    ExpectJobsReport(kept);
    const std::string note = InJobFolder("KeptReport.dat");
    {
        CFileHandle keptReader(HoldForReading(OpenedReport()));
        ASSERT_TRUE(keptReader.IsOpen());
        for (int nRun = 1; nRun <= 2; ++nRun) {
            SCOPED_TRACE("run " + std::to_string(nRun) + " while the kept report is held");
            ASSERT_EQ(0u, RunLogged()) << m_log;
            ExpectJobsReport(InJobFolder("backup.html"));
            EXPECT_NE(std::string::npos, Report().find(Done()));
            EXPECT_EQ((std::set<std::string>{"backup.html", "backup.kept.html", "backup.kept1.html"}), ReportNames());
            EXPECT_TRUE(Exists(note)) << "the held kept report's note is gone";
            EXPECT_NE(std::string::npos, m_log.find(kept + " was not removed: ")) << m_log;
        }
    }
    ASSERT_EQ(0u, RunLogged()) << m_log;
    EXPECT_EQ((std::set<std::string>{"backup.html", "backup.kept.html"}), ReportNames())
        << "the kept report stayed once let go";
    EXPECT_FALSE(Exists(note));
    ExpectJobsReport(InJobFolder("backup.html"));
    EXPECT_EQ(personsPage, ReadWholeFile(persons));
}

// The note of the kept report cannot be read after a failed run (damaged, cut short, emptied): the
// failed run's report, the newest, is still the job's report, not the earlier backup.html. A later
// run that succeeds makes backup.html the job's report again and leaves the kept report, which it
// cannot confirm as its own.
TEST_F(ProgramKeptReportTest, AKeptReportsNoteThatCannotBeReadLeavesTheFailedRunsReportTheJobsReport)
{
    struct Damage
    {
        const char* pszName;
        std::function<std::string(std::string)> damage;
    };
    const std::vector<Damage> damages = {
        {"a number damaged", [](std::string note) { return note.replace(note.find('\t') + 1, 1, "?"); }},
        {"its header changed", [](std::string note) { return note.replace(0, 5, "Zolvo"); }},
        {"cut short", [](std::string note) { return note.substr(0, note.size() / 2); }},
        {"emptied", [](std::string) { return std::string(); }},
    };
    ASSERT_NO_FATAL_FAILURE(RunFailingWhileHeld());
    const std::string kept = InJobFolder("backup.kept.html");
    ExpectJobsReport(kept);
    const std::string note = InJobFolder("KeptReport.dat");
    const std::string noted = ReadWholeFile(note);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.pszName);
        ASSERT_TRUE(WriteWholeFile(note, damage.damage(noted)));
        ExpectJobsReport(kept);
        EXPECT_NE(std::string::npos, Report().find(Failed()));
    }
    ASSERT_EQ(0u, RunLogged()) << m_log;
    ExpectJobsReport(InJobFolder("backup.html"));
    EXPECT_NE(std::string::npos, Report().find(Done()));
    EXPECT_NE(std::string::npos, ReadWholeFile(kept).find(Failed())) << "a kept report removed without its note";
}

// A failed run killed at each step of keeping its report, backup.html held: once it made the kept
// report, before noting it, nothing of it stays (it goes with the program); once it noted it, it
// is the job's report. The next run that succeeds leaves backup.html alone, without a note.
TEST_F(ProgramKeptReportTest, AFailedRunKilledAsItKeepsItsReportLeavesNothingUnnoted)
{
    struct Step
    {
        const char* pszHold;
        std::set<std::string> left;
    };
    const std::vector<Step> steps = {
        {"kept-made#1", {"backup.html"}},
        {"kept-noted#1", {"backup.html", "backup.kept.html"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszHold);
        ASSERT_NO_FATAL_FAILURE(BreakDestination());
        {
            CFileHandle reader(HoldForReading(InJobFolder("backup.html")));
            ASSERT_TRUE(reader.IsOpen());
            HeldProgram run(Program(), JobArguments(), TestProgramFolder(), step.pszHold);
            ASSERT_TRUE(run.WaitHeld()) << "the run never reached " << step.pszHold;
            ASSERT_TRUE(run.Run().Kill(99));
        }
        ASSERT_NO_FATAL_FAILURE(RestoreDestination());
        EXPECT_EQ(step.left, ReportNames());
        ExpectJobsReport(InJobFolder(step.left.size() == 1 ? "backup.html" : "backup.kept.html"));
        ASSERT_EQ(0u, RunLogged()) << m_log;
        EXPECT_EQ((std::set<std::string>{"backup.html"}), ReportNames());
        EXPECT_FALSE(Exists(InJobFolder("KeptReport.dat")));
        ExpectJobsReport(InJobFolder("backup.html"));
        EXPECT_NE(std::string::npos, Report().find(Done()));
    }
}

// A run that succeeds, killed once it removed the kept report before its note says so: the note
// names a report that is gone, which is not the job's report, and the next run takes the note away.
TEST_F(ProgramKeptReportTest, ARunKilledAsItRemovesAKeptReportLeavesItsNoteToTheNextRun)
{
    ASSERT_NO_FATAL_FAILURE(RunFailingWhileHeld());
    ASSERT_TRUE(Exists(InJobFolder("backup.kept.html")));
    {
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "kept-removed#1");
        ASSERT_TRUE(run.WaitHeld()) << "the run never removed the kept report";
        ASSERT_TRUE(run.Run().Kill(99));
    }
    EXPECT_EQ((std::set<std::string>{"backup.html"}), ReportNames());
    EXPECT_TRUE(Exists(InJobFolder("KeptReport.dat")));
    ExpectJobsReport(InJobFolder("backup.html"));
    ASSERT_EQ(0u, RunLogged()) << m_log;
    EXPECT_EQ((std::set<std::string>{"backup.html"}), ReportNames());
    EXPECT_FALSE(Exists(InJobFolder("KeptReport.dat")));
    ExpectJobsReport(InJobFolder("backup.html"));
}

// The person's file takes the kept report's place (a copy of it moved there, or their own text
// saved over it, which keeps its file number). A later failed run, backup.html still held, writes
// nothing into it: it keeps its report under a name of its own, which is the job's report. The
// run that succeeds after it leaves the person's file as it is.
TEST_F(ProgramKeptReportTest, ThePersonsFileInAKeptReportsPlaceIsNeitherWrittenNorShownNorRemoved)
{
    struct Place
    {
        const char* pszName;
        std::function<void(const std::string&)> put;
    };
    const std::vector<Place> places = {
        {"a copy moved there",
         [](const std::string& kept) {
             ASSERT_TRUE(WriteWholeFile(kept + ".copy", ReadWholeFile(kept)));
             ASSERT_TRUE(::DeleteFileA(kept.c_str()));
             ASSERT_TRUE(::MoveFileA((kept + ".copy").c_str(), kept.c_str()));
         }},
        {"saved over it",
         [](const std::string& kept) {
             const FileIdentity before = EngineTest::IdentityOf(kept);
             ASSERT_TRUE(WriteWholeFile(kept, "<html><body>the person's notes</body></html>"));
             ASSERT_TRUE(before == EngineTest::IdentityOf(kept)) << "the file system gave the file a number of its own";
         }},
    };
    const std::string kept = InJobFolder("backup.kept.html");
    for (const Place& place : places) {
        SCOPED_TRACE(place.pszName);
        ASSERT_NO_FATAL_FAILURE(RunFailingWhileHeld());
        ASSERT_EQ(std::vector<std::string>{kept}, KeptInLog()) << m_log;
        ASSERT_NO_FATAL_FAILURE(place.put(kept));
        const std::string persons = ReadWholeFile(kept);
        ExpectJobsReport(InJobFolder("backup.html"));

        ASSERT_NO_FATAL_FAILURE(RunFailingWhileHeld());
        EXPECT_EQ(persons, ReadWholeFile(kept)) << "the run wrote into the person's file";
        const std::string kept1 = InJobFolder("backup.kept1.html");
        EXPECT_EQ(std::vector<std::string>{kept1}, KeptInLog()) << m_log;
        ExpectJobsReport(kept1);
        EXPECT_NE(std::string::npos, ReadWholeFile(kept1).find(Failed()));

        ASSERT_EQ(0u, RunLogged()) << m_log;
        EXPECT_EQ((std::set<std::string>{"backup.html", "backup.kept.html"}), ReportNames());
        EXPECT_EQ(persons, ReadWholeFile(kept));
        ExpectJobsReport(InJobFolder("backup.html"));
        ASSERT_TRUE(::DeleteFileA(kept.c_str()));
    }
}

}  // namespace ProgramOwnNamesTests
