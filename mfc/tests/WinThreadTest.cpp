/*
 * Exercises the life of a CWinThread: start, suspension, priority, exit code, the deletion of its
 * object, and ends by exception or AfxEndThread. Most tests create the thread suspended, settle
 * m_bAutoDelete or copy the handle, and only then resume it, because a running auto-deleting
 * thread may destroy its object at any moment. Events report what happened on the worker, and
 * WaitForExitCode gives its result. The last test checks that the per-thread handle maps go
 * without damaging the heap.
 */
#include "mfc/WinThread.h"
#include "mfc/Brush.h"
#include "mfc/DC.h"
#include "mfc/Font.h"
#include "mfc/Menu.h"
#include "mfc/Wnd.h"

#include "mfc/Event.h"
#include "mfc/FileException.h"
#include "mfc/tests/ThreadTestSupport.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A thread object that signals when it is destroyed and remembers on which thread.
class ObservedThread : public CWinThread
{
public:
    ObservedThread(AFX_THREADPROC pfn, LPVOID pParam, CEvent& destroyed, DWORD& destroyedOn)
        : CWinThread(pfn, pParam), m_destroyed(destroyed), m_destroyedOn(destroyedOn)
    {
    }
    // The thread is noted before the event is set, so whoever waits on the event can read it
    // afterwards. The CWinThread part is destroyed only after this body.
    ~ObservedThread() override
    {
        m_destroyedOn = ::GetCurrentThreadId();
        m_destroyed.SetEvent();
    }

private:
    CEvent& m_destroyed;
    DWORD& m_destroyedOn;
};

// A handle of the thread's own, valid after an auto-deleting object has closed m_hThread.
HANDLE DuplicateThreadHandle(const CWinThread& thread)
{
    // Stays null if the handle cannot be duplicated. The caller closes it.
    HANDLE h = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), thread.m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    return h;
}

DWORD WaitForExitCode(HANDLE hThread)
{
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, kTestWaitMs));
    // After a timeout the code is STILL_ACTIVE too, which no test here expects as a result.
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeThread(hThread, &code);
    return code;
}

struct Signal
{
    CEvent done;
    int received = 0;
    CWinThread* seenThread = nullptr;
};

UINT SignalDone(LPVOID p)
{
    Signal* s = static_cast<Signal*>(p);
    s->received = 1;
    s->seenThread = AfxGetThread();
    // Set last, so both fields are filled in by the time the waiting test reads them.
    s->done.SetEvent();
    return 0;
}

}  // namespace

TEST(CWinThread, WorkerStartedByAfxBeginThreadSignalsAnEvent)
{
    Signal s;
    CWinThread* pThread = AfxBeginThread(SignalDone, &s);
    ASSERT_NE(nullptr, pThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(s.done, kTestWaitMs));
    EXPECT_EQ(1, s.received);
    // The pointer is only compared, not followed: this thread deletes its own object, perhaps
    // already by now.
    EXPECT_EQ(pThread, s.seenThread);
    EXPECT_EQ(nullptr, AfxGetThread());
}

TEST(CWinThread, SuspendedWorkerWithoutAutoDeleteGivesItsExitCode)
{
    struct Work
    {
        CEvent ran;
        UINT result = 0x1234;
    } work;
    CWinThread* pThread = AfxBeginThread(
        [](LPVOID p) -> UINT {
            Work* w = static_cast<Work*>(p);
            w->ran.SetEvent();
            return w->result;
        },
        &work, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    EXPECT_NE(0u, pThread->m_nThreadID);
    EXPECT_EQ(pThread->m_hThread, (HANDLE)*pThread);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(work.ran, 0));   // suspended: nothing ran yet
    // Has to happen before the resume; otherwise the thread could delete the object and close the
    // handle awaited below.
    pThread->m_bAutoDelete = FALSE;
    // ResumeThread returns the count before the call: 1 for a thread created suspended.
    EXPECT_EQ(1u, pThread->ResumeThread());
    EXPECT_EQ(0x1234u, WaitForExitCode(pThread->m_hThread));
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(work.ran, 0));
    delete pThread;
}

TEST(CWinThread, AutoDeleteDestroysTheObjectOnItsThread)
{
    CEvent destroyed(FALSE, TRUE);
    DWORD destroyedOn = 0;
    // Created by hand, since AfxBeginThread with a function would not make an ObservedThread.
    ObservedThread* pThread =
        new ObservedThread([](LPVOID) -> UINT { return 7; }, nullptr, destroyed, destroyedOn);
    ASSERT_TRUE(pThread->CreateThread(CREATE_SUSPENDED));
    // Number and handle are taken while the thread is suspended; after the resume the object may
    // be gone.
    DWORD id = pThread->m_nThreadID;
    HANDLE h = DuplicateThreadHandle(*pThread);
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(destroyed, kTestWaitMs));
    EXPECT_EQ(id, destroyedOn);
    // The function's 7 must survive the deletion of the object.
    EXPECT_EQ(7u, WaitForExitCode(h));
    ::CloseHandle(h);
}

