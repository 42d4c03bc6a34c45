// Vaultra.exe in its own process, its folder trees clicked as a person clicks them: on the backup
// road (Back up, Next, CD/DVD, Next, My Files) every item of the top level of the shell folder tree
// and of My Computer, the recycle bin and the Control Panel among them; on the restore road every
// folder of a backup's tree. After each click the program must answer within a bound. Then the
// person ticks one folder of the backup's tree and restores: what the screen shows ticked is what
// comes back, nothing more and nothing less.
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/FileLists.h"
#include "foundation/Settings.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"
#include "ui/wizard/Page_RestoreFolders.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

using EngineTest::MakeBytes;

// Names of their own: the test programs are built in unity batches.
namespace program_trees {

namespace {

const char kCaption[] = "Zelvo Backup";
const char kJob[] = "Trees";
const char kSource[] = "C:\\zelvo-program-trees";
const char* const kSourceFiles[] = {"top.txt", "keep\\a.txt", "keep\\deep\\b.txt", "skip\\c.txt"};
// How long one click may take before the program counts as no longer answering.
const DWORD kAnswerMs = 30000;
// The colours a check mark is drawn in: a tick, and a greyed tick (a box that cannot be ticked
// must not look ticked either).
const COLORREF kTickColours[] = {RGB(33, 161, 33), RGB(110, 110, 110)};

// A tree of the program's process, asked as the program's own windows ask it: a request that
// carries a pointer is written into memory of that process. Every question is bounded, so a
// program that stopped answering makes a question fail instead of holding the test.
class RemoteTree
{
public:
    explicit RemoteTree(HWND hTree) : m_hTree(hTree)
    {
        DWORD dwProcess = 0;
        ::GetWindowThreadProcessId(hTree, &dwProcess);
        m_hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwProcess);
        if (m_hProcess != nullptr)
            m_pRemote = static_cast<char*>(::VirtualAllocEx(m_hProcess, nullptr, kBlock, MEM_COMMIT, PAGE_READWRITE));
    }
    ~RemoteTree()
    {
        if (m_pRemote != nullptr)
            ::VirtualFreeEx(m_hProcess, m_pRemote, 0, MEM_RELEASE);
        if (m_hProcess != nullptr)
            ::CloseHandle(m_hProcess);
    }
    RemoteTree(const RemoteTree&) = delete;
    RemoteTree& operator=(const RemoteTree&) = delete;

    bool Ready() const { return m_pRemote != nullptr; }
    HWND Window() const { return m_hTree; }

    // The answer of the tree, 0 when it gave none within the time.
    LRESULT Ask(UINT nMessage, WPARAM wParam, LPARAM lParam, DWORD dwMs = kAnswerMs) const
    {
        DWORD_PTR nResult = 0;
        if (!::SendMessageTimeoutA(m_hTree, nMessage, wParam, lParam, SMTO_NORMAL, dwMs, &nResult))
            return 0;
        return (LRESULT)nResult;
    }
    HTREEITEM Next(HTREEITEM hItem, UINT nFlag) const
    {
        return (HTREEITEM)Ask(TVM_GETNEXTITEM, nFlag, (LPARAM)hItem);
    }
    std::vector<HTREEITEM> Children(HTREEITEM hParent) const
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = hParent == nullptr ? Next(nullptr, TVGN_ROOT) : Next(hParent, TVGN_CHILD); h != nullptr;
             h = Next(h, TVGN_NEXT))
            items.push_back(h);
        return items;
    }
    std::string Text(HTREEITEM hItem) const
    {
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = m_pRemote + kTextOffset;
        item.cchTextMax = 256;
        char text[257] = "";
        if (!Write(&item, sizeof(item)) || !Ask(TVM_GETITEMA, 0, (LPARAM)m_pRemote) ||
            !::ReadProcessMemory(m_hProcess, m_pRemote + kTextOffset, text, 256, nullptr))
            return "";
        return text;
    }
    int State(HTREEITEM hItem) const { return (int)(Ask(TVM_GETITEMSTATE, (WPARAM)hItem, TVIS_STATEIMAGEMASK) >> 12); }
    // The item's label in screen coordinates; empty when the tree does not show it.
    RECT LabelOnScreen(HTREEITEM hItem) const
    {
        RECT rect = {};
        *reinterpret_cast<HTREEITEM*>(&rect) = hItem;
        if (!Write(&rect, sizeof(rect)) || !Ask(TVM_GETITEMRECT, TRUE, (LPARAM)m_pRemote) ||
            !::ReadProcessMemory(m_hProcess, m_pRemote, &rect, sizeof(rect), nullptr))
            return RECT{};
        ::MapWindowPoints(m_hTree, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

private:
    static const size_t kBlock = 4096;
    static const size_t kTextOffset = 1024;

    bool Write(const void* pData, size_t nSize) const
    {
        return m_pRemote != nullptr && ::WriteProcessMemory(m_hProcess, m_pRemote, pData, nSize, nullptr);
    }

    HWND m_hTree;
    HANDLE m_hProcess = nullptr;
    char* m_pRemote = nullptr;
};

// Whether the program's window answers a message within the bound.
bool Answers(HWND hWnd)
{
    DWORD_PTR nResult = 0;
    return ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &nResult) != 0;
}

