/*
 * Speaks the client side of SMTP over one blocking socket, in lock step: a command goes out
 * through SendCommand, and its reply is read through Expect or ExpectReply, which lead to
 * ReadResponse. That method keeps surplus bytes in m_sPending for the next reply and records the
 * text and code that callers may query. Connect must succeed before SendMessage, which can then be
 * repeated until Disconnect. Failure texts pass to NoteError, and Report puts the thread's last
 * error back afterwards because callers read it.
 */
#include "transfer/SMTPConnection.h"

#include "foundation/Base64Coder.h"
#include "transfer/CramMd5.h"
#include "transfer/MailEncoding.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

const DWORD kDefaultTimeout = 60000;
// Size of the stack buffer in ExpectReply; a longer reply moves to heap buffers that grow in steps
// of kReplyGrowth.
const int kReplyBuffer = 256;
const int kReplyGrowth = 4096;
// The last error of an unexpected reply code.
const DWORD kUnexpectedReply = 22;

// Where the reply that starts the text ends (after its final line's terminator), or -1 while its
// final line has not arrived. A final line has no "-" after its code.
int FindReplyEnd(const char* pszText, const char* pszTerminator)
{
    // Walks line by line. For "250-a", CR LF, "250 b", CR LF the first line ends at offset 5 and
    // has "-" at index 3, so the search goes on at 7; the second ends at 12 and the result is 14.
    const size_t nTerminator = strlen(pszTerminator);
    const char* pLine = pszText;
    for (;;) {
        const char* pEnd = strstr(pLine, pszTerminator);
        if (pEnd == nullptr)
            return -1;
        // A line under four characters has no room for the "-" and counts as final, so a bare
        // "250" ends a reply. The length test also keeps pLine[3] inside the line.
        if (pEnd - pLine < 4 || pLine[3] != '-')
            return (int)(pEnd - pszText + nTerminator);
        pLine = pEnd + nTerminator;
    }
}

}  // namespace

CSMTPConnection::CSMTPConnection()
    : m_bConnected(FALSE), m_sHeloHostName("auto"), m_dwTimeout(kDefaultTimeout), m_nLastReplyCode(0)
{
}

CSMTPConnection::~CSMTPConnection()
{
    // Inside a destructor virtual calls reach this class's own versions, so a derived class's
    // NoteError or ExpectReply does not take part in this QUIT.
    if (m_bConnected)
        Disconnect();
}

BOOL CSMTPConnection::ProgressHook(int, int)
{
    return TRUE;
}

void CSMTPConnection::NoteError(const CString&)
{
}

void CSMTPConnection::Report(LPCSTR pszText)
{
    // Read before anything else, since formatting and an overridden NoteError may change it.
    DWORD dwError = ::GetLastError();
    CString strText;
    // Only a text with "%d" is used as a format; others are passed on as they are.
    if (strstr(pszText, "%d") != nullptr)
        strText.Format(pszText, (int)dwError);
    else
        strText = pszText;
    NoteError(strText);
    ::SetLastError(dwError);
}

BOOL CSMTPConnection::SendText(const CString& strText)
{
    // An empty text counts as sent, so an empty body is no failure.
    return strText.IsEmpty() || m_Socket.Send((LPCSTR)strText, strText.GetLength());
}

BOOL CSMTPConnection::SendCommand(const CString& strCommand, LPCSTR pszSendFailure)
{
    if (SendText(strCommand))
        return TRUE;
    Report(pszSendFailure);
    return FALSE;
}

BOOL CSMTPConnection::Expect(int nCode, LPCSTR pszFailure, BOOL bSetError)
{
    if (ExpectReply(nCode))
        return TRUE;
    // Replaces whatever error ExpectReply left, a time-out included. Without bSetError that
    // original error stays visible to the caller.
    if (bSetError)
        ::SetLastError(kUnexpectedReply);
    Report(pszFailure);
    return FALSE;
}

