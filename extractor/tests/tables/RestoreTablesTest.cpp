// Restores through Vaultrex.exe, run as its own process around backups of My Files and driven by
// messages as a user's clicks would: where the files go (their own drive missing, below a chosen
// folder, all into one, files already there kept or replaced, a user's file named like the copy
// that replaces one left alone), backups that are damaged or were altered to name devices and
// paths climbing out of their folder, and the ways the progress page ends a restore that does not
// start, is stopped, or is asked to stop by the engine.
#include "engine/JobControl.h"
#include "engine/ReportFiles.h"
#include "extractor/tests/VaultrexTestSupport.h"
#include "mfc/Rect.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <commctrl.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace VaultrexTest;

namespace {

const char kExtractCaption[] = "Zelvo Self-extractor";
const char kMainCaption[] = "Zelvo V4.0 (4.0.480)";
const char kLocationCaption[] = "Restore File Location Error";
// A hold of the restore program's archive progress well inside zeros.bin of zeros.zbm (a chunk
// is 64 KB): the file is begun and far from written.
const char kMidZeros[] = "archive-chunk#64";
// The files of files.zbm below the drive they were backed up from (Q:, which this machine lacks).
const char* const kFiles[] = {"Holiday\\letter.txt", "Holiday\\My notes.txt", "Holiday\\empty.txt",
                              "Holiday\\Pictures\\beach.bin", "Holiday\\Pictures\\cafe.txt"};

// A report line of the program's string table with its one argument.
std::string Line(UINT nId, const std::string& argument)
{
    std::string text = ProgramText(nId);
    size_t nAt = text.find("%1");
    return nAt == std::string::npos ? text : text.replace(nAt, 2, argument);
}

// What the backups hold, as the script wrote it beside them.
std::string SourceBytes(const std::string& relative)
{
    return Fixture(("myfiles\\source\\" + relative).c_str());
}

std::string LastPart(const std::string& path)
{
    return path.substr(path.rfind('\\') + 1);
}

LONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return ((LONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

class VaultrexRestoreTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ProgramBytes().empty()) << "no program at " << ProgramPath();
        TempFolder::RemoveTree(RunBase());
        ::DeleteFileA(GetRestoreReportPath());
    }
    void TearDown() override
    {
        m_pHeld.reset();
        TempFolder::RemoveTree(RunBase());
    }

