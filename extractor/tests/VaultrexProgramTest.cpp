// Vaultrex.exe itself, run as its own process around containers the tests make, driven by
// messages as a user's clicks would: the extraction dialog, the backup's password, the main
// dialog's frame, the run folders of copies running at once, and containers that cannot be used.
#include "engine/TrailerRecord.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "transfer/SfxBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace VaultrexTest;

namespace {

const char kExtractCaption[] = "Zelvo Self-extractor";
const char kMainCaption[] = "Zelvo V4.0 (4.0.480)";
const char kNoData[] = "Archive contins no data";
// The restore program in the user interface library.
const UINT kStubResource = 283;

class VaultrexProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ProgramBytes().empty()) << "no program at " << ProgramPath();
        // Folders of earlier, failed runs of this test program.
        TempFolder::RemoveTree(RunBase());
    }
    void TearDown() override { TempFolder::RemoveTree(RunBase()); }

    // The program with the files, alone in a folder of the test's.
    std::string Write(const std::string& container, const char* pszName = "Restore.exe")
    {
        std::string path = m_folder.PathOf(pszName);
        EXPECT_TRUE(WriteWholeFile(path, container));
        return path;
    }
    std::string Good() { return Container(ProgramBytes(), {{"shfolder.dll", Fixture("shfolder.dll")}, {"Pictures.zbm", Fixture("plain.zbm")}}); }

    HWND WaitForExtractDialog(ProgramRun& run)
    {
        return run.WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, kExtractCaption);
    }
    // Extract clicked at the extraction dialog; the main dialog that follows, NULL when none does.
    HWND ExtractToMainDialog(ProgramRun& run)
    {
        HWND hExtract = WaitForExtractDialog(run);
        EXPECT_NE(nullptr, hExtract) << "no extraction dialog";
        if (hExtract == nullptr)
            return nullptr;
        PostClick(hExtract, IDOK);
        HWND hMain = run.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
        EXPECT_NE(nullptr, hMain) << "no main dialog";
        return hMain;
    }
    // The message box shown now, its text checked, answered with OK.
    void ExpectMessage(ProgramRun& run, const std::string& text, const char* pszShot = nullptr)
    {
        HWND hBox = run.WaitForWindow(kMessageBoxTextId);
        ASSERT_NE(nullptr, hBox) << "no message: " << text;
        EXPECT_EQ(text, std::string(GetControlText(hBox, kMessageBoxTextId)));
        if (pszShot != nullptr)
            SaveScreenshot(hBox, pszShot);
        PostClick(hBox, IDOK);
        WaitUntilGone(hBox);
    }

    TempFolder m_folder;
};

