/*
 * Checks an event whose Wait ends when the event is reset, not when it is set, and which handles
 * window messages and idle work on the waiting thread meanwhile. CountingWindow and CountingPump
 * record what the wait lets through, while Worker plays the other thread that posts messages and
 * finally resets the event. The window's and the pump's own events keep the two threads in step,
 * so the counts can be exact.
 */
#include "foundation/ManualEvent.h"

#include "foundation/MessagePump.h"
#include "mfc/WinThread.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

const UINT WM_TEST = WM_APP + 1;

// A message-only window that counts the WM_TEST messages it handles and sets an event for each.
class CountingWindow
{
public:
    CountingWindow() : m_handled(FALSE, FALSE)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZelvoManualEventTest";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~CountingWindow() { ::DestroyWindow(m_hWnd); }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;

    HWND m_hWnd;
    int m_nHandled = 0;
    CEvent m_handled;   // auto-reset: one per message
    HANDLE m_hResetOnMessage = nullptr;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        // Messages sent during CreateWindowExA arrive before the constructor has stored its
        // pointer, so this is null for them and they go to the default handling.
        auto* pThis = reinterpret_cast<CountingWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMsg == WM_TEST && pThis != nullptr) {
            ++pThis->m_nHandled;
            // The reset has to come before m_handled is set. The worker waits for m_handled and
            // then for the idle event, and a signal left from an earlier pass would let it go on
            // too soon.
            if (pThis->m_hResetOnMessage != nullptr)
                ::ResetEvent(pThis->m_hResetOnMessage);
            pThis->m_handled.SetEvent();
            return 1;
        }
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
};

// Runs work on a worker thread from construction; the destructor waits for it to end.
class Worker
{
public:
    explicit Worker(std::function<void()> work) : m_work(std::move(work))
    {
        // Started suspended so that m_bAutoDelete is off before the thread can run. Otherwise a
        // short piece of work could end and delete the thread object while this class still uses
        // it.
        m_pThread = AfxBeginThread(
            [](LPVOID p) -> UINT {
                static_cast<Worker*>(p)->m_work();
                return 0;
            },
            this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        m_pThread->m_bAutoDelete = FALSE;
        m_pThread->ResumeThread();
    }
    ~Worker()
    {
        // Work that takes too long is reported as a failure here, but the destructor then waits on
        // without limit, because the work uses this object and the test's local variables.
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(m_pThread->m_hThread, kTestWaitMs));
        ::WaitForSingleObject(m_pThread->m_hThread, INFINITE);
        delete m_pThread;
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    std::function<void()> m_work;
    CWinThread* m_pThread;
};

// Records its idle steps, asking for nSteps of them in each pass, and signals each pass.
class CountingPump : public CMessagePump
{
public:
    explicit CountingPump(LONG nSteps) : m_nSteps(nSteps), m_idle(FALSE, TRUE) { CMessagePump::SetCurrent(this); }
    ~CountingPump() override { CMessagePump::SetCurrent(nullptr); }
    BOOL OnIdle(LONG lCount) override
    {
        m_counts.push_back(lCount);
        if (lCount == 0)
            ++m_nPasses;
        m_idle.SetEvent();
        // TRUE asks for another step in the same pass: with 3 steps, counts 0 and 1 give TRUE and
        // 2 gives FALSE.
        return lCount + 1 < m_nSteps;
    }

    LONG m_nSteps;
    std::vector<LONG> m_counts;
    std::atomic<int> m_nPasses{0};
    CEvent m_idle;   // manual reset
};

}  // namespace

TEST(CManualEvent, SetResetAndIsSet)
{
    CManualEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.IsSet());   // manual reset: testing leaves it signalled
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.IsSet());
    CManualEvent initiallySet(TRUE);
    EXPECT_TRUE(initiallySet.IsSet());
    EXPECT_TRUE(initiallySet.ResetEvent());   // the event's own name keeps Wait in step
    // Wait gives TRUE once the event is not set, so it succeeds here even with no time allowed,
    // and fails below after SetEvent.
    EXPECT_TRUE(initiallySet.Wait(0));
    EXPECT_TRUE(initiallySet.SetEvent());
    EXPECT_FALSE(initiallySet.Wait(0));
}

TEST(CManualEvent, WaitOnAnEventNotSetHandlesWaitingMessagesAndIdleWork)
{
    CountingWindow window;
    CountingPump pump(3);
    for (int i = 0; i < 3; ++i)
        ::PostMessageA(window.m_hWnd, WM_TEST, 0, 0);
    CManualEvent event;
    // The event is not set, so there is nothing to wait for, yet the three posted messages are
    // handled and one idle pass runs to its end before Wait returns.
    EXPECT_TRUE(event.Wait(INFINITE));
    EXPECT_EQ(3, window.m_nHandled);
    EXPECT_EQ(std::vector<LONG>({0, 1, 2}), pump.m_counts);
}

TEST(CManualEvent, WaitReturnsOnceAWorkerResetsAndItsMessagesWereHandled)
{
    CountingWindow window;
    CountingPump pump(1);
    window.m_hResetOnMessage = pump.m_idle;
    CManualEvent running(TRUE);
    const int nMessages = 5;
    // Plain ints are enough although the worker writes them: they are read after the inner block,
    // whose end has waited for the thread.
    int nPassesBefore = 0, nPassesAfter = 0;
    {
        Worker worker([&] {
            // Each message is handled and followed by an idle pass before the next one.
            for (int i = 0; i < nMessages; ++i) {
                ::PostMessageA(window.m_hWnd, WM_TEST, 0, 0);
                ::WaitForSingleObject(window.m_handled, kTestWaitMs);
                ::WaitForSingleObject(pump.m_idle, kTestWaitMs);
            }
            // Nothing arrives for a while: a wait that polls would pass again and again meanwhile.
            nPassesBefore = pump.m_nPasses;
            CEvent never;
            for (int i = 0; i < 2000; ++i)
                never.Lock(0);
            nPassesAfter = pump.m_nPasses;

            ::SendMessageA(window.m_hWnd, WM_TEST, 0, 0);   // answered only while the wait pumps
            for (int i = 0; i < nMessages; ++i)
                ::PostMessageA(window.m_hWnd, WM_TEST, 0, 0);
            running.Reset();
        });
        EXPECT_TRUE(running.Wait(INFINITE));
        // Five messages posted one by one, one sent, and five posted just before the reset make
        // 11. The last five show that Wait empties the queue before it returns.
        EXPECT_EQ(2 * nMessages + 1, window.m_nHandled);
    }
    EXPECT_EQ(nPassesBefore, nPassesAfter);
}

TEST(CManualEvent, WaitEndsAtTheTimeOut)
{
    CManualEvent event(TRUE);
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Wait(30));
    EXPECT_TRUE(event.IsSet());
}

TEST(CManualEvent, WaitEndsWhenTheApplicationQuitsAndPostsTheQuitAgain)
{
    CManualEvent event(TRUE);
    ::PostQuitMessage(5);
    EXPECT_FALSE(event.Wait(INFINITE));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_QUIT, msg.message);
    // The quit posted again carries 0, not the 5 given to PostQuitMessage above.
    EXPECT_EQ(0u, msg.wParam);
}
