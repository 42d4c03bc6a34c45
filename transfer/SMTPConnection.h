// CSMTPConnection: the program's SMTP client. Greets a server with HELO or EHLO, authenticates
// with CRAM-MD5, LOGIN or PLAIN, sends messages and says QUIT. Synchronous: every call blocks the
// calling thread until the server answered or the reply time-out passed. One thread at a time.
//
// Failures return FALSE with the thread's last error telling why (22 for an unexpected reply,
// WSAETIMEDOUT for silence, WSAEPROTONOSUPPORT for another reply code, a Windows Sockets error
// otherwise); their texts go to NoteError, and the server's last reply stays readable.
#pragma once

#include "transfer/MailMessage.h"
#include "transfer/MailSocket.h"

class CSMTPConnection
{
public:
    // The authentication methods of Connect.
    enum AuthMethod
    {
        AUTH_NONE = 0,        // HELO
        AUTH_CRAM_MD5 = 1,    // EHLO, then CRAM-MD5 (RFC 2195)
        AUTH_LOGIN = 2,       // EHLO, then LOGIN
        AUTH_PLAIN = 3,       // EHLO, then PLAIN (RFC 4616)
    };

    CSMTPConnection();
    // Says QUIT when still connected.
    virtual ~CSMTPConnection();
    CSMTPConnection(const CSMTPConnection&) = delete;
    CSMTPConnection& operator=(const CSMTPConnection&) = delete;

    // Connects, reads the greeting (220), greets and authenticates. A failure after the TCP
    // connection stood says QUIT before the socket is closed.
    BOOL Connect(LPCSTR pszServer, int nAuthMethod = AUTH_NONE, LPCSTR pszUserName = nullptr,
                 LPCSTR pszPassword = nullptr, int nPort = 25, LPCSTR pszLocalAddress = nullptr);
    // One mail transaction: MAIL, RCPT for every recipient, DATA, the message, the final dot.
    // Addresses that hold a CR or LF are refused before anything is sent.
    BOOL SendMessage(CMailMessage& message);
    BOOL Disconnect();

    CString GetLastReplyText() const { return m_sLastReply; }
    int GetLastReplyCode() const { return m_nLastReplyCode; }
    BOOL IsConnected() const { return m_bConnected; }
    // The name sent after HELO or EHLO; "auto" (the default) sends the machine's host name.
    void SetHeloHostName(LPCSTR pszName) { m_sHeloHostName = pszName; }
    CString GetHeloHostName() const { return m_sHeloHostName; }
    // How long a reply may keep the server silent, in milliseconds (60000 by default); every piece
    // that arrives starts the time anew.
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }
    DWORD GetTimeout() const { return m_dwTimeout; }

    virtual BOOL ProgressHook(int nDone, int nTotal);

protected:
    // Reads one reply; TRUE when its code is the one expected.
    virtual BOOL ExpectReply(int nExpectedCode);
    // Reads until a reply is complete (its final line, "250 " rather than "250-", ends in the
    // terminator). The text goes into pszBuffer while it fits, then into buffers that grow by
    // nGrowBy from the size reached; the last of those is handed back through ppszGrownBuffer for
    // the caller to free. Bytes after the reply are kept for the next one. The reply's code is
    // its final line's.
    virtual BOOL ReadResponse(char* pszBuffer, int nBufferSize, const char* pszTerminator, int nExpectedCode,
                              char** ppszGrownBuffer, int nGrowBy);
    // The text of every failure; the connection itself keeps none.
    virtual void NoteError(const CString& strText);

    BOOL ConnectESMTP(LPCSTR pszHostName, LPCSTR pszUserName, LPCSTR pszPassword, int nAuthMethod);
    BOOL ConnectSMTP(LPCSTR pszHostName);
    BOOL AuthLogin(LPCSTR pszUserName, LPCSTR pszPassword);
    BOOL AuthLoginPlain(LPCSTR pszUserName, LPCSTR pszPassword);
    BOOL CramLogin(LPCSTR pszUserName, LPCSTR pszPassword);
    BOOL SendRCPTForRecipient(const CMailAddress& recipient);
    BOOL SendBodyPart(CMailBodyPart& part, BOOL bRoot);

private:
    BOOL SendText(const CString& strText);
    // The failure text, with the thread's last error where the text has "%d".
    void Report(LPCSTR pszText);
    // Sends the command; on failure reports pszSendFailure.
    BOOL SendCommand(const CString& strCommand, LPCSTR pszSendFailure);
    // Reads a reply; a code other than the one expected sets the last error to 22 when bSetError.
    BOOL Expect(int nCode, LPCSTR pszFailure, BOOL bSetError = FALSE);
    // Says QUIT after a failed step of Connect, keeping that step's reply and error.
    void QuitAfterFailure();
    // The text of the last reply from its fifth character on, base64-decoded.
    BOOL DecodeReplyArgument(CString& strDecoded);

    CMailSocket m_Socket;
    BOOL m_bConnected;
    CString m_sLastReply;
    CString m_sHeloHostName;
    DWORD m_dwTimeout;
    int m_nLastReplyCode;
    CString m_sPending;   // what arrived after the last reply
};