// A click in the middle of the window, once the program's window is the one under the pointer
// there and the foreground one: the program raises and activates its window when its thread gets
// to it, which on a loaded machine can come after the click would have been sent, and an
// activation between the button's press and its release loses the click.
void ClickCenter(HWND hWnd)
{
    RECT rect = {};
    ::GetClientRect(hWnd, &rect);
    const POINT center = {rect.right / 2, rect.bottom / 2};
    POINT onScreen = center;
    ::ClientToScreen(hWnd, &onScreen);
    const HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
    ASSERT_TRUE(WaitLong(
        [&] {
            ::SetWindowPos(hTop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            ::SetForegroundWindow(hTop);
            return ::WindowFromPoint(onScreen) == hWnd && ::GetForegroundWindow() == hTop;
        },
        kAnswerMs))
        << "the window is not the one under the pointer";
    ASSERT_TRUE(ClickAt(hWnd, center));
}

// The descendant of the main window with the id, once it shows.
HWND WaitForDescendant(HWND hMain, int nID)
{
    HWND hFound = nullptr;
    WaitLong([&] { return (hFound = FindDescendant(hMain, nID)) != nullptr; }, kAnswerMs);
    return hFound;
}

// A click on the item's label, as a person chooses a folder: the item becomes the caret, and the
// program answers again, each within the bound.
void ClickItem(HWND hMain, const RemoteTree& tree, HTREEITEM hItem, const std::string& name)
{
    tree.Ask(TVM_ENSUREVISIBLE, 0, (LPARAM)hItem);
    const RECT label = tree.LabelOnScreen(hItem);
    ASSERT_LT(label.left, label.right) << name << " is not shown";
    POINT pt = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    ::ScreenToClient(tree.Window(), &pt);
    ASSERT_TRUE(ClickAt(tree.Window(), pt));
    ASSERT_TRUE(WaitLong([&] { return tree.Next(nullptr, TVGN_CARET) == hItem; }, kAnswerMs))
        << "the click on " << name << " was not answered";
    ASSERT_TRUE(Answers(hMain)) << "the program stopped answering after the click on " << name;
}

// Whether the screen shows a check mark in the item's box, left of its label.
bool ShowsTick(const RemoteTree& tree, HTREEITEM hItem)
{
    const RECT label = tree.LabelOnScreen(hItem);
    const RECT box = {label.left - 22, label.top, label.left, label.bottom};
    for (COLORREF colour : ScreenPixels(box)) {
        for (COLORREF tick : kTickColours) {
            if (colour == tick)
                return true;
        }
    }
    return false;
}

std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            for (const std::string& inner : FilesBelow(folder + "\\" + name))
                files.push_back(name + "\\" + inner);
        } else {
            files.push_back(name);
        }
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return files;
}