    // The program around the backup of the fixture, started (held at the steps named, see
    // HeldProgram); its main dialog after Extract, on the contents page.
    void Start(const char* pszBackup, const std::string& holds = "")
    {
        std::string program = m_folder.PathOf("Holiday.exe");
        ASSERT_TRUE(WriteWholeFile(program, Container(ProgramBytes(), {{"Holiday.zbm", Fixture(pszBackup)}})));
        ASSERT_NO_FATAL_FAILURE(StartAgain(holds));
        m_hExtract = m_pRun->WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, kExtractCaption);
        ASSERT_NE(nullptr, m_hExtract) << "no extraction dialog";
        PostClick(m_hExtract, IDOK);
    }
    // The program already written, started once more.
    void StartAgain(const std::string& holds = "")
    {
        m_pHeld = std::make_unique<HeldProgram>(m_folder.PathOf("Holiday.exe"), "", m_folder.Path(), holds);
        m_pRun = &m_pHeld->Run();
        ASSERT_TRUE(m_pRun->Started());
    }
    // A protected backup gets its password at the question that comes after Extract.
    void StartToContents(const char* pszBackup, const char* pszPassword = nullptr, const std::string& holds = "")
    {
        ASSERT_NO_FATAL_FAILURE(Start(pszBackup, holds));
        if (pszPassword != nullptr) {
            HWND hPassword = m_pRun->WaitForWindow(IDC_PASSWORD_EDIT);
            ASSERT_NE(nullptr, hPassword) << "no password question";
            SetControlText(hPassword, IDC_PASSWORD_EDIT, pszPassword);
            PostClick(hPassword, IDOK);
        }
        m_hMain = m_pRun->WaitForWindow(IDC_VAULTREX_PAGES, kMainCaption);
        ASSERT_NE(nullptr, m_hMain) << "no main dialog";
        m_hPages = ::GetDlgItem(m_hMain, IDC_VAULTREX_PAGES);
        ASSERT_NE(nullptr, m_hPages);
        ASSERT_TRUE(WaitForPage(IDC_RITEMS_TREE)) << "no contents page";
    }

    // The page the container shows now.
    HWND CurrentPage() const
    {
        for (HWND hChild = ::GetWindow(m_hPages, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            char szClass[16] = "";
            ::GetClassNameA(hChild, szClass, sizeof(szClass));
            if (::IsWindowVisible(hChild) && std::string(szClass) == "#32770")
                return hChild;
        }
        return nullptr;
    }
    bool Shows(int nID) const
    {
        HWND hPage = CurrentPage();
        return hPage != nullptr && ::GetDlgItem(hPage, nID) != nullptr;
    }
    bool WaitForPage(int nID) const
    {
        return ProgramRun::WaitUntil([&] { return Shows(nID); });
    }
    // A tree item's box ticked by the space bar, as a person does.
    static void Tick(HWND hTree, HTREEITEM hItem)
    {
        ::SendMessageA(hTree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem);
        PressKey(hTree, VK_SPACE);
    }
    static int CheckState(HWND hTree, HTREEITEM hItem)
    {
        return (int)((::SendMessageA(hTree, TVM_GETITEMSTATE, (WPARAM)hItem, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12);
    }
    // The drive below the page's tree's top item ticked, once the tree is filled: the top item is
    // the backup's, locked.
    static void TickTop(HWND hPage, int nTree)
    {
        HWND hTree = nullptr;
        HTREEITEM hTop = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            hTree = ::GetDlgItem(hPage, nTree);
            HTREEITEM hRoot = hTree != nullptr ? (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0) : nullptr;
            hTop = hRoot != nullptr ? (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hRoot) : nullptr;
            return hTop != nullptr;
        })) << "no tree, or an empty one";
        // The trees draw a ticked box with state images of their own: any state but the first.
        if (CheckState(hTree, hTop) != 1)
            return;
        Tick(hTree, hTop);
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return CheckState(hTree, hTop) != 1; })) << "not ticked";
    }

    // Every item of the contents ticked: the backup's name at the top and My Files, which stand
    // for their pages, take no tick of their own.
    void TickContents()
    {
        ASSERT_TRUE(Shows(IDC_RITEMS_TREE));
        HWND hTree = ::GetDlgItem(CurrentPage(), IDC_RITEMS_TREE);
        HTREEITEM hTop = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        ASSERT_NE(nullptr, hTop);
        int nTicked = 0;
        for (HTREEITEM hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hTop); hItem != nullptr;
             hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem)) {
            if (CheckState(hTree, hItem) != 1)
                continue;
            Tick(hTree, hItem);
            ASSERT_TRUE(ProgramRun::WaitUntil([&] { return CheckState(hTree, hItem) != 1; })) << "not ticked";
            ++nTicked;
        }
        EXPECT_EQ(1, nTicked) << "Outlook";
    }
    // The My Files page from the contents, every file ticked, the place chosen: mode 0 back to
    // where the files came from, 1 below the folder, 2 all into it.
    HWND FoldersPage(int nMode, const std::string& folder)
    {
        PostClick(CurrentPage(), IDC_RITEMS_TO_FOLDERS);
        EXPECT_TRUE(WaitForPage(IDC_RFOLD_MODE)) << "no My Files page";
        HWND hFolders = CurrentPage();
        TickTop(hFolders, IDC_RFOLD_TREE);
        ::SendDlgItemMessageA(hFolders, IDC_RFOLD_MODE, CB_SETCURSEL, (WPARAM)nMode, 0);
        SendCommand(hFolders, IDC_RFOLD_MODE, CBN_SELCHANGE);
        if (nMode != 0)
            SetControlText(hFolders, IDC_RFOLD_FOLDER, folder.c_str());
        return hFolders;
    }
    // Next and "Restore Now": the progress page.
    HWND RestoreNow()
    {
        PostClick(m_hPages, IDC_PAGES_NEXT);
        HWND hConfirm = m_pRun->WaitForWindow(IDOK, "Restore Confirmation");
        EXPECT_NE(nullptr, hConfirm) << "no confirmation";
        if (hConfirm == nullptr)
            return nullptr;
        PostClick(hConfirm, IDOK);
        EXPECT_TRUE(WaitUntilGone(hConfirm));
        EXPECT_TRUE(WaitForPage(IDC_RPROG_STOP)) << "no progress page";
        return CurrentPage();
    }
    // The status line once the restore has ended (Abort disabled, Quit enabled).
    static std::string WaitForEnd(HWND hProgress)
    {
        EXPECT_TRUE(ProgramRun::WaitUntil([&] {
            return !IsControlEnabled(hProgress, IDC_RPROG_STOP) && IsControlEnabled(hProgress, IDC_RPROG_EXIT);
        })) << "the restore did not end";
        return (LPCSTR)GetControlText(hProgress, IDC_RPROG_STATUS);
    }
    // The message box shown now, its text checked, answered with the button.
    void Answer(const std::string& text, int nButton = IDOK, const char* pszShot = nullptr)
    {
        HWND hBox = m_pRun->WaitForWindow(kMessageBoxTextId);
        ASSERT_NE(nullptr, hBox) << "no message: " << text;
        EXPECT_EQ(text, std::string(GetControlText(hBox, kMessageBoxTextId)));
        if (pszShot != nullptr)
            SaveScreenshot(hBox, pszShot);
        PostClick(hBox, nButton);
        WaitUntilGone(hBox);
    }
    // Quit on the progress page ends the program without a question; its folder goes.
    void Quit(HWND hProgress)
    {
        PostClick(hProgress, IDC_RPROG_EXIT);
        ASSERT_TRUE(m_pRun->WaitForExit()) << "the program did not end";
        EXPECT_TRUE(RunFolders().empty());
    }
    static std::string Report() { return ReadWholeFile((LPCSTR)GetRestoreReportPath()); }
    // Restores the backup below one folder, then from the finished page again into another.
    void RestoreTwice(const char* pszBackup, const char* pszPassword);

    TempFolder m_folder;
    std::unique_ptr<HeldProgram> m_pHeld;
    ProgramRun* m_pRun = nullptr;   // m_pHeld's
    HWND m_hExtract = nullptr;
    HWND m_hMain = nullptr;
    HWND m_hPages = nullptr;
};