TEST(CWinThread, ExceptionsEndTheThreadWithAFailureCode)
{
    // Counts its deletions, so the test sees that the thread freed what it caught.
    struct TrackedException : CException
    {
        explicit TrackedException(LONG* pDeleted) : m_pDeleted(pDeleted) {}
        ~TrackedException() override { ::InterlockedIncrement(m_pDeleted); }
        LONG* m_pDeleted;
    };
    // Static, so that the thread functions can reach it without a capture; a lambda with captures
    // does not convert to a plain function pointer.
    static LONG s_deleted = 0;
    struct Case
    {
        const char* name;
        AFX_THREADPROC pfn;
    };
    // One case each for a library exception, one thrown by a library helper, a standard exception
    // and a type that is no class at all.
    const Case cases[] = {
        {"CException*", [](LPVOID) -> UINT { throw new TrackedException(&s_deleted); }},
        {"CFileException*", [](LPVOID) -> UINT { AfxThrowFileException(CFileException::diskFull); }},
        {"std::exception", [](LPVOID) -> UINT { throw std::runtime_error("broken"); }},
        {"int", [](LPVOID) -> UINT { throw 42; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWinThread* pThread = AfxBeginThread(c.pfn, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, pThread);
        pThread->m_bAutoDelete = FALSE;
        pThread->ResumeThread();
        EXPECT_EQ(CWinThread::exitUncaughtException, WaitForExitCode(pThread->m_hThread));
        delete pThread;
    }
    // Only the first case throws a TrackedException: 0 would mean a leak, 2 a double deletion.
    EXPECT_EQ(1, s_deleted);
}

namespace {

// Carries the request to the worker and its traces back. passedEnd must stay false, since
// AfxEndThread does not return.
struct EndRequest
{
    BOOL bDelete;
    // Manual reset: it stays set until the test looks, after the thread has ended.
    CEvent unwound{FALSE, TRUE};
    bool passedEnd = false;
};

// Sets the event when the stack is unwound past it.
struct UnwindWitness
{
    CEvent& event;
    ~UnwindWitness() { event.SetEvent(); }
};

void EndFromDeepInside(EndRequest* r)
{
    // Its destructor runs only if AfxEndThread leaves by unwinding the stack; ending the thread on
    // the spot would skip it.
    UnwindWitness witness{r->unwound};
    AfxEndThread(99, r->bDelete);
}

}  // namespace

TEST(CWinThread, AfxEndThreadUnwindsAndEndsWithItsCode)
{
    for (BOOL bDelete : {TRUE, FALSE}) {
        SCOPED_TRACE(bDelete ? "delete" : "keep");
        EndRequest request{bDelete};
        CEvent destroyed(FALSE, TRUE);
        DWORD destroyedOn = 0;
        ObservedThread* pThread = new ObservedThread(
            [](LPVOID p) -> UINT {
                EndRequest* r = static_cast<EndRequest*>(p);
                EndFromDeepInside(r);
                // Not to be reached. If it were, the exit code would be 1 instead of 99.
                r->passedEnd = true;
                return 1;
            },
            &request, destroyed, destroyedOn);
        ASSERT_TRUE(pThread->CreateThread(CREATE_SUSPENDED));
        // With bDelete TRUE the object closes its own handle as it goes, so the wait needs a
        // separate one.
        HANDLE h = DuplicateThreadHandle(*pThread);
        pThread->ResumeThread();
        EXPECT_EQ(99u, WaitForExitCode(h));
        ::CloseHandle(h);
        // No waiting time is needed: the thread has ended, so the event is either set by now or
        // never will be.
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(request.unwound, 0));
        EXPECT_FALSE(request.passedEnd);
        // The thread has ended: the object is gone exactly when it was to be deleted.
        EXPECT_EQ(bDelete ? WAIT_OBJECT_0 : WAIT_TIMEOUT, ::WaitForSingleObject(destroyed, 0));
        if (!bDelete)
            delete pThread;
    }
}

TEST(CWinThread, AfxEndThreadSwallowedByCatchAllStillDecidesTheExitCode)
{
    // The catch block stops the unwinding and the function returns 6, but the code given to
    // AfxEndThread wins. Code that swallows every exception therefore cannot change how the thread
    // ends.
    UINT code = RunOnWorker([]() -> UINT {
        try {
            AfxEndThread(5);
        } catch (...) {
        }
        return 6;
    });
    EXPECT_EQ(5u, code);
}

TEST(CWinThread, PriorityIsSetBeforeTheWorkerRuns)
{
    const int priorities[] = {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                              THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL};
    for (int priority : priorities) {
        SCOPED_TRACE(priority);
        // The worker reports the priority it sees plus 100, which keeps negative ones positive as
        // exit codes: THREAD_PRIORITY_IDLE is -15 and comes back as 85.
        CWinThread* pThread = AfxBeginThread(
            [](LPVOID) -> UINT { return (UINT)(::GetThreadPriority(::GetCurrentThread()) + 100); }, nullptr,
            priority, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, pThread);
        // Already in force while the thread is still suspended.
        EXPECT_EQ(priority, pThread->GetThreadPriority());
        pThread->m_bAutoDelete = FALSE;
        pThread->ResumeThread();
        EXPECT_EQ((DWORD)(priority + 100), WaitForExitCode(pThread->m_hThread));
        delete pThread;
    }
}

TEST(CWinThread, SetThreadPriorityAndSuspendCount)
{
    CWinThread* pThread =
        AfxBeginThread([](LPVOID) -> UINT { return 0; }, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    EXPECT_TRUE(pThread->SetThreadPriority(THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, pThread->GetThreadPriority());
    // Both calls return the count before the change. Created suspended it is 1; suspending returns
    // 1 and makes it 2; the two resumes return 2 and then 1, and only the second lets the thread
    // run.
    EXPECT_EQ(1u, pThread->SuspendThread());
    EXPECT_EQ(2u, pThread->ResumeThread());
    EXPECT_EQ(1u, pThread->ResumeThread());
    EXPECT_EQ(0u, WaitForExitCode(pThread->m_hThread));
    delete pThread;
}

namespace {

// A thread with its own work instead of a controlling function.
class StagedThread : public CWinThread
{
public:
    explicit StagedThread(BOOL bInitOk) : m_bInitOk(bInitOk) {}
    BOOL InitInstance() override { return m_bInitOk; }
    int Run() override { return 20; }
    int ExitInstance() override { return 30; }

private:
    BOOL m_bInitOk;
};

}  // namespace

TEST(CWinThread, DerivedThreadRunsWhenInitInstanceSucceeds)
{
    struct Case
    {
        BOOL bInitOk;
        DWORD exitCode;
    };
    // With InitInstance TRUE the code is Run's 20. With FALSE, Run is skipped and ExitInstance
    // supplies 30.
    for (const Case& c : {Case{TRUE, 20}, Case{FALSE, 30}}) {
        SCOPED_TRACE(c.bInitOk);
        StagedThread thread(c.bInitOk);
        // The object is on the stack, so the thread must not delete it, and the wait below must be
        // over before it goes out of scope.
        thread.m_bAutoDelete = FALSE;
        ASSERT_TRUE(thread.CreateThread());
        EXPECT_EQ(c.exitCode, WaitForExitCode(thread));
    }
}

namespace {

// Every heap of the process is whole.
bool HeapsAreWhole()
{
    HANDLE heaps[64];
    DWORD nHeaps = ::GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < nHeaps && i < 64; ++i) {
        // A null block checks the whole heap, not a single allocation.
        if (!::HeapValidate(heaps[i], 0, nullptr))
            return false;
    }
    return true;
}

// A worker that makes a window and finds it and others through the handle maps (windows, device
// contexts, GDI objects, menus), then ends.
UINT UseHandleMaps(LPVOID)
{
    CWnd wnd;
    wnd.CreateEx(0, nullptr, "worker window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    // The results are dropped: these calls are here to put entries into this thread's maps.
    CWnd::FromHandle(::GetDesktopWindow());
    CWnd::FromHandlePermanent(wnd.m_hWnd);
    CDC* pDC = wnd.GetDC();
    CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH));
    CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
    wnd.ReleaseDC(pDC);
    CMenu::FromHandle(::CreatePopupMenu())->DestroyMenu();
    // Has to be done on this thread, as Windows lets only the creating thread destroy a window.
    wnd.DestroyWindow();
    return 0;
}

// The thread's maps end with it, whatever made the thread, without writing into freed memory.
TEST(CWinThread, AThreadsHandleMapsGoWithItWithoutHarmToTheHeap)
{
    // Twenty rounds of two threads, 40 in all: one started by AfxBeginThread and one std::thread,
    // which has no CWinThread object but fills the same kinds of map.
    for (int i = 0; i < 20; ++i) {
        CWinThread* pThread = AfxBeginThread(UseHandleMaps, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, pThread);
        pThread->m_bAutoDelete = FALSE;
        pThread->ResumeThread();
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 20000));
        delete pThread;
        std::thread other([] { UseHandleMaps(nullptr); });
        other.join();
    }
    // Checked after every thread has been waited for, so their cleanup is included.
    EXPECT_TRUE(HeapsAreWhole());
}

}  // namespace
