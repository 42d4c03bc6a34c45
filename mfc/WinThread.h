// CWinThread: a thread of the program. A worker thread runs a controlling function and ends with
// its result as the thread's exit code. Classes derived for threads with their own work loop
// override InitInstance, Run and ExitInstance and start with CreateThread.
//
// With m_bAutoDelete (the default) the object deletes itself, closing m_hThread, when the thread
// ends. To wait for a thread and read its exit code, start it with CREATE_SUSPENDED, switch
// m_bAutoDelete off, call ResumeThread, wait on m_hThread and delete the object afterwards.
#pragma once

#include "mfc/CmdTarget.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    // Exit code of a thread ended by an exception that nothing in it caught.
    static constexpr UINT exitUncaughtException = (UINT)-1;

    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread; the object must live on the heap when m_bAutoDelete is set. Without
    // CREATE_SUSPENDED an auto-deleting object may be gone by the time this returns.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    operator HANDLE() const { return m_hThread; }
    int GetThreadPriority() const;
    BOOL SetThreadPriority(int nPriority);
    // Both return the previous suspend count, or (DWORD)-1 on failure.
    DWORD SuspendThread();
    DWORD ResumeThread();

    // The work of a thread without a controlling function: Run is called when InitInstance
    // succeeds, ExitInstance when it fails; the result is the exit code.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    // Called on the thread as it ends: deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    HANDLE m_hThread;
    DWORD m_nThreadID;
    BOOL m_bAutoDelete;

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

protected:
    // Makes this object the one AfxGetThread gives on the calling thread, for a thread not started
    // through CreateThread (the program's main thread); NULL ends that.
    static void SetCallingThreadObject(CWinThread* pThread);

private:
    static unsigned __stdcall ThreadEntry(void* pParam);
};

// Starts a worker thread running pfnThreadProc(pParam); NULL when it cannot be started.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// Ends the calling thread with nExitCode. On a thread started by CWinThread the stack is unwound
// first, so destructors run; a catch (...) on the way should rethrow, and if it does not, the thread
// still ends with nExitCode once its function returns. The object is deleted as at a normal end
// unless bDelete is FALSE. Other threads end at once.
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

// The CWinThread running the calling thread; NULL on threads not started through it.
CWinThread* AfxGetThread();
