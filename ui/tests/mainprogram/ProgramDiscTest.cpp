// Vaultra.exe in its own process writes a backup of about two and a half discs onto the small
// blank discs of its writer's drive S:. The person at the drive is this test, which acts only as
// a person can: each time the program asks for a disc it takes the written disc out of the drive
// (its files go to a disc of their own on a shelf, leaving the drive empty for a blank one) and
// answers the prompt when it still shows; it never calls into the program or its disc writer.
// Then the person restores the backup from those discs: the program started on the backup of the
// last disc put back in the drive, each disc it asks for put back in its place.
#include "classlib/ItemsTreeWnd.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/ReportFiles.h"
#include "engine/ReportLines.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Settings.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "platform/StandInWriteJob.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"
#include "ui/wizard/Page_RestoreFolders.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

const char kDiscProgramCaption[] = "Zelvo Backup";
const char kDiscJob[] = "Discs";
const char kDrive[] = "S:\\";
const char kDiscSource[] = "C:\\zelvo-program-discs";
// The room of each blank disc, and files of two and a half discs that do not compress.
const ULONGLONG kDiscBytes = 3000000;
const size_t kFileBytes[] = {2600000, 2500000, 2400000};

std::vector<std::string> DiscFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "Discs.*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return names;
}

// The visible top-level window that holds the control, NULL when none shows.
HWND FindWindowWith(int nID)
{
    struct Search
    {
        int nID;
        HWND hFound;
    } search = {nID, nullptr};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            if (!::IsWindowVisible(hWnd) || ::GetDlgItem(hWnd, pSearch->nID) == nullptr)
                return TRUE;
            pSearch->hFound = hWnd;
            return FALSE;
        },
        (LPARAM)&search);
    return search.hFound;
}

// The window's text; empty when there is no window.
std::string WindowText(HWND hWnd)
{
    char szText[512] = "";
    if (hWnd != nullptr)
        ::SendMessageA(hWnd, WM_GETTEXT, sizeof(szText), (LPARAM)szText);
    return szText;
}

// The buttons the text tells the person to click ("click OK") that the window does not show.
std::vector<std::string> ButtonsNotShown(const std::string& text, HWND hWnd)
{
    std::vector<std::string> missing;
    const std::string click = "click ";
    for (size_t at = text.find(click); at != std::string::npos; at = text.find(click, at + 1)) {
        size_t end = at + click.size();
        while (end < text.size() && ::IsCharAlphaA(text[end]))
            ++end;
        const std::string button = text.substr(at + click.size(), end - at - click.size());
        bool bShown = false;
        for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            std::string caption = WindowText(hChild);
            caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
            bShown = bShown || (::IsWindowVisible(hChild) && caption.compare(0, button.size(), button) == 0);
        }
        if (!bShown)
            missing.push_back(button);
    }
    return missing;
}

// As ProgramRun::WaitUntil, for waits longer than one of its rounds.
bool WaitLong(const std::function<bool()>& condition, DWORD dwMs)
{
    const DWORD dwStart = ::GetTickCount();
    while (!ProgramRun::WaitUntil(condition)) {
        if (::GetTickCount() - dwStart > dwMs)
            return false;
    }
    return true;
}

class ProgramDiscTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::GetDriveTypeA(kDrive) != DRIVE_CDROM)
            GTEST_SKIP() << "the test environment has no CD-ROM drive S:";
        CSettings settings;
        MakeQuietSettings(settings);
        settings.m_nVerifyT = 2;
        settings.m_nQuitb = 1;
        settings.Save();
        RemoveProjectFolder(kDiscJob);
        ForgetDiscs();
        DeleteTree(kDiscSource, TRUE, TRUE);
        ::CreateDirectoryA(kDiscSource, nullptr);
        for (size_t n = 0; n < sizeof(kFileBytes) / sizeof(kFileBytes[0]); ++n)
            ASSERT_TRUE(WriteWholeFile(SourceOf(n), EngineTest::MakeBytes(kFileBytes[n], (unsigned)n + 7, false)));
        // Whatever else lies on the drive is on each disc too.
        ::SetEnvironmentVariableA("ZELVO_STANDIN_DISC_BYTES",
                                  std::to_string(kDiscBytes + CStandInWriteJob::FolderBytes(kDrive)).c_str());
    }
    void TearDown() override
    {
        ::SetEnvironmentVariableA("ZELVO_STANDIN_DISC_BYTES", nullptr);
        ForgetDiscs();
        RemoveProjectFolder(kDiscJob);
        GetCurrentJob().ResetToDefaults();
        DeleteTree(kDiscSource, TRUE, TRUE);
    }

    static std::string SourceOf(size_t n) { return std::string(kDiscSource) + "\\file" + std::to_string(n) + ".bin"; }
    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static void ForgetDiscs()
    {
        for (const std::string& name : DiscFiles(kDrive))
            ::DeleteFileA((kDrive + name).c_str());
    }
    std::string Report() const { return ReadWholeFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // The job "Discs": the tree as one archive onto the discs of the writer's drive S:, no
    // validation (the discs are on the shelf by then).
    void SaveJob()
    {
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kDiscJob;
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_strBackupFileName = "Discs.zbm";
        job.m_nMediaKind = CProjectData::mediaDisc;
        job.m_strFolder2 = kDrive;
        job.m_nDiscDrive = 0;
        job.SetDiscListIndex(0);
        job.SetDiscFileCopy(FALSE);
        job.SetValidateAfterBackup(FALSE);
        job.ForgetMeasuredDisc();
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kDiscSource)) << "the tree's folder was not ticked";
    }

    // Chooses the job from the home page's jobs menu, as a person does.
    void RunFromJobsMenu(HWND hMain)
    {
        CStringArray names;
        ListJobNames(names);
        int nIndex = -1;
        for (int i = 0; i < names.GetSize(); ++i)
            nIndex = names[i] == kDiscJob ? i : nIndex;
        ASSERT_GE(nIndex, 0);
        HWND hJobs = FindDescendant(hMain, IDC_HOME_JOBS);
        ASSERT_NE(nullptr, hJobs);
        ::PostMessageA(hJobs, BM_CLICK, 0, 0);
        HWND hMenu = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&hMenu] { return (hMenu = FindPopupMenu()) != nullptr; })) << "no jobs menu";
        for (int i = 0; i <= nIndex; ++i)
            ::PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
    }

    // The person at the prompt: the written disc goes to a shelf disc of its own, the drive is
    // left empty for a blank disc, and OK is clicked unless the prompt went by itself (the drive
    // told the program a disc came).
    void AnswerPrompt(HWND hPrompt, const std::string& shelf)
    {
        ++m_nPrompts;
        if (m_nPrompts == 2)
            m_promptShot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_next_prompt");
        for (const std::string& name : DiscFiles(kDrive)) {
            const std::string disc = shelf + "\\disc" + std::to_string(m_nPrompts - 1);
            ::CreateDirectoryA(disc.c_str(), nullptr);
            EXPECT_TRUE(::MoveFileExA((kDrive + name).c_str(), (disc + "\\" + name).c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
                << name;
        }
        // A drive with a disc in it lets the prompt be answered at once; without a signal the
        // prompt's own wait lets it be answered after a while.
        ASSERT_TRUE(WaitLong([&] { return !::IsWindow(hPrompt) || ::IsWindowVisible(::GetDlgItem(hPrompt, IDOK)); },
                             60000))
            << "the prompt cannot be answered";
        if (::IsWindow(hPrompt))
            ::PostMessageA(::GetDlgItem(hPrompt, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitLong([&] { return !::IsWindow(hPrompt); }, 20000)) << "the prompt stays";
    }

    // The job chosen from the jobs menu, each disc changed when the program asks: the prompts
    // the run showed. FALSE (a failure added) when the run did not end in time.
    int RunChangingDiscs(HWND hMain, const std::string& shelf)
    {
        // The report of the run before must not be taken for this one's.
        ::DeleteFileA(GetBackupSkinPath(GetCurrentJob()));
        const int nBefore = m_nPrompts;
        RunFromJobsMenu(hMain);
        if (HasFatalFailure())
            return -1;
        const std::string done = (LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE);
        const std::string failed = (LPCSTR)LoadText(IDS_REPORT_BACKUP_FAILED);
        for (;;) {
            HWND hPrompt = nullptr;
            bool bEnded = WaitLong(
                [&] {
                    const std::string report = Report();
                    hPrompt = FindWindowWith(IDC_INSERT_MEDIA_TEXT);
                    return hPrompt != nullptr || report.find(done) != std::string::npos ||
                           report.find(failed) != std::string::npos;
                },
                180000);
            EXPECT_TRUE(bEnded) << "neither a prompt nor the end of the run";
            if (!bEnded || hPrompt == nullptr)
                break;
            AnswerPrompt(hPrompt, shelf);
            if (HasFatalFailure() || m_nPrompts - nBefore > 6) {
                ADD_FAILURE() << "the program asks again and again";
                break;
            }
        }
        return m_nPrompts - nBefore;
    }

    // The three parts of a run (two discs on the shelf from prompt nFirstPrompt on, the last in
    // the drive) each within a disc's room, and together the tree byte for byte.
    void ExpectDiscsHoldTheTree(const std::string& shelf, int nFirstPrompt)
    {
        const std::vector<std::string> parts = {shelf + "\\disc" + std::to_string(nFirstPrompt) + "\\Discs.000",
                                                shelf + "\\disc" + std::to_string(nFirstPrompt + 1) + "\\Discs.001",
                                                std::string(kDrive) + "Discs.zbm"};
        std::map<std::string, std::string> entries;
        for (const std::string& part : parts) {
            const ULONGLONG uSize = GetFileSize64(part.c_str());
            std::cout << "part " << part << ": " << uSize << " bytes of a disc of " << kDiscBytes << std::endl;
            EXPECT_GT(uSize, 0u) << part;
            EXPECT_LE(uSize, kDiscBytes) << part;
            for (const auto& entry : EngineTest::ReadZip(part))
                entries.insert(entry);
        }
        // Every file, its pieces joined.
        for (size_t n = 0; n < sizeof(kFileBytes) / sizeof(kFileBytes[0]); ++n) {
            std::string stored = SourceOf(n);
            stored.erase(1, 1);   // the drive's colon
            std::string joined = entries[stored];
            for (int nPiece = 1;; ++nPiece) {
                char szSuffix[8];
                snprintf(szSuffix, sizeof(szSuffix), ".%03d", nPiece);
                auto it = entries.find(stored + szSuffix);
                if (it == entries.end())
                    break;
                joined += it->second;
            }
            EXPECT_TRUE(joined == ReadWholeFile(SourceOf(n))) << stored;
        }
    }

    // Moves the files of one disc's folder into another folder: a disc taken out or put in.
    static void MoveDisc(const std::string& from, const std::string& to)
    {
        ::CreateDirectoryA(to.c_str(), nullptr);
        for (const std::string& name : DiscFiles(from))
            EXPECT_TRUE(::MoveFileExA((from + name).c_str(), (to + name).c_str(), MOVEFILE_COPY_ALLOWED)) << name;
    }

    // The person at the restore's disc prompt: reads which part it asks for, puts the disc in the
    // drive back on its place on the shelf, puts the asked disc in and clicks OK.
    void PutBackTheAskedDisc(HWND hPrompt, const std::map<std::string, std::string>& shelfOf)
    {
        const std::string question = (LPCSTR)GetControlText(hPrompt, IDC_DISK_PROMPT_TEXT);
        m_restoreQuestions.push_back(question);
        if (m_restoreQuestions.size() == 1)
            m_restorePromptShot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_restore_prompt");
        std::string asked;
        for (const auto& disc : shelfOf)
            asked = question.find(disc.first) != std::string::npos ? disc.first : asked;
        ASSERT_FALSE(asked.empty()) << "the prompt names no disc on the shelf: " << question;
        EXPECT_EQ(std::vector<std::string>(), ButtonsNotShown(question, hPrompt)) << question;
        for (const std::string& name : DiscFiles(kDrive))
            MoveDisc(kDrive, shelfOf.at(name));
        MoveDisc(shelfOf.at(asked), kDrive);
        ::PostMessageA(::GetDlgItem(hPrompt, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitLong([&] { return !::IsWindow(hPrompt); }, 20000)) << "the disc prompt stays";
    }

    // The restore road from the backup the program was started on: the backup's contents, its
    // folders with the drive ticked, restored below a new folder, the confirmation, and each disc
    // put back when asked, until the restore says it is done.
    void RestoreChangingDiscs(HWND hMain, const std::string& target, const std::map<std::string, std::string>& shelfOf)
    {
        ASSERT_TRUE(ProgramRun::WaitUntil(
            [hMain] { return WindowText(FindDescendant(hMain, IDC_RINFO_NAME)) == kDiscJob; }))
            << "the backup on the disc is not shown";
        ClickDescendant(hMain, IDC_PAGES_NEXT);
        ASSERT_TRUE(ProgramRun::WaitUntil([hMain] { return FindDescendant(hMain, IDC_RITEMS_TO_FOLDERS) != nullptr; }));
        ClickDescendant(hMain, IDC_RITEMS_TO_FOLDERS);
        HWND hTree = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hTree = FindDescendant(hMain, IDC_RFOLD_TREE)) != nullptr; }));
        HWND hFolders = ::GetParent(hTree);
        ASSERT_TRUE(ProgramRun::WaitUntil([hTree] { return ::SendMessageA(hTree, TVM_GETCOUNT, 0, 0) >= 2; }))
            << "the backup's folders are not shown";
        // A click below the rows puts the focus into the tree on its first row; the row below it
        // (the drive) ticked with the space bar.
        RECT client;
        ::GetClientRect(hTree, &client);
        const LPARAM below = MAKELPARAM(client.right / 2, client.bottom - 4);
        ::PostMessageA(hTree, WM_LBUTTONDOWN, MK_LBUTTON, below);
        ::PostMessageA(hTree, WM_LBUTTONUP, 0, below);
        ::PostMessageA(hTree, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(hTree, WM_KEYDOWN, VK_SPACE, 0);
        ASSERT_TRUE(ProgramRun::WaitUntil([hTree] {
            const LPARAM hDrive = ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0);
            const LRESULT nState = ::SendMessageA(hTree, TVM_GETITEMSTATE, (WPARAM)hDrive, TVIS_STATEIMAGEMASK) >> 12;
            return hDrive != 0 && hDrive != ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0) &&
                   (nState == CItemsTreeWnd::STATE_CHECKED || nState == CItemsTreeWnd::STATE_CHECKED_SUB_CHECKED);
        })) << "the drive is not ticked: state "
            << (::SendMessageA(hTree, TVM_GETITEMSTATE, ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0),
                               TVIS_STATEIMAGEMASK) >> 12);
        HWND hMode = ::GetDlgItem(hFolders, IDC_RFOLD_MODE);
        ::SendMessageA(hMode, CB_SETCURSEL, CPage_RestoreFolders::modeBelow, 0);
        ::SendMessageA(hFolders, WM_COMMAND, MAKEWPARAM(IDC_RFOLD_MODE, CBN_SELCHANGE), (LPARAM)hMode);
        ::SendMessageA(::GetDlgItem(hFolders, IDC_RFOLD_FOLDER), WM_SETTEXT, 0, (LPARAM)target.c_str());
        ClickDescendant(hMain, IDC_PAGES_NEXT);
        HWND hConfirm = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            return (hConfirm = ::FindWindowA(nullptr, "Restore Confirmation")) != nullptr;
        })) << "no restore confirmation";
        ::PostMessageA(::GetDlgItem(hConfirm, IDOK), BM_CLICK, 0, 0);

        const std::string done = (LPCSTR)LoadText(IDS_RESTORE_DONE);
        const std::string failed = (LPCSTR)LoadText(IDS_RESTORE_FAILED);
        for (;;) {
            HWND hPrompt = nullptr;
            std::string status;
            ASSERT_TRUE(WaitLong(
                [&] {
                    hPrompt = FindWindowWith(IDC_DISK_PROMPT_TEXT);
                    status = WindowText(FindDescendant(hMain, IDC_RPROG_STATUS));
                    return hPrompt != nullptr || status == done || status == failed;
                },
                180000))
                << "neither a disc prompt nor the end of the restore";
            if (hPrompt == nullptr) {
                ASSERT_EQ(done, status);
                return;
            }
            PutBackTheAskedDisc(hPrompt, shelfOf);
            if (HasFatalFailure())
                return;
            ASSERT_LE(m_restoreQuestions.size(), 6u) << "the restore asks again and again";
        }
    }

    static void ClickDescendant(HWND hMain, int nID)
    {
        HWND hButton = FindDescendant(hMain, nID);
        ASSERT_NE(nullptr, hButton) << nID;
        ::PostMessageA(hButton, BM_CLICK, 0, 0);
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
    int m_nPrompts = 0;
    std::string m_promptShot;
    std::vector<std::string> m_restoreQuestions;
    std::string m_restorePromptShot;
};

}  // namespace

