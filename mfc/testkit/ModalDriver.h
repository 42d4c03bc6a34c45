// Drives a modal dialog (or message box) while the test's thread runs its modal loop: the next
// dialog window this thread activates is handed to `script` on a second thread once it is shown,
// which acts on it with messages (SendMessage reaches the dialog's thread while its loop waits) and
// ends it. A dialog is activated when its first control gets the focus, before its modal loop
// shows it: a script started then would find it hidden.
//
//   CModalDriver driver([](HWND hDlg) { SetControlText(hDlg, IDC_X, "7"); ClickButton(hDlg, IDOK); });
//   EXPECT_EQ(dlg.DoModal(), IDOK);
//   EXPECT_TRUE(driver.Finish());
//
// A script that leaves the dialog open gets it cancelled (IDCANCEL) and fails the test, so a
// broken test never hangs.
#pragma once

#include "mfc/Afx.h"
#include "mfc/Dialog.h"
#include "mfc/testkit/TestWait.h"

#include <functional>

class CModalDriver
{
public:
    explicit CModalDriver(std::function<void(HWND)> script, DWORD dwTimeoutMs = kWindowWaitMs);
    ~CModalDriver();
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

    // Waits (pumping) for the script to end; FALSE when no dialog appeared or the script timed out.
    BOOL Finish();
    HWND GetDialog() const { return m_hWndDialog; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
    static unsigned __stdcall ScriptThread(void* pParam);
    void RunScript();

    std::function<void(HWND)> m_script;
    DWORD m_dwTimeoutMs;
    HHOOK m_hHook;
    HHOOK m_hShowHook;
    HANDLE m_hAppeared;  // set once the dialog is found
    HANDLE m_hShown;     // set once it is visible
    HANDLE m_hGone;      // set once it is destroyed
    HANDLE m_hThread;
    HWND m_hWndDialog;
    BOOL m_bAppeared;
    BOOL m_bFinished;
};

// The dialog's DoModal on this thread under a modal driver with the script; the test fails when the
// driver does not finish. Returns what DoModal returned.
INT_PTR DoModalDriven(CDialog& dialog, std::function<void(HWND)> script);
