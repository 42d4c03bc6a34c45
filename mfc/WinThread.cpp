#include "mfc/WinThread.h"

#include "mfc/HandleMap.h"

#include "mfc/Exception.h"

#include <exception>
#include <process.h>
#include <stdio.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// What the calling thread runs and how AfxEndThread asked it to end.
struct ThreadState
{
    CWinThread* pThread = nullptr;
    bool bStarted = false;  // started by CreateThread, so AfxEndThread can unwind to ThreadEntry
    bool bEndRequested = false;
    UINT nEndCode = 0;
    BOOL bEndDelete = TRUE;
};

thread_local ThreadState t_state;

// Thrown by AfxEndThread to unwind the thread's stack; caught only by the thread entry.
struct ThreadEndUnwind
{
};

void ReportUncaught(const CWinThread* pThread, LPCSTR lpszWhat)
{
    char text[600];
    snprintf(text, sizeof(text), "Thread %lu ended by an uncaught exception: %s\n",
             (unsigned long)pThread->m_nThreadID, lpszWhat);
    ::OutputDebugStringA(text);
}

// The thread's work; an exception that gets here ends the thread with a failure code.
UINT RunGuarded(CWinThread* pThread)
{
    try {
        if (pThread->m_pfnThreadProc != nullptr)
            return pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        if (!pThread->InitInstance())
            return (UINT)pThread->ExitInstance();
        return (UINT)pThread->Run();
    } catch (const ThreadEndUnwind&) {
        return t_state.nEndCode;
    } catch (CException* e) {
        char message[512] = "";
        if (!e->GetErrorMessage(message, sizeof(message)))
            snprintf(message, sizeof(message), "%s", e->GetRuntimeClass()->m_lpszClassName);
        e->Delete();
        ReportUncaught(pThread, message);
    } catch (const std::exception& e) {
        ReportUncaught(pThread, e.what());
    } catch (...) {
        ReportUncaught(pThread, "unknown exception");
    }
    return CWinThread::exitUncaughtException;
}

}  // namespace

CWinThread::CWinThread()
    : m_hThread(nullptr), m_nThreadID(0), m_bAutoDelete(TRUE), m_pfnThreadProc(nullptr), m_pThreadParams(nullptr)
{
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam)
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    t_state = ThreadState();
    t_state.pThread = pThread;
    t_state.bStarted = true;
    UINT nExitCode = RunGuarded(pThread);
    // A request swallowed by a catch (...) in the thread still decides how it ends.
    BOOL bDelete = TRUE;
    if (t_state.bEndRequested) {
        nExitCode = t_state.nEndCode;
        bDelete = t_state.bEndDelete;
    }
    t_state = ThreadState();
    // Wrappers FromHandle made for this thread go now, while everything they may touch still exists;
    // the maps themselves once the thread object is gone.
    AfxDeleteTempMaps();
    if (bDelete)
        pThread->Delete();
    AfxTermThreadMaps();
    return nExitCode;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    ASSERT(m_hThread == nullptr);
    if (m_hThread != nullptr)
        return FALSE;
    // Started suspended so that the handle and id are stored before the thread can end and
    // delete this object.
    unsigned threadId = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this, dwCreateFlags | CREATE_SUSPENDED,
                                 &threadId);
    if (h == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = threadId;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(reinterpret_cast<HANDLE>(h));
    return TRUE;
}

int CWinThread::GetThreadPriority() const
{
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}

DWORD CWinThread::SuspendThread()
{
    return ::SuspendThread(m_hThread);
}

DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    return ExitInstance();
}

int CWinThread::ExitInstance()
{
    return 0;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pfnThreadProc == nullptr)
        return nullptr;
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    if (!t_state.bStarted)
        ::ExitThread(nExitCode);
    t_state.bEndRequested = true;
    t_state.nEndCode = nExitCode;
    t_state.bEndDelete = bDelete;
    throw ThreadEndUnwind();
}

void CWinThread::SetCallingThreadObject(CWinThread* pThread)
{
    t_state.pThread = pThread;
}

CWinThread* AfxGetThread()
{
    return t_state.pThread;
}
