/*
 * Lets a second thread operate a modal dialog while the test's thread is held in the dialog's
 * loop. Two hooks on the test's thread follow the dialog and set three events as it appears, is
 * shown and is destroyed; the script thread waits for these in turn around the script. Finish
 * joins that thread while pumping messages, and the destructor calls it before it removes the
 * hooks and closes the events.
 */
#include "mfc/testkit/ModalDriver.h"

#include "mfc/testkit/WindowDriver.h"

#include <gtest/gtest.h>

#include <process.h>

namespace {

// The driver waiting on this thread; one at a time.
thread_local CModalDriver* t_pDriver = nullptr;

}  // namespace

CModalDriver::CModalDriver(std::function<void(HWND)> script, DWORD dwTimeoutMs)
    : m_script(std::move(script)), m_dwTimeoutMs(dwTimeoutMs), m_hHook(nullptr), m_hShowHook(nullptr),
      m_hAppeared(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_hShown(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hGone(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hThread(nullptr), m_hWndDialog(nullptr),
      m_bAppeared(FALSE), m_bFinished(FALSE)
{
    EXPECT_EQ(t_pDriver, nullptr) << "one modal driver at a time";
    t_pDriver = this;
    m_hHook = ::SetWindowsHookExA(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
    m_hShowHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, ::GetCurrentThreadId());
    // Started last, when the events and hooks it depends on are in place.
    m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ScriptThread, this, 0, nullptr));
}

CModalDriver::~CModalDriver()
{
    Finish();
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    if (m_hShowHook != nullptr)
        ::UnhookWindowsHookEx(m_hShowHook);
    if (t_pDriver == this)
        t_pDriver = nullptr;
    ::CloseHandle(m_hAppeared);
    ::CloseHandle(m_hShown);
    ::CloseHandle(m_hGone);
}

LRESULT CALLBACK CModalDriver::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Only the first dialog is taken: once m_bAppeared is set, later ones, such as a message box
    // the script brings up, pass unnoticed.
    CModalDriver* pDriver = t_pDriver;
    HHOOK hHook = pDriver != nullptr ? pDriver->m_hHook : nullptr;
    // Activation comes once the dialog is initialised and about to be shown.
    if (pDriver != nullptr && nCode == HCBT_ACTIVATE && !pDriver->m_bAppeared &&
        IsDialogWindow(reinterpret_cast<HWND>(wParam))) {
        pDriver->m_bAppeared = TRUE;
        // Stored before the event is set, because the script thread reads the handle as soon as
        // its wait ends.
        pDriver->m_hWndDialog = reinterpret_cast<HWND>(wParam);
        ::SetEvent(pDriver->m_hAppeared);
        // A window already visible when activated may get no later position change, so it is
        // reported as shown here.
        if (::IsWindowVisible(pDriver->m_hWndDialog))
            ::SetEvent(pDriver->m_hShown);
    }
    if (pDriver != nullptr && nCode == HCBT_DESTROYWND && pDriver->m_bAppeared &&
        reinterpret_cast<HWND>(wParam) == pDriver->m_hWndDialog)
        ::SetEvent(pDriver->m_hGone);
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CModalDriver::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CModalDriver* pDriver = t_pDriver;
    HHOOK hHook = pDriver != nullptr ? pDriver->m_hShowHook : nullptr;
    const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The style is visible by the time the window hears its position changed.
    if (pDriver != nullptr && nCode == HC_ACTION && pDriver->m_bAppeared && pMsg->hwnd == pDriver->m_hWndDialog &&
        pMsg->message == WM_WINDOWPOSCHANGED && ::IsWindowVisible(pMsg->hwnd))
        ::SetEvent(pDriver->m_hShown);
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

unsigned __stdcall CModalDriver::ScriptThread(void* pParam)
{
    static_cast<CModalDriver*>(pParam)->RunScript();
    return 0;
}

void CModalDriver::RunScript()
{
    if (::WaitForSingleObject(m_hAppeared, m_dwTimeoutMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "no dialog appeared";
        return;
    }
    // A dialog that ends before it is shown still gets its script, which then acts on nothing.
    const HANDLE shownOrGone[] = {m_hShown, m_hGone};
    // After a time-out the failure is noted but the script still runs, so that it can close the
    // dialog.
    if (::WaitForMultipleObjects(2, shownOrGone, FALSE, m_dwTimeoutMs) == WAIT_TIMEOUT)
        ADD_FAILURE() << "the dialog was never shown";
    m_script(m_hWndDialog);
    if (::WaitForSingleObject(m_hGone, m_dwTimeoutMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the script left the dialog open: cancelled";
        ::PostMessageA(m_hWndDialog, WM_COMMAND, IDCANCEL, 0);
    }
}

BOOL CModalDriver::Finish()
{
    // The thread has been joined already: a second call, as from the destructor, gives the first
    // result again.
    if (m_hThread == nullptr)
        return m_bFinished;
    // Pumping matters here: a script still sending messages to this thread's windows would
    // otherwise wait for an answer while this thread waits for it.
    m_bFinished = PumpUntilSignaled(m_hThread, m_dwTimeoutMs * 2) && m_bAppeared;
    if (::WaitForSingleObject(m_hThread, 0) != WAIT_OBJECT_0) {
        // The thread uses this object's members, so the object must not go away before the thread
        // has ended, however long that takes.
        ADD_FAILURE() << "the modal script did not end";
        ::WaitForSingleObject(m_hThread, INFINITE);
    }
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
    return m_bFinished;
}

INT_PTR DoModalDriven(CDialog& dialog, std::function<void(HWND)> script)
{
    // Made before DoModal, so that the hooks are in place when the dialog is activated.
    CModalDriver driver(std::move(script));
    INT_PTR nResult = dialog.DoModal();
    EXPECT_TRUE(driver.Finish());
    return nResult;
}
