#include "ui/tests/smalldialogs/DialogWatch.h"

#include "mfc/testkit/Screenshot.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The watch of each watched thread.
thread_local DialogWatch* t_pWatch = nullptr;
thread_local HHOOK t_hHook = nullptr;
thread_local HHOOK t_hShownHook = nullptr;

// Sent to a window of a watched thread with the work to run there (lParam a RunRequest).
const UINT kRunMessage = ::RegisterWindowMessageA("ZelvoTestRunOnWindowThread");

struct RunRequest
{
    const std::function<void()>* pFn;
    bool bRan;
};

bool IsDialogWindow(HWND hWnd)
{
    char name[16] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    return lstrcmpA(name, "#32770") == 0;
}

}  // namespace

DialogWatch::DialogWatch() : m_hHook(nullptr), m_hShownHook(nullptr)
{
    EXPECT_EQ(t_pWatch, nullptr) << "one dialog watch per thread";
    t_pWatch = this;
    m_hHook = ::SetWindowsHookExA(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
    m_hShownHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, ShownProc, nullptr, ::GetCurrentThreadId());
    t_hHook = m_hHook;
    t_hShownHook = m_hShownHook;
    EXPECT_NE(nullptr, m_hHook);
    EXPECT_NE(nullptr, m_hShownHook);
}

DialogWatch::~DialogWatch()
{
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    if (m_hShownHook != nullptr)
        ::UnhookWindowsHookEx(m_hShownHook);
    if (t_pWatch == this) {
        t_pWatch = nullptr;
        t_hHook = nullptr;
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
        for (HWND h : pWatch->m_dialogs)
            bKnown = bKnown || h == pCall->hwnd;
        if (!bKnown) {
            pWatch->m_dialogs.push_back(pCall->hwnd);
            pWatch->m_changed.notify_all();
        }
    }
    return ::CallNextHookEx(t_hShownHook, nCode, wParam, lParam);
}

LRESULT CALLBACK DialogWatch::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    DialogWatch* pWatch = t_pWatch;
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    if (pWatch != nullptr && nCode == HCBT_DESTROYWND) {
        std::lock_guard<std::mutex> guard(pWatch->m_lock);
        pWatch->m_destroyed.push_back(hWnd);
        pWatch->m_changed.notify_all();
    }
    return ::CallNextHookEx(t_hHook, nCode, wParam, lParam);
}

HWND DialogWatch::WaitForDialog(size_t nIndex, DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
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

BOOL DialogWatch::WaitGone(HWND hWnd, DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(dwTimeoutMs), [&] {
        for (HWND h : m_destroyed) {
            if (h == hWnd)
                return true;
        }
        return false;
    });
}

INT_PTR RunDialog(const std::function<INT_PTR()>& showDialog, const std::function<void(HWND)>& script)
{
    DialogWatch watch;
    HANDLE hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread scriptThread([&watch, &script, hDone] {
        HWND hDlg = watch.WaitForDialog(0);
        if (hDlg != nullptr) {
            script(hDlg);
            if (!watch.WaitGone(hDlg)) {
                ADD_FAILURE() << "the script left the dialog open: cancelled";
                ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
            }
        }
        ::SetEvent(hDone);
    });
    INT_PTR nResult = showDialog();
    // A script that waits for a dialog that never came gives up by itself.
    PumpUntilSignaled(hDone, 2 * kWindowWaitMs);
    scriptThread.join();
    ::CloseHandle(hDone);
    return nResult;
}

BOOL RunOnWindowThread(HWND hWnd, const std::function<void()>& fn)
{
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
    if (drawn.empty() || drawn.size() != shown.size())
        return false;
    size_t nSame = 0;
    size_t nBlack = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        nSame += drawn[i] == shown[i];
        nBlack += drawn[i] == RGB(0, 0, 0);
    }
    return nSame * 100 >= drawn.size() * 95 && nBlack * 5 < drawn.size();
}

HTREEITEM FindTreeItem(HWND hTree, HTREEITEM hParent, LPCSTR pszText)
{
    HTREEITEM hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, hParent ? TVGN_CHILD : TVGN_ROOT,
                                                (LPARAM)hParent);
    for (; hItem != nullptr; hItem = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem)) {
        char szText[MAX_PATH] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = szText;
        item.cchTextMax = sizeof(szText);
        ::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
        if (lstrcmpiA(szText, pszText) == 0)
            return hItem;
    }
    return nullptr;
}

DEV_BROADCAST_VOLUME VolumeBroadcast(char cDrive, WORD wFlags)
{
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << (cDrive - 'A');
    volume.dbcv_flags = wFlags;
    return volume;
}
