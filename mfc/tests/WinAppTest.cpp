/*
 * Runs the application object on the test's own thread: its registration as thread object, the
 * idle phase of its message loop, the offering of keys to windows, and the wait cursor count.
 * CTestApp logs each idle call and posts the quit message that ends Run; CTranslatingWnd logs each
 * key it is offered. The tests then compare the log with the expected order. Each application must
 * be gone before the next test, since the first one expects none at its start.
 */
#include "mfc/WinApp.h"

#include "mfc/WaitCursor.h"
#include "mfc/Wnd.h"
#include "mfc/testkit/TestWait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

const UINT WM_TEST_LOOKUP = WM_APP + 10;

// Records which idle calls ran and whether the temporary object was still there at each.
class CTestApp : public CWinApp
{
public:
    // A window made without a CWnd, so FromHandle has to supply a temporary object for it.
    HWND m_hWndForeign = nullptr;
    std::vector<std::string> m_log;

    // The base class works first, so each entry shows the state after that idle step. Once it
    // wants no more idle time, the quit message with 7 ends Run.
    BOOL OnIdle(LONG lCount) override
    {
        BOOL bMore = CWinApp::OnIdle(lCount);
        m_log.push_back("idle " + std::to_string(lCount) +
                        (CWnd::LookupTemporary(m_hWndForeign) != nullptr ? " temporary" : " freed"));
        if (!bMore)
            ::PostQuitMessage(7);
        return bMore;
    }
};

// A window whose PreTranslateMessage records its name and may swallow the message.
class CTranslatingWnd : public CWnd
{
public:
    // The windows of a test share one log, which must outlive them; its order is the order in
    // which they were asked.
    CTranslatingWnd(std::vector<std::string>& log, const char* name, BOOL bSwallow = FALSE)
        : m_log(log), m_name(name), m_bSwallow(bSwallow)
    {
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_log.push_back(m_name);
        return m_bSwallow && pMsg->message == WM_KEYDOWN;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    BOOL m_bSwallow;
};

}  // namespace

TEST(WinAppTest, TheApplicationIsTheThreadObjectOfItsThread)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CTestApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxGetThread(), &app);
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
        CWnd main;
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
        app.m_pMainWnd = &main;
        EXPECT_EQ(AfxGetMainWnd(), &main);
        // `main` is destroyed before `app`, being declared later, so the application must let go
        // of it first.
        app.m_pMainWnd = nullptr;
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetThread(), nullptr);
}

TEST(WinAppTest, RunFreesTemporaryObjectsWhenIdleAndEndsWithTheQuitCode)
{
    CTestApp app;
    app.m_hWndForeign =
        ::CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(app.m_hWndForeign, nullptr);
    ASSERT_NE(CWnd::FromHandle(app.m_hWndForeign), nullptr);

    EXPECT_EQ(app.Run(), 7);
    // Step 0 leaves the temporary object in place and asks for more; step 1 frees it and asks for
    // nothing, so the quit message follows.
    EXPECT_THAT(app.m_log, ElementsAre("idle 0 temporary", "idle 1 freed"));
    ::DestroyWindow(app.m_hWndForeign);
}

TEST(WinAppTest, KeysAreOfferedFromTheFocusWindowUpToTheTopLevelWindow)
{
    std::vector<std::string> log;
    CTranslatingWnd owner(log, "owner");
    CTranslatingWnd top(log, "top");
    CTranslatingWnd middle(log, "middle");
    CTranslatingWnd focus(log, "focus");
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    // For a WS_POPUP window the handle given here is the owner, not a parent, so `top` is where
    // the chain of parents ends.
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 100, 100, owner.m_hWnd, nullptr));
    RECT rc = {0, 0, 50, 50};
    ASSERT_TRUE(middle.Create(nullptr, "middle", WS_VISIBLE, rc, &top, 1));
    ASSERT_TRUE(focus.Create(nullptr, "focus", WS_VISIBLE, rc, &middle, 2));

    // Built by hand and passed on directly; no message loop runs.
    MSG msg = {focus.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(AfxPreTranslateMessage(&msg));
    // The owner of the top-level window is not asked.
    EXPECT_THAT(log, ElementsAre("focus", "middle", "top"));
}

TEST(WinAppTest, AWindowOnTheWayCanSwallowAKey)
{
    std::vector<std::string> log;
    CTranslatingWnd top(log, "top");
    CTranslatingWnd focus(log, "focus", TRUE);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    RECT rc = {0, 0, 50, 50};
    ASSERT_TRUE(focus.Create(nullptr, "focus", WS_VISIBLE, rc, &top, 2));
    MSG msg = {focus.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(AfxPreTranslateMessage(&msg));
    // `top` is absent: TRUE from the focus window ends the walk, and the caller is told that the
    // key was used up.
    EXPECT_THAT(log, ElementsAre("focus"));
}

TEST(WinAppTest, WaitCursorsNest)
{
    // The count is kept in the application object, so one must exist before a wait cursor.
    CTestApp app;
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(app.m_nWaitCursorCount, 2);
        }
        EXPECT_EQ(app.m_nWaitCursorCount, 1);
    }
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
    // One end too many leaves the count at 0 instead of taking it to -1.
    app.EndWaitCursor();
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
}