TEST_F(VaultrexProgramTest, ExtractsItsFilesOpensTheBackupAndShowsTheMainDialog)
{
    ProgramRun run(Write(Good()), "", m_folder.Path());
    ASSERT_TRUE(run.Started());
    HWND hExtract = WaitForExtractDialog(run);
    ASSERT_NE(nullptr, hExtract) << "no extraction dialog";
    SaveScreenshot(hExtract, "vaultrex_375_start");
    // The folder of this run is made, and locked, before anything is extracted.
    std::vector<std::string> folders = RunFolders();
    ASSERT_EQ(1u, folders.size());
    EXPECT_EQ((std::vector<std::string>{"Vaultrex.lock"}), FilesBelow(folders[0]));

    PostClick(hExtract, IDOK);
    HWND hMain = run.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
    ASSERT_NE(nullptr, hMain) << "no main dialog";
    // Both files byte for byte; the engine's catalog of the backup inside the same folder.
    EXPECT_EQ(Fixture("plain.zbm"), ReadWholeFile(folders[0] + "\\Pictures.zbm"));
    EXPECT_EQ(Fixture("shfolder.dll"), ReadWholeFile(folders[0] + "\\shfolder.dll"));
    std::vector<std::string> files = FilesBelow(folders[0]);
    EXPECT_EQ(6u, files.size());
    for (const char* pszName : {"\\maindata.ini", "\\Vaultra.lock"}) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [pszName](const std::string& f) {
            return f.rfind("Work\\", 0) == 0 && f.find(pszName) != std::string::npos;
        })) << "the engine's working folder lacks " << pszName;
    }

    // The backup is chosen already: Back is never offered.
    HWND hPages = ::GetDlgItem(hMain, IDC_VAULTREX_PAGES);
    ASSERT_NE(nullptr, hPages);
    HWND hBack = ::GetDlgItem(hPages, IDC_PAGES_PREVIOUS);
    ASSERT_NE(nullptr, hBack);
    EXPECT_FALSE(::IsWindowEnabled(hBack));
    SaveScreenshot(hMain, "vaultrex_376_frame");

    // Every command of 16 to 31 from the system menu opens the About box.
    for (UINT nCommand : {16u, 31u}) {
        ::PostMessageA(hMain, WM_SYSCOMMAND, nCommand, 0);
        HWND hAbout = run.WaitForWindow(IDOK, "About Vaultrex");
        ASSERT_NE(nullptr, hAbout) << nCommand;
        if (nCommand == 16)
            SaveScreenshot(hAbout, "vaultrex_100_about");
        PostClick(hAbout, IDOK);
        WaitUntilGone(hAbout);
    }

    // Exit with no restore running asks nothing; the run's folder goes with the program.
    PostClick(hPages, IDC_PAGES_EXTRA);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(RunBase().c_str()));
    EXPECT_EQ((std::vector<std::string>{"Restore.exe"}), FilesBelow(m_folder.Path()));
}

// Escape typed on the first window cancels it, and the program ends as a cancelled one does:
// exit code 0, not the key's code, and its run folder gone.
TEST_F(VaultrexProgramTest, EscapeOnTheExtractionDialogEndsWithCodeZero)
{
    ProgramRun run(Write(Good()), "", m_folder.Path());
    HWND hExtract = WaitForExtractDialog(run);
    ASSERT_NE(nullptr, hExtract) << "no extraction dialog";
    PressKey(::GetDlgItem(hExtract, IDOK), VK_ESCAPE);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(0u, run.ExitCode());
    EXPECT_TRUE(RunFolders().empty());
}

// The program as the main program ships it: the stub of Pentra.dll, which the self-extractor
// builder puts in front of the shell-folder library and the backup.
TEST_F(VaultrexProgramTest, TheShippedStubBuiltAroundABackupRestoresIt)
{
    std::string program = m_folder.PathOf("Pictures.exe");
    std::string backup = m_folder.PathOf("Pictures.zbm");
    std::string library = m_folder.PathOf("shfolder.dll");
    ASSERT_TRUE(WriteWholeFile(backup, Fixture("plain.zbm")));
    ASSERT_TRUE(WriteWholeFile(library, Fixture("shfolder.dll")));
    {
        CTestResourceModule shipped("shipped\\Pentra.dll");
        CSfxBuilder builder;
        ASSERT_TRUE(builder.AddFile(library.c_str()));
        ASSERT_TRUE(builder.AddFile(backup.c_str()));
        ASSERT_EQ(CSfxBuilder::sfxSuccess, builder.Build(kStubResource, program.c_str(), nullptr, nullptr));
    }
    ASSERT_EQ(ProgramBytes(), ReadWholeFile(program).substr(0, ProgramBytes().size()));
    ::DeleteFileA(backup.c_str());
    ::DeleteFileA(library.c_str());

    ProgramRun run(program, "", m_folder.Path());
    HWND hMain = ExtractToMainDialog(run);
    ASSERT_NE(nullptr, hMain);
    std::vector<std::string> folders = RunFolders();
    ASSERT_EQ(1u, folders.size());
    EXPECT_EQ(Fixture("plain.zbm"), ReadWholeFile(folders[0] + "\\Pictures.zbm"));
    EXPECT_EQ(Fixture("shfolder.dll"), ReadWholeFile(folders[0] + "\\shfolder.dll"));
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
}

