/*
 * Downloads one URL on a worker thread of its own, without a dialog, or only queries the answer's
 * headers. Download starts the thread; DownloadThread opens the fetch, settles the header queries
 * and copies the body into the target file. Its ways out go through Finish, which sets m_bDone and
 * closes the internet handles, while m_bComplete and m_strError hold the outcome. The destructor
 * waits for the thread, because the thread works on the object's members.
 */
#include "transfer/MHttpDownload.h"

#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"
#include "mfc/WinApp.h"
#include "mfc/Wnd.h"
#include "resources/ResourceIds.h"

#include <algorithm>

namespace {

const DWORD kBackgroundBlock = 16384;

}  // namespace

MHttpDownload::MHttpDownload()
    : m_tLastModified(), m_dwContentLength(0), m_bStop(FALSE), m_bDone(FALSE), m_hSession(nullptr),
      m_hConnection(nullptr), m_hRequest(nullptr), m_fetch(*this, m_hSession, m_hConnection, m_hRequest),
      m_hFile(INVALID_HANDLE_VALUE), m_pThread(nullptr), m_hNotifyWnd(nullptr), m_bQueryHeaders(FALSE),
      m_dwQueryFlags(0), m_bComplete(FALSE), m_bTargetOpened(FALSE), m_nLastPercent(-1)
{
}

MHttpDownload::~MHttpDownload()
{
    WaitForEnd();
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
}

BOOL MHttpDownload::Download(DWORD dwQueryFlags, HWND hNotifyWnd)
{
    // A second call is refused until WaitForEnd has cleared m_pThread, even if the first thread
    // has already ended.
    if (m_pThread != nullptr || !m_fetch.SetUrl(m_strURL))
        return FALSE;
    m_fetch.m_strUserName = m_strUserName;
    m_fetch.m_strPassword = m_strPassword;
    // Each flag is a header still to be answered. DownloadThread clears the bits as it goes and,
    // for a query, ends once none is left.
    if (dwQueryFlags != 0) {
        m_bQueryHeaders = TRUE;
        m_dwQueryFlags = dwQueryFlags;
    }
    if (hNotifyWnd != nullptr)
        m_hNotifyWnd = hNotifyWnd;
    // Not self-deleting: the owner waits on the thread's handle, which lives as long as the object.
    m_pThread = AfxBeginThread(DownloadThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pThread == nullptr)
        return FALSE;
    // The thread is created suspended so that this is set before it can run; a quick thread could
    // otherwise end and delete its own object while the owner still holds the pointer.
    m_pThread->m_bAutoDelete = FALSE;
    m_pThread->ResumeThread();
    return TRUE;
}

void MHttpDownload::WaitForEnd()
{
    if (m_pThread == nullptr)
        return;
    ::WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    // Only after the wait: the thread's handle belongs to this object.
    delete m_pThread;
    m_pThread = nullptr;
}

UINT MHttpDownload::DownloadThreadProc(LPVOID pParam)
{
    MHttpDownload* pDownload = static_cast<MHttpDownload*>(pParam);
    // No exception may leave the thread procedure. The handler also removes the partial file and
    // calls Finish, so that the owner still sees m_bDone set.
    try {
        pDownload->DownloadThread();
    } catch (...) {
        pDownload->m_strError = "The download ended on an unexpected error.";
        pDownload->DiscardTarget();
        pDownload->Finish();
    }
    return 0;
}

void MHttpDownload::OnStatus(UINT nID, LPCSTR pszText)
{
    CString strText;
    // CHttpFetch passes a null text when the request is accepted.
    AfxFormatString1(strText, nID, pszText != nullptr ? pszText : "");
    LogPrintf("MHttpDownload : %s", (LPCSTR)strText);
}

HWND MHttpDownload::GetPasswordOwner()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr ? pMain->m_hWnd : nullptr;
}