class ProgramTreesTest : public ::testing::Test
{
protected:
    ProgramTreesTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.Save();
        RemoveProjectFolder(kJob);
        DeleteTree(kSource, TRUE, TRUE);
        for (const char* pszFolder : {"", "\\keep", "\\keep\\deep", "\\skip"})
            ::CreateDirectoryA((std::string(kSource) + pszFolder).c_str(), nullptr);
        unsigned nSeed = 1;
        for (const char* pszFile : kSourceFiles)
            EXPECT_TRUE(WriteWholeFile(std::string(kSource) + "\\" + pszFile, MakeBytes(1000 * nSeed, nSeed, true)));
    }
    ~ProgramTreesTest() override
    {
        RemoveProjectFolder(kJob);
        GetCurrentJob().ResetToDefaults();
        DeleteTree(kSource, TRUE, TRUE);
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }

    // The backup of the source tree, one file in the folder, written by the program run as the
    // schedule runs the job. The saved job is only the precondition here.
    std::string MakeBackup(const std::string& folder)
    {
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kJob;
        job.m_strFolder = folder.c_str();
        job.m_strBackupFileName = "Trees.zbm";
        job.SetValidateAfterBackup(FALSE);
        job.BuildBackupFileName();
        EXPECT_TRUE(SaveCurrentJob());
        EXPECT_TRUE(SaveMyFilesTick(kSource));
        ProgramRun run(Program(), std::string("-e -job \"") + kJob + "\" -quick", TestProgramFolder());
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.WaitForExit()) << "the job waits for a person";
        EXPECT_EQ(0u, run.ExitCode());
        return (LPCSTR)job.GetBackupFilePath();
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
};

}  // namespace

TEST_F(ProgramTreesTest, EveryFolderOfTheFirstLevelsOfTheBackupTreeAnswersAClick)
{
    ProgramRun run(Program(), "", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kCaption);
    ASSERT_NE(nullptr, hMain);

    // Back up, Next, CD/DVD, Next, My Files.
    HWND hBackup = WaitForDescendant(hMain, IDC_HOME_BACKUP);
    ASSERT_NE(nullptr, hBackup);
    // After other programs were ended under the pointer, Wine may take the first click on a new
    // program's window for its activation alone: the button is clicked again, as a person does,
    // until its page shows.
    HWND hName = nullptr;
    for (int nClick = 0; nClick < 3 && hName == nullptr; ++nClick) {
        ASSERT_NO_FATAL_FAILURE(ClickCenter(hBackup));
        WaitLong([&] { return (hName = FindDescendant(hMain, IDC_PSET_JOB_NAME)) != nullptr; }, kAnswerMs / 6);
    }
    ASSERT_NE(nullptr, hName) << "no project settings page";
    ::SendMessageA(hName, WM_SETTEXT, 0, (LPARAM)kJob);
    ::PostMessageA(FindDescendant(hMain, IDC_PAGES_NEXT), BM_CLICK, 0, 0);
    HWND hDisc = WaitForDescendant(hMain, IDC_MTYPE_DISC);
    ASSERT_NE(nullptr, hDisc) << "no media page";
    ::PostMessageA(hDisc, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitLong([&] { return ::SendMessageA(hDisc, BM_GETCHECK, 0, 0) == BST_CHECKED; }, kAnswerMs));
    ::PostMessageA(FindDescendant(hMain, IDC_PAGES_NEXT), BM_CLICK, 0, 0);
    HWND hToFolders = WaitForDescendant(hMain, IDC_PROGRAMS_TO_FOLDERS);
    ASSERT_NE(nullptr, hToFolders) << "no data page";
    ::PostMessageA(hToFolders, BM_CLICK, 0, 0);
    HWND hTree = WaitForDescendant(hMain, IDC_MYFILES_TREE);
    ASSERT_NE(nullptr, hTree) << "no My Files page";
    RemoteTree tree(hTree);
    ASSERT_TRUE(tree.Ready());

    // Every item of the top level, then every item My Computer holds (opened by the page).
    std::vector<HTREEITEM> items = tree.Children(nullptr);
    std::vector<std::string> names;
    for (HTREEITEM hItem : items)
        names.push_back(tree.Text(hItem));
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != "My Computer")
            continue;
        for (HTREEITEM hChild : tree.Children(items[i])) {
            items.push_back(hChild);
            names.push_back(tree.Text(hChild));
        }
    }
    for (const char* pszShown : {"My Computer", "Trash", "Control Panel"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), pszShown)) << pszShown;
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(ClickItem(hMain, tree, items[i], names[i]));
        std::cout << "clicked " << names[i] << std::endl;
    }
    // Trash last, then the rest once more after it: the tree is whole and answers still.
    const size_t nTrash = (size_t)(std::find(names.begin(), names.end(), "Trash") - names.begin());
    ASSERT_LT(nTrash, names.size());
    ASSERT_NO_FATAL_FAILURE(ClickItem(hMain, tree, items[nTrash], names[nTrash]));
    const CString shot = SaveScreenshot(::GetDesktopWindow(), "program_trees_backup");
    for (size_t i = 0; i < nTrash; ++i)
        ASSERT_NO_FATAL_FAILURE(ClickItem(hMain, tree, items[i], names[i]));
    EXPECT_EQ(items.size(), (size_t)std::count_if(names.begin(), names.end(), [](const std::string& s) { return !s.empty(); }));
    std::cout << "picture: " << (LPCSTR)shot << std::endl;
}

