// Vaultra.exe in its own process on jobs whose backups go to the removable drive R:, as a person
// uses a USB disk: the disk out of the drive when a run starts, run as the schedule runs it and in
// the window, where a removable disk is asked for by name; the disk taken out while a run writes;
// a backup on the disk opened on the restore page and tested before it is restored, while the job
// runs as its schedule runs it; a leftover of a killed run that the person emptied.
// What the person reads is that the destination cannot be reached, said once in plain words; the
// person's own files and the program's temporary files are not blamed for it, and the progress
// page of a failed run keeps what the run did. The disk is taken out by pointing R: at a folder
// that is not there (RemovableDisks).
#include "engine/BackupLock.h"
#include "foundation/FileHandle.h"
#include "mfc/testkit/RemovableDisks.h"
#include "ui/tests/mainprogram/OwnNamesJobTest.h"

#include <commctrl.h>

namespace ProgramOwnNamesTests
{

class ProgramUsbDiskTest : public OwnNamesJobTest
{
protected:
    ProgramUsbDiskTest() : m_disks(m_folder.PathOf("Disks"))
    {
        ::CreateDirectoryA(m_folder.PathOf("Disks").c_str(), nullptr);
        // The window neither asks whether to validate nor whether to close.
        CSettings settings;
        settings.Load();
        settings.m_nVerifyT = 2;
        settings.m_nQuitb = 1;
        settings.Save();
    }

    // A few more of the person's files beside notes.txt and big.bin.
    void WriteMoreSources(int nCount)
    {
        for (int i = 0; i < nCount; ++i) {
            const std::string name = "a" + std::to_string(i) + ".txt";
            ASSERT_TRUE(WriteWholeFile(SourcePath(name), MakeBytes(2000, 30 + (unsigned)i, true)));
        }
    }

    // The sizes of the program's run logs now.
    static std::map<std::string, size_t> RunLogSizes()
    {
        std::map<std::string, size_t> sizes;
        for (const std::string& name : RunLogNames())
            sizes[name] = ReadWholeFile(TestProgramFolder() + "\\" + name).size();
        return sizes;
    }
    // What the program wrote into its run logs since the sizes were taken.
    static std::string RunLogSince(const std::map<std::string, size_t>& before)
    {
        std::string text;
        for (const std::string& name : RunLogNames()) {
            const std::string log = ReadWholeFile(TestProgramFolder() + "\\" + name);
            auto it = before.find(name);
            text += log.substr(it == before.end() || it->second > log.size() ? 0 : it->second);
        }
        return text;
    }

    // The disk back in the drive, the job runs to its end: what the failed run left is sorted out.
    void RunWithTheDiskBack(const char* pszDisk)
    {
        ASSERT_TRUE(m_disks.Insert(pszDisk));
        ASSERT_EQ(0u, RunJob()) << Report();
        EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << Report();
    }

    // The program's question box (captioned with the program's name), once it shows.
    static HWND WaitForQuestion(ProgramRun& run) { return run.WaitForWindow(kMessageBoxTextId, "Vaultra"); }

    // The finished progress page's text of the control; empty while the page does not show it.
    static std::string PageText(HWND hMain, int nID) { return WindowText(FindDescendant(hMain, nID)); }

    // The digits of a text, in order.
    static std::string Digits(const std::string& text)
    {
        std::string digits;
        for (char c : text) {
            if (c >= '0' && c <= '9')
                digits += c;
        }
        return digits;
    }

    // The path of the lock's name number nName beside the backup or set of the path.
    static std::string LockPath(const std::string& target, int nName)
    {
        const size_t nSlash = target.rfind('\\');
        return target.substr(0, nSlash + 1) + (LPCSTR)CBackupLock::LockName(target.substr(nSlash + 1).c_str(), nName);
    }

    // The value of the report's line of the free space at the destination; empty without one.
    static std::string FreeSpaceTold(const std::string& report)
    {
        const std::string label = std::string((LPCSTR)LoadText(IDS_REPORT_FREE_SPACE)) + " ";
        const size_t nAt = report.find(label);
        if (nAt == std::string::npos)
            return std::string();
        const size_t nFrom = nAt + label.size();
        return report.substr(nFrom, report.find_first_of("\r\n<", nFrom) - nFrom);
    }

