// CWinApp: the program's one application object, running on the main thread. The program's
// WinMain calls AfxWinMain, which runs InitInstance, then Run (the message loop) when it succeeds,
// and ExitInstance.
#pragma once

#include "mfc/WinThread.h"

class CWnd;

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // Made on the thread that will run it; only one may exist at a time.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;
    // Pumps messages, calling OnIdle whenever the queue is empty, until WM_QUIT; then ExitInstance.
    int Run() override;
    // The WM_QUIT exit code.
    int ExitInstance() override;
    // Idle work: lCount 0 asks for more idle time (TRUE); lCount 1 frees the temporary window and
    // handle objects of this thread and is the last (FALSE).
    virtual BOOL OnIdle(LONG lCount);
    // Offers the message to the windows from its target up to its top-level window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* pMsg);

    // The wait cursor, shown over the program's windows until as many End as Begin calls.
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    // Shows the wait cursor again after something (a message box) changed it.
    void RestoreWaitCursor() { DoWaitCursor(0); }
    virtual void DoWaitCursor(int nCode);

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    CWnd* m_pMainWnd;
    int m_nWaitCursorCount;
    HCURSOR m_hcurWaitCursorRestore;
};

// The application object; NULL when the program has none (tests, helper threads' view is the same).
CWinApp* AfxGetApp();
// The application's main window, or NULL.
CWnd* AfxGetMainWnd();
// The body of the program's WinMain.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Whether the idle work should run again after this message.
BOOL AfxIsIdleMessage(const MSG* pMsg);
