/*
 * Moves one file over FTP with blocking WinINet calls, in the order laid down by Run: connect,
 * learn the size, prepare the remote side, restart at an offset if asked, open, copy, verify.
 * OpenLocalFile has to succeed before Run, since the copy loop uses its handle and an upload takes
 * its total from it. A step that fails or notices a cancel cleans up and reports the result
 * itself, then returns FALSE so that Run merely stops. A download from the start goes to a
 * temporary file that takes the target's name after verification.
 */
#include "transfer/FtpTransferJob.h"

#include "resources/ResourceIds.h"
#include "transfer/FtpCommandBinding.h"
#include "transfer/InternetUrl.h"

#include <stdlib.h>

#include <algorithm>

namespace {

// Bigger blocks than the 1 KB of old: WinINet calls cost more than the copying, above all under
// Wine, and a 16 KB block still shows progress often on a slow line.
const DWORD kFtpBlock = 16384;
// What a listing read as a 32-bit signed number gives for any size from 2 GiB up.
const ULONGLONG kClampedListingSize = 0x7FFFFFFF;

// The server's last reply on this thread, without its line end.
CString LastResponse()
{
    // The first call has no buffer and only yields the length, which excludes the terminating
    // zero; hence the extra byte for the second call.
    DWORD dwError = 0;
    DWORD dwLength = 0;
    ::InternetGetLastResponseInfoA(&dwError, nullptr, &dwLength);
    CString strReply;
    if (dwLength == 0)
        return strReply;
    dwLength += 1;
    LPSTR pszReply = strReply.GetBuffer((int)dwLength);
    if (!::InternetGetLastResponseInfoA(&dwError, pszReply, &dwLength))
        dwLength = 0;
    strReply.ReleaseBuffer((int)dwLength);
    strReply.TrimRight("\r\n");
    return strReply;
}

// A reply of the 2xx kind: the transfer ended well on the server's side.
bool IsCompletion(const CString& strReply)
{
    // "226 Transfer complete" gives 226 / 100 = 2. An empty reply gives 0 and so does not count as
    // completion.
    return atoi(strReply) / 100 == 2;
}

CString FolderOf(const CString& strPath)
{
    int nSlash = strPath.ReverseFind('\\');
    if (nSlash < 0)
        nSlash = strPath.ReverseFind('/');
    if (nSlash < 0)
        return ".";
    return nSlash == 0 || strPath[nSlash - 1] == ':' ? strPath.Left(nSlash + 1) : strPath.Left(nSlash);
}

}  // namespace

CFtpTransferJob::CFtpTransferJob()
    : CTransferJob(g_ftpTransferTexts), m_bDownload(TRUE), m_nPort(INTERNET_DEFAULT_FTP_PORT), m_bBinary(TRUE),
      m_bPromptOverwrite(TRUE), m_bPassive(FALSE), m_bUsePreconfig(TRUE), m_bUseProxy(FALSE), m_dLimit(0.0),
      m_nOffset(0), m_hLocal(INVALID_HANDLE_VALUE), m_nTotal(0), m_bTotalKnown(FALSE), m_nTransferred(0),
      m_bRemoteOpened(FALSE), m_pfnPreviousCallback(nullptr)
{
}

// Covers a job that ends without Run, such as one whose OpenLocalFile failed halfway. After a
// completed download the temporary name is empty and nothing is deleted.
CFtpTransferJob::~CFtpTransferJob()
{
    CloseLocalFile();
    if (!m_strTempFile.IsEmpty())
        ::DeleteFileA(m_strTempFile);
}

// To be called before Run. Clearing m_bOwnsConnection makes OpenSession skip opening and
// connecting, and makes CleanUp give the session its earlier callback back.
void CFtpTransferJob::ReuseHandles(HINTERNET hSession, HINTERNET hConnection)
{
    m_hSession = hSession;
    m_hConnection = hConnection;
    m_bOwnsConnection = FALSE;
}