    // What a run says when the earlier backup is held open elsewhere, after the file it names.
    static std::string HeldOpenReason()
    {
        const std::string text = (LPCSTR)LoadText(IDS_BACKUP_HELD_OPEN);
        return text.substr(text.find("%1") + 2);
    }

    // Whether a program holds a file of the backup open: it cannot be had alone then.
    bool IsBackupHeld() const
    {
        CStringArray parts;
        if (!ListBackupParts(BackupPath().c_str(), parts))
            return false;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            CFileHandle part(::CreateFileA(parts[i], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            if (!part.IsOpen())
                return true;
        }
        return false;
    }

    // A click on the visible control of the window, once it shows.
    static void ClickWhenShown(HWND hMain, int nID)
    {
        HWND hControl = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hControl = FindDescendant(hMain, nID)) != nullptr; })) << nID;
        ::PostMessageA(hControl, BM_CLICK, 0, 0);
    }

    // How many times the text holds what.
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); !what.empty() && at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // What no report of a run without its disk may say, found in it: the reasons of a full or
    // small disk, the size check's bare code, a raw message box, a file of the person's or of
    // the program's blamed, a write fault's raw text, no free space counted.
    static std::string WrongReasons(const std::string& report)
    {
        std::string found;
        for (const std::string& wrong :
             {std::string((LPCSTR)LoadText(IDS_SIZECALC_NO_SPACE)), std::string((LPCSTR)LoadText(IDS_DISK_FULL)),
              std::string("ended with 202"), std::string("Message box"), std::string("Could not back up the file"),
              std::string("incorrect path"), std::string(": 0 Bytes")}) {
            if (report.find(wrong) != std::string::npos)
                found += "[" + wrong + "]";
        }
        return found;
    }

    RemovableDisks m_disks;
};

