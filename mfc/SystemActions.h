// CSystemActions: the calls whose effects reach outside the program: shutting Windows down,
// opening documents and addresses through the shell or in a browser window, HTML Help, sounds and
// running other programs (installers, the registry editor). The program makes them through Current(), so that tests can
// install a recorder in their place; by default they are performed.
#pragma once

#include "mfc/Afx.h"

#include <htmlhelp.h>
#include <mmsystem.h>
#include <shellapi.h>

class CSystemActions
{
public:
    virtual ~CSystemActions() = default;

    // The actions in force for the whole process.
    static CSystemActions& Current();
    // Installs pActions (NULL: the real ones) and returns those installed before. The caller keeps
    // ownership and must keep them alive while they are installed.
    static CSystemActions* SetCurrent(CSystemActions* pActions);

    // The system calls of the same names.
    virtual BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);
    virtual HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                   LPCSTR lpDirectory, INT nShowCmd);
    virtual BOOL ShellExecuteEx(SHELLEXECUTEINFOA& info);
    // A new window of the system's web browser, driven through automation, showing the address
    // maximised. The result of creating the browser (COM must be started on the calling thread).
    virtual HRESULT OpenBrowserWindow(LPCSTR pszAddress);
    // Opens an address through the shell's Internet-shortcut object: the "open" command, with the
    // protocol guessed for a bare host name and user interface allowed, owned by hwndOwner.
    // FALSE when the object is missing or the command fails.
    virtual BOOL OpenInternetShortcut(HWND hwndOwner, LPCSTR lpszUrl);
    // HtmlHelpA of the registered HTML Help control (else hhctrl.ocx), bound on first use; NULL
    // with ERROR_PROC_NOT_FOUND when it cannot be bound.
    virtual HWND HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);
    virtual BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
    virtual BOOL MessageBeep(UINT uType);
    // Starts the command line (no application name, no inherited handles, no creation flags, this
    // program's environment and folder) and waits for it to end. FALSE when it cannot be started.
    virtual BOOL RunAndWait(LPCSTR lpszCommandLine, DWORD* pdwExitCode = nullptr);
};
