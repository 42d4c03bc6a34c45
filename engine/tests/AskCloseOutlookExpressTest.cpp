// Asking for Outlook Express to be closed: a stand-in window of its class (or only its title) on a
// thread of its own, as the real program's window lives in another process.
#include "engine/BackupManger.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/UnattendedPrompts.h"

#include <gtest/gtest.h>

#include <process.h>

namespace {

// Checks what AskCloseOutlookExpress answers, 0 to go on and 1 to stop, when a window is found by
// its class, by its title only, or not at all. A test that needs a window makes it first, then
// scripts the answers to the message boxes or makes the prompts unattended, then calls the
// manager. The window's thread runs a message loop of its own, so it can handle messages while the
// test's thread is still inside the call.
const DWORD kThreadWaitMs = 20000;

class StandInWindow
{
public:
    // Both strings are kept as pointers and read on the window's thread, so they must outlive the
    // object, as literals do.
    StandInWindow(LPCSTR pszClass, LPCSTR pszTitle) : m_pszClass(pszClass), m_pszTitle(pszTitle)
    {
        m_hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = (HANDLE)_beginthreadex(nullptr, 0, &StandInWindow::Run, this, 0, nullptr);
        ::WaitForSingleObject(m_hReady, kThreadWaitMs);
    }
    ~StandInWindow()
    {
        // A window can be destroyed only by the thread that created it, so the close is posted:
        // DefWindowProcA destroys the window, WM_DESTROY posts the quit message, and the loop in
        // Run ends. The handles are closed after the wait for that.
        if (::IsWindow(m_hWnd))
            ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        ::WaitForSingleObject(m_hThread, kThreadWaitMs);
        ::CloseHandle(m_hThread);
        ::CloseHandle(m_hReady);
    }
    StandInWindow(const StandInWindow&) = delete;
    StandInWindow& operator=(const StandInWindow&) = delete;

    // The handle is not cleared when the window goes, so the tests ask IsWindow about it.
    HWND Get() const { return m_hWnd; }

private:
    static unsigned __stdcall Run(void* pParam)
    {
        StandInWindow* pThis = static_cast<StandInWindow*>(pParam);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &StandInWindow::WindowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = pThis->m_pszClass;
        ::RegisterClassA(&wc);
        pThis->m_hWnd = ::CreateWindowExA(0, pThis->m_pszClass, pThis->m_pszTitle, WS_OVERLAPPED, 0, 0, 100, 100,
                                          nullptr, nullptr, wc.hInstance, nullptr);
        ::SetEvent(pThis->m_hReady);
        MSG msg;
        // When the window could not be created no quit message would come, so the loop is skipped
        // and the thread ends.
        while (pThis->m_hWnd != nullptr && ::GetMessageA(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageA(&msg);
        ::UnregisterClassA(pThis->m_pszClass, wc.hInstance);
        return 0;
    }
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_DESTROY)
            ::PostQuitMessage(0);
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    LPCSTR m_pszClass;
    LPCSTR m_pszTitle;
    HANDLE m_hReady;
    HANDLE m_hThread;
    HWND m_hWnd = nullptr;
};

class AskCloseOutlookExpressTest : public ::testing::Test
{
protected:
    CTestResourceModule m_pentra{"Pentra.dll"};
};

TEST_F(AskCloseOutlookExpressTest, NothingRunning)
{
    PromptScript script;
    EXPECT_EQ(0, GetBackupManager().AskCloseOutlookExpress(TRUE));
    EXPECT_EQ(0, GetBackupManager().AskCloseOutlookExpress(FALSE));
}

TEST_F(AskCloseOutlookExpressTest, YesClosesTheWindow)
{
    StandInWindow window("Outlook Express Browser Class", "Inbox - Outlook Express");
    ASSERT_TRUE(::IsWindow(window.Get()));
    PromptScript script;
    script.ExpectMessageBox(IDYES, "Microsoft Outlook Express is running!\nYou can't proceed unless you close");
    EXPECT_EQ(0, GetBackupManager().AskCloseOutlookExpress(TRUE));
    // Asked right after the call, without waiting, so the call may answer 0 only once the window
    // is gone.
    EXPECT_FALSE(::IsWindow(window.Get()));
    ASSERT_EQ(1u, script.Asked().size());
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONWARNING), script.Asked()[0].nType);
    EXPECT_EQ("Warning", std::string((LPCSTR)script.Asked()[0].strCaption));
}

TEST_F(AskCloseOutlookExpressTest, NoStops)
{
    StandInWindow window("Outlook Express Browser Class", "Inbox - Outlook Express");
    {
        PromptScript script;
        script.ExpectMessageBox(IDNO, "Do you want Zelvo to close it for you?");
        EXPECT_EQ(1, GetBackupManager().AskCloseOutlookExpress(TRUE));
    }
    EXPECT_TRUE(::IsWindow(window.Get()));
    // Not to ask: a running Outlook Express stops.
    PromptScript script;
    EXPECT_EQ(1, GetBackupManager().AskCloseOutlookExpress(FALSE));
}

TEST_F(AskCloseOutlookExpressTest, FoundByTitleOnly)
{
    StandInWindow window("Zelvo Test Frame", "Outlook Express");
    PromptScript script;
    // One box for each call: the second call still finds the window, so OK goes on without closing
    // it.
    script.ExpectMessageBox(IDOK, "it's recommended you close Outlook Express");
    script.ExpectMessageBox(IDCANCEL, "it's recommended you close Outlook Express");
    EXPECT_EQ(0, GetBackupManager().AskCloseOutlookExpress(TRUE));
    EXPECT_EQ(1, GetBackupManager().AskCloseOutlookExpress(TRUE));
    EXPECT_EQ(UINT(MB_OKCANCEL | MB_ICONINFORMATION), script.Asked()[0].nType);
}

// Although TRUE allows a question, an unattended run gets 0, logs no prompt and leaves the window
// open.
TEST_F(AskCloseOutlookExpressTest, UnattendedGoesOnWithoutAQuestion)
{
    StandInWindow window("Outlook Express Browser Class", "Inbox - Outlook Express");
    UnattendedPrompts unattended;
    EXPECT_EQ(0, GetBackupManager().AskCloseOutlookExpress(TRUE));
    EXPECT_TRUE(unattended.Logged().empty());
    EXPECT_TRUE(::IsWindow(window.Get()));
}

}  // namespace
