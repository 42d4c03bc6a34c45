/*
 * Prepares a job's ticks and preferences in the test's own process, then works the windows of the
 * program running in another one. The finders return null while nothing matches, so they serve as
 * conditions that the waits poll until the program has caught up. Clicks and keys are mostly
 * posted, and each step waits for its visible effect before the next one relies on it. A failed
 * ASSERT leaves only the helper it stands in, so callers wrap these helpers in
 * ASSERT_NO_FATAL_FAILURE or check for the failure themselves.
 */
#include "ui/tests/mainprogram/ProgramJobSupport.h"

#include "classlib/ItemsTreeWnd.h"
#include "controls/ShellSelectionList.h"
#include "controls/tests/ShellTreeHost.h"
#include "engine/JobFolders.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/Screenshot.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/GPage_SummaryWnd.h"
#include "ui/wizard/Page_RestoreFolders.h"

#include <gtest/gtest.h>

#include <commctrl.h>

bool SaveMyFilesTick(const std::string& folder)
{
    return SaveMyFilesTicks({folder});
}

bool SaveMyFilesTicks(const std::vector<std::string>& folders)
{
    ShellTreeHost host;
    if (!host.Create())
        return false;
    host.m_tree.Fill(nullptr, TRUE, FALSE);
    for (const std::string& folder : folders) {
        CPidl pidl;
        pidl.Attach(CShellFolderTree::GetPidlFromPath(folder.c_str()));
        HTREEITEM hFolder = host.m_tree.FindItemByPidl(pidl.Get(), TRUE);
        if (hFolder == nullptr)
            return false;
        host.m_tree.CheckItem(hFolder, CItemsTreeWnd::CHECK);
    }
    // Reached only once every folder was found and ticked: a folder missing from the tree returns
    // false earlier and leaves a file saved before untouched.
    return CShellSelectionList::SaveTreeWindow(host.m_tree.m_hWnd, GetProjectFolderPath("Shell.xsel")) != FALSE;
}

void MakeQuietSettings(CSettings& settings)
{
    // Load comes first, so the preferences not set below keep their saved values and the four set
    // here are not overwritten.
    settings.Load();
    settings.m_nRunT = 1;
    settings.m_nUpgrade = 0;
    settings.m_nP_ShowBackupLog = 0;
    settings.m_nEnableSound = 0;
}

// EnumChildWindows goes down through all levels, so a control inside a nested page is found where
// GetDlgItem on the main window would miss it. The parent must not be null: Windows would then go
// through the top-level windows instead.
HWND FindDescendant(HWND hParent, int nID)
{
    struct Search
    {
        int nID;
        HWND hFound;
    } search = {nID, nullptr};
    ::EnumChildWindows(
        hParent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            // IsWindowVisible also fails when a parent is hidden, so a control with the same id on
            // a page not shown is passed over.
            if (::GetDlgCtrlID(hWnd) != pSearch->nID || !::IsWindowVisible(hWnd))
                return TRUE;
            pSearch->hFound = hWnd;
            return FALSE;
        },
        (LPARAM)&search);
    return search.hFound;
}

HWND FindPopupMenu()
{
    HWND hMenu = nullptr;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            // A longer class name is cut to 15 characters and still cannot equal the six of the
            // menu class.
            char name[16] = "";
            ::GetClassNameA(hWnd, name, sizeof(name));
            // #32768 is the system's window class for menus. The search covers the whole desktop,
            // so a menu of any process counts.
            if (lstrcmpA(name, "#32768") != 0 || !::IsWindowVisible(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        (LPARAM)&hMenu);
    return hMenu;
}

HWND FindMessageBoxOf(HWND hOwner)
{
    struct Search
    {
        HWND hOwner;
        HWND hBox;
    } search = {hOwner, nullptr};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            char szClass[16] = "";
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            // GW_OWNER gives null for a window without an owner, so a null hOwner matches only
            // message boxes that nobody owns.
            if (!::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER) != pSearch->hOwner ||
                strcmp(szClass, "#32770") != 0 || ::GetDlgItem(hWnd, kMessageBoxTextId) == nullptr)
                return TRUE;
            pSearch->hBox = hWnd;
            return FALSE;
        },
        (LPARAM)&search);
    return search.hBox;
}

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
            // GetDlgItem sees direct children only: the control must lie directly on the top-level
            // window, not on a page inside it.
            if (!::IsWindowVisible(hWnd) || ::GetDlgItem(hWnd, pSearch->nID) == nullptr)
                return TRUE;
            pSearch->hFound = hWnd;
            return FALSE;
        },
        (LPARAM)&search);
    return search.hFound;
}

