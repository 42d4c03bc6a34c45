// Vaultra.exe in its own process writes backups of about two and a half discs onto the blank
// discs of its writer's drive S:. The person at the drive is this test, which acts only as a person
// can: each time the program asks for a disc it takes the written disc out of the drive (its files
// go to a disc of their own on a shelf, leaving the drive empty for a blank one) and answers the
// prompt when it still shows; it never calls into the program or its disc writer. Then the person
// restores the backup from those discs: the program started on the backup of the last disc put
// back in the drive, each disc it asks for put back in its place; the files come back byte for
// byte with their times.
//
// Discs of every size take one road: on the small discs here the volume size chosen for the discs
// (1 MB) cuts the parts as a DVD's part limit does, several parts a disc and its rest filled. With
// ZELVO_DVD_ROAD set in the environment the same test runs on the stand-in's real DVDs of
// 4,700,372,992 bytes with about 11.75 GB of files (run by hand: it needs about 25 GB free; it
// prints the prompts, the parts against the disc and the time taken). Beside it: a DVD of more
// than 2 GiB measured whole, a disc of an earlier run left in the drive given back at the first
// prompt, a blank disc too small for any part given back with its reason, and parts of the volume
// size on discs of exactly that size.
#include "classlib/ItemsTreeWnd.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PartPlan.h"
#include "engine/ReportFiles.h"
#include "engine/ReportLines.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileLists.h"
#include "foundation/FileUtils.h"
#include "foundation/Formatting.h"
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

#include <gtest/gtest.h>

#include <commctrl.h>
#include <zlib.h>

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
const std::vector<ULONGLONG> kFileBytes = {2600000, 2500000, 2400000};
// Several parts a disc: parts of 1 MB on discs of 3.3 MB, three of them and a smaller one filling
// the rest, as a DVD takes two parts of 0x7CE00000 bytes and one filling its rest.
const ULONGLONG kSplitBytes = 1048576;
const ULONGLONG kSplitDiscBytes = 3300000;
const std::vector<ULONGLONG> kSplitFileBytes = {2600000, 2500000, 2400000, 900000, 300};
// The stand-in's real DVD and files of about two and a half of them, each cut across parts.
const char kDvdRoadVariable[] = "ZELVO_DVD_ROAD";
const ULONGLONG kDvdBytes = 4700372992ull;
const std::vector<ULONGLONG> kDvdFileBytes = {2350000000ull, 2350000000ull, 2350000000ull, 2350000000ull,
                                              2350000000ull, 1000000};

// A file of the tree as it was backed up: kept so that the restore is compared with it even when
// the tree is gone (a real-size run has no room for both).
struct SourceFile
{
    std::string path;
    ULONGLONG uSize = 0;
    uLong nCrc = 0;
    FILETIME modified = {};
};

// Writes bytes that do not compress, a megabyte at a time: FALSE when they could not be written.
bool WriteIncompressible(const std::string& path, ULONGLONG uBytes, unsigned nSeed)
{
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    std::vector<unsigned char> chunk(1 << 20);
    ULONGLONG uState = 0x9E3779B97F4A7C15ull * (nSeed + 1);
    bool bWritten = true;
    for (ULONGLONG uDone = 0; uDone < uBytes && bWritten;) {
        for (size_t i = 0; i < chunk.size(); i += 8) {
            uState ^= uState << 13;
            uState ^= uState >> 7;
            uState ^= uState << 17;
            memcpy(&chunk[i], &uState, 8);
        }
        DWORD nPiece = (DWORD)std::min<ULONGLONG>(chunk.size(), uBytes - uDone), nWritten = 0;
        bWritten = ::WriteFile(hFile, chunk.data(), nPiece, &nWritten, nullptr) && nWritten == nPiece;
        uDone += nPiece;
    }
    ::CloseHandle(hFile);
    return bWritten;
}