TEST_F(ProgramDiscTest, TwoBackupsOfTwoAndAHalfDiscsAreWrittenAsThreePartsEachWhileThePersonChangesTheDiscsAndRestoredFromThem)
{
    SaveJob();
    if (HasFatalFailure())
        return;
    const std::string shelf = m_folder.PathOf("shelf");
    ::CreateDirectoryA(shelf.c_str(), nullptr);
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);

    // The first disc and each next one asked for.
    EXPECT_EQ(3, RunChangingDiscs(hMain, shelf));
    const std::string finishedShot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_finished");
    ASSERT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << Report();
    ExpectDiscsHoldTheTree(shelf, 1);
    // The finished page counts as the report does: each file's bytes once, though cut across the
    // discs, and the three files added.
    EXPECT_EQ(std::string((LPCSTR)ByteCountText(7500000)), WindowText(FindDescendant(hMain, IDC_BPROG_BYTES)));
    EXPECT_EQ("3 " + std::string((LPCSTR)LoadText(IDS_BPROG_ADDED)), WindowText(FindDescendant(hMain, IDC_BPROG_ADDED)));
    std::cout << "prompts: " << m_nPrompts << "; pictures: " << m_promptShot << ", " << finishedShot << std::endl;

    // The last disc goes to the shelf too, and the same job runs again while the program stays
    // open (the first run left the tray open): it goes as the first one did.
    const std::string last = shelf + "\\last";
    ::CreateDirectoryA(last.c_str(), nullptr);
    ASSERT_TRUE(::MoveFileExA((std::string(kDrive) + "Discs.zbm").c_str(), (last + "\\Discs.zbm").c_str(),
                              MOVEFILE_COPY_ALLOWED));
    HWND hHome = FindDescendant(hMain, IDC_BPROG_HOME);
    ASSERT_NE(nullptr, hHome);
    ::PostMessageA(hHome, BM_CLICK, 0, 0);
    ASSERT_TRUE(ProgramRun::WaitUntil([hMain] { return FindDescendant(hMain, IDC_HOME_JOBS) != nullptr; }));
    EXPECT_EQ(3, RunChangingDiscs(hMain, shelf));
    ASSERT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << Report();
    ExpectDiscsHoldTheTree(shelf, 4);

    EXPECT_EQ((DWORD)STILL_ACTIVE, run.ExitCode()) << "a person's run ended the program";
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());

    // The second backup restored from its discs: the program started on the backup of its last
    // disc, still in the drive, as opening the file in the shell starts it.
    const std::map<std::string, std::string> shelfOf = {{"Discs.000", shelf + "\\disc4\\"},
                                                        {"Discs.001", shelf + "\\disc5\\"},
                                                        {"Discs.zbm", shelf + "\\last2\\"}};
    const std::string target = m_folder.PathOf("Restored");
    ProgramRun restore(Program(), std::string("\"") + kDrive + "Discs.zbm\"", TestProgramFolder());
    ASSERT_TRUE(restore.Started());
    hMain = restore.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    RestoreChangingDiscs(hMain, target, shelfOf);
    const std::string restoredShot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_restored");
    std::cout << "restore prompts: " << m_restoreQuestions.size() << "; pictures: " << m_restorePromptShot << ", "
              << restoredShot << std::endl;
    for (const std::string& question : m_restoreQuestions)
        std::cout << "  " << question << std::endl;
    if (HasFatalFailure())
        return;
    // The two full discs, then the last one again for the rest of the last file.
    EXPECT_EQ(3u, m_restoreQuestions.size());
    for (size_t n = 0; n < sizeof(kFileBytes) / sizeof(kFileBytes[0]); ++n) {
        const std::string restored = target + "\\" + SourceOf(n).substr(3);
        EXPECT_TRUE(ReadWholeFile(restored) == ReadWholeFile(SourceOf(n))) << restored;
    }
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(restore.WaitForExit());
}