TEST_F(VaultrexProgramTest, ABackupCarriedAloneIsOpenedWithoutTheLibrary)
{
    ProgramRun run(Write(Container(ProgramBytes(), {{"Pictures.zbm", Fixture("plain.zbm")}})), "", m_folder.Path());
    HWND hMain = ExtractToMainDialog(run);
    ASSERT_NE(nullptr, hMain);
    std::vector<std::string> folders = RunFolders();
    ASSERT_EQ(1u, folders.size());
    EXPECT_EQ(Fixture("plain.zbm"), ReadWholeFile(folders[0] + "\\Pictures.zbm"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((folders[0] + "\\shfolder.dll").c_str()));
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
}

TEST_F(VaultrexProgramTest, ThePasswordIsAskedUntilRightAndCancelLeavesExtractEnabled)
{
    ProgramRun run(Write(Container(ProgramBytes(), {{"shfolder.dll", Fixture("shfolder.dll")},
                                            {"Protected.zbm", Fixture("protected.zbm")}})),
                   "", m_folder.Path());
    HWND hExtract = WaitForExtractDialog(run);
    ASSERT_NE(nullptr, hExtract);
    PostClick(hExtract, IDOK);
    HWND hPassword = run.WaitForWindow(IDC_PASSWORD_EDIT);
    ASSERT_NE(nullptr, hPassword) << "no password dialog";
    // Behind it, the extraction dialog with the last file's bar full and the count of the files.
    EXPECT_EQ("2 files extracted successfully", std::string(GetControlText(hExtract, IDC_VAULTREX_EXTRACT_STATUS)));
    EXPECT_FALSE(IsControlEnabled(hExtract, IDOK));
    EXPECT_EQ(56320, ::SendMessageA(::GetDlgItem(hExtract, IDC_VAULTREX_EXTRACT_PROGRESS), PBM_GETPOS, 0, 0));
    SaveScreenshot(hExtract, "vaultrex_375_extracted");
    SaveScreenshot(hPassword, "vaultrex_155_password");
    PostClick(hPassword, IDCANCEL);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return IsControlEnabled(hExtract, IDOK); })) << "Extract stays disabled";
    EXPECT_EQ(nullptr, ::FindWindowA(nullptr, kMainCaption));

    // Again: a wrong password, then the right one; the second question comes after string 220.
    PostClick(hExtract, IDOK);
    hPassword = run.WaitForWindow(IDC_PASSWORD_EDIT);
    ASSERT_NE(nullptr, hPassword);
    SetControlText(hPassword, IDC_PASSWORD_EDIT, "wrong pass");
    PostClick(hPassword, IDOK);
    ASSERT_TRUE(WaitUntilGone(hPassword));
    ASSERT_NO_FATAL_FAILURE(ExpectMessage(run, ProgramText(IDS_WRONG_PASSWORD), "vaultrex_220_wrong_password"));
    hPassword = run.WaitForWindow(IDC_PASSWORD_EDIT);
    ASSERT_NE(nullptr, hPassword) << "no second password question";
    SetControlText(hPassword, IDC_PASSWORD_EDIT, "Right Pass");
    PostClick(hPassword, IDOK);
    HWND hMain = run.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
    ASSERT_NE(nullptr, hMain) << "no main dialog after the right password";
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
}