// The CRC-32 and size of a file read a megabyte at a time; FALSE when it cannot be read.
bool ReadCrc(const std::string& path, uLong& nCrc, ULONGLONG& uSize)
{
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    std::vector<unsigned char> chunk(1 << 20);
    nCrc = crc32(0, nullptr, 0);
    uSize = 0;
    DWORD nRead = 0;
    while (::ReadFile(hFile, chunk.data(), (DWORD)chunk.size(), &nRead, nullptr) && nRead > 0) {
        nCrc = crc32(nCrc, chunk.data(), nRead);
        uSize += nRead;
    }
    ::CloseHandle(hFile);
    return true;
}

FILETIME ModifiedTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

ULONGLONG TimeValue(const FILETIME& time)
{
    return (ULONGLONG)time.dwHighDateTime << 32 | time.dwLowDateTime;
}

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
    }
    void TearDown() override
    {
        ::SetEnvironmentVariableA("ZELVO_STANDIN_DISC_BYTES", nullptr);
        ForgetDiscs();
        RemoveProjectFolder(kDiscJob);
        GetCurrentJob().ResetToDefaults();
        DeleteTree(kDiscSource, TRUE, TRUE);
    }

    // The tree of files of the sizes, each with a time of its own in the past (whole even seconds,
    // as an archive keeps them); their CRC-32s and times kept.
    void WriteSources(const std::vector<ULONGLONG>& sizes)
    {
        m_sources.clear();
        for (size_t n = 0; n < sizes.size(); ++n) {
            SourceFile source;
            source.path = SourceOf(n);
            ASSERT_TRUE(WriteIncompressible(source.path, sizes[n], (unsigned)n + 7)) << source.path;
            ULARGE_INTEGER uTime;
            uTime.QuadPart = 132000000000000000ull + n * 86400ull * 10000000ull;
            source.modified = {uTime.LowPart, uTime.HighPart};
            HANDLE hFile = ::CreateFileA(source.path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            ASSERT_TRUE(::SetFileTime(hFile, nullptr, nullptr, &source.modified));
            ::CloseHandle(hFile);
            ASSERT_TRUE(ReadCrc(source.path, source.nCrc, source.uSize));
            m_sources.push_back(source);
        }
    }

    // Blank discs of the room in the writer's drive of every program started from now on; whatever
    // else lies on the drive is on each disc too.
    static void UseDiscsOf(ULONGLONG uBytes)
    {
        ::SetEnvironmentVariableA("ZELVO_STANDIN_DISC_BYTES",
                                  std::to_string(uBytes + CStandInWriteJob::FolderBytes(kDrive)).c_str());
    }

    static std::string SourceOf(size_t n) { return std::string(kDiscSource) + "\\file" + std::to_string(n) + ".bin"; }
    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static void ForgetDiscs()
    {
        for (const std::string& name : DiscFiles(kDrive))
            ::DeleteFileA((kDrive + name).c_str());
    }
    std::string Report() const { return ReadReplacedFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // The job "Discs": the tree as one archive onto the discs of the writer's drive S:, no
    // validation (the discs are on the shelf by then), with the volume size chosen for the discs
    // (none: 0).
    void SaveJob(ULONGLONG uSplit = 0)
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
        job.m_bCustomSplit = uSplit != 0;
        if (uSplit != 0) {
            job.m_nVolumeSize = uSplit;
            job.SetDiscSizeText(FormatFileSize(uSplit));
        }
        job.SetValidateAfterBackup(FALSE);
        job.ForgetMeasuredDisc();
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kDiscSource)) << "the tree's folder was not ticked";
    }

    // The shelf disc of the prompt: disc0 for what the drive held at the first prompt, disc1 at the
    // second, ...
    std::string ShelfDisc(const std::string& shelf) const { return shelf + "\\disc" + std::to_string(m_nPrompts - 1); }

    // The person at the prompt: the written disc goes to a shelf disc of its own, the drive is
    // left empty for a blank disc, and OK is clicked unless the prompt went by itself (the drive
    // told the program a disc came).
    void AnswerPrompt(HWND hPrompt, const std::string& shelf)
    {
        ++m_nPrompts;
        m_promptTexts.push_back((LPCSTR)GetControlText(hPrompt, IDC_INSERT_MEDIA_TEXT));
        if (m_nPrompts == 2)
            m_promptShot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_next_prompt");
        for (const std::string& name : DiscFiles(kDrive)) {
            const std::string disc = ShelfDisc(shelf);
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

    // The person who answers the prompt with a button (OK without changing the disc, or Cancel).
    void ClickOnPrompt(HWND hPrompt, int nButton)
    {
        ++m_nPrompts;
        m_promptTexts.push_back((LPCSTR)GetControlText(hPrompt, IDC_INSERT_MEDIA_TEXT));
        ASSERT_TRUE(WaitLong([&] { return ::IsWindowVisible(::GetDlgItem(hPrompt, nButton)) != FALSE; }, 60000))
            << "the prompt cannot be answered";
        ::PostMessageA(::GetDlgItem(hPrompt, nButton), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitLong([&] { return !::IsWindow(hPrompt); }, 20000)) << "the prompt stays";
    }

    // The job chosen from the jobs menu, each prompt answered by the person (by default: the disc
    // changed), until the run ends: the prompts the run showed. A failure is added when the run did
    // not end in time or asked again and again.
    int RunChangingDiscs(HWND hMain, const std::string& shelf,
                         const std::function<void(HWND)>& answer = nullptr)
    {
        // The report of the run before must not be taken for this one's.
        ::DeleteFileA(GetBackupSkinPath(GetCurrentJob()));
        const int nBefore = m_nPrompts;
        ChooseFromJobsMenu(hMain, kDiscJob);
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
                m_dwPatienceMs);
            EXPECT_TRUE(bEnded) << "neither a prompt nor the end of the run";
            if (!bEnded || hPrompt == nullptr)
                break;
            if (answer)
                answer(hPrompt);
            else
                AnswerPrompt(hPrompt, shelf);
            if (HasFatalFailure() || m_nPrompts - nBefore > 8) {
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
        // Every file, its pieces joined as the catalog in the last part names them.
        std::map<std::string, std::string> files = EngineTest::JoinStoredFiles(entries);
        for (size_t n = 0; n < kFileBytes.size(); ++n) {
            std::string stored = SourceOf(n);
            stored.erase(1, 1);   // the drive's colon
            EXPECT_TRUE(files[stored] == ReadWholeFile(SourceOf(n))) << stored;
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

    // The restore road from the backup the program was started on (StartRestoreBelow), each disc
    // put back when asked, until the restore says it is done.
    void RestoreChangingDiscs(HWND hMain, const std::string& target, const std::map<std::string, std::string>& shelfOf)
    {
        ASSERT_NO_FATAL_FAILURE(StartRestoreBelow(hMain, kDiscJob, target));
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
                m_dwPatienceMs))
                << "neither a disc prompt nor the end of the restore";
            if (hPrompt == nullptr) {
                ASSERT_EQ(done, status);
                return;
            }
            PutBackTheAskedDisc(hPrompt, shelfOf);
            if (HasFatalFailure())
                return;
            ASSERT_LE(m_restoreQuestions.size(), 8u) << "the restore asks again and again";
        }
    }

    // Every file of the tree came back below the folder byte for byte, with its own time.
    void ExpectRestored(const std::string& target) const
    {
        for (const SourceFile& source : m_sources) {
            const std::string restored = target + "\\" + source.path.substr(3);
            uLong nCrc = 0;
            ULONGLONG uSize = 0;
            ASSERT_TRUE(ReadCrc(restored, nCrc, uSize)) << restored;
            EXPECT_EQ(source.uSize, uSize) << restored;
            EXPECT_EQ(source.nCrc, nCrc) << restored;
            EXPECT_EQ(TimeValue(source.modified), TimeValue(ModifiedTime(restored))) << restored;
        }
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
    std::vector<SourceFile> m_sources;
    DWORD m_dwPatienceMs = 180000;
    int m_nPrompts = 0;
    std::vector<std::string> m_promptTexts;
    std::string m_promptShot;
    std::vector<std::string> m_restoreQuestions;
    std::string m_restorePromptShot;
};

}  // namespace

