/*
 * Runs CWnd against real system windows: creation, inherited message maps, messages from another
 * thread, timers, subclassing, destruction and window class registration. CRecordingWnd turns its
 * handler calls into strings, so a test drives a window and then compares m_log with the expected
 * entries in their order. Creating a window already sends messages, so the tests that look at
 * later ones clear the log first. TearDown drops the temporary handle objects, which keeps one
 * test's leftovers out of the next.
 */
#include "mfc/Wnd.h"

#include "mfc/HandleMap.h"
#include "mfc/WinThread.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Numbers from WM_APP up are left to applications, so the system's own messages do not collide
// with these.
const UINT WM_TEST_PING = WM_APP + 1;
const UINT WM_TEST_WORKER = WM_APP + 2;

// Records, in order, what its handlers saw.
class CRecordingWnd : public CWnd
{
public:
    std::vector<std::string> m_log;
    // Points at a flag owned by the test, which must live until the window is gone; null when the
    // test does not ask.
    BOOL* m_pDestroyedFlag = nullptr;

    BOOL CreateTop()
    {
        // Without WS_VISIBLE the window stays hidden. The title comes back in OnCreate's log
        // entry.
        return CreateEx(0, nullptr, "recording", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct)
    {
        m_log.push_back("create " + std::string(lpCreateStruct->lpszName));
        // The result decides whether creation goes on: -1 from WM_CREATE would make the system
        // destroy the window.
        return CWnd::OnCreate(lpCreateStruct);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { m_log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        m_log.push_back("timer " + std::to_string(nIDEvent));
        // One tick is enough: a timer left running would add further entries and spoil an exact
        // comparison of the log.
        KillTimer(nIDEvent);
    }
    afx_msg void OnDestroy()
    {
        m_log.push_back("destroy");
        CWnd::OnDestroy();
    }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        m_log.push_back("ping " + std::to_string(wParam));
        // Gives lParam + 1 so that a caller can tell this handler from CDerivedWnd's, which
        // answers 0.
        return lParam + 1;
    }
    afx_msg void OnAction() { m_log.push_back("action"); }
    void PostNcDestroy() override
    {
        // The object is a local variable of the test, so it is not deleted here, just reported.
        if (m_pDestroyedFlag != nullptr)
            *m_pDestroyedFlag = TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_TEST_PING, OnPing)
    ON_COMMAND(100, OnAction)
END_MESSAGE_MAP()

// A derived class: its own handler for one message, the base class's for the rest.
class CDerivedWnd : public CRecordingWnd
{
protected:
    // OnPing is not virtual: this one is reached because the derived map has its own entry for the
    // message.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM)
    {
        m_log.push_back("derived ping " + std::to_string(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordingWnd)
    ON_MESSAGE(WM_TEST_PING, OnPing)
END_MESSAGE_MAP()

// A control taken over by subclassing: it sees the messages before the control's own procedure.
class CSubclassedEdit : public CWnd
{
public:
    std::vector<UINT> m_chars;
    BOOL m_bPreSubclassed = FALSE;

protected:
    void PreSubclassWindow() override { m_bPreSubclassed = TRUE; }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        // Recorded before the filter, so m_chars also holds the characters that the control never
        // receives.
        m_chars.push_back(nChar);
        // Digits only: the rest never reaches the edit control.
        if (nChar >= '0' && nChar <= '9')
            CWnd::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSubclassedEdit, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

HWND CreateForeignWindow()
{
    // Made with the plain system call, so no CWnd object is tied to the handle.
    return ::CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

class WndTest : public ::testing::Test
{
protected:
    void TearDown() override { AfxDeleteTempMaps(); }
};

TEST_F(WndTest, CreateRoutesMessagesFromTheFirstOneAndOwnsTheWindow)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    ::MoveWindow(wnd.m_hWnd, 0, 0, 200, 100, FALSE);
    // Kept because m_hWnd is expected to be null after DestroyWindow, while the last check still
    // needs the old handle.
    HWND hWnd = wnd.m_hWnd;
    ASSERT_TRUE(wnd.DestroyWindow());
    // Creation, at least one size and destruction. The system may send more sizes than the one
    // from MoveWindow, hence no exact count; the assertion also guards front() and back() against
    // an empty log.
    ASSERT_GE(wnd.m_log.size(), 3u);
    EXPECT_EQ(wnd.m_log.front(), "create recording");
    EXPECT_EQ(wnd.m_log.back(), "destroy");
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WndTest, HandlersChainThroughBaseClassMaps)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.m_log.clear();
    // The base handler would answer 1 + 1 = 2 here, so 0 shows that the derived one ran.
    EXPECT_EQ(wnd.SendMessage(WM_TEST_PING, 7, 1), 0);
    wnd.SendMessage(WM_COMMAND, 100, 0);
    // Only the message is sent; the window keeps its real size.
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(40, 30));
    EXPECT_THAT(wnd.m_log, ElementsAre("derived ping 7", "action", "size 40x30"));
}

TEST_F(WndTest, CustomMessagePostedFromAWorkerThreadReachesItsHandler)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.m_log.clear();
    HWND hWnd = wnd.m_hWnd;
    // The worker gets the bare handle and posts. The message waits in the queue of the thread that
    // created the window, so OnPing runs on the test's thread while it pumps, and m_log needs no
    // lock.
    CWinThread* pWorker = AfxBeginThread(
        [](LPVOID p) -> UINT { return ::PostMessageA(static_cast<HWND>(p), WM_TEST_PING, 42, 0) ? 0 : 1; }, hWnd);
    ASSERT_NE(pWorker, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !wnd.m_log.empty(); }));
    EXPECT_THAT(wnd.m_log, ElementsAre("ping 42"));
}

TEST_F(WndTest, TimerMessagesReachTheHandler)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.m_log.clear();
    // WM_TIMER is delivered through the message queue, so nothing is logged before PumpUntil runs.
    ASSERT_NE(wnd.SetTimer(5, 1), 0u);
    EXPECT_TRUE(PumpUntil([&] { return !wnd.m_log.empty(); }));
    EXPECT_THAT(wnd.m_log, ElementsAre("timer 5"));
}