// Where the files go: back to their own drive, which is missing, so the location dialog asks for
// another folder; below a chosen folder; all into one folder, where files already there are kept
// or replaced as the advanced settings say.
TEST_F(VaultrexRestoreTables, EachPlaceReceivesTheFiles)
{
    ASSERT_EQ((UINT)DRIVE_NO_ROOT_DIR, ::GetDriveTypeA("Q:\\")) << "the backed-up drive must be missing here";
    struct Case
    {
        const char* what;
        int nMode;
        int nFileExists;                  // the advanced settings' choice; -1: not opened
        bool bReplaced;                   // a file already there is replaced
        std::string (*placeOf)(const std::string& folder, const std::string& relative);
    };
    auto below = [](const std::string& folder, const std::string& relative) { return folder + "\\" + relative; };
    auto into = [](const std::string& folder, const std::string& relative) { return folder + "\\" + LastPart(relative); };
    const Case cases[] = {
        {"own place, its drive missing", 0, -1, false, below},
        {"below a folder", 1, -1, false, below},
        {"into a folder, files there kept", 2, 0, false, into},
        {"into a folder, files there replaced", 2, 2, true, into},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder target;
        const std::string kept = "the user's own letter";
        if (c.nFileExists >= 0) {
            ASSERT_TRUE(WriteWholeFile(c.placeOf(target.Path(), kFiles[0]), kept));
        }
        ASSERT_NO_FATAL_FAILURE(StartToContents("myfiles\\files.zbm"));
        HWND hFolders = FoldersPage(c.nMode, target.Path());
        if (c.nFileExists >= 0) {
            PostClick(hFolders, IDC_RFOLD_FILES_THERE);
            HWND hExists = m_pRun->WaitForWindow(IDC_FILE_EXISTS_KEEP, "My Folders Advanced Settings");
            ASSERT_NE(nullptr, hExists) << "no advanced settings";
            ClickButton(hExists, IDC_FILE_EXISTS_KEEP + c.nFileExists);
            if (c.bReplaced)
                SaveScreenshot(hExists, "vaultrex_204_file_exists");
            PostClick(hExists, IDOK);
            ASSERT_TRUE(WaitUntilGone(hExists));
        }
        if (c.nMode == 2)
            SaveScreenshot(m_hMain, "vaultrex_153_into_folder");
        HWND hProgress = nullptr;
        if (c.nMode == 0) {
            // The question comes while the restore is prepared, before the progress page shows.
            PostClick(m_hPages, IDC_PAGES_NEXT);
            HWND hConfirm = m_pRun->WaitForWindow(IDOK, "Restore Confirmation");
            ASSERT_NE(nullptr, hConfirm);
            PostClick(hConfirm, IDOK);
            HWND hLocation = m_pRun->WaitForWindow(IDC_NEW_LOCATION_FOLDER, kLocationCaption);
            ASSERT_NE(nullptr, hLocation) << "no location question";
            EXPECT_NE(std::string::npos, std::string(GetControlText(hLocation, IDC_NEW_LOCATION_DRIVE)).find("Q:"));
            EXPECT_FALSE(IsControlEnabled(hLocation, IDOK)) << "OK before a folder is named";
            SetControlText(hLocation, IDC_NEW_LOCATION_FOLDER, target.Path().c_str());
            EXPECT_TRUE(IsControlEnabled(hLocation, IDOK));
            SaveScreenshot(hLocation, "vaultrex_176_location");
            PostClick(hLocation, IDOK);
            ASSERT_TRUE(WaitUntilGone(hLocation));
            ASSERT_TRUE(WaitForPage(IDC_RPROG_STOP));
            hProgress = CurrentPage();
        } else {
            hProgress = RestoreNow();
            ASSERT_NE(nullptr, hProgress);
        }
        EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), WaitForEnd(hProgress));
        for (const char* pszFile : kFiles) {
            std::string place = c.placeOf(target.Path(), pszFile);
            bool bKept = c.nFileExists >= 0 && !c.bReplaced && pszFile == kFiles[0];
            EXPECT_EQ(bKept ? kept : SourceBytes(pszFile), ReadWholeFile(place)) << place;
        }
        EXPECT_EQ(std::size(kFiles), FilesBelow(target.Path()).size());
        if (c.nMode == 0)
            SaveScreenshot(m_hMain, "vaultrex_175_finished");
        ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
    }
}

