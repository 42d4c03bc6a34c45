// CMailSocket: one Windows Sockets stream socket of the mail client. Each call is made on the
// thread that owns the connection; nothing is locked.
#pragma once

#include "mfc/Afx.h"

#include <winsock.h>

class CMailSocket
{
public:
    CMailSocket() = default;
    ~CMailSocket() { Close(); }
    CMailSocket(const CMailSocket&) = delete;
    CMailSocket& operator=(const CMailSocket&) = delete;

    BOOL Create();
    // Binds to pszLocalAddress first when it is given and not empty. Names are taken as dotted
    // addresses, else resolved; an unknown name fails with WSAEINVAL.
    BOOL Connect(LPCSTR pszHost, int nPort, LPCSTR pszLocalAddress = nullptr);
    // Sends every byte: a short write is followed by the rest. FALSE when the socket fails.
    BOOL Send(const void* pData, int nLength);
    int Receive(void* pBuffer, int nLength);
    // Whether data (or the end of the connection) waits, after waiting up to dwTimeoutMs. FALSE
    // when select fails.
    BOOL IsReadable(BOOL& bReadable, DWORD dwTimeoutMs = 0);
    void Close();

    BOOL IsOpen() const { return m_hSocket != INVALID_SOCKET; }

private:
    // The address of a dotted number or a name; FALSE (WSAEINVAL) when it cannot be resolved.
    static BOOL Resolve(LPCSTR pszHost, in_addr& address);

    SOCKET m_hSocket = INVALID_SOCKET;
};
