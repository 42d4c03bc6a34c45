/*
 * Runs a program in its own process and finds its windows by polling. WaitForWindow leaves what it
 * seeks in members, and MatchWindow, called by EnumWindows with the object as its parameter,
 * checks each window against them and stores the hit. WaitUntil repeats such a look on a timer
 * while messages are pumped. The destructor ends a program that still runs and closes both
 * handles.
 */
#include "mfc/testkit/ProgramRun.h"

#include "mfc/testkit/TestWait.h"

namespace {

const UINT kLookAgainMs = 50;

}  // namespace

ProgramRun::ProgramRun(const std::string& program, const std::string& arguments, const std::string& folder)
{
    // The quotes keep a path with spaces together as the first argument.
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    m_bStarted = ::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                  &startup, &m_process) != FALSE;
}

ProgramRun::~ProgramRun()
{
    if (!m_bStarted)
        return;
    // A timeout of 0 only asks whether the process has ended. After a kill the wait is needed
    // because TerminateProcess returns before the process is gone.
    if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
        ::TerminateProcess(m_process.hProcess, 99);
        ::WaitForSingleObject(m_process.hProcess, kWindowWaitMs);
    }
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

bool ProgramRun::Kill(DWORD dwExitCode)
{
    // A program that never started counts as not killed too.
    if (!m_bStarted || ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
        return false;
    return ::TerminateProcess(m_process.hProcess, dwExitCode) &&
           ::WaitForSingleObject(m_process.hProcess, kWindowWaitMs) == WAIT_OBJECT_0;
}

HWND ProgramRun::WaitForWindow(int nID, const char* caption)
{
    m_nSoughtId = nID;
    m_pszSoughtCaption = caption;
    // A hit from an earlier call would otherwise end this wait at once.
    m_hFound = nullptr;
    WaitUntil([this] {
        ::EnumWindows(MatchWindow, (LPARAM)this);
        return m_hFound != nullptr;
    });
    return m_hFound;
}

bool ProgramRun::WaitUntil(const std::function<bool()>& condition)
{
    // Nothing of another process's windows reaches this thread under Wine (no window events
    // across processes): a thread timer wakes the wait to look again.
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, kLookAgainMs, nullptr);
    BOOL bHolds = PumpUntil(condition);
    ::KillTimer(nullptr, nTimer);
    return bHolds != FALSE;
}

bool ProgramRun::WaitForExit()
{
    // Blocks this thread without handling its messages, unlike WaitUntil.
    return ::WaitForSingleObject(m_process.hProcess, kWindowWaitMs) == WAIT_OBJECT_0;
}

DWORD ProgramRun::ExitCode() const
{
    // Stays the answer when the code cannot be read.
    DWORD dwCode = STILL_ACTIVE;
    ::GetExitCodeProcess(m_process.hProcess, &dwCode);
    return dwCode;
}

BOOL CALLBACK ProgramRun::MatchWindow(HWND hWnd, LPARAM lParam)
{
    ProgramRun* pThis = (ProgramRun*)lParam;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hWnd, &processId);
    // EnumWindows goes through the top-level windows of all processes, so the process id is
    // compared first. TRUE lets the enumeration go on.
    if (processId != pThis->m_process.dwProcessId || !::IsWindowVisible(hWnd) ||
        ::GetDlgItem(hWnd, pThis->m_nSoughtId) == nullptr)
        return TRUE;
    char text[256] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    if (pThis->m_pszSoughtCaption != nullptr && std::string(text) != pThis->m_pszSoughtCaption)
        return TRUE;
    pThis->m_hFound = hWnd;
    // FALSE stops the enumeration, so the first match is kept.
    return FALSE;
}