// A backup whose trailer stores its Blowfish key: the key is asked for first, again after a wrong
// one with string 220, and taken without regard to case; the backup then opens.
TEST_F(VaultrexProgramTest, ABackupsStoredKeyIsAskedForUntilRight)
{
    BYTE record[trailerSize];
    ASSERT_TRUE(BuildTrailerRecord(0, "Key Pass", record));
    std::string backup = Fixture("plain.zbm") + std::string((const char*)record, trailerSize);
    ProgramRun run(Write(Container(ProgramBytes(), {{"Keyed.zbm", backup}})), "", m_folder.Path());
    HWND hExtract = WaitForExtractDialog(run);
    ASSERT_NE(nullptr, hExtract);
    PostClick(hExtract, IDOK);
    HWND hPassword = run.WaitForWindow(IDC_PASSWORD_EDIT);
    ASSERT_NE(nullptr, hPassword) << "no password dialog";
    SetControlText(hPassword, IDC_PASSWORD_EDIT, "other key");
    PostClick(hPassword, IDOK);
    ASSERT_TRUE(WaitUntilGone(hPassword));
    ASSERT_NO_FATAL_FAILURE(ExpectMessage(run, ProgramText(IDS_WRONG_PASSWORD)));
    hPassword = run.WaitForWindow(IDC_PASSWORD_EDIT);
    ASSERT_NE(nullptr, hPassword) << "no second question";
    SetControlText(hPassword, IDC_PASSWORD_EDIT, "key pass");
    PostClick(hPassword, IDOK);
    HWND hMain = run.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
    ASSERT_NE(nullptr, hMain) << "no main dialog after the right key";
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
}

// A sound container around a backup that cannot be opened: the user may try again, and the files
// go with the program. A backup naming more than one part is refused, and the program ends.
TEST_F(VaultrexProgramTest, BackupsThatCannotBeOpened)
{
    {
        ProgramRun run(Write(Container(ProgramBytes(), {{"Broken.zbm", Fixture("notazip.zbm")}})), "", m_folder.Path());
        HWND hExtract = WaitForExtractDialog(run);
        ASSERT_NE(nullptr, hExtract);
        PostClick(hExtract, IDOK);
        // The archive's own reason comes first, captioned "Open Backup File failed"; then
        // string 128.
        std::string expected = ProgramText(IDS_VAULTREX_OPEN_FAILED);
        std::vector<std::string> captions;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            HWND hBox = run.WaitForWindow(kMessageBoxTextId);
            if (hBox == nullptr)
                return false;
            if (std::string(GetControlText(hBox, kMessageBoxTextId)) == expected)
                return true;
            char szCaption[256] = "";
            ::GetWindowTextA(hBox, szCaption, sizeof(szCaption));
            captions.push_back(szCaption);
            if (captions.size() == 1)
                SaveScreenshot(hBox, "vaultrex_129_archive_error");
            PostClick(hBox, IDOK);
            WaitUntilGone(hBox);
            return false;
        })) << "no message " << expected;
        ASSERT_EQ(1u, captions.size());
        EXPECT_EQ("Open Backup File failed", captions[0]);
        ASSERT_NO_FATAL_FAILURE(ExpectMessage(run, expected, "vaultrex_128_open_failed"));
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return IsControlEnabled(hExtract, IDOK); }));
        PostClick(hExtract, IDCANCEL);
        ASSERT_TRUE(run.WaitForExit());
        EXPECT_TRUE(RunFolders().empty());
    }
    {
        ProgramRun run(Write(Container(ProgramBytes(), {{"Parts.zbm", Fixture("severalparts.zbm")}})), "", m_folder.Path());
        HWND hExtract = WaitForExtractDialog(run);
        ASSERT_NE(nullptr, hExtract);
        PostClick(hExtract, IDOK);
        ASSERT_NO_FATAL_FAILURE(ExpectMessage(run, ProgramText(IDS_VAULTREX_SEVERAL_PARTS)));
        ASSERT_TRUE(run.WaitForExit());
        EXPECT_TRUE(RunFolders().empty());
    }
}

