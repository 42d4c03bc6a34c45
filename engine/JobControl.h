// CJobControl: the one object through which a running backup, update, validation or restore
// worker talks to the rest of the program. The archive engine reports its byte progress into it
// (it is the engine's progress functor); the workers count their own steps and report their
// status through it; it turns both into two messages for the window that started the job, and
// carries the two manual-reset events by which the user interface asks a job to stop and learns
// that it still runs.
//
// Messages to the owner window (none without one):
//   WM_JOB_PROGRESS (this object, flag)  posted; flag 1 a step, 0 a refresh before the disc
//                                        step, and at the end 0 after success, 1 after failure
//   WM_JOB_STATUS (code, value)          posted, or sent where the value points at memory the
//                                        worker frees after the call (a path, a name)
//
// Threads: Bind, ClearStop and SetRunning on the user-interface thread before the worker starts;
// Reset, Step, the status and progress calls and JobFinished on the worker; StopJob on the
// user-interface thread. The window reads the counters when a progress message arrives.
#pragma once

#include "foundation/ManualEvent.h"
#include "zip/ZipActionCallback.h"

#include <atomic>

class CBackupManger;

const UINT WM_JOB_PROGRESS = WM_USER + 0x65;
const UINT WM_JOB_STATUS = WM_USER + 0x69;

class CJobControl : public CZipActionCallback
{
public:
    // Archive actions that are parts of a larger one: their bytes are not counted in the job.
    static const int subActionMask = cbAddTmp | cbAddStore | cbDeleteCnt | cbReplace;
    // The kind the volume-set worker gives itself while it plans and copies.
    static const int kindVolumeSet = 0x800;
    // Milliseconds between the progress messages of steps within one range.
    static const DWORD kStepPostInterval = 50;

    CJobControl();
    CJobControl(const CJobControl&) = delete;
    CJobControl& operator=(const CJobControl&) = delete;

    // The manager of the job and the window that gets its messages (NULL: none).
    void Bind(CBackupManger* pEngine, HWND hOwner);
    CBackupManger* GetEngine() const { return m_pEngine; }
    HWND GetOwner() const { return m_hOwner; }

    // A new job starts: a stop asked for an earlier one is forgotten. Only the start operations
    // call it, so that a stop asked while a job runs is never lost.
    void ClearStop();
    // The job runs from now on.
    void SetRunning();
    // A new range of work: total, nothing done, no action kind, the range marked changed, the
    // steps counted.
    void Reset(ULONGLONG uTotal);
    // More bytes to do in the same count (the next part of a backup being read).
    void AddToTotal(ULONGLONG uMore);
    // Whether the steps that follow count towards the done bytes. A backup writes the job's own
    // data files (its catalog) beside the person's files uncounted: the window shows the bytes of
    // the files, as the report does. Worker thread.
    void CountSteps(BOOL bCount) { m_bCounting = bCount; }

    void PostStatus(UINT nCode, LPARAM lValue);
    void SendStatus(UINT nCode, LPARAM lValue);
    void PostProgress(int nFlag);

    // Counts the step (unless the steps are not counted, the current archive action is a
    // sub-action, or the saving of an archive's directory) and posts a progress message when the range changed or the last one
    // of a step is kStepPostInterval old; FALSE, counting nothing, once a stop was asked for.
    BOOL Step(LONGLONG nStep);
    bool Callback(int iProgress) override;
    // A sub-action that ends changes the range the window shows.
    void End() override;

    // Asks the running worker to stop and waits, handling window messages, until it has
    // finished. Returns at once when no job runs.
    void StopJob();
    // Waits, handling window messages, until the job has finished (at once when none runs);
    // FALSE after the time-out or when the program's message loop ends.
    BOOL WaitForEnd(DWORD dwTimeout = INFINITE) { return m_running.Wait(dwTimeout); }
    BOOL IsStopRequested() const { return m_stop.IsSet(); }
    // Asks for the stop without waiting (the program is ending and waits for the thread itself).
    void RequestStop() { m_stop.Set(); }
    BOOL IsRunning() const { return m_running.IsSet(); }
    // The worker's last act but for its final status: the job no longer runs, and the window
    // gets the final progress message (0 success, 1 failure).
    void JobFinished(int nFinalFlag);

    // The progress record, read by the window.
    ULONGLONG GetDone() const { return m_uDone.load(std::memory_order_relaxed); }
    ULONGLONG GetTotal() const { return m_uTotal.load(std::memory_order_relaxed); }
    BOOL IsRangeChanged() const { return m_bRangeChanged.load(std::memory_order_relaxed); }
    void ClearRangeChanged() { m_bRangeChanged.store(FALSE, std::memory_order_relaxed); }
    int GetKind() const { return m_iType; }
    void SetKind(int iKind) { m_iType = iKind; }
    // Bytes of the ranges a restore has finished, whole in 64 bits (a status value would cut
    // them): the worker adds each finished range before its status 8, the window reads the sum.
    void ClearFinished() { m_uFinished.store(0, std::memory_order_relaxed); }
    void AddFinished(ULONGLONG uBytes) { m_uFinished.fetch_add(uBytes, std::memory_order_relaxed); }
    ULONGLONG GetFinished() const { return m_uFinished.load(std::memory_order_relaxed); }

private:
    CBackupManger* m_pEngine = nullptr;
    std::atomic<BOOL> m_bRangeChanged{FALSE};
    std::atomic<ULONGLONG> m_uDone{0};
    std::atomic<ULONGLONG> m_uTotal{0};
    std::atomic<ULONGLONG> m_uFinished{0};
    CManualEvent m_running;
    CManualEvent m_stop;
    HWND m_hOwner = nullptr;
    DWORD m_dwLastStepPost = 0;   // worker only
    BOOL m_bCounting = TRUE;      // worker only
};
