// What the window layer keeps for each thread: the window being created, the message being
// dispatched and the message last pumped.
#pragma once

#include "mfc/Afx.h"

class CWnd;

struct AFX_WND_THREAD_STATE
{
    CWnd* pWndInit = nullptr;        // object waiting for the next window this thread creates
    HHOOK hHookCbt = nullptr;        // the creation hook, while a creation is under way
    int nHookDepth = 0;
    MSG lastSentMsg = {};            // the message being dispatched (for Default)
    MSG msgCur = {};                 // the message last taken by AfxPumpMessage
    HWND hWndLockoutNotify = nullptr;  // notifications to this window are dropped (during UpdateData)
};

AFX_WND_THREAD_STATE& AfxGetWndThreadState();
