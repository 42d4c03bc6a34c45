/*
 * Runs the main thread: AfxWinMain stores the start-up values in the application object, calls
 * InitInstance and then Run, whose loop alternates idle work with pumping messages until WM_QUIT.
 * The object must exist before that, as its constructor registers it in g_pApp. The last message
 * fetched stays in the per-thread window state, where Run and ExitInstance read it. Other threads
 * can pump through the free functions, which then bypass the application's overrides.
 */
#include "mfc/WinApp.h"

#include "mfc/HandleMap.h"
#include "mfc/Wnd.h"
#include "mfc/WndState.h"

#include <atomic>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

std::atomic<CWinApp*> g_pApp{nullptr};

BOOL PumpOneMessage()
{
    MSG& msg = AfxGetWndThreadState().msgCur;
    if (!::GetMessageA(&msg, nullptr, 0, 0))
        return FALSE;
    // WM_KICKIDLE is not dispatched, and a message consumed by a PreTranslateMessage goes no
    // further either.
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

// The application object when the calling thread is the one running it.
CWinApp* AppOfCallingThread()
{
    CWinApp* pApp = g_pApp.load();
    return pApp != nullptr && pApp->m_nThreadID == ::GetCurrentThreadId() ? pApp : nullptr;
}

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(lpszAppName), m_hInstance(AfxGetInstanceHandle()), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pMainWnd(nullptr), m_nWaitCursorCount(0), m_hcurWaitCursorRestore(nullptr)
{
    ASSERT(g_pApp.load() == nullptr);
    g_pApp = this;
    m_nThreadID = ::GetCurrentThreadId();
    // Keeps CWinThread::Delete from deleting the object, whose storage belongs to its creator.
    m_bAutoDelete = FALSE;
    SetCallingThreadObject(this);
}

CWinApp::~CWinApp()
{
    if (AfxGetThread() == this)
        SetCallingThreadObject(nullptr);
    // compare_exchange_strong needs a variable to compare with; g_pApp is cleared only if it still
    // names this object.
    CWinApp* pThis = this;
    g_pApp.compare_exchange_strong(pThis, nullptr);
}

CWinApp* AfxGetApp()
{
    return g_pApp.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        // A quiet queue gives two idle passes: OnIdle(0) returns TRUE, OnIdle(1) returns FALSE,
        // and the loop then blocks in PumpMessage until a message arrives.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&AfxGetWndThreadState().msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::ExitInstance()
{
    // The code of the WM_QUIT that ended the message loop; a program that ended without one (its
    // dialogs closed inside InitInstance) leaves no message of meaning behind: the key that closed
    // the last dialog is no exit code.
    const MSG& msg = AfxGetWndThreadState().msgCur;
    return msg.message == WM_QUIT ? (int)msg.wParam : 0;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0)
        return TRUE;
    if (lCount == 1)
        AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    return CWnd::WalkPreTranslateTree(::GetAncestor(pMsg->hwnd, GA_ROOT), pMsg);
}

BOOL CWinApp::PumpMessage()
{
    return PumpOneMessage();
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    return AfxIsIdleMessage(pMsg);
}

void CWinApp::DoWaitCursor(int nCode)
{
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR hcurPrevious = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        // The first Begin alone saves the cursor; a nested Begin or a Restore would save the wait
        // cursor or one left by a message box. Begin, Begin, End, End counts 1, 2, 1, 0, and the
        // last step puts the saved cursor back.
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = hcurPrevious;
    } else {
        // One End too many would leave -1; with 0 the next Begin counts as the first again.
        m_nWaitCursorCount = 0;
        ::SetCursor(m_hcurWaitCursorRestore != nullptr ? m_hcurWaitCursorRestore : ::LoadCursorA(nullptr, IDC_ARROW));
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nIDResource);
    return ::LoadIconA(AfxFindResourceHandle(lpszName, RT_GROUP_ICON), lpszName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nIDResource);
    return ::LoadCursorA(AfxFindResourceHandle(lpszName, RT_GROUP_CURSOR), lpszName);
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    // Other threads skip the application's override and walk the windows directly.
    if (CWinApp* pApp = AppOfCallingThread())
        return pApp->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(::GetAncestor(pMsg->hwnd, GA_ROOT), pMsg);
}

BOOL AfxPumpMessage()
{
    if (CWinApp* pApp = AppOfCallingThread())
        return pApp->PumpMessage();
    return PumpOneMessage();
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    AfxSetInstanceHandle(hInstance);
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    if (!pApp->InitInstance()) {
        // InitInstance may have made the main window before it returned FALSE, so the window is
        // destroyed before ExitInstance.
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
