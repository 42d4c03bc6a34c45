/*
 * Starts a Python server script on the host and talks to it over a loopback control connection.
 * The constructor listens, starts the script with the port number, accepts its connection and
 * reads the service port from its first line; a failure on the way leaves a text in m_error and no
 * connection. Later commands and replies are single lines on that connection, and its closing is
 * the sign that the server has ended.
 */
#include "mfc/testkit/PeerServer.h"

namespace {

// Python runs on the host: Wine starts a host program named through its "\\?\unix" prefix.
const char kPython[] = "\\\\?\\unix\\usr\\bin\\python3";
const DWORD kStartMs = 20000;
const DWORD kReplyMs = 20000;
const DWORD kEndMs = 10000;

// Quotes an argument that is empty or holds a space, tab or quote, so that it stays one argument:
// a "b" becomes "a \"b\"".
std::string Quoted(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    for (char ch : argument) {
        if (ch == '"')
            quoted += '\\';
        quoted += ch;
    }
    return quoted + "\"";
}

// Waits until the socket can be read (data, a connection to accept, or its end).
bool WaitReadable(SOCKET s, DWORD dwTimeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Splits milliseconds into seconds and microseconds: 2500 gives 2 and 500000.
    timeval tv = {(long)(dwTimeoutMs / 1000), (long)(dwTimeoutMs % 1000) * 1000};
    return ::select(0, &set, nullptr, nullptr, &tv) == 1;
}

}  // namespace

CPeerServer::CPeerServer(const std::string& script, const std::vector<std::string>& arguments)
{
    WSADATA data;
    m_bSocketsStarted = ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one at bind; getsockname then writes it into
    // this same structure.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::inet_addr("127.0.0.1");
    int nLength = sizeof(address);
    if (listener == INVALID_SOCKET || ::bind(listener, (sockaddr*)&address, sizeof(address)) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, (sockaddr*)&address, &nLength) != 0) {
        m_error = "no control port: error " + std::to_string(::WSAGetLastError());
        if (listener != INVALID_SOCKET)
            ::closesocket(listener);
        return;
    }
    // The first word is the program's own name for its argument list; the script and the control
    // port follow.
    std::string commandLine = "python3 " + Quoted(std::string(ZELVO_SOURCE_DIR) + "/" + script) + " " +
                              std::to_string(ntohs(address.sin_port));
    for (const std::string& argument : arguments)
        commandLine += " " + Quoted(argument);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // A host program gets no process: Wine fills the handles and ids with whatever its own record
    // held, which must never be closed. The control connection is what shows the server alive.
    if (!::CreateProcessA(kPython, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process)) {
        m_error = "python3 did not start: error " + std::to_string(::GetLastError());
        ::closesocket(listener);
        return;
    }
    if (WaitReadable(listener, kStartMs))
        m_control = ::accept(listener, nullptr, nullptr);
    ::closesocket(listener);
    std::string line;
    if (m_control == INVALID_SOCKET) {
        m_error = "the server did not call back: " + commandLine;
    } else if (!ReadLine(line, kStartMs) || line.compare(0, 5, "port ") != 0) {
        m_error = "the server did not start: " + line;
        Close();
    } else {
        // Skips the five characters of "port ": the line "port 2121" gives 2121.
        m_nPort = std::stoi(line.substr(5));
    }
}

CPeerServer::~CPeerServer()
{
    // Waits only when the request could be sent. The socket is closed next, and WSACleanup comes
    // last because it ends the use of sockets.
    if (m_control != INVALID_SOCKET && Send("stop\n"))
        WaitForEnd(kEndMs);
    Close();
    if (m_bSocketsStarted)
        ::WSACleanup();
}

std::string CPeerServer::Command(const std::string& line)
{
    std::string reply;
    if (m_control == INVALID_SOCKET || !Send(line + "\n") || !ReadLine(reply, kReplyMs))
        return std::string();
    return reply;
}

bool CPeerServer::Kill()
{
    if (m_control == INVALID_SOCKET || !Send("kill\n"))
        return false;
    // The connection is given up whether or not the server went in time, so IsRunning is false
    // afterwards even when this returns false.
    bool bGone = WaitForEnd(kEndMs);
    Close();
    return bGone;
}

std::string CPeerServer::UnixPath(const std::string& windowsPath)
{
    // Wine's own export; it gives a buffer of the process heap.
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    UnixFileName pfn = reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // The export exists only under Wine; elsewhere the result is an empty string.
    if (pfn == nullptr)
        return std::string();
    // One wide character per byte is enough room, plus one for the terminator, which the length of
    // -1 makes the conversion copy too.
    std::wstring wide(windowsPath.size() + 1, L'\0');
    int n = ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], (int)wide.size());
    if (n <= 0)
        return std::string();
    char* pszUnix = pfn(wide.c_str());
    if (pszUnix == nullptr)
        return std::string();
    // Copied before the buffer is given back to the heap.
    std::string path = pszUnix;
    ::HeapFree(::GetProcessHeap(), 0, pszUnix);
    return path;
}

bool CPeerServer::Send(const std::string& text)
{
    size_t nSent = 0;
    // send may take only part of the text, so the rest is offered again until all of it is gone.
    while (nSent < text.size()) {
        int n = ::send(m_control, text.data() + nSent, (int)(text.size() - nSent), 0);
        if (n <= 0)
            return false;
        nSent += (size_t)n;
    }
    return true;
}

bool CPeerServer::ReadLine(std::string& line, DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        // Looks at kept bytes first, since one recv may bring more than a line: from "ok 1\nok"
        // the caller gets "ok 1" and "ok" waits for the next call.
        size_t nEnd = m_pending.find('\n');
        if (nEnd != std::string::npos) {
            line = m_pending.substr(0, nEnd);
            m_pending.erase(0, nEnd + 1);
            return true;
        }
        // The limit covers the whole line, not each read. The unsigned difference stays right when
        // the tick count wraps round to 0.
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= dwTimeoutMs || !WaitReadable(m_control, dwTimeoutMs - dwElapsed))
            return false;
        char buffer[4096];
        int n = ::recv(m_control, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return false;
        m_pending.append(buffer, (size_t)n);
    }
}

bool CPeerServer::WaitForEnd(DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= dwTimeoutMs || !WaitReadable(m_control, dwTimeoutMs - dwElapsed))
            return false;
        char buffer[256];
        // Data still arriving is thrown away; both an orderly close (0) and a broken connection
        // (negative) count as the end.
        if (::recv(m_control, buffer, sizeof(buffer), 0) <= 0)
            return true;
    }
}

void CPeerServer::Close()
{
    if (m_control != INVALID_SOCKET)
        ::closesocket(m_control);
    // Makes a second Close harmless, as when the destructor runs after Kill.
    m_control = INVALID_SOCKET;
    m_nPort = 0;
}