// A file already at its place that the restore replaces is first copied beside itself from the
// backup, under a name of the restore's own: a user's "<file>.zrestore" there stays byte for byte,
// whether the stored copy replaces the file always, replaces it as older, or is damaged (the
// user's file is then kept too); nothing else is left beside them.
TEST_F(VaultrexRestoreTables, AUsersZrestoreFileBesideAReplacedFileStays)
{
    struct Case
    {
        const char* what;
        const char* backup;
        int nFileExists;       // the advanced settings' choice: 1 if older, 2 always
        const char* file;      // the stored file whose place holds the user's files
        bool bReplaced;        // the stored copy comes out whole and replaces the user's file
    };
    const Case cases[] = {
        {"replaced always", "myfiles\\files.zbm", 2, kFiles[0], true},
        {"replaced as older", "myfiles\\files.zbm", 1, kFiles[0], true},
        {"replaced always, the stored copy damaged", "myfiles\\flipped.zbm", 2, kFiles[3], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::DeleteFileA(GetRestoreReportPath());
        TempFolder target;
        const std::string place = target.PathOf(LastPart(c.file));
        const std::string usersFile = "the user's own file, older than the stored one";
        const std::string usersZrestore = "the user's own .zrestore file";
        ASSERT_TRUE(WriteWholeFile(place, usersFile));
        ASSERT_TRUE(WriteWholeFile(place + ".zrestore", usersZrestore));
        // Written long before the backup was made.
        const SYSTEMTIME old = {2001, 1, 1, 1, 12, 0, 0, 0};
        FILETIME ftOld;
        ASSERT_TRUE(::SystemTimeToFileTime(&old, &ftOld));
        HANDLE hFile = ::CreateFileA(place.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        EXPECT_TRUE(::SetFileTime(hFile, nullptr, nullptr, &ftOld));
        ::CloseHandle(hFile);

        ASSERT_NO_FATAL_FAILURE(StartToContents(c.backup));
        HWND hFolders = FoldersPage(2, target.Path());
        PostClick(hFolders, IDC_RFOLD_FILES_THERE);
        HWND hExists = m_pRun->WaitForWindow(IDC_FILE_EXISTS_KEEP, "My Folders Advanced Settings");
        ASSERT_NE(nullptr, hExists) << "no advanced settings";
        ClickButton(hExists, IDC_FILE_EXISTS_KEEP + c.nFileExists);
        PostClick(hExists, IDOK);
        ASSERT_TRUE(WaitUntilGone(hExists));
        HWND hProgress = RestoreNow();
        ASSERT_NE(nullptr, hProgress);
        std::string status = WaitForEnd(hProgress);
        if (c.bReplaced) {
            EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), status);
        } else {
            EXPECT_EQ(0u, status.find(ProgramText(IDS_RESTORE_NOT_DONE))) << status;
            EXPECT_NE(std::string::npos, status.find(Line(IDS_RESTORE_FAILED_COUNT, "1"))) << status;
        }

        EXPECT_EQ(usersZrestore, ReadWholeFile(place + ".zrestore"));
        EXPECT_EQ(c.bReplaced ? SourceBytes(c.file) : usersFile, ReadWholeFile(place));
        std::vector<std::string> expected = {LastPart(c.file) + ".zrestore"};
        for (const char* pszFile : kFiles) {
            expected.push_back(LastPart(pszFile));
            if (pszFile != c.file) {
                EXPECT_EQ(SourceBytes(pszFile), ReadWholeFile(target.PathOf(LastPart(pszFile)))) << pszFile;
            }
        }
        std::vector<std::string> present = FilesBelow(target.Path());
        std::sort(expected.begin(), expected.end());
        std::sort(present.begin(), present.end());
        EXPECT_EQ(expected, present);
        ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
    }
}

