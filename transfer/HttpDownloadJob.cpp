/*
 * Fetches one HTTP body in blocks and writes it to the local file on the worker thread. Run opens
 * the request through the CHttpFetch member, which calls back into this class for status texts,
 * the stop check and the password dialog's owner; then it alternates Read and WriteFile until a
 * block of zero bytes. CreateLocalFile has to come before Run, which writes to the handle it
 * opened. Failures and cancels leave Run through EndWithoutFile.
 */
#include "transfer/HttpDownloadJob.h"

#include "resources/ResourceIds.h"

#include <algorithm>
#include <climits>

namespace {

const DWORD kDownloadBlock = 16384;

}  // namespace

// The fetch keeps references to the base class's handle members, so the handles it opens are
// stored there and not in the fetch.
CHttpDownloadJob::CHttpDownloadJob()
    : CTransferJob(g_httpDownloadTexts), m_fetch(*this, m_hSession, m_hConnection, m_hTransfer),
      m_hLocal(INVALID_HANDLE_VALUE), m_hPasswordOwner(nullptr)
{
    m_bProgressInKB = TRUE;
}

CHttpDownloadJob::~CHttpDownloadJob()
{
    if (m_hLocal != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hLocal);
}

DWORD CHttpDownloadJob::CreateLocalFile(LPCSTR pszPath)
{
    m_strLocalFile = pszPath;
    m_strFileName = m_fetch.GetFileName();
    m_hLocal = ::CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    return m_hLocal == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
}

void CHttpDownloadJob::SetCredentials(LPCSTR pszUserName, LPCSTR pszPassword)
{
    m_fetch.m_strUserName = pszUserName;
    m_fetch.m_strPassword = pszPassword;
}

void CHttpDownloadJob::Run()
{
    CHttpFetch::Result result = m_fetch.Open();
    if (result != CHttpFetch::resultOK) {
        EndWithoutFile(result == CHttpFetch::resultFailed);
        return;
    }
    const BOOL bKnown = m_fetch.IsLengthKnown();
    const ULONGLONG nLength = m_fetch.GetLength();
    // Rounds to the nearest KB: 1535 bytes give 2047 / 1024 = 1, and 1536 give 2. The cap keeps
    // the cast to int from overflowing.
    if (bKnown)
        SetProgressRange((int)std::min<ULONGLONG>((nLength + 512) / 1024, INT_MAX));
    ShowStatus(IDS_HTTP_STATUS_RECEIVING);
    const DWORD dwStart = ::GetTickCount();
    ULONGLONG nReceived = 0;
    BYTE buffer[kDownloadBlock];
    for (;;) {
        DWORD dwRead = 0;
        result = m_fetch.Read(buffer, kDownloadBlock, dwRead);
        if (result != CHttpFetch::resultOK) {
            EndWithoutFile(result == CHttpFetch::resultFailed);
            return;
        }
        if (dwRead == 0)
            break;
        if (IsAborted()) {
            EndWithoutFile(FALSE);
            return;
        }
        DWORD dwWritten = 0;
        if (!::WriteFile(m_hLocal, buffer, dwRead, &dwWritten, nullptr) || dwWritten != dwRead) {
            // A short write can come with no error code set; a full disk is then given as the
            // reason.
            m_fetch.Fail(IDS_HTTP_LOCAL_CREATE_FAILED, ::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL);
            EndWithoutFile(TRUE);
            return;
        }
        nReceived += dwRead;
        UpdateProgress(dwStart, nReceived, nLength, bKnown);
    }
    // WinINet takes a body cut short as a normal end: the length announced tells.
    if (bKnown && nReceived != nLength) {
        m_fetch.Fail(IDS_HTTP_READ_FAILED, ERROR_INTERNET_CONNECTION_ABORTED);
        EndWithoutFile(TRUE);
        return;
    }
    // The close comes before success is posted because it can still fail. Resetting the handle
    // keeps EndWithoutFile and the destructor from closing it again.
    BOOL bClosed = ::CloseHandle(m_hLocal);
    m_hLocal = INVALID_HANDLE_VALUE;
    if (!bClosed) {
        m_fetch.Fail(IDS_HTTP_LOCAL_CREATE_FAILED, 0);
        EndWithoutFile(TRUE);
        return;
    }
    CloseInternetHandles();
    Finish(TRANSFER_DONE);
}

void CHttpDownloadJob::EndWithoutFile(BOOL bFailed)
{
    // The file is open without delete sharing, so it must be closed before DeleteFile can remove
    // it.
    if (m_hLocal != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hLocal);
    m_hLocal = INVALID_HANDLE_VALUE;
    ::DeleteFileA(m_strLocalFile);
    CloseInternetHandles();
    Finish(bFailed ? TRANSFER_FAILED : TRANSFER_CANCELLED, bFailed ? m_fetch.GetErrorText() : CString());
}
