/*
 * Runs a transfer on a worker thread and passes its progress to a window through a snapshot
 * guarded by a lock. The worker stores new values and calls Notify, which posts a single message;
 * the window's thread then collects the snapshot with TakeView. Finish stores the error text and
 * posts the result. Two events link the threads: one asks the worker to stop, the other reports
 * that it has ended. A reference count keeps the job alive for whichever side lets go last, and a
 * process-wide count of workers lets a caller wait for them all.
 */
#include "transfer/TransferJob.h"

#include "mfc/SingleLock.h"
#include "mfc/WinThread.h"

#include <algorithm>
#include <climits>

namespace {

// The workers still running, and an event set while there are none.
struct Workers
{
    // The event starts out set, so a wait made before any job has started returns at once.
    Workers() : hNone(::CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}
    ~Workers() { ::CloseHandle(hNone); }
    CCriticalSection lock;
    int nRunning = 0;
    HANDLE hNone;
};

Workers& GetWorkers()
{
    static Workers workers;
    return workers;
}

void WorkerStarted()
{
    Workers& workers = GetWorkers();
    CSingleLock lock(&workers.lock, TRUE);
    // Only the steps from 0 to 1 and from 1 to 0 touch the event. Count and event change under the
    // same lock, so a start and an end at the same moment cannot leave them disagreeing.
    if (workers.nRunning++ == 0)
        ::ResetEvent(workers.hNone);
}

void WorkerEnded()
{
    Workers& workers = GetWorkers();
    CSingleLock lock(&workers.lock, TRUE);
    if (--workers.nRunning == 0)
        ::SetEvent(workers.hNone);
}

// Waits for the handle while answering the messages that other threads send to this one: a
// worker may be sending one just then.
BOOL WaitAnsweringSends(HANDLE hHandle, DWORD dwTimeout)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps. Each handled message
        // shortens the next wait: with a timeout of 3000 and 1200 ms gone, 1800 are left.
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        DWORD dwLeft = dwTimeout == INFINITE ? INFINITE : (dwElapsed >= dwTimeout ? 0 : dwTimeout - dwElapsed);
        DWORD dwResult = ::MsgWaitForMultipleObjects(1, &hHandle, FALSE, dwLeft, QS_SENDMESSAGE);
        if (dwResult == WAIT_OBJECT_0)
            return TRUE;
        if (dwResult != WAIT_OBJECT_0 + 1)
            return FALSE;
        // Peeking is what delivers the waiting sent messages to their window procedures; posted
        // messages stay in the queue for the normal message loop.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

// The first reference belongs to the creator, and Start adds another for the worker. A last
// percentage of -1 makes even 0 percent count as a change.
CTransferJob::CTransferJob(const TransferTexts& texts)
    : m_hSession(nullptr), m_hConnection(nullptr), m_hTransfer(nullptr), m_bOwnsConnection(TRUE),
      m_bProgressInKB(FALSE), m_texts(texts), m_nRefs(1), m_bViewPosted(0),
      m_hAbort(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_hEnded(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hWnd(nullptr), m_nLastPercent(-1), m_dwLastRateTime(0), m_nLastRateBytes(0)
{
}

CTransferJob::~CTransferJob()
{
    CloseInternetHandles();
    ::CloseHandle(m_hAbort);
    ::CloseHandle(m_hEnded);
}

void CTransferJob::AddRef()
{
    ::InterlockedIncrement(&m_nRefs);
}

void CTransferJob::Release()
{
    if (::InterlockedDecrement(&m_nRefs) == 0)
        delete this;
}

BOOL CTransferJob::Start(HWND hWnd)
{
    m_hWnd = hWnd;
    // The worker's reference and its place in the count are taken before the thread exists, so
    // WaitForAllWorkers cannot miss a worker that is just starting. ThreadProc gives both back.
    AddRef();
    WorkerStarted();
    CWinThread* pThread = AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pThread == nullptr) {
        // No thread will give these back, so they are undone here; the end event is set as well,
        // so that WaitForEnd does not wait for nothing.
        WorkerEnded();
        Release();
        ::SetEvent(m_hEnded);
        return FALSE;
    }
    // The thread object deletes itself; the job's own event tells its end.
    pThread->ResumeThread();
    return TRUE;
}

UINT CTransferJob::ThreadProc(LPVOID pParam)
{
    CTransferJob* pJob = static_cast<CTransferJob*>(pParam);
    // An exception that left Run would skip the steps below, and the dialog would get no end
    // message.
    try {
        pJob->Run();
    } catch (...) {
        pJob->CloseInternetHandles();
        pJob->Finish(TRANSFER_FAILED, "The transfer ended on an unexpected error.");
    }
    ::SetEvent(pJob->m_hEnded);
    // The end event is set before this because Release may delete the job and close that event.
    // The count drops last, so once WaitForAllWorkers succeeds the workers no longer hold their
    // jobs.
    pJob->Release();
    WorkerEnded();
    return 0;
}

// The event is set before any handle is closed, so a worker whose call fails because of the
// closing already finds IsAborted TRUE.
void CTransferJob::Abort()
{
    ::SetEvent(m_hAbort);
    // The connection stays while a transfer runs: an upload's worker deletes its partial file
    // through it.
    if (m_hTransfer != nullptr) {
        CloseInternetHandle(m_hTransfer);
    } else if (m_bOwnsConnection) {
        CloseInternetHandle(m_hConnection);
        CloseInternetHandle(m_hSession);
    }
}

BOOL CTransferJob::IsAborted() const
{
    return ::WaitForSingleObject(m_hAbort, 0) == WAIT_OBJECT_0;
}

BOOL CTransferJob::PauseUnlessAborted(DWORD dwMs)
{
    // Waiting on the abort event instead of sleeping lets Abort end the pause early.
    return ::WaitForSingleObject(m_hAbort, dwMs) != WAIT_OBJECT_0;
}

BOOL CTransferJob::WaitForEnd(DWORD dwTimeout)
{
    // Only Start sets the window, so a null one means there is no worker to wait for.
    if (m_hWnd == nullptr)
        return TRUE;
    return WaitAnsweringSends(m_hEnded, dwTimeout);
}

BOOL CTransferJob::WaitForAllWorkers(DWORD dwTimeout)
{
    return ::WaitForSingleObject(GetWorkers().hNone, dwTimeout) == WAIT_OBJECT_0;
}

// The posted flag is cleared before the snapshot is copied. An update arriving after the copy then
// posts a new message; clearing the flag afterwards could swallow that message and leave the
// update unseen.
CTransferJob::View CTransferJob::TakeView()
{
    ::InterlockedExchange(&m_bViewPosted, 0);
    CSingleLock lock(&m_lock, TRUE);
    View view = m_view;
    m_view.nChanged = 0;
    return view;
}

CString CTransferJob::GetErrorText() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strError;
}

// Callers store their values before calling this. The bits accumulate until TakeView clears them,
// so many quick updates cost one message and only the latest values are shown.
void CTransferJob::Notify(UINT nChanged)
{
    {
        CSingleLock lock(&m_lock, TRUE);
        m_view.nChanged |= nChanged;
    }
    if (::InterlockedExchange(&m_bViewPosted, 1) == 0)
        ::PostMessageA(m_hWnd, WM_TRANSFER_VIEW, 0, 0);
}

void CTransferJob::Finish(WPARAM nResult, const CString& strError)
{
    {
        CSingleLock lock(&m_lock, TRUE);
        // Stored before the message is posted, so the text is there when the dialog asks for it.
        m_strError = strError;
    }
    ::PostMessageA(m_hWnd, WM_TRANSFER_DONE, nResult, 0);
}

void CTransferJob::ShowStatus(const CString& strText)
{
    {
        CSingleLock lock(&m_lock, TRUE);
        m_view.strStatus = strText;
    }
    Notify(View::status);
}

void CTransferJob::ShowStatus(UINT nID, LPCSTR pszArgument)
{
    CString strText;
    AfxFormatString1(strText, nID, pszArgument != nullptr ? pszArgument : "");
    ShowStatus(strText);
}

void CTransferJob::PlayAnimation()
{
    Notify(View::play);
}

void CTransferJob::SetProgressRange(int nMax)
{
    {
        CSingleLock lock(&m_lock, TRUE);
        m_view.nRangeMax = nMax;
    }
    Notify(View::range);
}

void CTransferJob::UpdateProgress(DWORD dwStart, ULONGLONG nDone, ULONGLONG nTotal, BOOL bKnown)
{
    UINT nChanged = 0;
    CString strPercent;
    int nPercent = -1;
    if (bKnown && nTotal > 0) {
        // Capped at 100 if more arrives than announced; 1536 of 4096 bytes gives 37.
        nPercent = (int)(std::min(nDone, nTotal) * 100 / nTotal);
        if (nPercent != m_nLastPercent) {
            m_nLastPercent = nPercent;
            strPercent.Format("%d", nPercent);
            nChanged |= View::title | View::position;
        }
    }
    DWORD dwNow = ::GetTickCount();
    // Zero means no rate has been measured yet, so the first interval runs from the start of the
    // transfer.
    if (m_dwLastRateTime == 0)
        m_dwLastRateTime = dwStart;
    double dRate = 0.0;
    CString strTime;
    if (dwNow - m_dwLastRateTime > 1000) {
        // The rate covers only the bytes since the last measurement: 300000 bytes in 1500 ms give
        // 200 bytes a millisecond.
        dRate = (double)(nDone - m_nLastRateBytes) / (double)(dwNow - m_dwLastRateTime);
        m_dwLastRateTime = dwNow;
        m_nLastRateBytes = nDone;
        nChanged |= View::rate;
        if (bKnown && nDone > 0 && nDone <= nTotal) {
            // Time left uses the average since the start: 1000000 of 4000000 bytes in 10000 ms
            // leaves 30 seconds.
            double dSeconds = (double)(dwNow - dwStart) / (double)nDone * (double)(nTotal - nDone) / 1000.0;
            strTime = m_texts.FormatTimeLine((ULONGLONG)dSeconds, nDone, nTotal);
            nChanged |= View::time;
        }
    }
    if (nChanged == 0)
        return;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (nChanged & View::title) {
            AfxFormatString2(m_view.strTitle, m_texts.nTitlePercent, strPercent, m_strFileName);
            m_view.nPosition = m_bProgressInKB ? (int)std::min<ULONGLONG>(nDone / 1024, INT_MAX) : nPercent;
        }
        if (nChanged & View::rate)
            m_view.strRate = m_texts.FormatRate(dRate);
        if (nChanged & View::time)
            m_view.strTime = strTime;
    }
    Notify(nChanged);
}

