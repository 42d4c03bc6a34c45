// The asynchronously filled tree: the worker's steps (a tick and a progress step at the start,
// then one per progress call), the thread they run on, the placeholder, the item's button after
// a failed fill, and no worker left when the host closes with expansions queued.
#include "controls/AsyncTreeCtrl.h"

#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

const UINT WM_STEP_SEEN = WM_APP + 40;

struct Step
{
    BOOL bTick;
    LONG nPhase;
    LONG nCount;
    DWORD dwThread;
};

// A tree whose items fill with a given number of children, each one reported as progress; it
// waits for the worker to take each progress step, so the steps can be counted exactly.
class CRecordingTree : public CAsyncTreeCtrl
{
public:
    CRecordingTree() : m_hStepped(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~CRecordingTree() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
        ::CloseHandle(m_hStepped);
    }

    std::vector<Step> Steps()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_steps;
    }
    void ClearSteps()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.clear();
        m_seenOn.clear();
    }
    int Ticks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int nTicks = 0;
        for (const Step& step : m_steps)
            nTicks += step.bTick ? 1 : 0;
        return nTicks;
    }
    std::vector<DWORD> SeenOn()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seenOn;
    }

    int m_nChildren = 3;
    int m_nTicksWanted = 0;   // the fill lasts until the timer woke the worker this often
    BOOL m_bFail = FALSE;
    int m_nStarts = 0;
    int m_nStops = 0;
    HTREEITEM m_hPlaceholderAtFill = nullptr;
    CString m_strPlaceholderText;

protected:
    void OnPopulateStart(HTREEITEM) override { ++m_nStarts; }
    void OnPopulateStop() override { ++m_nStops; }
    void OnPopulateStep(BOOL bTick, LONG nPhase, LONG nCount) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_steps.push_back({bTick, nPhase, nCount, ::GetCurrentThreadId()});
        }
        // The worker reaches the window by posting only.
        PostMessage(WM_STEP_SEEN);
        ::SetEvent(m_hStepped);
    }
    BOOL PopulateItem(HTREEITEM hItem) override
    {
        m_hPlaceholderAtFill = GetPlaceholder();
        // The worker's first wake-ups (the timer's and the progress event's) come before any fill.
        size_t nSteps = Steps().size();
        WaitForSteps(nSteps + 2);
        for (DWORD dwStart = ::GetTickCount(); Ticks() < m_nTicksWanted && ::GetTickCount() - dwStart < kWindowWaitMs;)
            ::WaitForSingleObject(m_hStepped, 100);
        if (m_bFail)
            return FALSE;
        for (int i = 0; i < m_nChildren; ++i) {
            InsertItem("child", hItem == TVI_ROOT ? TVI_ROOT : hItem);
            nSteps = Steps().size();
            AddProgress(1);
            WaitForSteps(nSteps + 1);
        }
        return TRUE;
    }

    // Waits (without dispatching messages: no other fill may start inside this one) for the count.
    void WaitForSteps(size_t nCount)
    {
        for (DWORD dwStart = ::GetTickCount(); Steps().size() < nCount && ::GetTickCount() - dwStart < kWindowWaitMs;)
            ::WaitForSingleObject(m_hStepped, 100);
    }

    afx_msg LRESULT OnStepSeen(WPARAM, LPARAM)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seenOn.push_back(::GetCurrentThreadId());
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    HANDLE m_hStepped;
    std::mutex m_mutex;
    std::vector<Step> m_steps;
    std::vector<DWORD> m_seenOn;
};

BEGIN_MESSAGE_MAP(CRecordingTree, CAsyncTreeCtrl)
    ON_MESSAGE(WM_STEP_SEEN, OnStepSeen)
END_MESSAGE_MAP()

class AsyncTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Async", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 320, 300, nullptr, nullptr));
        RECT rc = {4, 4, 300, 260};
        ASSERT_TRUE(m_tree.Create(0x50800027, rc, &m_host, 1006));
        ASSERT_TRUE(m_tree.Intilize());
        m_tree.SetAnimation(0, nullptr, FALSE);
    }
    void TearDown() override
    {
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
    }

    HTREEITEM AddFolder(LPCSTR pszText)
    {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_STATE;
        insert.item.pszText = const_cast<LPSTR>(pszText);
        insert.item.cChildren = 1;
        insert.item.state = INDEXTOSTATEIMAGEMASK(1);
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
        return m_tree.InsertItem(&insert);
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CWnd m_host;
    CRecordingTree m_tree;
};