// Returns 0 or a Windows error code. On success the handle stands at m_nOffset, ready for
// Transfer.
DWORD CFtpTransferJob::OpenLocalFile()
{
    m_strFileName = m_strRemoteFile;
    if (!m_bDownload) {
        m_hLocal = ::CreateFileA(m_strLocalFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_hLocal == INVALID_HANDLE_VALUE)
            return ::GetLastError();
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(m_hLocal, &size))
            return ::GetLastError();
        m_nTotal = (ULONGLONG)size.QuadPart;
        m_bTotalKnown = TRUE;
    } else if (m_nOffset == 0) {
        // The target is replaced only by a complete download.
        char szTemp[MAX_PATH];
        // The temporary file is made in the target's own folder, so the final move is normally a
        // rename and needs no second copy. Passing 0 makes the call create the file as well as
        // name it.
        if (::GetTempFileNameA(FolderOf(m_strLocalFile), "zft", 0, szTemp) == 0)
            return ::GetLastError();
        // Remembered before the file is opened, so that the destructor removes it even if the open
        // fails.
        m_strTempFile = szTemp;
        m_hLocal = ::CreateFileA(m_strTempFile, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (m_hLocal == INVALID_HANDLE_VALUE)
            return ::GetLastError();
        return 0;
    } else {
        m_hLocal = ::CreateFileA(m_strLocalFile, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_hLocal == INVALID_HANDLE_VALUE)
            return ::GetLastError();
    }
    // A resume needs the bytes before the offset on this side.
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hLocal, &size))
        return ::GetLastError();
    // A file shorter than the offset cannot be continued: 800 bytes with an offset of 1000 gives
    // ERROR_HANDLE_EOF. Equal lengths are accepted.
    if ((ULONGLONG)size.QuadPart < m_nOffset)
        return ERROR_HANDLE_EOF;
    LARGE_INTEGER offset;
    offset.QuadPart = (LONGLONG)m_nOffset;
    return ::SetFilePointerEx(m_hLocal, offset, nullptr, FILE_BEGIN) ? 0 : ::GetLastError();
}

void CFtpTransferJob::CloseLocalFile()
{
    if (m_hLocal != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hLocal);
    m_hLocal = INVALID_HANDLE_VALUE;
}

UINT CFtpTransferJob::GetStatusTextId(DWORD dwInternetStatus) const
{
    switch (dwInternetStatus) {
    case INTERNET_STATUS_RESOLVING_NAME:
        return IDS_FTP_STATUS_RESOLVING;
    case INTERNET_STATUS_NAME_RESOLVED:
        return IDS_FTP_STATUS_RESOLVED;
    case INTERNET_STATUS_CONNECTING_TO_SERVER:
        return IDS_FTP_STATUS_CONNECTING;
    case INTERNET_STATUS_CONNECTED_TO_SERVER:
        return IDS_FTP_STATUS_CONNECTED_TO;
    default:
        return 0;
    }
}

// The helpers report their own failure or cancel before returning FALSE, so a plain return is
// enough here and a second Finish must not be added.
void CFtpTransferJob::Run()
{
    if (!OpenSession())
        return;
    PlayAnimation();
    ShowStatus(IDS_FTP_STATUS_CONNECTED);
    if (!FindTotalSize() || !PrepareRemoteFolder())
        return;
    if (IsAborted()) {
        Cancelled();
        return;
    }
    // Comes after the size and overwrite queries, because those send commands of their own and
    // REST has to be directly followed by the transfer.
    if (m_nOffset != 0) {
        CString strError;
        if (!SendRestart(strError)) {
            FailWithText(strError);
            return;
        }
    }
    if (!OpenRemoteFile() || !Transfer())
        return;
    if (m_bDownload ? CompleteDownload() : CompleteUpload()) {
        // The handles are closed and the callback is withdrawn before the result is announced.
        CleanUp(TRUE);
        Finish(TRANSFER_DONE);
    }
}

