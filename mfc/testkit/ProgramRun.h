// ProgramRun: one of the project's programs run as its own process, the way a user starts it, for
// tests that drive its windows with messages as a user's clicks would. The program is ended
// (killed, should a test fail half-way) when the object goes.
#pragma once

#include "mfc/Afx.h"

#include <functional>
#include <string>

// The control id of a message box's text (a static control), by which tests find the box.
const int kMessageBoxTextId = 0xFFFF;

class ProgramRun
{
public:
    // Starts the program with the arguments (none when empty) in the folder.
    ProgramRun(const std::string& program, const std::string& arguments, const std::string& folder);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_bStarted; }

    // The first visible top-level window of the program that has control nID (and the caption,
    // when one is given); NULL when none appears in time.
    HWND WaitForWindow(int nID, const char* caption = nullptr);

    // Whether the program ended in time.
    bool WaitForExit();
    // The program's exit code once it ended; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    // Ends the program from outside, as a crash or the task manager would, with the exit code,
    // and waits until it is gone; false when it had ended already or did not end in time.
    bool Kill(DWORD dwExitCode);

    // Looks again and again, while this thread's messages are handled, until the condition on
    // the program's windows holds; false when it still does not in time.
    static bool WaitUntil(const std::function<bool()>& condition);

private:
    static BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam);

    PROCESS_INFORMATION m_process = {};
    bool m_bStarted = false;
    int m_nSoughtId = 0;
    const char* m_pszSoughtCaption = nullptr;
    HWND m_hFound = nullptr;
};