// The disk is not in the drive when the run starts. A job into a folder on the drive (one
// archive, or a volume set), run as the schedule runs it, ends before it writes anything, saying
// the destination cannot be reached; a job onto removable disks says there is no disk in the
// drive, and in the window it asks for the disk by that reason: the person puts in the disk that
// holds the job's earlier backup, clicks OK, and the new backup takes its place. The run log of a
// run as the schedule runs it says the question it answered in the report's words, and nothing
// twice. With the disk back, each job runs.
TEST_F(ProgramUsbDiskTest, ADiskOutOfTheDriveIsNamedAsSuch)
{
    const struct
    {
        const char* pszCase;
        const char* pszDisk;
        const char* pszDestination;
        int nPartSize;   // 0: a volume set
        int nMediaKind;
        bool bWindow;
    } cases[] = {
        {"one archive in a folder of the drive", "A", "R:\\Backups", 100000000, CProjectData::mediaFolder, false},
        {"a volume set in a folder of the drive", "B", "R:\\Sets", 0, CProjectData::mediaFolder, false},
        {"removable disks", "C", "R:\\", 1, CProjectData::mediaRemovable, false},
        // The disk holds the backup that the case before made once its disk was back.
        {"removable disks, in the window", "C", "R:\\", 1, CProjectData::mediaRemovable, true},
    };
    const size_t nBig = 300000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        WriteSources(1, nBig);
        ASSERT_TRUE(m_disks.Insert(c.pszDisk));
        SaveJob(c.pszDestination, c.nPartSize, c.nMediaKind);
        ::DeleteFileA(GetBackupSkinPath(GetCurrentJob()));
        ASSERT_TRUE(m_disks.Eject());
        CString strReason;
        if (c.nMediaKind == CProjectData::mediaRemovable)
            AfxFormatString1(strReason, IDS_NO_DISK_IN_DRIVE, "R:");
        else
            AfxFormatString2(strReason, IDS_DESTINATION_UNREACHABLE, c.pszDestination, "R:");
        const std::map<std::string, size_t> logsBefore = RunLogSizes();
        if (!c.bWindow) {
            EXPECT_NE(0u, RunJob()) << "a run without its disk succeeded";
            const std::string report = Report();
            EXPECT_EQ(1u, Count(report, (LPCSTR)strReason)) << report;
            EXPECT_EQ("", WrongReasons(report)) << report;
            const std::string log = RunLogSince(logsBefore);
            EXPECT_NE(std::string::npos, log.find((LPCSTR)strReason)) << log;
            ASSERT_NO_FATAL_FAILURE(RunWithTheDiskBack(c.pszDisk));
            EXPECT_EQ("", RunLogFaultsSince(logsBefore)) << RunLogSince(logsBefore);
            continue;
        }
        WriteSources(2, nBig);
        ProgramRun run(Program(), "", TestProgramFolder());
        ASSERT_TRUE(run.Started());
        HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        ASSERT_NO_FATAL_FAILURE(ChooseFromJobsMenu(hMain, kJob));
        HWND hBox = WaitForQuestion(run);
        ASSERT_NE(nullptr, hBox) << "the run asks for no disk";
        const std::string asked = (LPCSTR)GetControlText(hBox, kMessageBoxTextId);
        CString strInsert;
        strInsert.Format(LoadText(IDS_INSERT_MEDIUM), 1);
        EXPECT_EQ(0u, asked.find((LPCSTR)strReason)) << asked;
        EXPECT_NE(std::string::npos, asked.find((LPCSTR)strInsert)) << asked;
        EXPECT_EQ(std::string::npos, asked.find((LPCSTR)LoadText(IDS_DISK_FULL))) << asked;
        std::cout << "picture: " << (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_usb_no_disk_asked")
                  << std::endl;
        ASSERT_TRUE(m_disks.Insert(c.pszDisk));
        ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hBox, IDOK));
        const std::string done = (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE);
        EXPECT_TRUE(WaitLong([&] { return Report().find(done) != std::string::npos; }, 60000)) << Report();
        EXPECT_EQ("", WrongReasons(Report())) << Report();
        // The report tells the room of the disk put in at the question, which the run wrote to.
        const std::string freeSpace = FreeSpaceTold(Report());
        EXPECT_EQ(std::string::npos, freeSpace.find((LPCSTR)LoadText(IDS_SIZECALC_UNREACHABLE))) << Report();
        EXPECT_FALSE(Digits(freeSpace).empty() || std::stoull(Digits(freeSpace)) == 0) << freeSpace;
        ExpectBackupAndUsersFiles(2, nBig, {{".windows-label", std::string(c.pszDisk) + "\n"}});
        ::PostMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(run.WaitForExit());
    }
}

