// Bounded waiting for tests of windows: pumping this thread's messages until a condition holds.
#pragma once

#include "mfc/Afx.h"

#include <functional>

// Long enough never to pass on a working machine; only a broken window or thread reaches it.
const DWORD kWindowWaitMs = 20000;

// Dispatches this thread's messages (offering them to PreTranslateMessage first, as the program's
// loops do) until `condition` holds; FALSE when it still does not after dwTimeoutMs. Waits for
// messages, never sleeps.
BOOL PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs = kWindowWaitMs);
// As PumpUntil, for a condition on windows of another thread, which send this one no message: a
// thread timer wakes the pump to look again every 50 ms.
BOOL PollUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs = kWindowWaitMs);
// Dispatches the messages already waiting, then returns.
void PumpPending();
// Pumps until hEvent is signalled; FALSE on time-out.
BOOL PumpUntilSignaled(HANDLE hEvent, DWORD dwTimeoutMs = kWindowWaitMs);