TEST_F(ProgramDiscTest, TwoBackupsOfTwoAndAHalfDiscsAreWrittenAsThreePartsEachWhileThePersonChangesTheDiscsAndRestoredFromThem)
{
    WriteSources(kFileBytes);
    UseDiscsOf(kDiscBytes);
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
    ExpectRestored(target);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(restore.WaitForExit());
}

// The road of a DVD: parts of a limit of their own, as many on a disc as its room takes and the
// rest of it filled with a smaller one, the next disc asked for when one is full, every part
// within the disc's room; restored from the shelf byte for byte with the files' times. On the
// small discs here the volume size of 1 MB is the parts' limit; with ZELVO_DVD_ROAD set the run
// takes the stand-in's DVDs of 4.7 GB, whose parts the format's limit cuts, and about 11.75 GB.
TEST_F(ProgramDiscTest, ABackupOfSeveralPartsADiscIsWrittenAsTheDiscsFillAndRestoredFromThem)
{
    char szRoad[8] = "";
    const bool bDvd = ::GetEnvironmentVariableA(kDvdRoadVariable, szRoad, sizeof(szRoad)) > 0;
    const ULONGLONG uDisc = bDvd ? kDvdBytes : kSplitDiscBytes;
    const ULONGLONG uSplit = bDvd ? 0 : kSplitBytes;
    if (bDvd)
        m_dwPatienceMs = 3600000;
    const DWORD dwStart = ::GetTickCount();
    WriteSources(bDvd ? kDvdFileBytes : kSplitFileBytes);
    if (HasFatalFailure())
        return;
    ULONGLONG uTotal = 0;
    for (const SourceFile& source : m_sources)
        uTotal += source.uSize;
    UseDiscsOf(uDisc);
    SaveJob(uSplit);
    if (HasFatalFailure())
        return;
    const std::string shelf = m_folder.PathOf("shelf");
    ::CreateDirectoryA(shelf.c_str(), nullptr);
    const DWORD dwBackup = ::GetTickCount();
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    const int nPrompts = RunChangingDiscs(hMain, shelf);
    const DWORD dwBackupMs = ::GetTickCount() - dwBackup;
    ASSERT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << Report();
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());

    // The discs on the shelf and the last one in the drive: each part within the limit, each disc
    // within its room; the first disc and each next one was asked for.
    std::vector<std::string> discs;
    for (int n = 0; n < m_nPrompts; ++n) {
        const std::string disc = shelf + "\\disc" + std::to_string(n) + "\\";
        if (!DiscFiles(disc).empty())
            discs.push_back(disc);
    }
    discs.push_back(kDrive);
    std::cout << uTotal << " bytes of files; " << nPrompts << " prompts; " << discs.size() << " discs of " << uDisc
              << " bytes; the backup took " << dwBackupMs / 1000 << " s" << std::endl;
    EXPECT_EQ((int)discs.size(), nPrompts);
    EXPECT_EQ(3u, discs.size());
    std::map<std::string, std::string> shelfOf;
    size_t nParts = 0;
    for (size_t d = 0; d < discs.size(); ++d) {
        ULONGLONG uOnDisc = 0;
        std::cout << "disc " << d + 1 << ":";
        for (const std::string& name : DiscFiles(discs[d])) {
            const ULONGLONG uSize = GetFileSize64((discs[d] + name).c_str());
            std::cout << " " << name << " " << uSize;
            EXPECT_LE(uSize, bDvd ? 0x7CE00000ull : uSplit) << name;
            uOnDisc += uSize;
            shelfOf[name] = d + 1 < discs.size() ? discs[d] : shelf + "\\last\\";
            ++nParts;
        }
        std::cout << " (" << uOnDisc << " bytes)" << std::endl;
        EXPECT_LE(uOnDisc, uDisc) << discs[d];
        // Every disc but the last holds several parts: it was filled before the next was asked for.
        if (d + 1 < discs.size()) {
            EXPECT_GE(DiscFiles(discs[d]).size(), 3u) << discs[d];
        }
    }
    // With the tree gone (as a real-size run needs the room), what comes back is compared with what
    // was kept of it.
    DeleteTree(kDiscSource, TRUE, TRUE);

    // Restored by clicks from the shelf: the program started on the backup of the last disc.
    const DWORD dwRestore = ::GetTickCount();
    const std::string target = m_folder.PathOf("Restored");
    ProgramRun restore(Program(), std::string("\"") + kDrive + "Discs.zbm\"", TestProgramFolder());
    ASSERT_TRUE(restore.Started());
    hMain = restore.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    RestoreChangingDiscs(hMain, target, shelfOf);
    std::cout << "restore prompts: " << m_restoreQuestions.size() << "; the restore took "
              << (::GetTickCount() - dwRestore) / 1000 << " s; all " << (::GetTickCount() - dwStart) / 1000 << " s"
              << std::endl;
    if (HasFatalFailure())
        return;
    // Each of the full discs once, then the last one again.
    EXPECT_EQ(3u, m_restoreQuestions.size());
    ExpectRestored(target);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(restore.WaitForExit());
    DeleteTree(target.c_str(), TRUE, TRUE);
    DeleteTree(shelf.c_str(), TRUE, TRUE);
}