BOOL CTransferJob::SetStatusCallback()
{
    return ::InternetSetStatusCallbackA(m_hSession, StatusCallback) != INTERNET_INVALID_STATUS_CALLBACK;
}

void CALLBACK CTransferJob::StatusCallback(HINTERNET, DWORD_PTR dwContext, DWORD dwInternetStatus,
                                           LPVOID pvStatusInformation, DWORD dwStatusInformationLength)
{
    CTransferJob* pJob = reinterpret_cast<CTransferJob*>(dwContext);
    if (pJob == nullptr)
        return;
    UINT nID = pJob->GetStatusTextId(dwInternetStatus);
    if (nID == 0)
        return;
    CString strInformation;
    // Copies up to the first null byte, and never beyond the length WinINet gave.
    if (pvStatusInformation != nullptr && dwStatusInformationLength > 0)
        strInformation = CString((LPCSTR)pvStatusInformation, (int)strnlen((LPCSTR)pvStatusInformation,
                                                                           dwStatusInformationLength));
    pJob->ShowStatus(nID, strInformation);
}

void CTransferJob::CloseInternetHandle(HINTERNET volatile& hInternet)
{
    // The exchange hands the handle to one caller only, so the worker and Abort cannot both close
    // it.
    HINTERNET hOld = (HINTERNET)::InterlockedExchangePointer((PVOID volatile*)&hInternet, nullptr);
    if (hOld != nullptr)
        ::InternetCloseHandle(hOld);
}

void CTransferJob::CloseInternetHandles()
{
    // Closed from the innermost handle outwards; a borrowed connection and session stay open for
    // their owner.
    CloseInternetHandle(m_hTransfer);
    if (m_bOwnsConnection) {
        CloseInternetHandle(m_hConnection);
        CloseInternetHandle(m_hSession);
    }
}