void MHttpDownload::DownloadThread()
{
    CHttpFetch::Result result = m_fetch.Open();
    if (result != CHttpFetch::resultOK) {
        // A stop or a cancelled password question sets no error text, which tells it from a
        // failure.
        if (result == CHttpFetch::resultFailed)
            m_strError = m_fetch.GetErrorText();
        Finish();
        return;
    }
    if (m_fetch.IsLengthKnown()) {
        m_dwContentLength = m_fetch.GetLength();
        m_dwQueryFlags &= ~(DWORD)queryContentLength;
    }
    // A query for the length alone ends here, before OpenTarget, so no local file is created or
    // emptied and m_bComplete stays FALSE.
    if (m_bQueryHeaders && m_dwQueryFlags == 0) {
        Finish();
        return;
    }
    if (m_dwQueryFlags & queryLastModified) {
        DWORD dwLength = sizeof(m_tLastModified);
        ::HttpQueryInfoA(m_fetch.GetRequest(), HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &m_tLastModified,
                         &dwLength, nullptr);
        // Cleared whether or not the server sent a date, so a missing one does not lead a pure
        // query on to the body.
        m_dwQueryFlags &= ~(DWORD)queryLastModified;
        if (m_bQueryHeaders && m_dwQueryFlags == 0) {
            Finish();
            return;
        }
    }
    if (!OpenTarget()) {
        Finish();
        return;
    }
    LogPrintf("MHttpDownload : Downloading %s into %s", (LPCSTR)m_fetch.GetFileName(), (LPCSTR)m_strLocalFile);
    ULONGLONG nReceived = 0;
    BYTE buffer[kBackgroundBlock];
    for (;;) {
        // Asked before each block, so a stop takes effect between blocks too and not only when a
        // read fails.
        if (m_bStop) {
            DiscardTarget();
            Finish();
            return;
        }
        DWORD dwRead = 0;
        result = m_fetch.Read(buffer, kBackgroundBlock, dwRead);
        if (result != CHttpFetch::resultOK) {
            if (result == CHttpFetch::resultFailed)
                m_strError = m_fetch.GetErrorText();
            DiscardTarget();
            Finish();
            return;
        }
        if (dwRead == 0)
            break;
        DWORD dwWritten = 0;
        if (!::WriteFile(m_hFile, buffer, dwRead, &dwWritten, nullptr) || dwWritten != dwRead) {
            // A short write may leave no error code; a full disk is then assumed.
            m_fetch.Fail(IDS_HTTP_LOCAL_CREATE_FAILED, ::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL);
            m_strError = m_fetch.GetErrorText();
            DiscardTarget();
            Finish();
            return;
        }
        nReceived += dwRead;
        UpdateProgress(nReceived);
    }
    // The file is closed before the result is judged, since the close can fail too. The handle is
    // reset so that DiscardTarget and the destructor do not close it twice.
    BOOL bClosed = ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    // WinINet takes a body cut short as a normal end: the length announced tells.
    if (!bClosed || (m_fetch.IsLengthKnown() && nReceived != m_fetch.GetLength())) {
        // The close is judged first: if it failed and the body is short as well, the text speaks
        // of the local file.
        m_fetch.Fail(bClosed ? IDS_HTTP_READ_FAILED : IDS_HTTP_LOCAL_CREATE_FAILED,
                     bClosed ? ERROR_INTERNET_CONNECTION_ABORTED : ::GetLastError());
        m_strError = m_fetch.GetErrorText();
        LogPrintf("MHttpDownload : %s", (LPCSTR)m_strError);
        DiscardTarget();
    } else {
        m_bComplete = TRUE;
    }
    Finish();
}

BOOL MHttpDownload::OpenTarget()
{
    m_hFile = ::CreateFileA(m_strLocalFile, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    m_bTargetOpened = m_hFile != INVALID_HANDLE_VALUE;
    if (m_bTargetOpened)
        return TRUE;
    // Saved at once, because the message boxes below can change the last error.
    DWORD dwError = ::GetLastError();
    CString strCode;
    strCode.Format("%d", (int)dwError);
    CPromptLayer::MessageBox("Failed To open file", nullptr, MB_OK | MB_ICONERROR);
    CPromptLayer::MessageBox(strCode, nullptr, MB_OK | MB_ICONERROR);
    m_strError = "Failed To open file " + m_strLocalFile + ": " + strCode;
    return FALSE;
}

void MHttpDownload::UpdateProgress(ULONGLONG nReceived)
{
    if (!m_fetch.IsLengthKnown() || m_fetch.GetLength() == 0)
        return;
    // With 16,384,000 bytes announced and full blocks, the first block gives 0 percent, which
    // differs from the initial -1 and is reported. Blocks 2 to 9 also give 0 and are passed over;
    // the tenth gives 1. The division needs the check for a zero length above.
    int nPercent = (int)(std::min(nReceived, m_fetch.GetLength()) * 100 / m_fetch.GetLength());
    if (nPercent == m_nLastPercent)
        return;
    m_nLastPercent = nPercent;
    if (m_hNotifyWnd != nullptr)
        ::SendMessageA(m_hNotifyWnd, WM_HTTP_DOWNLOAD_PROGRESS, 0, (LPARAM)nReceived);
    LogPrintf("FileDownload Progress %I64u", nReceived);
}

// Deletes the target only if this run opened it, so a failure in or before OpenTarget leaves an
// existing file of that name alone. m_bTargetOpened stays set after the file is closed, so a body
// that proved too short is still removed.
void MHttpDownload::DiscardTarget()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    if (m_bTargetOpened)
        ::DeleteFileA(m_strLocalFile);
}

void MHttpDownload::Finish()
{
    m_bDone = TRUE;
    struct Handle
    {
        // A reference to the member, so that setting it to null below clears the member itself. A
        // second call of Finish then finds nothing left to close.
        HINTERNET volatile& hInternet;
        const char* pszLog;
    };
    // Closed from the inside out: the request, then the connection it came from, then the session.
    for (const Handle& handle : {Handle{m_hRequest, "Close Internet handle "}, Handle{m_hConnection, "Close Internet Connection"},
                                 Handle{m_hSession, "Close Internet Session"}}) {
        if (handle.hInternet != nullptr) {
            ::InternetCloseHandle(handle.hInternet);
            handle.hInternet = nullptr;
            LogPrintf("%s", handle.pszLog);
        }
    }
}