// A DVD of more than 2 GiB is measured whole: the report gives its room, and a backup that fits
// on it goes onto it without a question (a disc of 2,400,000,000 bytes showed 2.00 GB).
TEST_F(ProgramDiscTest, ADiscOfMoreThanTwoGigabytesIsMeasuredWhole)
{
    WriteSources({600000, 500000});
    const ULONGLONG uDisc = 2400000000ull;
    UseDiscsOf(uDisc);
    SaveJob();
    if (HasFatalFailure())
        return;
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    EXPECT_EQ(0, RunChangingDiscs(hMain, m_folder.PathOf("shelf")));
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << report;
    const std::string freeLine = std::string((LPCSTR)LoadText(IDS_REPORT_FREE_SPACE)) + " " + (LPCSTR)FormatFileSize(uDisc);
    EXPECT_NE(std::string::npos, report.find(freeLine)) << freeLine << "\n" << report;
    EXPECT_EQ(std::vector<std::string>{"Discs.zbm"}, DiscFiles(kDrive));
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
}

// The last disc of an earlier run left in the drive is given back at the first prompt with the
// reason (it was written to without a word), then the run goes on onto blank discs; the earlier
// disc keeps what it held.
TEST_F(ProgramDiscTest, AnEarlierRunsDiscLeftInTheDriveIsGivenBackAtTheFirstPrompt)
{
    WriteSources({2600000, 2500000});
    UseDiscsOf(kDiscBytes);
    SaveJob();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WriteWholeFile(std::string(kDrive) + "Discs.zbm", "the earlier run's last disc"));
    const std::string shelf = m_folder.PathOf("shelf");
    ::CreateDirectoryA(shelf.c_str(), nullptr);
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    // The person first clicks OK with the earlier disc still in, then does as asked.
    int nAnswers = 0;
    std::string shot;
    EXPECT_EQ(3, RunChangingDiscs(hMain, shelf, [&](HWND hPrompt) {
                  if (nAnswers == 1)
                      shot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_earlier_run_given_back");
                  if (nAnswers++ == 0)
                      ClickOnPrompt(hPrompt, IDOK);
                  else
                      AnswerPrompt(hPrompt, shelf);
              }));
    std::cout << "picture: " << shot << std::endl;
    EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << Report();
    ASSERT_EQ(3u, m_promptTexts.size());
    CString strReason;
    // The earlier run's disc is not called this backup's.
    strReason.Format(LoadText(IDS_DISC_HOLDS_EARLIER_RUN), "Discs.zbm");
    EXPECT_EQ(std::string::npos, m_promptTexts[0].find((LPCSTR)strReason)) << m_promptTexts[0];
    EXPECT_EQ(0u, m_promptTexts[1].find((LPCSTR)strReason)) << m_promptTexts[1];
    // The disc given back is asked for again as the first one.
    CString strFirst;
    strFirst.Format(LoadText(IDS_INSERT_MEDIUM), 1);
    EXPECT_NE(std::string::npos, m_promptTexts[1].find((LPCSTR)strFirst)) << m_promptTexts[1];
    // The earlier disc went to the shelf as it was, nothing of this run beside its file.
    EXPECT_EQ(std::vector<std::string>{"Discs.zbm"}, DiscFiles(shelf + "\\disc1\\"));
    EXPECT_EQ("the earlier run's last disc", ReadWholeFile(shelf + "\\disc1\\Discs.zbm"));
    EXPECT_EQ(std::vector<std::string>{"Discs.000"}, DiscFiles(shelf + "\\disc2\\"));
    EXPECT_EQ(std::vector<std::string>{"Discs.zbm"}, DiscFiles(kDrive));
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
}