BOOL CSMTPConnection::Connect(LPCSTR pszServer, int nAuthMethod, LPCSTR pszUserName, LPCSTR pszPassword, int nPort,
                              LPCSTR pszLocalAddress)
{
    // Null becomes an empty string because the login methods take these pointers without a check,
    // for example in strlen.
    const CString strUser = pszUserName != nullptr ? pszUserName : "";
    const CString strPassword = pszPassword != nullptr ? pszPassword : "";
    if (!m_Socket.Create()) {
        Report("CSMTPConnection::Connect, Failed to create client socket, GetLastError returns: %d\n");
        return FALSE;
    }
    if (!m_Socket.Connect(pszServer, nPort, pszLocalAddress)) {
        // Saved before the formatting and NoteError below, then restored for the caller.
        DWORD dwError = ::GetLastError();
        CString strText;
        if (pszLocalAddress != nullptr && pszLocalAddress[0] != '\0')
            strText.Format("CSMTPConnection::Connect, Could not connect to the SMTP server %s on port %d from "
                           "LocalAddress:%s, GetLastError returns: %d",
                           pszServer, nPort, pszLocalAddress, (int)dwError);
        else
            strText.Format("CSMTPConnection::Connect, Could not connect to the SMTP server %s on port %d, "
                           "GetLastError returns: %d",
                           pszServer, nPort, (int)dwError);
        NoteError(strText);
        ::SetLastError(dwError);
        return FALSE;
    }
    // From here on a failure has to go through QuitAfterFailure, so that the server gets a QUIT
    // and the flag is cleared again.
    m_bConnected = TRUE;
    // Bytes left over from an earlier connection would otherwise be read as this server's
    // greeting.
    m_sPending.Empty();
    if (!ExpectReply(220)) {
        Report("CSMTPConnection::Connect, An unexpected SMTP login response was received");
        QuitAfterFailure();
        return FALSE;
    }
    // The host name replaces "auto" in the member, so later connections reuse it. If gethostname
    // fails, the word "auto" itself is sent.
    if (m_sHeloHostName == "auto") {
        char szHost[260] = "";
        if (::gethostname(szHost, sizeof(szHost)) == 0)
            m_sHeloHostName = szHost;
    }
    BOOL bGreeted = nAuthMethod != AUTH_NONE ? ConnectESMTP(m_sHeloHostName, strUser, strPassword, nAuthMethod)
                                             : ConnectSMTP(m_sHeloHostName);
    if (bGreeted)
        return TRUE;
    QuitAfterFailure();
    Report("CSMTPConnection::Connect, An unexpected HELO/EHLO response was received");
    return FALSE;
}

void CSMTPConnection::QuitAfterFailure()
{
    // The caller wants the reply and the error that made Connect fail, not those of QUIT.
    DWORD dwError = ::GetLastError();
    // Disconnect reads the reply to QUIT through ReadResponse, which overwrites both members.
    CString strReply = m_sLastReply;
    int nCode = m_nLastReplyCode;
    Disconnect();
    m_sLastReply = strReply;
    m_nLastReplyCode = nCode;
    ::SetLastError(dwError);
}

BOOL CSMTPConnection::ConnectSMTP(LPCSTR pszHostName)
{
    if (!SendCommand(CString("HELO ") + pszHostName + "\r\n",
                     "CSMTPConnection::ConnectSMTP, An unexpected error occurred while sending the HELO command"))
        return FALSE;
    // A wrong code is not reported here; Connect reports it for HELO and EHLO alike.
    return ExpectReply(250);
}