BOOL CFtpTransferJob::OpenSession()
{
    if (m_bOwnsConnection) {
        DWORD dwAccess = m_bUsePreconfig ? INTERNET_OPEN_TYPE_PRECONFIG
                                         : (m_bUseProxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_DIRECT);
        LPCSTR pszProxy = !m_bUsePreconfig && m_bUseProxy ? (LPCSTR)m_strProxy : nullptr;
        m_hSession = ::InternetOpenA(InternetAgentName(), dwAccess, pszProxy, nullptr, 0);
        if (m_hSession == nullptr) {
            DWORD dwError = ::GetLastError();
            FailWithError(IDS_FTP_OPEN_FAILED, dwError == 2 || dwError == 127 ? ERROR_INTERNET_INCORRECT_PASSWORD : dwError);
            return FALSE;
        }
        if (IsAborted()) {
            Cancelled();
            return FALSE;
        }
        if (!m_bUsePreconfig && m_bUseProxy && !m_strProxyUserName.IsEmpty()) {
            ::InternetSetOptionA(m_hSession, INTERNET_OPTION_PROXY_USERNAME, (LPVOID)(LPCSTR)m_strProxyUserName,
                                 m_strProxyUserName.GetLength() + 1);
            ::InternetSetOptionA(m_hSession, INTERNET_OPTION_PROXY_PASSWORD, (LPVOID)(LPCSTR)m_strProxyPassword,
                                 m_strProxyPassword.GetLength() + 1);
        }
    }
    // Setting a null callback returns the one that was installed, which is kept so that CleanUp
    // can restore it on a reused session.
    m_pfnPreviousCallback = ::InternetSetStatusCallbackA(m_hSession, nullptr);
    if (m_pfnPreviousCallback == INTERNET_INVALID_STATUS_CALLBACK || !SetStatusCallback()) {
        // INTERNET_INVALID_STATUS_CALLBACK signals an error and is no function, so it must not
        // stay here for CleanUp to install.
        m_pfnPreviousCallback = nullptr;
        FailWithError(IDS_FTP_OPEN_FAILED, 0);
        return FALSE;
    }
    if (m_bOwnsConnection) {
        BOOL bNamed = !m_strUserName.IsEmpty();
        // With no user name both credentials are passed as null, which WinINet treats as an
        // anonymous login. The context has to be nonzero, or WinINet makes no status callbacks for
        // this connection.
        m_hConnection = ::InternetConnectA(m_hSession, m_strServer, m_nPort, bNamed ? (LPCSTR)m_strUserName : nullptr,
                                           bNamed ? (LPCSTR)m_strPassword : nullptr, INTERNET_SERVICE_FTP,
                                           m_bPassive ? INTERNET_FLAG_PASSIVE : 0, (DWORD_PTR)this);
        if (m_hConnection == nullptr) {
            // A cancel can itself make a blocking call fail, so the abort state is checked before
            // the failure is shown as an error. The later steps do the same.
            if (IsAborted())
                Cancelled();
            else
                FailWithError(IDS_FTP_CONNECT_FAILED, 0);
            return FALSE;
        }
    }
    if (IsAborted()) {
        Cancelled();
        return FALSE;
    }
    return TRUE;
}

// The two results are separate: bExists tells whether the file was found, while the return value
// tells whether nSize can be relied on. A file can exist with a size that is not known.
BOOL CFtpTransferJob::QueryRemoteSize(ULONGLONG& nSize, BOOL& bExists)
{
    nSize = 0;
    bExists = FALSE;
    // SIZE (in binary mode) gives the exact size; listings are read differently by each WinINet,
    // and some cut their sizes at 2 GiB.
    PFNFTPCOMMANDA pfnFtpCommand = GetFtpCommandBinding().pfnFtpCommand;
    if (pfnFtpCommand != nullptr && pfnFtpCommand(m_hConnection, FALSE, FTP_TRANSFER_TYPE_BINARY, "TYPE I", 0, nullptr) &&
        pfnFtpCommand(m_hConnection, FALSE, FTP_TRANSFER_TYPE_BINARY, "SIZE " + m_strRemoteFile, 0, nullptr)) {
        CString strReply = LastResponse();
        char* pszEnd = nullptr;
        // Skips the reply code and the blank: "213 1048576" gives 1048576. The minimum keeps the
        // pointer inside a reply shorter than four characters.
        ULONGLONG nValue = _strtoui64((LPCSTR)strReply + std::min(4, strReply.GetLength()), &pszEnd, 10);
        // Needs code 213 and at least one digit. A bare "213" leaves pszEnd at its start, and the
        // listing below is tried instead.
        if (atoi(strReply) == 213 && pszEnd != (LPCSTR)strReply + std::min(4, strReply.GetLength())) {
            nSize = nValue;
            bExists = TRUE;
            return TRUE;
        }
    }
    WIN32_FIND_DATAA data;
    // The find handle is closed as soon as the entry is there, because WinINet allows just one
    // open FTP search per connection.
    HINTERNET hFind = ::FtpFindFirstFileA(m_hConnection, m_strRemoteFile, &data,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, (DWORD_PTR)this);
    if (hFind == nullptr)
        return FALSE;
    ::InternetCloseHandle(hFind);
    bExists = TRUE;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4,294,967,296 bytes.
    nSize = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    // 2,147,483,647 may be a clamped value, so a file of that listed size counts as existing with
    // an unknown size.
    return nSize != kClampedListingSize;
}

