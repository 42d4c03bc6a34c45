// SystemActionsRecorder: while it lives, the program's system actions (shutdown, shell, help,
// sounds, other programs) are recorded here instead of performed. They report success unless
// m_bSucceed is cleared.
#pragma once

#include "mfc/String.h"
#include "mfc/SystemActions.h"

#include <mutex>
#include <string>
#include <vector>

class SystemActionsRecorder : public CSystemActions
{
public:
    struct Call
    {
        CString strAction;       // the member called: "ExitWindowsEx", "ShellExecute", "OpenInternetShortcut", ...
        CString strTarget;       // the file, address, help path, sound or command line
        CString strVerb;         // the shell verb
        CString strParameters;   // the shell parameters
        CString strDirectory;    // the shell folder
        UINT nFlags = 0;         // shutdown, sound, beep or SEE_MASK flags; show or help command
        HWND hwnd = nullptr;
        DWORD_PTR dwData = 0;    // help data; shutdown reason
    };

    SystemActionsRecorder();
    ~SystemActionsRecorder() override;
    SystemActionsRecorder(const SystemActionsRecorder&) = delete;
    SystemActionsRecorder& operator=(const SystemActionsRecorder&) = delete;

    std::vector<Call> Calls() const;
    // The system's own text of the error a failing shell call answers ("file not found"), as a
    // box shows it: without the final stop and line break.
    static std::string FailureReason();

    BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason) override;
    HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                           INT nShowCmd) override;
    BOOL ShellExecuteEx(SHELLEXECUTEINFOA& info) override;
    HRESULT OpenBrowserWindow(LPCSTR pszAddress) override;
    BOOL OpenInternetShortcut(HWND hwndOwner, LPCSTR lpszUrl) override;
    HWND HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) override;
    BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) override;
    BOOL MessageBeep(UINT uType) override;
    BOOL RunAndWait(LPCSTR lpszCommandLine, DWORD* pdwExitCode = nullptr) override;

    BOOL m_bSucceed = TRUE;
    DWORD m_dwExitCode = 0;   // of every program "run"

private:
    BOOL Record(Call call);

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    CSystemActions* m_pOld;
};
