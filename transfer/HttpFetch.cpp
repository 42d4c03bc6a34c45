/*
 * Carries out one HTTP GET with blocking WinINet calls. Open goes from session to connection to
 * request, sends it and loops over the answer's status until it is 200, with AskPassword sending
 * the request again after a 401 or 407; Read then hands out the body. SetUrl has to succeed before
 * Open, and Open before Read. The handles are written straight into the owner's variables, and the
 * sink is asked after the blocking steps whether to stop. A failure leaves its text in m_strError.
 */
#include "transfer/HttpFetch.h"

#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "transfer/InternetUrl.h"

#include <stdlib.h>

CHttpFetch::CHttpFetch(Sink& sink, HINTERNET volatile& hSession, HINTERNET volatile& hConnection,
                       HINTERNET volatile& hRequest)
    : m_dwServiceType(INTERNET_SERVICE_HTTP), m_nPort(INTERNET_DEFAULT_HTTP_PORT), m_sink(sink),
      m_hSession(hSession), m_hConnection(hConnection), m_hRequest(hRequest), m_bLengthKnown(FALSE), m_nLength(0)
{
}

BOOL CHttpFetch::SetUrl(LPCSTR pszUrl)
{
    return AfxParseURL(pszUrl, m_dwServiceType, m_strServer, m_strObject, m_nPort) ||
           AfxParseURL(CString("http://") + pszUrl, m_dwServiceType, m_strServer, m_strObject, m_nPort);
}

// "/files/a.zip" gives "a.zip" and "/" stays "/", but "/files/" gives an empty name. A backslash
// is looked for only when there is no "/".
CString CHttpFetch::GetFileName() const
{
    int nSlash = m_strObject.ReverseFind('/');
    if (nSlash < 0)
        nSlash = m_strObject.ReverseFind('\\');
    if (nSlash < 0 || m_strObject.GetLength() <= 1)
        return m_strObject;
    return m_strObject.Mid(nSlash + 1);
}

DWORD CHttpFetch::RequestFlags(DWORD dwServiceType, INTERNET_PORT nPort)
{
    // The connection is kept open because some logins, such as NTLM, span several requests on one
    // connection.
    DWORD dwFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
    if (nPort == INTERNET_DEFAULT_HTTPS_PORT || dwServiceType == AFX_INET_SERVICE_HTTPS)
        dwFlags |= INTERNET_FLAG_SECURE | INTERNET_FLAG_IGNORE_CERT_DATE_INVALID | INTERNET_FLAG_IGNORE_CERT_CN_INVALID;
    return dwFlags;
}

CHttpFetch::Result CHttpFetch::FailWith(UINT nID, DWORD dwCode)
{
    Fail(nID, dwCode);
    return resultFailed;
}

// A code of 0 means the thread's last error, which holds only until another system call replaces
// it. Another code, such as an HTTP status of 404, is put into the text as it is.
void CHttpFetch::Fail(UINT nID, DWORD dwCode)
{
    CString strCode;
    strCode.Format("%d", (int)(dwCode != 0 ? dwCode : ::GetLastError()));
    AfxFormatString1(m_strError, nID, strCode);
}

CHttpFetch::Result CHttpFetch::FailWithString(UINT nID)
{
    m_strError.LoadString(nID);
    return resultFailed;
}

void CALLBACK CHttpFetch::StatusCallback(HINTERNET, DWORD_PTR dwContext, DWORD dwInternetStatus,
                                         LPVOID pvStatusInformation, DWORD dwStatusInformationLength)
{
    // The context is the object pointer that Open gives to InternetConnect and HttpOpenRequest.
    // The session is opened without one, so a null context is possible and is dropped below, as
    // are the statuses that have no text.
    CHttpFetch* pFetch = reinterpret_cast<CHttpFetch*>(dwContext);
    UINT nID = 0;
    switch (dwInternetStatus) {
    case INTERNET_STATUS_RESOLVING_NAME:
        nID = IDS_HTTP_STATUS_RESOLVING;
        break;
    case INTERNET_STATUS_NAME_RESOLVED:
        nID = IDS_HTTP_STATUS_RESOLVED;
        break;
    case INTERNET_STATUS_CONNECTING_TO_SERVER:
        nID = IDS_HTTP_STATUS_CONNECTING;
        break;
    case INTERNET_STATUS_CONNECTED_TO_SERVER:
        nID = IDS_HTTP_STATUS_CONNECTED;
        break;
    case INTERNET_STATUS_REDIRECT:
        nID = IDS_HTTP_STATUS_REDIRECTED;
        break;
    default:
        break;
    }
    if (pFetch == nullptr || nID == 0)
        return;
    CString strInformation;
    // The length may count the closing zero; strnlen ends at whichever comes first, so the text
    // holds no zero and nothing past the buffer is read.
    if (pvStatusInformation != nullptr && dwStatusInformationLength > 0)
        strInformation = CString((LPCSTR)pvStatusInformation,
                                 (int)strnlen((LPCSTR)pvStatusInformation, dwStatusInformationLength));
    pFetch->m_sink.OnStatus(nID, strInformation);
}