// A blank disc too small for any part is given back with that reason, not called full (and asked
// for again without end): the person, who has no larger one, cancels, and the run ends failed.
TEST_F(ProgramDiscTest, ABlankDiscTooSmallForAnyPartIsGivenBackWithTheReason)
{
    WriteSources({200000});
    const ULONGLONG uDisc = 40000;
    UseDiscsOf(uDisc);
    SaveJob();
    if (HasFatalFailure())
        return;
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    std::string shot;
    EXPECT_EQ(1, RunChangingDiscs(hMain, m_folder.PathOf("shelf"), [&](HWND hPrompt) {
                  shot = (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_disc_too_small");
                  ClickOnPrompt(hPrompt, IDCANCEL);
              }));
    std::cout << "picture: " << shot << std::endl;
    EXPECT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_FAILED))) << Report();
    ASSERT_EQ(1u, m_promptTexts.size());
    CString strReason;
    AfxFormatString2(strReason, IDS_DISC_TOO_SMALL_FOR_PART, FormatFileSize(uDisc),
                     FormatFileSize(CPartPlan::RoomOnDisc(CPartPlan::leastPart)));
    EXPECT_EQ(0u, m_promptTexts[0].find((LPCSTR)strReason)) << m_promptTexts[0];
    EXPECT_EQ(std::vector<std::string>(), DiscFiles(kDrive));
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
}

