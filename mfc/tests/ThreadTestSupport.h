// Runs code on a worker thread of the class library and waits for it, for tests that need a
// second thread to observe a lock or an event.
#pragma once

#include "mfc/WinThread.h"

#include <functional>

#include <gtest/gtest.h>

// Long enough never to pass on a working machine; only a broken lock or thread reaches it.
const DWORD kTestWaitMs = 20000;

// The worker's result once it has ended.
inline UINT RunOnWorker(std::function<UINT()> work)
{
    CWinThread* pThread = AfxBeginThread(
        [](LPVOID p) -> UINT { return (*static_cast<std::function<UINT()>*>(p))(); }, &work,
        THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pThread == nullptr) {
        ADD_FAILURE() << "cannot start a worker thread";
        return (UINT)-2;
    }
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    if (::WaitForSingleObject(pThread->m_hThread, kTestWaitMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the worker thread did not end";
        // It still uses `work`: never leave while it runs.
        ::WaitForSingleObject(pThread->m_hThread, INFINITE);
    }
    DWORD code = 0;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    delete pThread;
    return code;
}