CHttpFetch::Result CHttpFetch::Open()
{
    m_hSession = ::InternetOpenA(InternetAgentName(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (m_hSession == nullptr)
        return FailWith(IDS_HTTP_OPEN_FAILED, 0);
    // A stop may have come before the new handle was stored, when the owner had nothing to close.
    // So the question is repeated after each handle is opened.
    if (m_sink.IsStopped())
        return Stopped();
    // Set on the session before connecting, because handles made from the session inherit its
    // callback.
    if (::InternetSetStatusCallbackA(m_hSession, StatusCallback) == INTERNET_INVALID_STATUS_CALLBACK)
        return FailWith(IDS_HTTP_OPEN_FAILED, 0);
    if (m_sink.IsStopped())
        return Stopped();
    BOOL bNamed = !m_strUserName.IsEmpty();
    // https is HTTP over a secure connection.
    m_hConnection = ::InternetConnectA(m_hSession, m_strServer, m_nPort, bNamed ? (LPCSTR)m_strUserName : nullptr,
                                       bNamed ? (LPCSTR)m_strPassword : nullptr,
                                       m_dwServiceType == AFX_INET_SERVICE_HTTPS ? INTERNET_SERVICE_HTTP : m_dwServiceType,
                                       0, (DWORD_PTR)this);
    // The owner stops a blocked call by closing its handle, which makes the call fail. Asking the
    // sink first keeps such a stop from being shown as a connection error; the later calls do the
    // same.
    if (m_hConnection == nullptr)
        return m_sink.IsStopped() ? Stopped() : FailWith(IDS_HTTP_CONNECT_FAILED, 0);
    if (m_sink.IsStopped())
        return Stopped();
    m_sink.OnConnected();
    LPCSTR acceptTypes[] = {"*/*", nullptr};
    m_hRequest = ::HttpOpenRequestA(m_hConnection, "GET", m_strObject, nullptr, nullptr, acceptTypes,
                                    RequestFlags(m_dwServiceType, m_nPort), (DWORD_PTR)this);
    if (m_hRequest == nullptr)
        return m_sink.IsStopped() ? Stopped() : FailWith(IDS_HTTP_CONNECT_FAILED, 0);
    if (m_sink.IsStopped())
        return Stopped();
    if (!::HttpSendRequestA(m_hRequest, nullptr, 0, nullptr, 0))
        return m_sink.IsStopped() ? Stopped() : FailWith(IDS_HTTP_CONNECT_FAILED, 0);
    // Each round reads the status of the latest answer. A 401 or 407 leads to a new send and
    // another round, so a wrong password is asked for again; any other status but 200 fails with
    // that status as the code.
    for (;;) {
        char szStatus[32] = "";
        DWORD dwLength = sizeof(szStatus);
        if (!::HttpQueryInfoA(m_hRequest, HTTP_QUERY_STATUS_CODE, szStatus, &dwLength, nullptr))
            return m_sink.IsStopped() ? Stopped() : FailWithString(IDS_HTTP_STATUS_UNREADABLE);
        long nStatus = atol(szStatus);
        if (nStatus == HTTP_STATUS_OK)
            break;
        if (nStatus != HTTP_STATUS_DENIED && nStatus != HTTP_STATUS_PROXY_AUTH_REQ)
            return FailWith(IDS_HTTP_STATUS_FAILED, (DWORD)nStatus);
        BOOL bRetry = FALSE;
        Result result = AskPassword(bRetry);
        if (!bRetry)
            return result;
    }
    m_sink.OnStatus(IDS_HTTP_STATUS_ACCEPTED, nullptr);
    char szLength[32] = "";
    DWORD dwLength = sizeof(szLength);
    // The length stays unknown when the header is absent, as in a chunked answer, or does not
    // start with a number. "0" is a known length of zero.
    if (::HttpQueryInfoA(m_hRequest, HTTP_QUERY_CONTENT_LENGTH, szLength, &dwLength, nullptr)) {
        char* pszEnd = nullptr;
        m_nLength = _strtoui64(szLength, &pszEnd, 10);
        m_bLengthKnown = pszEnd != szLength;
    }
    return resultOK;
}

CHttpFetch::Result CHttpFetch::AskPassword(BOOL& bRetry)
{
    bRetry = FALSE;
    BYTE drain[50];
    DWORD dwRead = 0;
    // The same request handle is sent again below, so the refusal's body has to be read to its end
    // first.
    while (::InternetReadFile(m_hRequest, drain, sizeof(drain), &dwRead) && dwRead > 0)
        ;
    HINTERNET hRequest = m_hRequest;
    HWND hOwner = m_sink.GetPasswordOwner();
    CString strText = "The server " + m_strServer + " asks for a user name and a password.";
    int nAnswer = CPromptLayer::Ask("HttpPassword", strText, ERROR_CANCELLED, [hOwner, hRequest] {
        return (int)::InternetErrorDlg(hOwner, hRequest, ERROR_INTERNET_INCORRECT_PASSWORD,
                                       FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                                           FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                                       nullptr);
    });
    // Without new credentials the rest would be the server's refusal, not the file.
    if (nAnswer != ERROR_INTERNET_FORCE_RETRY)
        return resultStopped;
    // No credentials are passed here: the dialog has stored them in the request handle.
    if (!::HttpSendRequestA(m_hRequest, nullptr, 0, nullptr, 0))
        return m_sink.IsStopped() ? Stopped() : FailWith(IDS_HTTP_CONNECT_FAILED, 0);
    bRetry = TRUE;
    return resultOK;
}

CHttpFetch::Result CHttpFetch::Read(BYTE* pBuffer, DWORD nSize, DWORD& nRead)
{
    nRead = 0;
    if (::InternetReadFile(m_hRequest, pBuffer, nSize, &nRead))
        return resultOK;
    return m_sink.IsStopped() ? Stopped() : FailWith(IDS_HTTP_READ_FAILED, 0);
}