// A file in the way that cannot be replaced: read-only, and held open by another program that
// lets nobody replace it. The restore fails that file alone and leaves it as it was, its bytes
// and its attributes, with nothing beside it; the other files come back.
TEST_F(VaultrexRestoreTables, AReplacementThatFailsLeavesTheFileAsItWas)
{
    TempFolder target;
    const std::string place = target.PathOf(LastPart(kFiles[0]));
    const std::string usersFile = "the user's own letter, kept read-only";
    const DWORD dwAttributes = FILE_ATTRIBUTE_READONLY;
    ASSERT_TRUE(WriteWholeFile(place, usersFile));
    ASSERT_TRUE(::SetFileAttributesA(place.c_str(), dwAttributes));
    HANDLE hHeld = ::CreateFileA(place.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);

    ASSERT_NO_FATAL_FAILURE(StartToContents("myfiles\\files.zbm"));
    HWND hFolders = FoldersPage(2, target.Path());
    PostClick(hFolders, IDC_RFOLD_FILES_THERE);
    HWND hExists = m_pRun->WaitForWindow(IDC_FILE_EXISTS_KEEP, "My Folders Advanced Settings");
    ASSERT_NE(nullptr, hExists) << "no advanced settings";
    ClickButton(hExists, IDC_FILE_EXISTS_KEEP + 2);
    PostClick(hExists, IDOK);
    ASSERT_TRUE(WaitUntilGone(hExists));
    HWND hProgress = RestoreNow();
    ASSERT_NE(nullptr, hProgress);
    std::string status = WaitForEnd(hProgress);
    ::CloseHandle(hHeld);
    EXPECT_EQ(0u, status.find(ProgramText(IDS_RESTORE_NOT_DONE))) << status;
    EXPECT_NE(std::string::npos, status.find(Line(IDS_RESTORE_FAILED_COUNT, "1"))) << status;
    EXPECT_NE(std::string::npos, Report().find(Line(IDS_RESTORE_FILE_FAILED, place))) << Report();

    EXPECT_EQ(usersFile, ReadWholeFile(place));
    EXPECT_EQ(dwAttributes, ::GetFileAttributesA(place.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    std::vector<std::string> expected;
    for (const char* pszFile : kFiles) {
        expected.push_back(LastPart(pszFile));
        if (pszFile != kFiles[0]) {
            EXPECT_EQ(SourceBytes(pszFile), ReadWholeFile(target.PathOf(LastPart(pszFile)))) << pszFile;
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, FilesBelow(target.Path()));
    ::SetFileAttributesA(place.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
}

// The program ended from outside while it writes zeros.bin (from the task manager, or a crash):
// the half-written file is the run's own, at its place when nothing was there, or the copy beside
// the user's zeros.bin that was to replace it. The next start of the program removes it, also when
// another program read it meanwhile, and nothing else: the user's zeros.bin and the user's file
// named like such a copy stay, and so does a file the user put in the place of the half-written
// one meanwhile, whatever its times (here the access time earlier versions marked such files with).
TEST_F(VaultrexRestoreTables, ARestoreKilledMidFileLeavesNothingOfItsOwnOnceTheProgramStartsAgain)
{
    const LONGLONG nZeros = 160LL * 1024 * 1024;
    const std::vector<std::string> usersFiles = {"zeros.bin", "zeros.bin.zrestore"};
    struct Case
    {
        const char* what;
        bool bUsersFile;   // the user's zeros.bin is in the way
        bool bPutInPlace;  // after the kill, the user puts a file of their own where the half-written one was
        bool bMarked;      // that file's access time is 1971-02-03 04:05:06
        bool bRead;        // after the kill, another program reads the half-written file
    };
    const Case cases[] = {{"nothing in the way", false, false, false, false},
                          {"the user's zeros.bin in the way", true, false, false, false},
                          {"the user's file put in the place of the half-written one", false, true, false, false},
                          {"the user's file with the old mark put in its place", false, true, true, false},
                          {"the half-written file read by another program", false, false, false, true},
                          {"the half-written copy read by another program", true, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool bUsersFile = c.bUsersFile;
        TempFolder target;
        std::vector<std::string> users;
        if (bUsersFile) {
            for (const std::string& name : usersFiles) {
                ASSERT_TRUE(WriteWholeFile(target.PathOf(name), "the user's " + name));
                users.push_back(name);
            }
        }
        auto others = [&] {
            std::vector<std::string> found;
            for (const std::string& name : FilesBelow(target.Path())) {
                if (name.find("zeros.bin") == 0 && std::find(users.begin(), users.end(), name) == users.end())
                    found.push_back(name);
            }
            return found;
        };
        ASSERT_NO_FATAL_FAILURE(StartToContents("myfiles\\zeros.zbm", nullptr, kMidZeros));
        HWND hFolders = FoldersPage(2, target.Path());
        PostClick(hFolders, IDC_RFOLD_FILES_THERE);
        HWND hExists = m_pRun->WaitForWindow(IDC_FILE_EXISTS_KEEP, "My Folders Advanced Settings");
        ASSERT_NE(nullptr, hExists) << "no advanced settings";
        ClickButton(hExists, IDC_FILE_EXISTS_KEEP + 2);
        PostClick(hExists, IDOK);
        ASSERT_TRUE(WaitUntilGone(hExists));
        ASSERT_NE(nullptr, RestoreNow());
        // Killed while held in the middle of the file.
        ASSERT_TRUE(m_pHeld->WaitHeld()) << "zeros.bin is not being written";
        const std::vector<std::string> found = others();
        ASSERT_EQ(1u, found.size());
        const std::string written = found[0];
        EXPECT_LT(0, FileSize(target.PathOf(written)));
        ASSERT_TRUE(m_pRun->Kill(1));
        ASSERT_GT(nZeros, FileSize(target.PathOf(written))) << "the restore ended before the kill";
        if (bUsersFile) {
            EXPECT_EQ(written.size() - 9, written.rfind(".zrestore")) << written;
        } else {
            EXPECT_EQ("zeros.bin", written);
        }
        if (c.bPutInPlace) {
            ASSERT_TRUE(::DeleteFileA(target.PathOf(written).c_str()));
            ASSERT_TRUE(WriteWholeFile(target.PathOf(written), "the user's " + written));
            users.push_back(written);
        }
        if (c.bMarked) {
            const SYSTEMTIME mark = {1971, 2, 3, 3, 4, 5, 6, 0};
            FILETIME ftMark;
            ASSERT_TRUE(::SystemTimeToFileTime(&mark, &ftMark));
            HANDLE hFile = ::CreateFileA(target.PathOf(written).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            EXPECT_TRUE(::SetFileTime(hFile, nullptr, &ftMark, nullptr));
            ::CloseHandle(hFile);
        }
        if (c.bRead) {
            HANDLE hFile = ::CreateFileA(target.PathOf(written).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            char buffer[4096];
            DWORD dwRead = 0;
            EXPECT_TRUE(::ReadFile(hFile, buffer, sizeof(buffer), &dwRead, nullptr));
            ::CloseHandle(hFile);
        }

        ASSERT_NO_FATAL_FAILURE(StartAgain());
        HWND hExtract = m_pRun->WaitForWindow(IDC_VAULTREX_EXTRACT_PROGRESS, kExtractCaption);
        ASSERT_NE(nullptr, hExtract) << "no extraction dialog";
        EXPECT_EQ(std::vector<std::string>(), others());
        for (const std::string& name : users)
            EXPECT_EQ("the user's " + name, ReadWholeFile(target.PathOf(name))) << name;
        PostClick(hExtract, IDCANCEL);
        ASSERT_TRUE(m_pRun->WaitForExit());
    }
}

// A second restore in the same run: once the first has ended, the progress page shows the road's
// button back to the contents, and the same opened backup restores again, into another folder,
// with the first restore's files left as they were; a protected backup's password is asked once.
TEST_F(VaultrexRestoreTables, RestoresAgainFromTheFinishedPage)
{
    for (const char* pszPassword : {(const char*)nullptr, "Right Pass"}) {
        SCOPED_TRACE(pszPassword != nullptr ? "protected" : "plain");
        ASSERT_NO_FATAL_FAILURE(RestoreTwice(pszPassword != nullptr ? "myfiles\\protected.zbm" : "myfiles\\files.zbm",
                                             pszPassword));
    }
}

void VaultrexRestoreTables::RestoreTwice(const char* pszBackup, const char* pszPassword)
{
    ASSERT_NO_FATAL_FAILURE(StartToContents(pszBackup, pszPassword));
    TempFolder first, second;
    FoldersPage(1, first.Path());
    HWND hProgress = RestoreNow();
    ASSERT_NE(nullptr, hProgress);
    EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), WaitForEnd(hProgress));
    HWND hToItems = ::GetDlgItem(hProgress, IDC_RPROG_TO_ITEMS);
    ASSERT_NE(nullptr, hToItems);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return ::IsWindowVisible(hToItems) != FALSE; })) << "no way back";
    SaveScreenshot(m_hMain, "vaultrex_175_finished_way_back");

    // The contents page's tree has the id of the progress page's Abort: its own button tells it.
    PostClick(hProgress, IDC_RPROG_TO_ITEMS);
    ASSERT_TRUE(WaitForPage(IDC_RITEMS_BACKUP_INFO)) << "not back at the contents";
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return !IsControlEnabled(m_hPages, IDC_PAGES_PREVIOUS); }));
    FoldersPage(2, second.Path());
    hProgress = RestoreNow();
    ASSERT_NE(nullptr, hProgress);
    EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), WaitForEnd(hProgress));
    for (const char* pszFile : kFiles) {
        EXPECT_EQ(SourceBytes(pszFile), ReadWholeFile(first.PathOf(pszFile))) << pszFile;
        EXPECT_EQ(SourceBytes(pszFile), ReadWholeFile(second.PathOf(LastPart(pszFile)))) << pszFile;
    }
    EXPECT_EQ(std::size(kFiles), FilesBelow(first.Path()).size());
    EXPECT_EQ(std::size(kFiles), FilesBelow(second.Path()).size());
    // The report is the second restore's alone.
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find(second.Path())) << report;
    EXPECT_EQ(std::string::npos, report.find(first.Path())) << report;
    ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
}