TEST_F(ProgramTreesTest, EveryFolderOfTheRestoreTreeAnswersAClickAndWhatItShowsTickedIsRestored)
{
    const std::string backup = MakeBackup(m_folder.PathOf("Backups"));
    ASSERT_FALSE(HasFailure());
    const std::string target = m_folder.PathOf("back");
    ::CreateDirectoryA(target.c_str(), nullptr);
    ProgramRun run(Program(), "\"" + backup + "\"", TestProgramFolder());
    ASSERT_TRUE(run.Started());
    HWND hMain = run.WaitForWindow(CGPage_SummaryWnd::kWindowId, kCaption);
    ASSERT_NE(nullptr, hMain);
    ASSERT_TRUE(WaitLong([&] { return WindowText(FindDescendant(hMain, IDC_RINFO_NAME)) == kJob; }, kAnswerMs))
        << "the backup is not shown";
    ::PostMessageA(FindDescendant(hMain, IDC_PAGES_NEXT), BM_CLICK, 0, 0);
    HWND hToFolders = WaitForDescendant(hMain, IDC_RITEMS_TO_FOLDERS);
    ASSERT_NE(nullptr, hToFolders);
    ::PostMessageA(hToFolders, BM_CLICK, 0, 0);
    HWND hTree = WaitForDescendant(hMain, IDC_RFOLD_TREE);
    ASSERT_NE(nullptr, hTree);
    RemoteTree tree(hTree);
    ASSERT_TRUE(tree.Ready());
    ASSERT_TRUE(WaitLong([&] { return tree.Ask(TVM_GETCOUNT, 0, 0) >= 2; }, kAnswerMs)) << "the backup's folders are not shown";

    // Every folder, top down: clicked, then opened with the right arrow key.
    struct Row
    {
        HTREEITEM hItem;
        std::string path;   // the folders from the backup's root down, the root's name left out
    };
    std::vector<Row> rows;
    std::vector<Row> pending = {{tree.Next(nullptr, TVGN_ROOT), ""}};
    while (!pending.empty()) {
        Row row = pending.back();
        pending.pop_back();
        rows.push_back(row);
        const std::string name = tree.Text(row.hItem);
        ASSERT_NO_FATAL_FAILURE(ClickItem(hMain, tree, row.hItem, name));
        ::PostMessageA(hTree, WM_KEYDOWN, VK_RIGHT, 0);
        ASSERT_TRUE(Answers(hMain)) << "the program stopped answering after opening " << name;
        std::vector<HTREEITEM> children = tree.Children(row.hItem);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const std::string child = tree.Text(*it);
            pending.push_back({*it, row.hItem == rows.front().hItem ? child : row.path + "\\" + child});
        }
    }
    ASSERT_EQ(6u, rows.size()) << "the root, C:, the source and its three folders";

    // The person ticks one folder: a click on it and the space bar.
    HTREEITEM hKeep = nullptr;
    for (const Row& row : rows)
        hKeep = row.path == std::string(kSource) + "\\keep" ? row.hItem : hKeep;
    ASSERT_NE(nullptr, hKeep);
    ASSERT_NO_FATAL_FAILURE(ClickItem(hMain, tree, hKeep, "keep"));
    ::PostMessageA(hTree, WM_KEYDOWN, VK_SPACE, 0);
    ASSERT_TRUE(WaitLong([&] { return tree.State(hKeep) == 2 || tree.State(hKeep) == 4; }, kAnswerMs));
    ASSERT_TRUE(Answers(hMain));
    ::RedrawWindow(hTree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(Answers(hMain));

    // What the screen shows ticked: each folder with a check mark comes back whole.
    std::set<std::string> expected;
    std::vector<std::string> shownTicked;
    for (const Row& row : rows) {
        if (!ShowsTick(tree, row.hItem))
            continue;
        shownTicked.push_back(row.path.empty() ? "(the backup's root)" : row.path);
        for (const char* pszFile : kSourceFiles) {
            const std::string source = std::string(kSource) + "\\" + pszFile;
            if (row.path.empty() || source.compare(0, row.path.size() + 1, row.path + "\\") == 0)
                expected.insert(source.substr(3));
        }
    }
    const CString shot = SaveScreenshot(::GetDesktopWindow(), "program_trees_restore");
    std::cout << "picture: " << (LPCSTR)shot << std::endl;
    std::string ticked;
    for (const std::string& path : shownTicked)
        ticked += path + "; ";
    EXPECT_EQ((std::set<std::string>{"zelvo-program-trees\\keep\\a.txt", "zelvo-program-trees\\keep\\deep\\b.txt"}), expected)
        << "shown ticked: " << ticked;

    // Restored below the folder.
    HWND hFolders = ::GetParent(hTree);
    HWND hMode = ::GetDlgItem(hFolders, IDC_RFOLD_MODE);
    ::SendMessageA(hMode, CB_SETCURSEL, CPage_RestoreFolders::modeBelow, 0);
    ::SendMessageA(hFolders, WM_COMMAND, MAKEWPARAM(IDC_RFOLD_MODE, CBN_SELCHANGE), (LPARAM)hMode);
    ::SendMessageA(::GetDlgItem(hFolders, IDC_RFOLD_FOLDER), WM_SETTEXT, 0, (LPARAM)target.c_str());
    ::PostMessageA(FindDescendant(hMain, IDC_PAGES_NEXT), BM_CLICK, 0, 0);
    HWND hConfirm = nullptr;
    ASSERT_TRUE(WaitLong(
        [&] {
            hConfirm = ::FindWindowA(nullptr, "Restore Confirmation");
            return hConfirm != nullptr && ::IsWindowVisible(hConfirm) && ::IsWindowEnabled(::GetDlgItem(hConfirm, IDOK));
        },
        kAnswerMs))
        << "no restore confirmation";
    ::PostMessageA(::GetDlgItem(hConfirm, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitLong([&] { return !::IsWindow(hConfirm); }, kAnswerMs)) << "the confirmation stays";
    const std::string done = (LPCSTR)LoadText(IDS_RESTORE_DONE);
    std::string status;
    ASSERT_TRUE(WaitLong([&] { return (status = WindowText(FindDescendant(hMain, IDC_RPROG_STATUS))) == done; }, 60000))
        << "the restore does not end: " << status << "; " << (LPCSTR)SaveScreenshot(::GetDesktopWindow(), "program_trees_restoring");
    std::vector<std::string> restored = FilesBelow(target);
    EXPECT_EQ(expected, std::set<std::string>(restored.begin(), restored.end())) << "shown ticked: " << ticked;
    for (const std::string& file : restored)
        EXPECT_EQ(ReadWholeFile("C:\\" + file), ReadWholeFile(target + "\\" + file)) << file;
}

}  // namespace program_trees
