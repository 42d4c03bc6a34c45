/*
 * Starts a program with the name of an event pair and a list of holds in its environment, so that
 * a test can wait for the held event and answer with the go event. WaitHeld and IsHeld use up the
 * held signal when they see it, ready for the next hold. Release then sets the go event.
 */
#include "mfc/testkit/HeldProgram.h"

#include "mfc/testkit/TestWait.h"

namespace {

const char kHoldVariable[] = "ZELVO_STEP_HOLD";

}  // namespace

HeldProgram::HeldProgram(const std::string& program, const std::string& arguments, const std::string& folder,
                         const std::string& holds)
{
    static int s_nPrograms = 0;
    const std::string events = "ZelvoStepHold." + std::to_string(::GetCurrentProcessId()) + "." +
                               std::to_string(++s_nPrograms);
    // Manual reset: the pump's own wait on it must not take the signal away.
    m_hHeld = ::CreateEventA(nullptr, TRUE, FALSE, (events + ".held").c_str());
    // Auto reset: one Release lets one wait through, so a later hold needs its own.
    m_hGo = ::CreateEventA(nullptr, FALSE, FALSE, (events + ".go").c_str());
    // Only the program started now sees the holds.
    ::SetEnvironmentVariableA(kHoldVariable, (events + "|" + holds).c_str());
    m_pRun.reset(new ProgramRun(program, arguments, folder));
    ::SetEnvironmentVariableA(kHoldVariable, nullptr);
}

HeldProgram::~HeldProgram()
{
    // Lets go of a program that may still be held before its ProgramRun is destroyed.
    Release();
    m_pRun.reset();
    ::CloseHandle(m_hHeld);
    ::CloseHandle(m_hGo);
}

bool HeldProgram::WaitHeld()
{
    return PumpUntilSignaled(m_hHeld) != FALSE && IsHeld();
}

bool HeldProgram::IsHeld()
{
    if (::WaitForSingleObject(m_hHeld, 0) != WAIT_OBJECT_0)
        return false;
    ::ResetEvent(m_hHeld);
    return true;
}

void HeldProgram::Release()
{
    ::SetEvent(m_hGo);
}