// The disk is taken out while the run writes: into one archive in parts, run in the window, and
// as the schedule runs it into a volume set, into parts just as one is made, and into the copy an
// update of one archive writes. The reason is the destination, said once; no file of the person's
// nor of the program's own is blamed, and no line names a path without a reason. The run log
// says it in the report's words, before any other line about it, and says nothing twice, nor does
// the log of the run that sorts out what was left once the disk is back. The window's progress
// page keeps what the run did (its bytes, files and item, the bar where it stood) and says why it
// failed. With the disk back, the job runs.
// The person keeps a file under the first name of the backup's lock, so the run's lock takes the
// next one; the disk gone, the system cannot take that lock away, and it stays on the disk. With
// the disk back it goes with the rest of what the pulled run left, the person's file stays as it
// was, and no lock is left beside the backup.
TEST_F(ProgramUsbDiskTest, ADiskPulledMidRunIsTheReasonSaidOnce)
{
    const struct
    {
        const char* pszCase;
        const char* pszDestination;
        int nPartSize;   // 0: a volume set
        bool bWindow;
        const char* pszHold;   // where the disk is taken out
        bool bUpdate;          // an update of the job's earlier backup
    } cases[] = {
        {"one archive in parts, in the window", "R:\\Backups", 1000000, true, "archive-chunk#5", false},
        {"a volume set", "R:\\Sets", 0, false, "archive-chunk#5", false},
        {"one archive in parts, as a part is made", "R:\\Parts", 1000000, false, "part-made#3", false},
        {"an update of one archive", "R:\\Update", 100000000, false, "archive-chunk#5", true},
    };
    const size_t nBig = 4000000;
    WriteSources(1, nBig);
    WriteMoreSources(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        ASSERT_TRUE(m_disks.Insert("A"));
        SaveJob(c.pszDestination, c.nPartSize);
        if (c.bUpdate) {
            ASSERT_EQ(0u, RunJob()) << Report();
            GetCurrentJob().m_nBackupType = 1;
            ASSERT_TRUE(SaveCurrentJob());
            WriteSources(2, nBig);
        }
        ::DeleteFileA(GetBackupSkinPath(GetCurrentJob()));
        const std::string target = c.nPartSize > 0 ? BackupPath() : SetFolder();
        ASSERT_TRUE(WriteWholeFile(LockPath(target, 0), "the person's notes"));
        CString strReason;
        AfxFormatString2(strReason, IDS_DESTINATION_LOST, c.pszDestination, "R:");
        const std::map<std::string, size_t> logsBefore = RunLogSizes();
        HeldProgram run(Program(), c.bWindow ? std::string() : JobArguments(), TestProgramFolder(), c.pszHold);
        HWND hMain = nullptr;
        if (c.bWindow) {
            ASSERT_TRUE(run.Run().Started());
            hMain = run.Run().WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
            ASSERT_NE(nullptr, hMain);
            ASSERT_NO_FATAL_FAILURE(ChooseFromJobsMenu(hMain, kJob));
        }
        ASSERT_TRUE(run.WaitHeld()) << "the run never wrote";
        ASSERT_TRUE(m_disks.Eject());
        run.Release();
        if (c.bWindow) {
            const std::string failed = (LPCSTR)LoadText(IDS_BPROG_FAILED);
            ASSERT_TRUE(WaitLong([&] { return PageText(hMain, IDC_BPROG_STATUS).find(failed) == 0; }, 60000))
                << PageText(hMain, IDC_BPROG_STATUS);
            std::cout << "picture: " << (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_usb_pulled_page")
                      << std::endl;
            const std::string status = PageText(hMain, IDC_BPROG_STATUS);
            EXPECT_NE(std::string::npos, status.find((LPCSTR)strReason)) << status;
            // The file being written when the disk went out is the item shown; those before it were
            // added whole, and the bytes written count.
            const std::string bytes = Digits(PageText(hMain, IDC_BPROG_BYTES));
            EXPECT_FALSE(bytes.empty() || std::stoull(bytes) == 0) << PageText(hMain, IDC_BPROG_BYTES);
            const std::string item = PageText(hMain, IDC_BPROG_ITEM);
            EXPECT_EQ(std::string(" 7"), item.substr(item.size() < 2 ? 0 : item.size() - 2)) << item;
            EXPECT_EQ(atoi(item.c_str()) - 1, atoi(PageText(hMain, IDC_BPROG_ADDED).c_str()))
                << item << ", " << PageText(hMain, IDC_BPROG_ADDED);
            HWND hBar = FindDescendant(hMain, IDC_BPROG_BAR);
            ASSERT_NE(nullptr, hBar);
            EXPECT_LT(0, (int)::SendMessageA(hBar, PBM_GETPOS, 0, 0));
            ::PostMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        ASSERT_TRUE(run.Run().WaitForExit());
        if (!c.bWindow) {
            EXPECT_NE(0u, run.Run().ExitCode()) << "a run without its disk succeeded";
        }
        const std::string report = Report();
        EXPECT_EQ(1u, Count(report, (LPCSTR)strReason)) << report;
        EXPECT_EQ("", WrongReasons(report)) << report;
        EXPECT_EQ(std::string::npos, report.find(std::string("finished: ") + c.pszDestination)) << report;
        const std::string log = RunLogSince(logsBefore);
        EXPECT_EQ(std::string::npos, log.find("removed since the files were listed")) << log;
        if (!c.bWindow) {
            EXPECT_NE(std::string::npos, log.find((LPCSTR)strReason)) << log;
        }
        ASSERT_TRUE(Exists(m_disks.FolderOf("A") + LockPath(target, 1).substr(2)))
            << "the pulled run left no lock on its disk";
        ASSERT_NO_FATAL_FAILURE(RunWithTheDiskBack("A"));
        EXPECT_EQ("", RunLogFaultsSince(logsBefore)) << RunLogSince(logsBefore);
        EXPECT_EQ("the person's notes", ReadWholeFile(LockPath(target, 0)));
        for (int nName = 1; nName < CBackupLock::s_nNames; ++nName)
            EXPECT_FALSE(Exists(LockPath(target, nName))) << LockPath(target, nName);
    }
}

// On the restore page the person opens a backup in parts on the disk, then tests it (Tools, Test a
// backup, Test, Close) and goes on with Next: the restore still has the backup as it was opened,
// its folders to choose from, and restores every file.
// Meanwhile the job runs as its schedule runs it: while the window has the backup open, the run
// fails and says once, in its report and its run log, that the earlier backup is open in another
// window of the program and what to do, leaving the earlier backup as it was. Once the window has
// left the restore pages (Home after the restore; Back or the menu's New backup before it), it
// holds no file of the backup, and the run makes its backup.
TEST_F(ProgramUsbDiskTest, TestingABackupLeavesTheOpenRestoreAsItWas)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    ASSERT_TRUE(m_disks.Insert("A"));
    SaveJob("R:\\Parts", 1000000);
    ASSERT_EQ(0u, RunJob()) << Report();
    CStringArray parts;
    ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts));
    ASSERT_LT(1, parts.GetSize()) << "the backup is not in parts";

    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    HWND hRestore = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hRestore = FindDescendant(hMain, IDC_HOME_RESTORE)) != nullptr; }));
    ::PostMessageA(hRestore, BM_CLICK, 0, 0);
    ASSERT_TRUE(ProgramRun::WaitUntil([hMain] { return FindDescendant(hMain, IDC_RINFO_OPEN) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(OpenOnRestorePage(hMain, BackupPath()));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == BackupPath(); })) << "no opening";

    {
        const std::map<std::string, size_t> logsBefore = RunLogSizes();
        EXPECT_NE(0u, RunJob()) << "the run replaced a backup open in the window";
        const std::string report = Report();
        const std::string log = RunLogSince(logsBefore);
        const std::string held = HeldOpenReason();
        EXPECT_EQ(1u, Count(report, held)) << report;
        EXPECT_EQ(1u, Count(log, held)) << log;
        EXPECT_EQ("", RunLogFaultsSince(logsBefore)) << log;
        EXPECT_EQ(0u, Count(report, (LPCSTR)LoadText(IDS_REPORT_CANNOT_CREATE))) << report;
        EXPECT_EQ(0u, Count(log, "Failed to set")) << log;
        ExpectBackupAndUsersFiles(1, nBig, {});
    }

    ::PostMessageA(hMain, WM_COMMAND, ID_MAIN_TEST_BACKUP, 0);
    HWND hTest = run.WaitForWindow(IDC_TEST_START);
    ASSERT_NE(nullptr, hTest);
    HWND hStart = ::GetDlgItem(hTest, IDC_TEST_START);
    ASSERT_TRUE(ProgramRun::WaitUntil([hStart] { return ::IsWindowEnabled(hStart) != FALSE; }));
    ::PostMessageA(hTest, WM_COMMAND, MAKEWPARAM(IDC_TEST_START, BN_CLICKED), (LPARAM)hStart);
    const std::string passed = (LPCSTR)LoadText(IDS_TEST_PASSED);
    ASSERT_TRUE(WaitLong([&] { return std::string(GetControlText(hTest, IDC_TEST_STATUS)) == passed; }, 60000))
        << GetControlText(hTest, IDC_TEST_STATUS);
    ::PostMessageA(hTest, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hTest, IDOK));
    ASSERT_TRUE(ProgramRun::WaitUntil([hTest] { return ::IsWindow(hTest) == FALSE; }));

    TempFolder target;
    ASSERT_NO_FATAL_FAILURE(StartRestoreBelow(hMain, kJob, target.Path(), 2));
    const std::string done = (LPCSTR)LoadText(IDS_RESTORE_DONE);
    std::string status;
    EXPECT_TRUE(WaitLong([&] { return (status = WindowText(FindDescendant(hMain, IDC_RPROG_STATUS))) == done; }, 60000))
        << status;
    std::cout << "picture: " << (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_usb_restored_after_test")
              << std::endl;
    for (const char* pszFile : {"notes.txt", "big.bin"}) {
        const std::string back = target.Path() + std::string(kSource).substr(2) + "\\" + pszFile;
        EXPECT_TRUE(ReadWholeFile(SourcePath(pszFile)) == ReadWholeFile(back)) << back;
    }

    // The window leaves the restore pages: Home after the restore, or, with the backup opened
    // again, Back from the restore page or the menu's New backup. It holds the backup no more,
    // and the next run makes its backup.
    for (const int nLeave : {IDC_RPROG_HOME, IDC_PAGES_PREVIOUS, ID_MAIN_NEW_BACKUP}) {
        SCOPED_TRACE(nLeave == IDC_RPROG_HOME ? "home" : nLeave == IDC_PAGES_PREVIOUS ? "back" : "new backup");
        if (nLeave != IDC_RPROG_HOME) {
            ASSERT_NO_FATAL_FAILURE(ClickWhenShown(hMain, IDC_HOME_RESTORE));
            ASSERT_TRUE(ProgramRun::WaitUntil([hMain] { return FindDescendant(hMain, IDC_RINFO_OPEN) != nullptr; }));
            ASSERT_NO_FATAL_FAILURE(OpenOnRestorePage(hMain, BackupPath()));
            ASSERT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == BackupPath(); })) << "no opening";
            EXPECT_TRUE(IsBackupHeld()) << "the restore page does not hold the backup it opened";
        }
        if (nLeave == ID_MAIN_NEW_BACKUP) {
            ::PostMessageA(hMain, WM_COMMAND, ID_MAIN_NEW_BACKUP, 0);
            ASSERT_TRUE(ProgramRun::WaitUntil([hMain] {
                return FindDescendant(hMain, IDC_PSET_JOB_NAME) != nullptr || FindDescendant(hMain, IDC_EASY_NAME) != nullptr;
            })) << "the backup pages do not show";
        } else {
            ASSERT_NO_FATAL_FAILURE(ClickWhenShown(hMain, nLeave));
            ASSERT_TRUE(ProgramRun::WaitUntil([hMain] { return FindDescendant(hMain, IDC_HOME_RESTORE) != nullptr; }))
                << "the home page does not show";
        }
        // The page shows before it is set up: the window's thread answers once it is done.
        DWORD_PTR nAnswer = 0;
        ASSERT_NE(0, ::SendMessageTimeoutA(hMain, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &nAnswer));
        EXPECT_FALSE(IsBackupHeld());
    }
    WriteSources(2, nBig);
    ASSERT_EQ(0u, RunJob()) << Report();
    ExpectBackupAndUsersFiles(2, nBig, {});
    ::PostMessageA(hMain, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(run.WaitForExit());
}

