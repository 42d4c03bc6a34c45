// CBusyGuard: marks the program busy for its lifetime and shows the wait cursor meanwhile.
// Guards nest, also across threads; windows keep the wait cursor while IsAppBusy says so.
#pragma once

#include "mfc/Afx.h"

class CBusyGuard
{
public:
    CBusyGuard();
    ~CBusyGuard();
    CBusyGuard(const CBusyGuard&) = delete;
    CBusyGuard& operator=(const CBusyGuard&) = delete;

private:
    HCURSOR m_hPreviousCursor;
};

// TRUE while any busy guard of the process is alive.
BOOL IsAppBusy();
