// CHttpFetch: the steps of one HTTP GET over WinINet that both downloaders take (the download
// dialog's job and the background downloader): session, connection, request, the status with its
// password question, the length announced and the body's blocks. Runs on the downloader's worker
// thread; the handles live in the owner's members, so that the owner can close them from another
// thread to stop a call.
#pragma once

#include "mfc/String.h"

#include <wininet.h>

class CHttpFetch
{
public:
    // What the steps tell their owner, on the worker thread.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // A text of the steps: a string id (1132..1136) with WinINet's text for %1.
        virtual void OnStatus(UINT nID, LPCSTR pszText) = 0;
        // The connection stands.
        virtual void OnConnected() = 0;
        // Whether to stop; asked between the steps.
        virtual BOOL IsStopped() = 0;
        // The owner of the password dialog; NULL: none.
        virtual HWND GetPasswordOwner() = 0;
    };

    enum Result
    {
        resultOK,
        resultStopped,     // the owner stopped it, or the password question was cancelled
        resultFailed,      // the error text says why
    };

    CHttpFetch(Sink& sink, HINTERNET volatile& hSession, HINTERNET volatile& hConnection, HINTERNET volatile& hRequest);
    CHttpFetch(const CHttpFetch&) = delete;
    CHttpFetch& operator=(const CHttpFetch&) = delete;

    // Reads the address; one without a scheme is taken as "http://" and the address. FALSE when
    // it cannot be read either way.
    BOOL SetUrl(LPCSTR pszUrl);
    // The object's last part after "/" (or "\"); the whole object when it has neither or is one
    // character long.
    CString GetFileName() const;
    // The flags of the request: never from a cache, and secure for https or port 443, whose
    // certificates' dates and names are not checked.
    static DWORD RequestFlags(DWORD dwServiceType, INTERNET_PORT nPort);

    // Up to the answer 200 and its length. A 401 or 407 asks for a password (through the prompt
    // layer: "HttpPassword"); anything but a retry there ends as stopped.
    Result Open();
    // The next block of the body into the buffer; nRead 0 at its end.
    Result Read(BYTE* pBuffer, DWORD nSize, DWORD& nRead);
    // A failure of the steps, with the step's string id and a code ("%d").
    void Fail(UINT nID, DWORD dwCode);

    BOOL IsLengthKnown() const { return m_bLengthKnown; }
    ULONGLONG GetLength() const { return m_nLength; }
    const CString& GetErrorText() const { return m_strError; }
    HINTERNET GetRequest() const { return m_hRequest; }

    CString m_strServer;
    CString m_strObject;
    CString m_strUserName;   // empty: none passed
    CString m_strPassword;
    DWORD m_dwServiceType;
    INTERNET_PORT m_nPort;

private:
    static void CALLBACK StatusCallback(HINTERNET hInternet, DWORD_PTR dwContext, DWORD dwInternetStatus,
                                        LPVOID pvStatusInformation, DWORD dwStatusInformationLength);
    Result Stopped() const { return resultStopped; }
    Result FailWith(UINT nID, DWORD dwCode);
    Result FailWithString(UINT nID);
    // After a 401 or 407: the rest of the answer is dropped and the password asked.
    Result AskPassword(BOOL& bRetry);

    Sink& m_sink;
    HINTERNET volatile& m_hSession;
    HINTERNET volatile& m_hConnection;
    HINTERNET volatile& m_hRequest;
    BOOL m_bLengthKnown;
    ULONGLONG m_nLength;
    CString m_strError;
};