// A run killed while it writes its first part leaves that part; the person empties it (the same
// file, cut to no bytes): it holds nothing of theirs, and the next run takes it away with the rest
// of what the killed run left, and makes its backup; its run log says nothing twice.
TEST_F(ProgramUsbDiskTest, AnEmptiedLeftoverPartGoesWithTheNextRun)
{
    const size_t nBig = 2500000;
    WriteSources(1, nBig);
    ASSERT_TRUE(m_disks.Insert("A"));
    SaveJob("R:\\Backups", 1000000);
    {
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), "archive-chunk#5");
        ASSERT_TRUE(run.WaitHeld()) << "the run never wrote";
        ASSERT_TRUE(run.Run().Kill(99));
    }
    const std::string leftover = InDestination("Docs.000.new");
    {
        CFileHandle part(::CreateFileA(leftover.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr));
        ASSERT_TRUE(part.IsOpen()) << "the killed run left no part " << leftover;
    }
    const RunLogEnds logs = TakeRunLogEnds();
    ASSERT_EQ(0u, RunJob()) << Report();
    EXPECT_FALSE(Exists(leftover)) << "the emptied leftover stays";
    EXPECT_EQ("", RunLogFaultsSince(logs)) << RunLogTextSince(logs);
    ExpectBackupAndUsersFiles(1, nBig, {});
}

}  // namespace ProgramOwnNamesTests