// A sound container around a backup whose central directory is broken: the backup cannot be
// opened, the user may try Extract again, and the files go with the program.
TEST_F(VaultrexRestoreTables, ABrokenDirectoryLeavesExtractToTryAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start("myfiles\\brokendir.zbm"));
    // The zip engine's own text comes first (captioned with string 129), then string 128.
    const std::string expected = ProgramText(IDS_VAULTREX_OPEN_FAILED);
    std::vector<std::string> shown;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        HWND hBox = m_pRun->WaitForWindow(kMessageBoxTextId);
        if (hBox == nullptr)
            return false;
        shown.push_back((LPCSTR)GetControlText(hBox, kMessageBoxTextId));
        PostClick(hBox, IDOK);
        WaitUntilGone(hBox);
        return shown.back() == expected;
    })) << "no message " << expected;
    EXPECT_EQ(2u, shown.size());
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return IsControlEnabled(m_hExtract, IDOK); })) << "Extract stays disabled";
    EXPECT_EQ(nullptr, ::FindWindowA(nullptr, kMainCaption));
    PostClick(m_hExtract, IDCANCEL);
    ASSERT_TRUE(m_pRun->WaitForExit());
    EXPECT_TRUE(RunFolders().empty());
}

// Files the restore must not write: a stored file with a flipped byte, and, in a backup altered
// after it was made, names of devices and a path that climbs out of its folder. Each is a line of
// the report and counts as failed, nothing of it is written, the others come back, and the
// restore ends with string 242 and the count.
TEST_F(VaultrexRestoreTables, FilesThatCannotBeRestoredFailAloneAndEndWith242)
{
    struct Case
    {
        const char* backup;
        std::vector<std::string> restored;                   // below the folder, byte for byte
        std::vector<std::pair<UINT, std::string>> failed;   // report line and the file below the folder
    };
    const Case cases[] = {
        {"myfiles\\flipped.zbm",
         {"Holiday\\letter.txt", "Holiday\\My notes.txt", "Holiday\\empty.txt", "Holiday\\Pictures\\cafe.txt"},
         {{IDS_RESTORE_FILE_FAILED, "Holiday\\Pictures\\beach.bin"}}},
        {"myfiles\\unsafe.zbm",
         {"Holiday\\letter.txt", "Holiday\\My notes.txt"},
         {{IDS_RESTORE_TARGET_REFUSED, "Holiday\\CON"},
          {IDS_RESTORE_TARGET_REFUSED, "Holiday\\nul.txt"},
          {IDS_RESTORE_TARGET_REFUSED, "Holiday\\Com1.log"},
          {IDS_RESTORE_TARGET_REFUSED, "Holiday\\LPT9"},
          {IDS_RESTORE_TARGET_REFUSED, "Holiday\\..\\x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backup);
        ::DeleteFileA(GetRestoreReportPath());
        TempFolder target;
        ASSERT_NO_FATAL_FAILURE(StartToContents(c.backup));
        FoldersPage(1, target.Path());
        HWND hProgress = RestoreNow();
        ASSERT_NE(nullptr, hProgress);
        std::string status = WaitForEnd(hProgress);
        EXPECT_EQ(0u, status.find(ProgramText(IDS_RESTORE_NOT_DONE))) << status;
        EXPECT_NE(std::string::npos, status.find(Line(IDS_RESTORE_FAILED_COUNT, std::to_string(c.failed.size()))))
            << status;
        SaveScreenshot(m_hMain, (std::string("vaultrex_175_failed_") + LastPart(c.backup)).c_str());
        std::vector<std::string> expected;
        for (const std::string& file : c.restored) {
            EXPECT_EQ(SourceBytes(file), ReadWholeFile(target.PathOf(file))) << file;
            expected.push_back(file);
        }
        // Nothing else: no half-written copy, no file beside a device's name, nothing that climbed.
        std::vector<std::string> present = FilesBelow(target.Path());
        std::sort(expected.begin(), expected.end());
        std::sort(present.begin(), present.end());
        EXPECT_EQ(expected, present);
        std::string report = Report();
        for (const auto& failure : c.failed)
            EXPECT_NE(std::string::npos, report.find(Line(failure.first, target.PathOf(failure.second)))) << failure.second << "\n" << Line(failure.first, target.PathOf(failure.second)) << "\n" << report;
        ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
        EXPECT_EQ((std::vector<std::string>{"Holiday.exe"}), FilesBelow(m_folder.Path()));
    }
}

// Starts that end before anything is restored go back to the contents, where the next try can
// start: nothing ticked (215); Outlook open and left open (219); an item that would not prepare,
// here My Files, whose missing drive the user would not replace (the code is shown). Then a
// restore of the same opened backup runs to its end.
TEST_F(VaultrexRestoreTables, StartsThatFailReturnToTheContents)
{
    ASSERT_NO_FATAL_FAILURE(StartToContents("myfiles\\outlook.zbm"));

    PostClick(m_hPages, IDC_PAGES_NEXT);
    HWND hConfirm = m_pRun->WaitForWindow(IDOK, "Restore Confirmation");
    ASSERT_NE(nullptr, hConfirm);
    PostClick(hConfirm, IDOK);
    ASSERT_NO_FATAL_FAILURE(Answer(ProgramText(IDS_NOTHING_TO_RESTORE), IDOK, "vaultrex_215_nothing"));
    ASSERT_TRUE(WaitForPage(IDC_RITEMS_TREE)) << "not back at the contents";

    {
        // A window of Outlook's title, which the restore asks to have closed.
        CWnd outlook;
        ASSERT_TRUE(outlook.CreateEx(0, "STATIC", "Microsoft Outlook", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_NO_FATAL_FAILURE(TickContents());
        PostClick(m_hPages, IDC_PAGES_NEXT);
        hConfirm = m_pRun->WaitForWindow(IDOK, "Restore Confirmation");
        ASSERT_NE(nullptr, hConfirm);
        PostClick(hConfirm, IDOK);
        ASSERT_NO_FATAL_FAILURE(Answer(ProgramText(IDS_OUTLOOK_RUNNING), IDNO));
        ASSERT_NO_FATAL_FAILURE(Answer(ProgramText(IDS_OUTLOOK_KEPT_OPEN)));
        ASSERT_TRUE(WaitForPage(IDC_RITEMS_TREE)) << "not back at the contents";
        EXPECT_TRUE(::IsWindow(outlook.m_hWnd)) << "Outlook was closed though the user said no";
    }

    FoldersPage(0, "");
    PostClick(m_hPages, IDC_PAGES_NEXT);
    hConfirm = m_pRun->WaitForWindow(IDOK, "Restore Confirmation");
    ASSERT_NE(nullptr, hConfirm);
    PostClick(hConfirm, IDOK);
    HWND hLocation = m_pRun->WaitForWindow(IDC_NEW_LOCATION_FOLDER, kLocationCaption);
    ASSERT_NE(nullptr, hLocation) << "no location question";
    PostClick(hLocation, IDCANCEL);
    HWND hBox = m_pRun->WaitForWindow(kMessageBoxTextId);
    ASSERT_NE(nullptr, hBox) << "the failed start is not shown";
    std::string text = (LPCSTR)GetControlText(hBox, kMessageBoxTextId);
    EXPECT_EQ(0u, text.find(ProgramText(IDS_RESTORE_NOT_DONE))) << text;
    EXPECT_NE(std::string::npos, text.find("(code 7)")) << text;
    SaveScreenshot(hBox, "vaultrex_175_not_started");
    PostClick(hBox, IDOK);
    WaitUntilGone(hBox);
    ASSERT_TRUE(WaitForPage(IDC_RITEMS_TREE)) << "not back at the contents";

    // The backup is still open for the next try: My Files alone, below a folder, restores.
    HWND hTree = ::GetDlgItem(CurrentPage(), IDC_RITEMS_TREE);
    HTREEITEM hTop = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    HTREEITEM hOutlook = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hTop);
    ASSERT_NE(nullptr, hOutlook);
    ASSERT_NE(1, CheckState(hTree, hOutlook));
    Tick(hTree, hOutlook);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return CheckState(hTree, hOutlook) == 1; })) << "Outlook stays ticked";
    TempFolder target;
    FoldersPage(1, target.Path());
    HWND hProgress = RestoreNow();
    ASSERT_NE(nullptr, hProgress);
    EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), WaitForEnd(hProgress));
    for (const char* pszFile : kFiles)
        EXPECT_EQ(SourceBytes(pszFile), ReadWholeFile(target.PathOf(pszFile))) << pszFile;
    ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
}

