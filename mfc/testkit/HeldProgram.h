// HeldProgram: one of the project's programs run in its own process, held at exact steps of its
// work (CStepHold): at each step named, the program tells the test and waits until the test lets
// it go on, so that the test can act meanwhile from outside (start a second copy, or kill it). The
// holds are passed in the program's environment, with the names of two events the test makes.
#pragma once

#include "mfc/testkit/ProgramRun.h"

#include <memory>
#include <string>

class HeldProgram
{
public:
    // holds: "<step>#<n>,<step>#<n>...", the n-th time each step is reached (empty: none).
    HeldProgram(const std::string& program, const std::string& arguments, const std::string& folder,
                const std::string& holds);
    // A program still held is let go before it is ended.
    ~HeldProgram();
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

    ProgramRun& Run() { return *m_pRun; }
    // Whether the program reached its next hold in time.
    bool WaitHeld();
    // Whether it has reached a hold since the last look (without waiting).
    bool IsHeld();
    // Lets the program go on from its hold.
    void Release();

private:
    HANDLE m_hHeld = nullptr;
    HANDLE m_hGo = nullptr;
    std::unique_ptr<ProgramRun> m_pRun;
};