BOOL CFtpTransferJob::FindTotalSize()
{
    if (m_bDownload) {
        // The folder is entered before the query because m_strRemoteFile is relative to it.
        if (!m_strRemoteFolder.IsEmpty() && !::FtpSetCurrentDirectoryA(m_hConnection, m_strRemoteFolder)) {
            IsAborted() ? Cancelled() : FailWithError(IDS_FTP_REMOTE_OPEN_FAILED, 0);
            return FALSE;
        }
        BOOL bExists = FALSE;
        // An unknown size does not stop the download. It goes without the 100-step range, and
        // CompleteDownload then relies on the server's reply alone.
        m_bTotalKnown = QueryRemoteSize(m_nTotal, bExists);
    }
    if (m_bTotalKnown)
        SetProgressRange(100);
    if (IsAborted()) {
        Cancelled();
        return FALSE;
    }
    return TRUE;
}

BOOL CFtpTransferJob::PrepareRemoteFolder()
{
    // A download has entered its folder in FindTotalSize and asked its overwrite question in the
    // dialog.
    if (m_bDownload)
        return TRUE;
    // Entering the folder is tried first, and it is created only when that fails.
    if (!m_strRemoteFolder.IsEmpty() && !::FtpSetCurrentDirectoryA(m_hConnection, m_strRemoteFolder)) {
        ShowStatus(IDS_FTP_STATUS_CREATING_FOLDER);
        if (!::FtpCreateDirectoryA(m_hConnection, m_strRemoteFolder) ||
            !::FtpSetCurrentDirectoryA(m_hConnection, m_strRemoteFolder))
            ShowStatus(IDS_FTP_STATUS_FOLDER_FAILED);
    }
    // A resumed upload is meant to continue the file that is there, so it does not ask.
    if (m_bPromptOverwrite && m_nOffset == 0) {
        ULONGLONG nSize = 0;
        BOOL bExists = FALSE;
        QueryRemoteSize(nSize, bExists);
        // A dialog that is gone answers 0: No.
        if (bExists && !::SendMessageA(GetWindow(), WM_TRANSFER_OVERWRITE, 0, 0)) {
            // m_bRemoteOpened is still FALSE here, so this cleanup leaves the existing remote file
            // alone. Setting the flag any earlier would delete the file the user just chose to
            // keep.
            CleanUp(FALSE);
            Finish(TRANSFER_CANCELLED);
            return FALSE;
        }
    }
    return TRUE;
}

// REST holds for a binary transfer only: the type is set first, and both commands are the last
// before the transfer's own (some WinINets cannot send APPE, so an upload resumes with STOR too).
BOOL CFtpTransferJob::SendRestart(CString& strError)
{
    PFNFTPCOMMANDA pfnFtpCommand = GetFtpCommandBinding().pfnFtpCommand;
    if (pfnFtpCommand == nullptr) {
        strError.LoadString(IDS_FTP_NO_RESUME);
        return FALSE;
    }
    CString strRest;
    strRest.Format("REST %I64u", m_nOffset);
    for (LPCSTR pszCommand : {"TYPE I", (LPCSTR)strRest}) {
        if (!pfnFtpCommand(m_hConnection, FALSE, FTP_TRANSFER_TYPE_BINARY, pszCommand, 0, nullptr)) {
            DWORD dwError = ::GetLastError();
            // With an extended error the useful text is the server's reply; other errors have only
            // their code to show.
            if (dwError == ERROR_INTERNET_EXTENDED_ERROR) {
                AfxFormatString1(strError, IDS_FTP_REST_REFUSED, LastResponse());
            } else {
                CString strCode;
                strCode.Format("%d", (int)dwError);
                AfxFormatString1(strError, IDS_FTP_REST_FAILED, strCode);
            }
            return FALSE;
        }
    }
    CString strReply = LastResponse();
    // 350 is the FTP reply for a command accepted while the next one is awaited. With any other
    // answer the server might send from the start, and those bytes would land at the offset.
    if (atoi(strReply) != 350) {
        AfxFormatString1(strError, IDS_FTP_REST_REFUSED, strReply);
        return FALSE;
    }
    return TRUE;
}

