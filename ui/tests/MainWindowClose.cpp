/*
 * Asks a window to close, then polls until it is hidden or gone; in each round it looks through
 * the top-level windows for a question of the same thread and presses its OK button.
 */
#include "ui/tests/MainWindowClose.h"

#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"

namespace {

struct Search
{
    DWORD dwThread;
    HWND hMain;
    HWND hFound;
};

// A visible window of the main window's thread, other than it, that the close brought up.
BOOL CALLBACK FindQuestion(HWND hWnd, LPARAM lParam)
{
    Search* pSearch = (Search*)lParam;
    if (hWnd == pSearch->hMain || !::IsWindowVisible(hWnd) ||
        ::GetWindowThreadProcessId(hWnd, nullptr) != pSearch->dwThread)
        return TRUE;
    if (::GetDlgItem(hWnd, IDC_EXIT_DONT_ASK) != nullptr || ::GetDlgItem(hWnd, kMessageBoxTextId) != nullptr) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL CloseMainWindow(HWND hMain)
{
    // The thread is read before the close is posted, since a destroyed window no longer has one.
    Search search = {::GetWindowThreadProcessId(hMain, nullptr), hMain, nullptr};
    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    return PollUntil([&] {
        if (!::IsWindow(hMain) || !::IsWindowVisible(hMain))
            return true;
        // Cleared so that a question already answered is not clicked again.
        search.hFound = nullptr;
        ::EnumWindows(FindQuestion, (LPARAM)&search);
        if (search.hFound != nullptr)
            ClickButton(search.hFound, IDOK);
        return false;
    });
}
