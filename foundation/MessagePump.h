// CMessagePump: how a thread that waits keeps its windows answering. A wait hands each waiting
// message and the idle work between messages to the current pump; the application sets one that
// goes through its own message filters and idle processing. The plain pump translates and
// dispatches and has no idle work.
#pragma once

#include "mfc/Afx.h"

class CMessagePump
{
public:
    CMessagePump() = default;
    virtual ~CMessagePump() = default;
    CMessagePump(const CMessagePump&) = delete;
    CMessagePump& operator=(const CMessagePump&) = delete;

    // Takes the next waiting message, if any, and handles it; FALSE when it was WM_QUIT, which is
    // then gone from the queue.
    virtual BOOL PumpMessage();
    // One step of idle work, counted from 0; TRUE while more is left.
    virtual BOOL OnIdle(LONG lCount);

    // The pump set last, or the plain one; never NULL.
    static CMessagePump* GetCurrent();
    // NULL returns to the plain pump. The pump must outlive its use.
    static void SetCurrent(CMessagePump* pPump);
};