// A restore that takes a while (160 MB of zeros), held in the middle of the file: the engine's
// request to stop (status 26) is not this program's to act on, and the restore ends whole; Abort
// stops the worker, leaves no part of the file it was writing, the restore can be run again from
// the contents, and Quit then ends the program without asking. The worker goes on only once the
// page has taken the one or the other: however fast it or slow the test, the restore still runs.
TEST_F(VaultrexRestoreTables, AbortStopsTheRestoreAndStatus26DoesNot)
{
    const std::string zeros = "Holiday\\zeros.bin";
    const LONGLONG nZeros = 160LL * 1024 * 1024;
    for (bool bAbort : {false, true}) {
        SCOPED_TRACE(bAbort ? "Abort" : "status 26");
        TempFolder target;
        ASSERT_NO_FATAL_FAILURE(StartToContents("myfiles\\zeros.zbm", nullptr, kMidZeros));
        FoldersPage(1, target.Path());
        HWND hProgress = RestoreNow();
        ASSERT_NE(nullptr, hProgress);
        ASSERT_TRUE(m_pHeld->WaitHeld()) << "the restore did not reach the middle of the file";
        const LONGLONG nWritten = FileSize(target.PathOf(zeros));
        EXPECT_LT(0, nWritten);
        EXPECT_GT(nZeros, nWritten);
        // Running: the totals are shown, and Abort is the one way out.
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !std::string(GetControlText(hProgress, IDC_RPROG_FILES)).empty(); }));
        ASSERT_TRUE(IsControlEnabled(hProgress, IDC_RPROG_STOP));
        EXPECT_FALSE(IsControlEnabled(hProgress, IDC_RPROG_EXIT));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hProgress, IDC_RPROG_TO_ITEMS))) << "the way back while it runs";
        if (bAbort) {
            // The user's click on Abort: its handler asks the worker to stop and waits for it.
            ASSERT_TRUE(SendAndWaitTaken(hProgress, WM_COMMAND, MAKEWPARAM(IDC_RPROG_STOP, BN_CLICKED),
                                         (LPARAM)::GetDlgItem(hProgress, IDC_RPROG_STOP)));
            m_pHeld->Release();
            std::string status = WaitForEnd(hProgress);
            EXPECT_EQ(0u, status.find(ProgramText(IDS_RESTORE_NOT_DONE))) << status;
            EXPECT_EQ(-1, FileSize(target.PathOf(zeros))) << "a part of the file was left";
            // Back to the contents, the restore runs again whole.
            ASSERT_TRUE(::IsWindowVisible(::GetDlgItem(hProgress, IDC_RPROG_TO_ITEMS))) << "no way back after Abort";
            PostClick(hProgress, IDC_RPROG_TO_ITEMS);
            ASSERT_TRUE(WaitForPage(IDC_RITEMS_BACKUP_INFO)) << "not back at the contents";
            TempFolder again;
            FoldersPage(1, again.Path());
            ASSERT_EQ(hProgress, RestoreNow());
            EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), WaitForEnd(hProgress));
            EXPECT_EQ(nZeros, FileSize(again.PathOf(zeros)));
        } else {
            // Posted before the worker goes on, it comes before the restore's end.
            ::PostMessageA(hProgress, WM_JOB_STATUS, 26, 0);
            m_pHeld->Release();
            EXPECT_EQ(ProgramText(IDS_RESTORE_DONE), WaitForEnd(hProgress));
            EXPECT_EQ(nZeros, FileSize(target.PathOf(zeros)));
        }
        EXPECT_EQ(SourceBytes("Holiday\\letter.txt"), ReadWholeFile(target.PathOf("Holiday\\letter.txt")));
        ASSERT_NO_FATAL_FAILURE(Quit(hProgress));
    }
}

}  // namespace
