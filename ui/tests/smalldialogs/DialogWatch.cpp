/*
 * Lets a second thread follow and operate dialogs that block the thread showing them. A message
 * hook on the watched thread records each newly shown dialog under a lock and wakes the waiters,
 * who ask for dialogs by their order of appearance. The same hook runs functions sent from other
 * threads, which is how pictures and repaints happen on the window's own thread. RunDialog joins
 * both: the dialog blocks the caller while the script runs beside it. A watch must be created and
 * destroyed on the thread it watches, one at a time.
 */
#include "ui/tests/smalldialogs/DialogWatch.h"

#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The watch of each watched thread.
thread_local DialogWatch* t_pWatch = nullptr;
thread_local HHOOK t_hShownHook = nullptr;

// Sent to a window of a watched thread with the work to run there (lParam a RunRequest).
const UINT kRunMessage = ::RegisterWindowMessageA("ZelvoTestRunOnWindowThread");

struct RunRequest
{
    // Points at the sender's function, which stays alive because the sender blocks in SendMessage
    // until the request is handled.
    const std::function<void()>* pFn;
    // Keeps a request from running twice, and tells the sender whether a hook picked it up at all.
    bool bRan;
};

}  // namespace

DialogWatch::DialogWatch() : m_hShownHook(nullptr)
{
    EXPECT_EQ(t_pWatch, nullptr) << "one dialog watch per thread";
    t_pWatch = this;
    // This kind of hook is called after the window procedure has handled the message, so a
    // recorded dialog has already processed its own showing.
    m_hShownHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, ShownProc, nullptr, ::GetCurrentThreadId());
    t_hShownHook = m_hShownHook;
    EXPECT_NE(nullptr, m_hShownHook);
}

DialogWatch::~DialogWatch()
{
    if (m_hShownHook != nullptr)
        ::UnhookWindowsHookEx(m_hShownHook);
    if (t_pWatch == this) {
        t_pWatch = nullptr;
        t_hShownHook = nullptr;
    }
}

LRESULT CALLBACK DialogWatch::ShownProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    DialogWatch* pWatch = t_pWatch;
    const CWPRETSTRUCT* pCall = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (pWatch != nullptr && nCode == HC_ACTION && pCall->message == kRunMessage && pCall->lParam != 0) {
        RunRequest* pRequest = reinterpret_cast<RunRequest*>(pCall->lParam);
        if (!pRequest->bRan) {
            pRequest->bRan = true;
            (*pRequest->pFn)();
        }
    }
    if (pWatch != nullptr && nCode == HC_ACTION && pCall->message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(pCall->lParam)->flags & SWP_SHOWWINDOW) && IsDialogWindow(pCall->hwnd)) {
        std::lock_guard<std::mutex> guard(pWatch->m_lock);
        bool bKnown = false;
        // A dialog hidden and shown again keeps its first index; a second entry would shift the
        // numbers the scripts wait for.
        for (HWND h : pWatch->m_dialogs)
            bKnown = bKnown || h == pCall->hwnd;
        if (!bKnown) {
            pWatch->m_dialogs.push_back(pCall->hwnd);
            pWatch->m_changed.notify_all();
        }
    }
    return ::CallNextHookEx(t_hShownHook, nCode, wParam, lParam);
}

HWND DialogWatch::WaitForDialog(size_t nIndex, DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The condition is tested before waiting, so a dialog that appeared earlier is returned at
    // once. Index 0 needs one entry, index 2 needs three.
    if (!m_changed.wait_for(guard, std::chrono::milliseconds(dwTimeoutMs), [&] { return m_dialogs.size() > nIndex; })) {
        ADD_FAILURE() << "dialog " << nIndex << " did not appear";
        return nullptr;
    }
    return m_dialogs[nIndex];
}

size_t DialogWatch::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dialogs.size();
}

INT_PTR RunDialog(const std::function<INT_PTR()>& showDialog, const std::function<void(HWND)>& script)
{
    // Watched, so that the script can work on the dialog's thread (its pictures and pixels); the
    // script starts once the dialog is on the screen, not at its activation.
    DialogWatch watch;
    CModalDriver driver([&watch, &script](HWND hDlg) {
        if (watch.WaitForDialog(0) != nullptr)
            script(hDlg);
    });
    INT_PTR nResult = showDialog();
    driver.Finish();
    return nResult;
}

BOOL RunOnWindowThread(HWND hWnd, const std::function<void()>& fn)
{
    // On the window's own thread the function runs directly, so no watch is needed there.
    if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) {
        fn();
        return TRUE;
    }
    RunRequest request = {&fn, false};
    ::SendMessageA(hWnd, kRunMessage, 0, (LPARAM)&request);
    EXPECT_TRUE(request.bRan) << "the window's thread has no dialog watch";
    return request.bRan;
}

void Shoot(HWND hWnd, LPCSTR lpszName)
{
    RunOnWindowThread(hWnd, [&] { SaveScreenshot(hWnd, lpszName); });
}

bool ShowsAsDrawn(HWND hWnd)
{
    // Painted whole first, on its own thread.
    RunOnWindowThread(hWnd, [hWnd] { ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME |
                                                                                RDW_ALLCHILDREN | RDW_UPDATENOW); });
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    std::vector<COLORREF> shown = ScreenPixels(rect);
    std::vector<COLORREF> drawn = WindowPixels(hWnd);
    // Without equal, non-empty pixel lists the comparison below would read past an end or pass on
    // nothing.
    if (drawn.empty() || drawn.size() != shown.size())
        return false;
    size_t nSame = 0;
    size_t nBlack = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        nSame += drawn[i] == shown[i];
        nBlack += drawn[i] == RGB(0, 0, 0);
    }
    // At least 95% of the pixels must agree and fewer than a fifth may be black, so two equally
    // black pictures do not pass. Of 10,000 pixels, 9,500 must match and at most 1,999 may be
    // black.
    return nSame * 100 >= drawn.size() * 95 && nBlack * 5 < drawn.size();
}

DEV_BROADCAST_VOLUME VolumeBroadcast(char cDrive, WORD wFlags)
{
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // One bit per drive, A: being bit 0: 'C' gives 1 << 2, which is 4. The letter must be an
    // upper-case one.
    volume.dbcv_unitmask = 1u << (cDrive - 'A');
    volume.dbcv_flags = wFlags;
    return volume;
}