std::string WindowText(HWND hWnd)
{
    // WM_GETTEXT is sent because GetWindowText does not read a control's text in another process.
    // Text beyond 511 characters is cut.
    char szText[512] = "";
    if (hWnd != nullptr)
        ::SendMessageA(hWnd, WM_GETTEXT, sizeof(szText), (LPARAM)szText);
    return szText;
}

bool WaitLong(const std::function<bool()>& condition, DWORD dwMs)
{
    const DWORD dwStart = ::GetTickCount();
    while (!ProgramRun::WaitUntil(condition)) {
        // The limit is checked only between rounds of WaitUntil, so the wait can overrun dwMs by
        // up to a round. The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00
        // to 0x100 it is 0x200, 512 ms.
        if (::GetTickCount() - dwStart > dwMs)
            return false;
    }
    return true;
}

namespace {

// The click is posted, since a sent one would not return while a modal box it opened is still up.
void ClickDescendant(HWND hMain, int nID)
{
    HWND hButton = FindDescendant(hMain, nID);
    ASSERT_NE(nullptr, hButton) << nID;
    ::PostMessageA(hButton, BM_CLICK, 0, 0);
}

}  // namespace

void ChooseFromJobsMenu(HWND hMain, const std::string& job)
{
    CStringArray names;
    ListJobNames(names);
    int nIndex = -1;
    for (int i = 0; i < names.GetSize(); ++i)
        nIndex = job == (LPCSTR)names[i] ? i : nIndex;
    ASSERT_GE(nIndex, 0) << "no saved job " << job;
    HWND hJobs = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hJobs = FindDescendant(hMain, IDC_HOME_JOBS)) != nullptr; }));
    ::PostMessageA(hJobs, BM_CLICK, 0, 0);
    HWND hMenu = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&hMenu] { return (hMenu = FindPopupMenu()) != nullptr; })) << "no jobs menu";
    // The first Down selects the first item, so index 2 takes three. This relies on the menu
    // listing the jobs in the order of ListJobNames.
    for (int i = 0; i <= nIndex; ++i)
        ::PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(hMenu, WM_KEYDOWN, VK_RETURN, 0);
}