TEST_F(AsyncTreeTest, WithoutATimerTheWorkerStepsTwiceThenOncePerProgress)
{
    HTREEITEM hFolder = AddFolder("Folder");
    m_tree.Expand(hFolder, TVE_EXPAND);
    std::vector<Step> steps = m_tree.Steps();
    ASSERT_EQ(2u + 3u, steps.size());
    int nTicks = 0;
    for (size_t i = 0; i < 2; ++i)
        nTicks += steps[i].bTick ? 1 : 0;
    EXPECT_EQ(1, nTicks) << "one of the two first steps is the timer's";
    for (size_t i = 2; i < steps.size(); ++i) {
        EXPECT_FALSE(steps[i].bTick);
        EXPECT_EQ((LONG)(i - 1), steps[i].nCount);
    }
    DWORD dwUi = ::GetCurrentThreadId();
    for (const Step& step : steps)
        EXPECT_NE(dwUi, step.dwThread) << "the steps run on the worker";
    EXPECT_EQ(1, m_tree.m_nStarts);
    EXPECT_EQ(1, m_tree.m_nStops);
    EXPECT_EQ(nullptr, m_tree.GetItemBeingFilled());

    // Every message the worker posted is handled on the window's thread.
    ASSERT_TRUE(PumpUntil([&] { return m_tree.SeenOn().size() == steps.size(); }));
    for (DWORD dwThread : m_tree.SeenOn())
        EXPECT_EQ(dwUi, dwThread);

    // The placeholder stood under the item until the fill, then went.
    EXPECT_EQ(nullptr, m_tree.m_hPlaceholderAtFill) << "the placeholder goes before the fill";
    EXPECT_EQ(nullptr, m_tree.GetPlaceholder());
    int nChildren = 0;
    for (HTREEITEM h = m_tree.GetChildItem(hFolder); h != nullptr; h = m_tree.GetNextSiblingItem(h))
        ++nChildren;
    EXPECT_EQ(3, nChildren);
    EXPECT_TRUE(m_tree.GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(AsyncTreeTest, AFailedFillKeepsTheButtonAndCanBeTriedAgain)
{
    HTREEITEM hFolder = AddFolder("Folder");
    m_tree.m_bFail = TRUE;
    m_tree.Expand(hFolder, TVE_EXPAND);
    PumpPending();
    EXPECT_EQ(nullptr, m_tree.GetChildItem(hFolder));
    EXPECT_TRUE(m_tree.ItemHasChildren(hFolder)) << "the button comes back";
    EXPECT_EQ(0u, m_tree.GetItemState(hFolder, TVIS_EXPANDEDONCE | TVIS_EXPANDED));
    EXPECT_EQ(1, m_tree.m_nStops);

    m_tree.m_bFail = FALSE;
    m_tree.ClearSteps();
    m_tree.Expand(hFolder, TVE_EXPAND);
    EXPECT_NE(nullptr, m_tree.GetChildItem(hFolder)) << "the second expansion fills it";
    EXPECT_EQ(2, m_tree.m_nStops);
}

TEST_F(AsyncTreeTest, AFillWithoutChildrenTakesTheButtonAway)
{
    HTREEITEM hFolder = AddFolder("Empty");
    m_tree.m_nChildren = 0;
    m_tree.Expand(hFolder, TVE_EXPAND);
    EXPECT_EQ(nullptr, m_tree.GetChildItem(hFolder));
    EXPECT_FALSE(m_tree.ItemHasChildren(hFolder));
}

TEST_F(AsyncTreeTest, ClosingTheHostWithExpansionsQueuedLeavesNoWorker)
{
    std::vector<HTREEITEM> folders;
    for (const char* pszText : {"One", "Two", "Three", "Four"})
        folders.push_back(AddFolder(pszText));
    for (HTREEITEM hFolder : folders)
        m_tree.PostMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hFolder));
    m_host.PostMessage(WM_CLOSE);
    for (HTREEITEM hFolder : folders)
        m_tree.PostMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hFolder));
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_hWnd == nullptr || !::IsWindow(m_host.m_hWnd); }));
    PumpPending();
    EXPECT_EQ(m_tree.m_nStarts, m_tree.m_nStops);
    for (const Step& step : m_tree.Steps()) {
        HANDLE hThread = ::OpenThread(SYNCHRONIZE, FALSE, step.dwThread);
        if (hThread != nullptr) {
            EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 0)) << "a worker still runs";
            ::CloseHandle(hThread);
        }
    }
}

TEST_F(AsyncTreeTest, WithATimerTheWorkerTicksWhileTheFillLasts)
{
    HTREEITEM hFolder = AddFolder("Folder");
    m_tree.SetAnimation(10, nullptr, FALSE);
    m_tree.m_nChildren = 1;
    m_tree.m_nTicksWanted = 4;
    m_tree.Expand(hFolder, TVE_EXPAND);
    EXPECT_GE(m_tree.Ticks(), 4);
    EXPECT_EQ(1, m_tree.m_nStops);
    // The timer went with the fill: no step comes after it.
    size_t nSteps = m_tree.Steps().size();
    PumpPending();
    EXPECT_EQ(nSteps, m_tree.Steps().size());
}

}  // namespace