TEST_F(WndTest, ForeignWindowGivesATemporaryObjectFreedAtIdleTime)
{
    HWND hWnd = CreateForeignWindow();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hWnd);
    // A second lookup must find the same temporary object, not make another.
    EXPECT_EQ(CWnd::FromHandle(hWnd), pTemp);
    EXPECT_EQ(CWnd::LookupTemporary(hWnd), pTemp);

    // From here on pTemp points to a freed object; the checks below use the handle alone.
    AfxDeleteTempMaps();
    EXPECT_EQ(CWnd::LookupTemporary(hWnd), nullptr);
    // Freeing the object left the window alone.
    EXPECT_TRUE(::IsWindow(hWnd));
    ::DestroyWindow(hWnd);
}

TEST_F(WndTest, SubclassedControlGetsItsMessagesFirst)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    // For a child window the menu argument carries the control's ID, here 200, which
    // SubclassDlgItem looks up.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(200), nullptr, nullptr);
    ASSERT_NE(hEdit, nullptr);
    CSubclassedEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(200, &parent));
    EXPECT_TRUE(edit.m_bPreSubclassed);
    EXPECT_EQ(CWnd::FromHandle(hEdit), &edit);
    for (char c : std::string("a1b2"))
        edit.SendMessage(WM_CHAR, (WPARAM)c, 1);
    EXPECT_THAT(edit.m_chars, ElementsAre('a', '1', 'b', '2'));
    EXPECT_EQ(GetControlText(parent.m_hWnd, 200), "12");

    // Given back, the control works on its own again.
    EXPECT_EQ(edit.UnsubclassWindow(), hEdit);
    ::SendMessageA(hEdit, WM_CHAR, 'z', 1);
    // The letter now gets through, because the digit filter belonged to the subclassing object.
    EXPECT_EQ(GetControlText(parent.m_hWnd, 200), "12z");
    EXPECT_EQ(edit.m_chars.size(), 4u);
}

TEST_F(WndTest, DestroyingTheWindowCallsPostNcDestroyAndLetsTheObjectGo)
{
    // Declared before wnd, so it is still there when wnd is destroyed at the end of the test.
    BOOL bDestroyed = FALSE;
    CRecordingWnd wnd;
    wnd.m_pDestroyedFlag = &bDestroyed;
    ASSERT_TRUE(wnd.CreateTop());
    HWND hWnd = wnd.m_hWnd;
    // Destroyed from outside the object, as when its parent goes.
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(WndTest, SendMessageToDescendantsReachesGrandchildren)
{
    CRecordingWnd top;
    ASSERT_TRUE(top.CreateTop());
    CRecordingWnd child;
    RECT rc = {0, 0, 50, 50};
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, rc, &top, 1));
    CRecordingWnd grandchild;
    ASSERT_TRUE(grandchild.Create(nullptr, "grandchild", WS_VISIBLE, rc, &child, 2));
    child.m_log.clear();
    grandchild.m_log.clear();
    top.m_log.clear();

    top.SendMessageToDescendants(WM_TEST_PING, 3);
    // The window that sends is not one of its own descendants.
    EXPECT_THAT(top.m_log, ElementsAre());
    EXPECT_THAT(child.m_log, ElementsAre("ping 3"));
    EXPECT_THAT(grandchild.m_log, ElementsAre("ping 3"));

    // With FALSE the message stops at the direct children, so the grandchild's log stays as it
    // was.
    top.SendMessageToDescendants(WM_TEST_PING, 4, 0, FALSE);
    EXPECT_THAT(grandchild.m_log, ElementsAre("ping 3"));
}

TEST_F(WndTest, RegisteredClassIsRegisteredOnce)
{
    LPCSTR first = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
    LPCSTR second = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
    ASSERT_NE(first, nullptr);
    // Compares the pointers, not the texts: the second call must hand back the very same name.
    EXPECT_EQ(first, second);
    WNDCLASSA wc;
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), first, &wc));
    EXPECT_EQ(wc.style, (UINT)(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_NE(AfxRegisterWndClass(0), first);
}

TEST_F(WndTest, GetSafeHwndOfANullPointerIsNull)
{
    CWnd* pNone = CWnd::FromHandle(nullptr);
    EXPECT_EQ(pNone->GetSafeHwnd(), nullptr);
}
