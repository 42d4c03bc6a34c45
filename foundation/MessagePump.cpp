/*
 * Handles one message per call and keeps the current pump in an atomic pointer, which threads can
 * read or replace without a lock.
 */
#include "foundation/MessagePump.h"

#include <atomic>

namespace {

std::atomic<CMessagePump*> s_pCurrent{nullptr};

}  // namespace

BOOL CMessagePump::PumpMessage()
{
    MSG msg;
    // An empty queue gives TRUE as well, so FALSE means only WM_QUIT.
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return TRUE;
    if (msg.message == WM_QUIT)
        return FALSE;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    return TRUE;
}

BOOL CMessagePump::OnIdle(LONG)
{
    return FALSE;
}

CMessagePump* CMessagePump::GetCurrent()
{
    static CMessagePump plain;
    CMessagePump* pPump = s_pCurrent.load();
    return pPump != nullptr ? pPump : &plain;
}

void CMessagePump::SetCurrent(CMessagePump* pPump)
{
    s_pCurrent.store(pPump);
}
