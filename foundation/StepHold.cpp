/*
 * Holds the calling thread at a chosen visit of a step. Reach counts visits by step name, builds
 * "<step>#<n>" and looks it up in a plan parsed once from the environment. A match opens both
 * events by name, signals one and blocks on the other; an empty plan returns before any locking or
 * counting.
 */
#include "foundation/StepHold.h"

#include "foundation/RunLog.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace {

const char kVariable[] = "ZELVO_STEP_HOLD";

struct HoldPlan
{
    std::string events;
    std::set<std::string> holds;      // "<step>#<n>"
    std::map<std::string, int> reached;
    std::mutex guard;

    HoldPlan()
    {
        char szValue[1024] = "";
        DWORD nLength = ::GetEnvironmentVariableA(kVariable, szValue, sizeof(szValue));
        // For a value that does not fit, the call returns the size it needs, so such a value is
        // dropped whole.
        if (nLength == 0 || nLength >= sizeof(szValue))
            return;
        std::string value = szValue;
        size_t nBar = value.find('|');
        if (nBar == std::string::npos)
            return;
        events = value.substr(0, nBar);
        // "ev|swap#2,swap#3" gives events "ev" and the holds "swap#2" and "swap#3".
        for (size_t nStart = nBar + 1; nStart < value.size();) {
            size_t nComma = value.find(',', nStart);
            if (nComma == std::string::npos)
                nComma = value.size();
            holds.insert(value.substr(nStart, nComma - nStart));
            nStart = nComma + 1;
        }
    }
};

HoldPlan& Plan()
{
    static HoldPlan s_plan;
    return s_plan;
}

}  // namespace

void CStepHold::Reach(LPCSTR pszStep)
{
    HoldPlan& plan = Plan();
    if (plan.holds.empty())
        return;
    std::string hold;
    {
        // Counting under the lock gives two threads different numbers, the first visit being #1.
        // The lock ends before the wait, so other threads keep counting.
        std::lock_guard<std::mutex> lock(plan.guard);
        hold = std::string(pszStep) + "#" + std::to_string(++plan.reached[pszStep]);
    }
    if (plan.holds.count(hold) == 0)
        return;
    // Events the test did not make hold nothing.
    HANDLE hHeld = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, (plan.events + ".held").c_str());
    HANDLE hGo = ::OpenEventA(SYNCHRONIZE, FALSE, (plan.events + ".go").c_str());
    if (hHeld != nullptr && hGo != nullptr) {
        LogPrintf("Held at %s", hold.c_str());
        ::SetEvent(hHeld);
        ::WaitForSingleObject(hGo, INFINITE);
    }
    if (hHeld != nullptr)
        ::CloseHandle(hHeld);
    if (hGo != nullptr)
        ::CloseHandle(hGo);
}
