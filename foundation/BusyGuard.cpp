#include "foundation/BusyGuard.h"

#include "mfc/CriticalSection.h"
#include "mfc/SingleLock.h"

namespace {

// The process-wide busy state; built on first use, so that guards in the constructors of other
// globals find it ready.
struct BusyState
{
    CCriticalSection lock;
    LONG nCount = 0;
};

BusyState& GetBusyState()
{
    static BusyState state;
    return state;
}

void AddBusy(LONG nDelta)
{
    BusyState& state = GetBusyState();
    CSingleLock lock(&state.lock, TRUE);
    state.nCount += nDelta;
}

}  // namespace

CBusyGuard::CBusyGuard() : m_hPreviousCursor(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT)))
{
    AddBusy(1);
}

CBusyGuard::~CBusyGuard()
{
    AddBusy(-1);
    ::SetCursor(m_hPreviousCursor);
}

BOOL IsAppBusy()
{
    BusyState& state = GetBusyState();
    CSingleLock lock(&state.lock, TRUE);
    return state.nCount > 0;
}
