/*
 * Wraps one blocking IPv4 stream socket; when a call fails, the reason is left in the Windows
 * Sockets last error. Create must come before Connect, which turns host names into addresses
 * through Resolve. Send, Receive and IsReadable then work on the same handle until Close resets
 * it.
 */
#include "transfer/MailSocket.h"

BOOL CMailSocket::Create()
{
    // Closing first keeps a second Create from leaking the handle of an earlier connection.
    Close();
    m_hSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    return m_hSocket != INVALID_SOCKET;
}

BOOL CMailSocket::Resolve(LPCSTR pszHost, in_addr& address)
{
    address.s_addr = ::inet_addr(pszHost);
    if (address.s_addr != INADDR_NONE)
        return TRUE;
    const hostent* pHost = ::gethostbyname(pszHost);
    if (pHost == nullptr || pHost->h_addrtype != AF_INET || pHost->h_addr_list[0] == nullptr) {
        ::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    memcpy(&address, pHost->h_addr_list[0], sizeof(address));
    return TRUE;
}

BOOL CMailSocket::Connect(LPCSTR pszHost, int nPort, LPCSTR pszLocalAddress)
{
    if (pszLocalAddress != nullptr && pszLocalAddress[0] != '\0') {
        // The port stays 0, so the system picks the local port.
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        if (!Resolve(pszLocalAddress, local.sin_addr) || ::bind(m_hSocket, (sockaddr*)&local, sizeof(local)) != 0)
            return FALSE;
    }
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = ::htons((u_short)nPort);
    if (!Resolve(pszHost, remote.sin_addr))
        return FALSE;
    return ::connect(m_hSocket, (sockaddr*)&remote, sizeof(remote)) == 0;
}

BOOL CMailSocket::Send(const void* pData, int nLength)
{
    const char* pNext = static_cast<const char*>(pData);
    while (nLength > 0) {
        int nSent = ::send(m_hSocket, pNext, nLength, 0);
        if (nSent == SOCKET_ERROR || nSent == 0)
            return FALSE;
        pNext += nSent;
        nLength -= nSent;
    }
    return TRUE;
}

int CMailSocket::Receive(void* pBuffer, int nLength)
{
    // Passes on recv's result: the byte count, 0 once the peer has closed, SOCKET_ERROR on
    // failure.
    return ::recv(m_hSocket, static_cast<char*>(pBuffer), nLength, 0);
}

BOOL CMailSocket::IsReadable(BOOL& bReadable, DWORD dwTimeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_hSocket, &set);
    // select wants seconds and microseconds: 1500 ms becomes 1 s and 500000 us. Winsock ignores
    // its first argument.
    timeval timeout = {(long)(dwTimeoutMs / 1000), (long)(dwTimeoutMs % 1000) * 1000};
    int nReady = ::select(0, &set, nullptr, nullptr, &timeout);
    if (nReady == SOCKET_ERROR)
        return FALSE;
    bReadable = nReady > 0;
    return TRUE;
}

void CMailSocket::Close()
{
    if (m_hSocket != INVALID_SOCKET)
        ::closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
}