void StartRestoreBelow(HWND hMain, const std::string& job, const std::string& folder, int nFileExists)
{
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return WindowText(FindDescendant(hMain, IDC_RINFO_NAME)) == job; }))
        << "the backup is not shown";
    ASSERT_NO_FATAL_FAILURE(ClickDescendant(hMain, IDC_PAGES_NEXT));
    ASSERT_TRUE(ProgramRun::WaitUntil([hMain] { return FindDescendant(hMain, IDC_RITEMS_TO_FOLDERS) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(ClickDescendant(hMain, IDC_RITEMS_TO_FOLDERS));
    HWND hTree = nullptr;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hTree = FindDescendant(hMain, IDC_RFOLD_TREE)) != nullptr; }));
    // The mode box, the folder field and the button for files already there are looked up as the
    // tree's siblings on this page.
    HWND hFolders = ::GetParent(hTree);
    ASSERT_TRUE(ProgramRun::WaitUntil([hTree] { return ::SendMessageA(hTree, TVM_GETCOUNT, 0, 0) >= 2; }))
        << "the backup's folders are not shown";
    // A click below the rows puts the focus into the tree on its first row; the row below it
    // (the drive) ticked with the space bar.
    RECT client;
    ::GetClientRect(hTree, &client);
    // In client coordinates, four pixels above the bottom edge; the rows must not reach that far
    // down.
    const LPARAM below = MAKELPARAM(client.right / 2, client.bottom - 4);
    ::PostMessageA(hTree, WM_LBUTTONDOWN, MK_LBUTTON, below);
    ::PostMessageA(hTree, WM_LBUTTONUP, 0, below);
    ::PostMessageA(hTree, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(hTree, WM_KEYDOWN, VK_SPACE, 0);
    ASSERT_TRUE(ProgramRun::WaitUntil([hTree] {
        const LPARAM hDrive = ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        // The state image index lies in bits 12 to 15, so 0x2000 gives 2. This message carries no
        // pointer, unlike TVM_GETITEM, and so works across processes.
        const LRESULT nState = ::SendMessageA(hTree, TVM_GETITEMSTATE, (WPARAM)hDrive, TVIS_STATEIMAGEMASK) >> 12;
        return hDrive != 0 && hDrive != ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0) &&
               (nState == CItemsTreeWnd::STATE_CHECKED || nState == CItemsTreeWnd::STATE_CHECKED_SUB_CHECKED);
    })) << "the drive is not ticked: state "
        << (::SendMessageA(hTree, TVM_GETITEMSTATE, ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0),
                           TVIS_STATEIMAGEMASK) >> 12);
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the notification is sent to the page by hand;
    // otherwise it would not learn of the new mode.
    HWND hMode = ::GetDlgItem(hFolders, IDC_RFOLD_MODE);
    ::SendMessageA(hMode, CB_SETCURSEL, CPage_RestoreFolders::modeBelow, 0);
    ::SendMessageA(hFolders, WM_COMMAND, MAKEWPARAM(IDC_RFOLD_MODE, CBN_SELCHANGE), (LPARAM)hMode);
    ::SendMessageA(::GetDlgItem(hFolders, IDC_RFOLD_FOLDER), WM_SETTEXT, 0, (LPARAM)folder.c_str());
    // The default -1 leaves the setting alone. The choice is added to the first button's id, so
    // the three ids must be consecutive.
    if (nFileExists >= 0) {
        ::PostMessageA(::GetDlgItem(hFolders, IDC_RFOLD_FILES_THERE), BM_CLICK, 0, 0);
        HWND hExists = nullptr;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] { return (hExists = FindWindowWith(IDC_FILE_EXISTS_KEEP)) != nullptr; }))
            << "no advanced settings";
        ::SendMessageA(::GetDlgItem(hExists, IDC_FILE_EXISTS_KEEP + nFileExists), BM_CLICK, 0, 0);
        ::PostMessageA(::GetDlgItem(hExists, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(ProgramRun::WaitUntil([hExists] { return !::IsWindow(hExists); })) << "the advanced settings stay";
    }
    ASSERT_NO_FATAL_FAILURE(ClickDescendant(hMain, IDC_PAGES_NEXT));
    HWND hConfirm = nullptr;
    // A click on a box that is not shown yet, or that still sets itself up, is lost: the box is
    // clicked once it shows, and again until it goes.
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        hConfirm = ::FindWindowA(nullptr, "Restore Confirmation");
        return hConfirm != nullptr && ::IsWindowVisible(hConfirm) && ::IsWindowEnabled(::GetDlgItem(hConfirm, IDOK));
    })) << "no restore confirmation";
    bool bGone = false;
    // Each try posts one click and waits up to one round for the box to go.
    for (int nTry = 0; nTry < 5 && !bGone; ++nTry) {
        ::PostMessageA(::GetDlgItem(hConfirm, IDOK), BM_CLICK, 0, 0);
        bGone = ProgramRun::WaitUntil([hConfirm] { return !::IsWindow(hConfirm); });
    }
    ASSERT_TRUE(bGone) << "the restore confirmation stays";
}

std::string WaitForRestoreEnd(HWND hMain)
{
    const std::string done = (LPCSTR)LoadText(IDS_RESTORE_DONE);
    const std::string notDone = (LPCSTR)LoadText(IDS_RESTORE_NOT_DONE);
    std::string status;
    EXPECT_TRUE(WaitLong(
        [&] {
            status = WindowText(FindDescendant(hMain, IDC_RPROG_STATUS));
            // Success must match the whole text, failure only its beginning, as more may follow.
            // While the status control is not shown the text is empty and the wait goes on.
            return status == done || status.compare(0, notDone.size(), notDone) == 0;
        },
        60000))
        << "the restore does not end: " << status;
    // After a timeout this is the last status read, as EXPECT does not end the function.
    return status;
}

// The hold is set when the caller creates run; the hold argument serves only the failure message.
void RestoreBelowUntilHeld(HeldProgram& run, const std::string& job, const std::string& folder, const std::string& hold)
{
    ASSERT_TRUE(run.Run().Started());
    HWND hMain = run.Run().WaitForWindow(CGPage_SummaryWnd::kWindowId, "Zelvo Backup");
    ASSERT_NE(nullptr, hMain);
    ASSERT_NO_FATAL_FAILURE(StartRestoreBelow(hMain, job, folder, 2));
    // A click on Restore Now that comes before the confirmation is ready to take it is lost: the
    // person clicks again.
    const bool bHeld = WaitLong(
        [&run] {
            if (HWND hConfirm = ::FindWindowA(nullptr, "Restore Confirmation"))
                ::PostMessageA(::GetDlgItem(hConfirm, IDOK), BM_CLICK, 0, 0);
            return run.IsHeld();
        },
        120000);
    // Taken before the assertion below, which leaves the function.
    if (!bHeld)
        SaveScreenshot(::GetDesktopWindow(), "program_restore_not_held");
    ASSERT_TRUE(bHeld) << "the restore never reached " << hold << ": "
                       << WindowText(FindDescendant(hMain, IDC_RPROG_STATUS));
}