// Containers made from a good one: each that cannot be right says so, shows no main dialog, and
// leaves nothing behind, in the run's folder or beside the program.
TEST_F(VaultrexProgramTest, ContainersThatCannotBeRead)
{
    const std::string backup = Fixture("plain.zbm");
    const std::string dll = Fixture("shfolder.dll");
    const std::string stub = ProgramBytes();
    const std::string good = Good();
    const DWORD nDll = (DWORD)stub.size();
    const DWORD nBackup = nDll + (DWORD)dll.size();
    const std::string data = stub + dll + backup;
    auto with = [&](const std::string& dllName, const std::string& backupName, DWORD nDllSize, DWORD nBackupOffset,
                    DWORD nBackupSize) {
        return data + Record(nDll, nDllSize, dllName) + Record(nBackupOffset, nBackupSize, backupName) +
               CountAndMarker(2);
    };
    const DWORD nSize = (DWORD)backup.size();
    const size_t nTable = good.size() - data.size();
    struct Case
    {
        const char* what;
        std::string container;
        bool bOpens;
    };
    const Case cases[] = {
        {"no zero after the marker", good, true},
        {"8 zeros", good + std::string(8, '\0'), true},
        {"9 zeros", good + std::string(9, '\0'), false},
        {"another marker", good.substr(0, good.size() - 13) + "!ZEXE_SFX_V1!", false},
        {"count 0", data + CountAndMarker(0), false},
        {"count 257", good.substr(0, good.size() - 17) + CountAndMarker(257), false},
        {"name length 1000", data + Record(nDll, (DWORD)dll.size(), "shfolder.dll") +
                                 Record(nBackup, nSize, std::string(1000, 'n')) + CountAndMarker(2), false},
        {"a backslash", with("shfolder.dll", "a\\b.zbm", (DWORD)dll.size(), nBackup, nSize), false},
        {"a slash", with("shfolder.dll", "a/b.zbm", (DWORD)dll.size(), nBackup, nSize), false},
        {"a colon", with("shfolder.dll", "c:b.zbm", (DWORD)dll.size(), nBackup, nSize), false},
        {"dot dot", with("shfolder.dll", "..", (DWORD)dll.size(), nBackup, nSize), false},
        {"names alike but for case", with("Backup.ZBM", "backup.zbm", (DWORD)dll.size(), nBackup, nSize), false},
        {"an entry past the data", with("shfolder.dll", "b.zbm", (DWORD)dll.size(), nBackup, nSize + 100000), false},
        {"an entry into the table", with("shfolder.dll", "b.zbm", (DWORD)dll.size(), nBackup, nSize + 1), false},
        {"entries not back to back", with("shfolder.dll", "b.zbm", (DWORD)dll.size() - 1, nBackup, nSize), false},
        {"cut by one byte", good.substr(0, good.size() - 1), false},
        {"the files cut in half", good.substr(0, nDll + (good.size() - nDll) / 2), false},
        {"cut in the table", good.substr(0, data.size() + nTable / 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run(Write(c.container), "", m_folder.Path());
        if (c.bOpens) {
            HWND hMain = ExtractToMainDialog(run);
            ASSERT_NE(nullptr, hMain);
            ::PostMessageA(hMain, WM_CLOSE, 0, 0);
        } else {
            HWND hExtract = WaitForExtractDialog(run);
            ASSERT_NE(nullptr, hExtract);
            PostClick(hExtract, IDOK);
            ASSERT_NO_FATAL_FAILURE(ExpectMessage(run, kNoData, "vaultrex_no_data"));
        }
        ASSERT_TRUE(run.WaitForExit());
        EXPECT_TRUE(RunFolders().empty());
        EXPECT_EQ((std::vector<std::string>{"Restore.exe"}), FilesBelow(m_folder.Path()));
    }
}

// Two copies at once extract into folders of their own. A killed run's folder goes at the next
// start, a live run's never; each folder goes when its program ends, after Cancel too.
TEST_F(VaultrexProgramTest, CopiesRunningAtOnceKeepTheirOwnFolders)
{
    std::string program = Write(Good());
    auto first = std::make_unique<ProgramRun>(program, "", m_folder.Path());
    HWND hFirst = WaitForExtractDialog(*first);
    ASSERT_NE(nullptr, hFirst);
    ProgramRun second(program, "", m_folder.Path());
    HWND hSecond = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        hSecond = second.WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, kExtractCaption);
        return hSecond != nullptr && hSecond != hFirst;
    }));
    std::vector<std::string> both = RunFolders();
    ASSERT_EQ(2u, both.size());
    PostClick(hFirst, IDOK);
    PostClick(hSecond, IDOK);
    ASSERT_NE(nullptr, first->WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption));
    ASSERT_NE(nullptr, second.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption));
    for (const std::string& folder : both)
        EXPECT_EQ(Fixture("plain.zbm"), ReadWholeFile(folder + "\\Pictures.zbm")) << folder;

    // The first is killed: its folder stays until a third copy starts, which leaves the second's.
    first.reset();
    EXPECT_EQ(both, RunFolders());
    ProgramRun third(program, "", m_folder.Path());
    HWND hThird = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        hThird = third.WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, kExtractCaption);
        return hThird != nullptr;
    }));
    std::vector<std::string> now = RunFolders();
    ASSERT_EQ(2u, now.size());
    EXPECT_EQ(0, std::count(now.begin(), now.end(), both[0]) + std::count(now.begin(), now.end(), both[1]) - 1)
        << "exactly one of the two first folders must be left";
    EXPECT_EQ(Fixture("plain.zbm"), ReadWholeFile(now[0] + "\\Pictures.zbm") + ReadWholeFile(now[1] + "\\Pictures.zbm"));

    // Cancel at the extraction dialog; then the second's main dialog closes.
    PostClick(hThird, IDCANCEL);
    ASSERT_TRUE(third.WaitForExit());
    ASSERT_EQ(1u, RunFolders().size());
    HWND hMain = second.WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
    ASSERT_NE(nullptr, hMain);
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
}