BOOL CSMTPConnection::ConnectESMTP(LPCSTR pszHostName, LPCSTR pszUserName, LPCSTR pszPassword, int nAuthMethod)
{
    if (!SendCommand(CString("EHLO ") + pszHostName + "\r\n",
                     "CSMTPConnection::ConnectESMTP, An unexpected error occurred while sending the EHLO command") ||
        !Expect(250, "CSMTPConnection::ConnectESMTP, An unexpected response was received occurred while sending "
                     "the EHLO command"))
        return FALSE;
    // The extensions listed in the EHLO reply are not examined. A server without the chosen method
    // shows it by answering AUTH with something other than 334.
    switch (nAuthMethod) {
    case AUTH_CRAM_MD5:
        return CramLogin(pszUserName, pszPassword);
    case AUTH_LOGIN:
        return AuthLogin(pszUserName, pszPassword);
    case AUTH_PLAIN:
        return AuthLoginPlain(pszUserName, pszPassword);
    // An unknown method is noticed only after EHLO has been accepted; Connect then says QUIT and
    // returns FALSE.
    default:
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL CSMTPConnection::DecodeReplyArgument(CString& strDecoded)
{
    CBase64Coder coder;
    // Skips the three-digit code and the separator, so "334 abcd" leaves "abcd". This works on
    // m_sLastReply and must run before another reply is read.
    if (!coder.DecodeString(m_sLastReply.Mid(4)))
        return FALSE;
    strDecoded = CString(coder.GetOutput(), (int)coder.GetOutputLength());
    return TRUE;
}

// The prompts of LOGIN differ between servers ("Username:", "User Name"): only their 334 code
// tells that the server waits for the next field.
BOOL CSMTPConnection::AuthLogin(LPCSTR pszUserName, LPCSTR pszPassword)
{
    // The chain below stops at its first failure, so the password is sent only after the server
    // has answered the user name with 334.
    CBase64Coder user;
    CBase64Coder password;
    if (!SendCommand("AUTH LOGIN\r\n",
                     "CSMTPConnection::AuthLogin, An unexpected error occurred while sending the AUTH command") ||
        !Expect(334, "CSMTPConnection::AuthLogin, Server does not support AUTH LOGIN") || !user.EncodeString(pszUserName) ||
        !SendCommand(CString(user.GetOutput()) + "\r\n",
                     "CSMTPConnection::AuthLogin, An unexpected error occurred while sending the username") ||
        !Expect(334, "CSMTPConnection::AuthLogin, Server did not respond correctly to AUTH LOGIN username field") ||
        !password.EncodeString(pszPassword) ||
        !SendCommand(CString(password.GetOutput()) + "\r\n",
                     "CSMTPConnection::AuthLogin, An unexpected error occurred while sending the password"))
        return FALSE;
    return Expect(235, "CSMTPConnection::AuthLogin, AUTH LOGIN authentication was unsuccessful");
}

// PLAIN: an empty challenge (334), then the authorisation identity (none), the user name and the
// password, each after a zero byte, base64-encoded. Success is a 235 reply and nothing else.
BOOL CSMTPConnection::AuthLoginPlain(LPCSTR pszUserName, LPCSTR pszPassword)
{
    // Builds the block in raw bytes because it contains zeros that would end a C string. User
    // "bob" with password "pw" gives 0, b, o, b, 0, p, w: 7 bytes.
    std::vector<BYTE> credentials(1, 0);
    credentials.insert(credentials.end(), pszUserName, pszUserName + strlen(pszUserName));
    credentials.push_back(0);
    credentials.insert(credentials.end(), pszPassword, pszPassword + strlen(pszPassword));
    CBase64Coder coder;
    BOOL bEncoded = coder.Encode(credentials.data(), (UINT)credentials.size());
    // The buffer is wiped as soon as it is encoded. SecureZeroMemory is used because a compiler
    // may drop a plain memset on memory that is not read again.
    SecureZeroMemory(credentials.data(), credentials.size());
    // The encoding result is checked only after the 334 reply, so a failed encoding ends the login
    // before any credentials go out.
    if (!SendCommand("AUTH PLAIN\r\n",
                     "CSMTPConnection::AuthLoginPlain, An unexpected error occurred while sending the AUTH command") ||
        !Expect(334, "CSMTPConnection::AuthLoginPlain, Server does not support AUTH LOGIN PLAIN") || !bEncoded ||
        !SendCommand(CString(coder.GetOutput()) + "\r\n",
                     "CSMTPConnection::AuthLoginPlain, An unexpected error occurred while sending the password"))
        return FALSE;
    return Expect(235, "CSMTPConnection::AuthLoginPlain, AUTH LOGIN PLAIN authentication was unsuccessful");
}

BOOL CSMTPConnection::CramLogin(LPCSTR pszUserName, LPCSTR pszPassword)
{
    if (!SendCommand("AUTH CRAM-MD5\r\n",
                     "CSMTPConnection::CramLogin, An unexpected error occurred while sending the AUTH command") ||
        !Expect(334, "CSMTPConnection::CramLogin, Server does not support AUTH CRAM-MD5"))
        return FALSE;
    // The challenge sits in the 334 reply just read. The response is computed from it and the
    // password, so the password itself is not transmitted.
    CString strChallenge;
    DecodeReplyArgument(strChallenge);
    CBase64Coder coder;
    if (!coder.EncodeString(
            CramMd5Response(pszUserName, pszPassword, (const BYTE*)(LPCSTR)strChallenge, strChallenge.GetLength())) ||
        !SendCommand(CString(coder.GetOutput()) + "\r\n",
                     "CSMTPConnection::CramLogin, An unexpected error occurred while sending the username"))
        return FALSE;
    return Expect(235, "CSMTPConnection::CramLogin, AUTH CRAM-MD5 authentication was unsuccessful");
}

BOOL CSMTPConnection::SendMessage(CMailMessage& message)
{
    // A line break inside an address would end the MAIL or RCPT line early and turn the rest into
    // a command of its own. Only the first such address is named in the failure text.
    std::vector<CString> broken = message.FindAddressesWithLineBreaks();
    if (!broken.empty()) {
        CString strText;
        strText.Format("CSMTPConnection::SendMessage, The address %s holds a line break and was refused",
                       (LPCSTR)broken.front());
        NoteError(strText);
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!SendCommand("MAIL FROM:<" + message.m_From.m_sEmailAddress + ">\r\n",
                     "CSMTPConnection::SendMessage, Failed in call to send MAIL command, GetLastError returns: %d") ||
        !Expect(250, "CSMTPConnection::SendMessage, An unexpected MAIL response was received", TRUE))
        return FALSE;
    // Recipients of all three kinds get the same RCPT command. One refusal ends the whole attempt
    // before DATA, so no message goes to just some of them.
    for (int nKind : {CMailMessage::TO, CMailMessage::CC, CMailMessage::BCC}) {
        for (int i = 0; i < message.GetRecipientCount(nKind); ++i) {
            if (!SendRCPTForRecipient(*message.GetRecipient(i, nKind)))
                return FALSE;
        }
    }
    // The header may follow only after 354. Each of its lines already ends in CR LF, so the extra
    // CR LF produces the empty line that separates header and body.
    if (!SendCommand("DATA\r\n",
                     "CSMTPConnection::SendMessage, Failed in call to send DATA command, GetLastError returns: %d") ||
        !Expect(354, "CSMTPConnection::SendMessage, An unexpected DATA response was received", TRUE) ||
        !SendCommand(message.GetHeader(),
                     "CSMTPConnection::SendMessage, Failed in call to send the header, GetLastError returns: %d") ||
        !SendCommand("\r\n", "CSMTPConnection::SendMessage, Failed in call to send the header / body separator, "
                             "GetLastError returns: %d"))
        return FALSE;
    // A MIME message or one with parts is sent as a tree; otherwise the root's text is the whole
    // body. Failure returns before the final dot, so the server is not told that the message is
    // complete.
    CMailBodyPart& root = message.m_RootPart;
    if (root.GetChildCount() > 0 || message.IsMime()) {
        if (!SendBodyPart(root, TRUE))
            return FALSE;
    } else if (!SendCommand(StuffDots(root.m_sText),
                            "CSMTPConnection::SendMessage, Failed in call to send the header, GetLastError returns: %d")) {
        return FALSE;
    }
    // The leading CR LF puts the dot on a line of its own even when the body does not end in a
    // line break. Body text passes through StuffDots earlier because a lone dot there would end
    // the message too soon.
    if (!SendCommand("\r\n.\r\n", "CSMTPConnection::SendMessage, Failed in call to send end of message indicator, "
                                  "GetLastError returns: %d"))
        return FALSE;
    return Expect(250, "CSMTPConnection::SendMessage, An unexpected end of message response was received", TRUE);
}

BOOL CSMTPConnection::SendRCPTForRecipient(const CMailAddress& recipient)
{
    return SendCommand("RCPT TO:<" + recipient.m_sEmailAddress + ">\r\n",
                       "CSMTPConnection::SendRCPTForRecipient, Failed in call to send RCPT command, GetLastError "
                       "returns: %d") &&
           Expect(250, "CSMTPConnection::SendRCPTForRecipient, An unexpected RCPT response was received", TRUE);
}

BOOL CSMTPConnection::SendBodyPart(CMailBodyPart& part, BOOL bRoot)
{
    BOOL bSent = TRUE;
    CString strText;
    // The message header has already been sent for the root, so only nested parts send a header
    // here.
    if (!bRoot) {
        bSent = part.BuildHeader(strText) &&
                SendCommand(strText, "CSMTPConnection::SendBodyPart, Failed in call to send body parts header, "
                                     "GetLastError returns: %d");
    }
    // The body comes before the children: for a multipart container it is the preamble. A failure
    // here is remembered in bSent, and the children are still tried.
    if (!part.BuildBody(strText)) {
        Report("CSMTPConnection::SendBodyPart, Failed in call to send body parts body, GetLastError returns: %d");
        bSent = FALSE;
    } else if (!SendCommand(StuffDots(strText), "CSMTPConnection::SendBodyPart, Failed in call to send body parts "
                                                "body, GetLastError returns: %d")) {
        bSent = FALSE;
    }
    // Depth first and in order: each child sends its own header, body, children and footer before
    // the next one starts. A failed child ends the walk at once.
    for (int i = 0; i < part.GetChildCount(); ++i) {
        if (!SendBodyPart(*part.GetChild(i), FALSE))
            return FALSE;
    }
    // Only a container has a footer, and it must follow the last child. It is skipped when this
    // part's own header or body failed.
    if (part.GetChildCount() > 0) {
        bSent = bSent && part.BuildFooter(strText) &&
                SendCommand(strText, "CSMTPConnection::SendBodyPart, Failed in call to send body parts footer, "
                                     "GetLastError returns: %d");
    }
    return bSent;
}

BOOL CSMTPConnection::Disconnect()
{
    // Reached after a Connect that never got through, too; closing releases the socket Create may
    // have left open.
    if (!m_bConnected) {
        NoteError("CSMTPConnection::Disconnect, Already disconnected from SMTP server, doing nothing");
        m_Socket.Close();
        return FALSE;
    }
    SendCommand("QUIT\r\n",
                "CSMTPConnection::Disconnect, Failed in call to send QUIT command, GetLastError returns: %d");
    BOOL bResult = Expect(221, "CSMTPConnection::Disconnect, An unexpected QUIT response was received", TRUE);
    // The state is reset whatever the server answered, so the object can connect again; the result
    // only tells whether 221 arrived.
    m_bConnected = FALSE;
    m_Socket.Close();
    m_sPending.Empty();
    return bResult;
}

BOOL CSMTPConnection::ExpectReply(int nExpectedCode)
{
    char szBuffer[kReplyBuffer];
    char* pszGrown = nullptr;
    BOOL bResult = ReadResponse(szBuffer, sizeof(szBuffer), "\r\n", nExpectedCode, &pszGrown, kReplyGrowth);
    // The text is already copied to m_sLastReply, so the buffer can go; it is null when the reply
    // fitted on the stack.
    delete[] pszGrown;
    return bResult;
}

BOOL CSMTPConnection::ReadResponse(char* pszBuffer, int nBufferSize, const char* pszTerminator, int nExpectedCode,
                                   char** ppszGrownBuffer, int nGrowBy)
{
    char* pszText = pszBuffer;
    int nCapacity = nBufferSize;
    int nReceived = 0;
    // What arrived after the previous reply comes first.
    auto append = [&](const char* pData, int nLength) {
        // The 1 is for the terminating zero. With 200 bytes held and 100 arriving, 301 exceeds
        // 256, so the capacity becomes 256 + 4096 = 4352.
        if (nReceived + nLength + 1 > nCapacity) {
            int nNewCapacity = nCapacity;
            while (nReceived + nLength + 1 > nNewCapacity)
                nNewCapacity += nGrowBy;
            char* pszGrown = new char[nNewCapacity];
            memcpy(pszGrown, pszText, nReceived);
            // Must follow the copy, because pszText may point into this buffer. The caller has to
            // start with a null pointer; its own first buffer is not freed here.
            delete[] *ppszGrownBuffer;
            *ppszGrownBuffer = pszGrown;
            pszText = pszGrown;
            nCapacity = nNewCapacity;
        }
        memcpy(pszText + nReceived, pData, nLength);
        nReceived += nLength;
        pszText[nReceived] = '\0';
    };
    pszText[0] = '\0';
    // The pending bytes may already hold a whole reply, in which case the loop below never touches
    // the socket.
    append(m_sPending, m_sPending.GetLength());
    m_sPending.Empty();
    DWORD dwStart = ::GetTickCount();
    int nReplyEnd;
    while ((nReplyEnd = FindReplyEnd(pszText, pszTerminator)) < 0) {
        // Unsigned subtraction stays right when the tick count wraps around.
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed > m_dwTimeout) {
            m_sLastReply = pszText;
            ::WSASetLastError(WSAETIMEDOUT);
            Report("CSMTPConnection::ReadResponse, Timed Out waiting for response from SMTP server");
            return FALSE;
        }
        BOOL bReadable = FALSE;
        // Elapsed time is at most the time-out here, so the difference cannot go below zero. The
        // extra millisecond carries a silent wait past the limit: with 60000 and nothing elapsed
        // it waits 60001, and the next check gives up.
        if (!m_Socket.IsReadable(bReadable, m_dwTimeout - dwElapsed + 1)) {
            m_sLastReply = pszText;
            return FALSE;
        }
        if (!bReadable)
            continue;
        char chunk[1024];
        int nRead = m_Socket.Receive(chunk, sizeof(chunk));
        // The partial text is kept for the caller, while m_nLastReplyCode still holds the previous
        // reply's code. recv sets no error for an orderly close, so one is supplied.
        if (nRead < 1) {
            m_sLastReply = pszText;
            if (nRead == 0)
                ::WSASetLastError(WSAECONNRESET);
            return FALSE;
        }
        append(chunk, nRead);
        dwStart = ::GetTickCount();
    }
    // Everything after the terminator belongs to the next reply and is saved before the buffer is
    // released.
    m_sPending = pszText + nReplyEnd;
    // Cutting the last terminator also means that the last one the search below finds stands just
    // before the final line.
    pszText[nReplyEnd - strlen(pszTerminator)] = '\0';
    m_sLastReply = pszText;
    // The code is the final line's.
    const char* pszFinal = pszText;
    for (const char* p = strstr(pszText, pszTerminator); p != nullptr; p = strstr(p + 1, pszTerminator))
        pszFinal = p + strlen(pszTerminator);
    // Cleared first, so a final line that does not begin with a number yields 0 instead of an old
    // code.
    m_nLastReplyCode = 0;
    sscanf(pszFinal, "%3d", &m_nLastReplyCode);
    if (m_nLastReplyCode == nExpectedCode)
        return TRUE;
    ::WSASetLastError(WSAEPROTONOSUPPORT);
    return FALSE;
}