BOOL CFtpTransferJob::OpenRemoteFile()
{
    HINTERNET hFile = ::FtpOpenFileA(m_hConnection, m_strRemoteFile, m_bDownload ? GENERIC_READ : GENERIC_WRITE,
                                     INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                         (m_bBinary ? FTP_TRANSFER_TYPE_BINARY : FTP_TRANSFER_TYPE_ASCII),
                                     (DWORD_PTR)this);
    if (hFile == nullptr) {
        IsAborted() ? Cancelled() : FailWithError(IDS_FTP_REMOTE_OPEN_FAILED, 0);
        return FALSE;
    }
    // Set for uploads only. From here on a failed upload from offset 0 has its remote file deleted
    // by CleanUp.
    m_bRemoteOpened = !m_bDownload;
    m_hTransfer = hFile;
    // Checked after the handle is stored in m_hTransfer, so that a cancel during the open still
    // has it closed by CleanUp.
    if (IsAborted()) {
        Cancelled();
        return FALSE;
    }
    return TRUE;
}

BOOL CFtpTransferJob::Transfer()
{
    ShowStatus(m_bDownload ? IDS_FTP_STATUS_DOWNLOADING : IDS_FTP_STATUS_UPLOADING);
    // The unsigned difference taken from this start stays right when the tick counter wraps around
    // once.
    const DWORD dwStart = ::GetTickCount();
    BYTE buffer[kFtpBlock];
    for (;;) {
        HINTERNET hFile = m_hTransfer;
        DWORD dwCount = 0;
        if (m_bDownload) {
            if (!::InternetReadFile(hFile, buffer, kFtpBlock, &dwCount)) {
                IsAborted() ? Cancelled() : FailWithError(IDS_FTP_READ_FAILED, 0);
                return FALSE;
            }
            // A successful read of 0 bytes is the end of the data; CompleteDownload decides
            // whether it was the whole file.
            if (dwCount == 0)
                break;
            DWORD dwWritten = 0;
            if (!::WriteFile(m_hLocal, buffer, dwCount, &dwWritten, nullptr) || dwWritten != dwCount) {
                // A short write can succeed without setting an error, in which case a full disk is
                // reported.
                FailWithError(IDS_FTP_LOCAL_CREATE_FAILED, ::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL);
                return FALSE;
            }
        } else {
            if (!::ReadFile(m_hLocal, buffer, kFtpBlock, &dwCount, nullptr)) {
                FailWithError(IDS_FTP_LOCAL_OPEN_FAILED, 0);
                return FALSE;
            }
            if (dwCount == 0)
                break;
            DWORD dwWritten = 0;
            if (!::InternetWriteFile(hFile, buffer, dwCount, &dwWritten) || dwWritten != dwCount) {
                IsAborted() ? Cancelled() : FailWithError(IDS_FTP_WRITE_FAILED, 0);
                return FALSE;
            }
        }
        // Counts the bytes of this run only. The offset is added for progress and for the final
        // size check, but left out of the rate, which concerns this run.
        m_nTransferred += dwCount;
        if (IsAborted()) {
            Cancelled();
            return FALSE;
        }
        UpdateProgress(dwStart, m_nOffset + m_nTransferred, m_nTotal, m_bTotalKnown);
        if (m_dLimit > 0.0) {
            // Keeps the average rate since the start at the limit.
            double dElapsed = (double)(::GetTickCount() - dwStart);
            // At a limit of 50 bytes a millisecond, 16,384 bytes are due after 327.68 ms. If 100
            // ms have passed, the pause is 227 ms.
            double dDue = (double)m_nTransferred / m_dLimit;
            if (dDue > dElapsed && !PauseUnlessAborted((DWORD)(dDue - dElapsed))) {
                Cancelled();
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CFtpTransferJob::CompleteDownload()
{
    // A connection dropped by the server reads as a normal end: the byte count and the server's
    // reply to the transfer's end tell a whole file.
    CloseInternetHandle(m_hTransfer);
    CString strReply = LastResponse();
    // With an offset of 1000 and 500 bytes received, a total of 1600 shows that 100 bytes are
    // missing.
    if (m_bTotalKnown && m_nOffset + m_nTransferred != m_nTotal) {
        FailWithError(IDS_FTP_READ_FAILED, ERROR_INTERNET_CONNECTION_ABORTED);
        return FALSE;
    }
    if (!IsCompletion(strReply)) {
        // This code makes FailWithError show the server's own reply.
        FailWithError(IDS_FTP_READ_FAILED, ERROR_INTERNET_EXTENDED_ERROR);
        return FALSE;
    }
    // Cuts the file at the last byte written, so a resumed target that was longer than the remote
    // file keeps no old tail.
    if (!::SetEndOfFile(m_hLocal) || !::FlushFileBuffers(m_hLocal)) {
        FailWithError(IDS_FTP_LOCAL_CREATE_FAILED, 0);
        return FALSE;
    }
    // The handle was opened without delete sharing, so the file cannot be renamed while it is
    // open.
    CloseLocalFile();
    if (!m_strTempFile.IsEmpty()) {
        if (!::MoveFileExA(m_strTempFile, m_strLocalFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
            FailWithError(IDS_FTP_LOCAL_CREATE_FAILED, 0);
            return FALSE;
        }
        // The temporary file has become the target, so CleanUp and the destructor must have no
        // name left to delete.
        m_strTempFile.Empty();
    }
    return TRUE;
}

BOOL CFtpTransferJob::CompleteUpload()
{
    // Closing the handle ends the data connection, and the server's final reply comes only after
    // that.
    CloseInternetHandle(m_hTransfer);
    CString strReply = LastResponse();
    if (!IsCompletion(strReply)) {
        FailWithError(IDS_FTP_WRITE_FAILED, ERROR_INTERNET_EXTENDED_ERROR);
        return FALSE;
    }
    ULONGLONG nRemote = 0;
    BOOL bExists = FALSE;
    // The remote size has to be known and equal to the whole local file, including the part before
    // a resume offset. A size that cannot be determined fails the upload as well.
    if (!QueryRemoteSize(nRemote, bExists) || nRemote != m_nTotal) {
        FailWithError(IDS_FTP_WRITE_FAILED, ERROR_INTERNET_CONNECTION_ABORTED);
        return FALSE;
    }
    return TRUE;
}

// Builds the number followed by the system's description on a new line: code 5 gives "5" and, on
// an English system, "Access is denied." Without a description the number stands alone.
CString CFtpTransferJob::ErrorArgument(DWORD dwCode)
{
    CString strArgument;
    strArgument.Format("%d", (int)dwCode);
    CString strDescription;
    if (dwCode == ERROR_INTERNET_INCORRECT_PASSWORD) {
        strDescription.LoadString(IDS_FTP_WRONG_PASSWORD);
    } else {
        LPSTR pszMessage = nullptr;
        if (::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, dwCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&pszMessage, 0,
                             nullptr) != 0 &&
            pszMessage != nullptr) {
            strDescription = pszMessage;
            strDescription.TrimRight();
        }
        // FormatMessage allocated this buffer itself, and such a buffer is released with
        // LocalFree.
        if (pszMessage != nullptr)
            ::LocalFree(pszMessage);
    }
    if (!strDescription.IsEmpty())
        strArgument += "\n" + strDescription;
    return strArgument;
}

void CFtpTransferJob::FailWithError(UINT nID, DWORD dwCode)
{
    // 0 stands for the thread's last error. It is read first, before the text functions below can
    // change it.
    if (dwCode == 0)
        dwCode = ::GetLastError();
    // An extended error is the server's own reply.
    CString strArgument = dwCode == ERROR_INTERNET_EXTENDED_ERROR ? "\n" + LastResponse() : ErrorArgument(dwCode);
    CString strText;
    AfxFormatString1(strText, nID, strArgument);
    FailWithText(strText);
}

// The text is complete before CleanUp runs, whose own WinINet calls may replace the last error and
// the server's last reply.
void CFtpTransferJob::FailWithText(const CString& strText)
{
    CleanUp(FALSE);
    Finish(TRANSFER_FAILED, strText);
}

void CFtpTransferJob::Cancelled()
{
    CleanUp(FALSE);
    Finish(TRANSFER_CANCELLED);
}

void CFtpTransferJob::CleanUp(BOOL bSucceeded)
{
    // The transfer handle goes first, because WinINet refuses other FTP commands, such as the
    // deletion below, while a remote file is open on the connection.
    CloseInternetHandle(m_hTransfer);
    CloseLocalFile();
    if (!bSucceeded) {
        // Empty for uploads and resumed downloads, so a partly resumed local file is kept for
        // another attempt.
        if (!m_strTempFile.IsEmpty())
            ::DeleteFileA(m_strTempFile);
        m_strTempFile.Empty();
        // What reached the server is no backup; a resumed upload keeps what came before.
        if (m_bRemoteOpened && m_nOffset == 0 && m_hConnection != nullptr)
            ::FtpDeleteFileA(m_hConnection, m_strRemoteFile);
    }
    // Done before the handles are closed, so that closing them no longer calls back into this job.
    // A reused session goes on living with its owner and gets the earlier callback back.
    if (m_hSession != nullptr)
        ::InternetSetStatusCallbackA(m_hSession, m_bOwnsConnection ? nullptr : m_pfnPreviousCallback);
    CloseInternetHandles();
}
