#include "engine/JobControl.h"

#include "foundation/StepHold.h"
#include "mfc/WaitCursor.h"

CJobControl::CJobControl() : m_running(FALSE), m_stop(FALSE)
{
}

void CJobControl::Bind(CBackupManger* pEngine, HWND hOwner)
{
    m_pEngine = pEngine;
    m_hOwner = hOwner;
}

void CJobControl::ClearStop()
{
    m_stop.Reset();
}

void CJobControl::SetRunning()
{
    m_running.Set();
}

void CJobControl::Reset(ULONGLONG uTotal)
{
    m_uTotal.store(uTotal, std::memory_order_relaxed);
    m_uDone.store(0, std::memory_order_relaxed);
    m_iType = cbNothing;
    m_bCounting = TRUE;
    m_bRangeChanged.store(TRUE, std::memory_order_relaxed);
}

void CJobControl::AddToTotal(ULONGLONG uMore)
{
    m_uTotal.fetch_add(uMore, std::memory_order_relaxed);
    m_bRangeChanged.store(TRUE, std::memory_order_relaxed);
}

void CJobControl::PostStatus(UINT nCode, LPARAM lValue)
{
    if (m_hOwner != nullptr)
        ::PostMessageA(m_hOwner, WM_JOB_STATUS, nCode, lValue);
}

void CJobControl::SendStatus(UINT nCode, LPARAM lValue)
{
    if (m_hOwner != nullptr)
        ::SendMessageA(m_hOwner, WM_JOB_STATUS, nCode, lValue);
}

void CJobControl::PostProgress(int nFlag)
{
    if (m_hOwner != nullptr)
        ::PostMessageA(m_hOwner, WM_JOB_PROGRESS, (WPARAM)this, (LPARAM)(BYTE)nFlag);
}

BOOL CJobControl::Step(LONGLONG nStep)
{
    if (m_stop.IsSet())
        return FALSE;
    // Saving an archive's directory is not part of the job's bytes.
    if (m_bCounting && (m_iType & (subActionMask | cbSave)) == 0)
        m_uDone.fetch_add((ULONGLONG)nStep, std::memory_order_relaxed);
    // The window reads the counters when a message comes, so steps between two messages lose
    // nothing. Posted messages are taken before input: one message per chunk of a large file
    // would keep the user's clicks (Stop among them) waiting until the file is done.
    DWORD dwNow = ::GetTickCount();
    if (IsRangeChanged() || dwNow - m_dwLastStepPost >= kStepPostInterval) {
        m_dwLastStepPost = dwNow;
        PostProgress(1);
    }
    return TRUE;
}

bool CJobControl::Callback(int iProgress)
{
    // Held before the stop is looked at: a stop asked meanwhile ends the archive action here,
    // in the middle of its file (or of the entries a deletion moves).
    CStepHold::Reach("archive-chunk");
    if (m_iType == cbDelete)
        CStepHold::Reach("delete-chunk");
    return Step(iProgress) != FALSE;
}

void CJobControl::End()
{
    if ((m_iType & subActionMask) != 0)
        m_bRangeChanged.store(TRUE, std::memory_order_relaxed);
}

void CJobControl::StopJob()
{
    CWaitCursor wait;
    m_stop.Set();
    m_running.Wait(INFINITE);
}

void CJobControl::JobFinished(int nFinalFlag)
{
    if (m_iType == cbAddTmp || m_iType == cbAddStore)
        m_iType = cbAdd;
    m_running.Reset();
    PostProgress(nFinalFlag);
}
