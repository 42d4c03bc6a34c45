#include "mfc/testkit/WindowCreationCounter.h"

namespace {

// The innermost counter of each thread; the hook runs on the thread that creates the window.
thread_local WindowCreationCounter* t_pCounter = nullptr;

}  // namespace

WindowCreationCounter::WindowCreationCounter() : m_hHook(nullptr), m_nCreated(0), m_pOuter(t_pCounter)
{
    t_pCounter = this;
    // One hook per thread, set by the outermost counter, counts for all of them.
    if (m_pOuter == nullptr)
        m_hHook = ::SetWindowsHookExA(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
}

WindowCreationCounter::~WindowCreationCounter()
{
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    t_pCounter = m_pOuter;
}

LRESULT CALLBACK WindowCreationCounter::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND) {
        // Each counter of the thread counts, the outer ones too.
        for (WindowCreationCounter* p = t_pCounter; p != nullptr; p = p->m_pOuter)
            ++p->m_nCreated;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}