// Parts of the volume size chosen for the discs go onto discs of exactly that size, one a disc:
// no part is larger than the size, everything it holds counted.
TEST_F(ProgramDiscTest, PartsOfTheVolumeSizeFitDiscsOfExactlyThatSize)
{
    WriteSources({1200000, 1100000});
    UseDiscsOf(kSplitBytes);
    SaveJob(kSplitBytes);
    if (HasFatalFailure())
        return;
    const std::string shelf = m_folder.PathOf("shelf");
    ::CreateDirectoryA(shelf.c_str(), nullptr);
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kDiscProgramCaption);
    ASSERT_NE(nullptr, hMain);
    const int nPrompts = RunChangingDiscs(hMain, shelf);
    ASSERT_NE(std::string::npos, Report().find((LPCSTR)LoadText(IDS_REPORT_BACKUP_DONE))) << Report();
    EXPECT_EQ(3, nPrompts);
    for (int n = 1; n < nPrompts; ++n) {
        const std::string disc = shelf + "\\disc" + std::to_string(n) + "\\";
        ASSERT_EQ(1u, DiscFiles(disc).size()) << disc;
        EXPECT_LE(GetFileSize64((disc + DiscFiles(disc)[0]).c_str()), kSplitBytes) << disc;
    }
    EXPECT_LE(GetFileSize64((std::string(kDrive) + "Discs.zbm").c_str()), kSplitBytes);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
}

// The disc image is written in the temporary folder first: with a disc that offers more room than
// the temporary folder has, the program's first run after its start asks whether to go on, and
// unattended (as the schedule and the job's shortcut start it) it stops before anything is
// written, its report saying why.
TEST_F(ProgramDiscTest, TheFirstUnattendedRunStopsWhenTheTemporaryFolderIsTooSmallForTheImage)
{
    WriteSources({300000});
    // More room than any temporary folder has here.
    UseDiscsOf(1000000000000000ull);
    SaveJob();
    if (HasFatalFailure())
        return;
    ProgramRun run(Program(), std::string("-e -job \"") + kDiscJob + "\" -quick", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForExit()) << "the run waits for a person";
    EXPECT_EQ(1u, run.ExitCode());
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find("The size check of the job ended with 202")) << report;
    EXPECT_TRUE(DiscFiles(kDrive).empty());
}