TEST_F(VaultrexProgramTest, AFullDiskSaysSoAndLeavesNothing)
{
    // A small file system the test run mounts in the build tree, when the machine allows it.
    std::string reason;
    std::string disk = MountedFullDisk(reason);
    if (disk.empty())
        GTEST_SKIP() << reason;

    // The program's temporary folder on that disk, for the copy started now.
    struct TempOn
    {
        char szOldTemp[MAX_PATH] = "", szOldTmp[MAX_PATH] = "";
        explicit TempOn(const std::string& folder)
        {
            ::GetEnvironmentVariableA("TEMP", szOldTemp, MAX_PATH);
            ::GetEnvironmentVariableA("TMP", szOldTmp, MAX_PATH);
            ::SetEnvironmentVariableA("TEMP", folder.c_str());
            ::SetEnvironmentVariableA("TMP", folder.c_str());
        }
        ~TempOn()
        {
            ::SetEnvironmentVariableA("TEMP", szOldTemp);
            ::SetEnvironmentVariableA("TMP", szOldTmp);
        }
    };
    std::string big(300000, 'x');
    for (size_t i = 0; i < big.size(); i += 13)
        big[i] = (char)i;
    std::string program = Write(Container(ProgramBytes(), {{"Big.zbm", big}}));
    std::unique_ptr<ProgramRun> pRun;
    {
        TempOn temp(disk);
        pRun = std::make_unique<ProgramRun>(program, "", m_folder.Path());
    }
    HWND hExtract = WaitForExtractDialog(*pRun);
    ASSERT_NE(nullptr, hExtract);
    PostClick(hExtract, IDOK);
    HWND hBox = pRun->WaitForWindow(kMessageBoxTextId);
    ASSERT_NE(nullptr, hBox) << "no message";
    std::string text = (LPCSTR)GetControlText(hBox, kMessageBoxTextId);
    EXPECT_NE(std::string::npos, text.find("There is not enough room on the disk")) << text;
    SaveScreenshot(hBox, "vaultrex_disk_full");
    PostClick(hBox, IDOK);
    ASSERT_TRUE(pRun->WaitForExit());
    EXPECT_TRUE(FilesBelow(disk).empty());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((disk + "\\ZBMEXETempDir").c_str()));
}

}  // namespace
