// CPeerServer: a real network peer for a test (an FTP, SMTP or HTTP server written in Python),
// run by the host's /usr/bin/python3 on a free port of 127.0.0.1.
//
// The test listens on a control port and starts the script with it; the script connects back,
// reports its service port and then takes one command a line (see transfer/tests/servers/peer.py).
// The server ends when the object is destroyed, when it is killed, or by itself when the control
// connection breaks, so that no server outlives its test. Every wait is bounded.
//
//   CPeerServer ftp("transfer/tests/servers/ftp_server.py", {CPeerServer::UnixPath(root)});
//   ASSERT_TRUE(ftp.IsRunning()) << ftp.GetError();
//   ... connect to 127.0.0.1:ftp.GetPort() ...
#pragma once

#include "mfc/Afx.h"

#include <winsock.h>

#include <string>
#include <vector>

class CPeerServer
{
public:
    // script: a path relative to the source tree; arguments follow the control port.
    CPeerServer(const std::string& script, const std::vector<std::string>& arguments);
    // Asks the server to stop and waits (bounded) until it has.
    ~CPeerServer();
    CPeerServer(const CPeerServer&) = delete;
    CPeerServer& operator=(const CPeerServer&) = delete;

    bool IsRunning() const { return m_control != INVALID_SOCKET && m_nPort != 0; }
    int GetPort() const { return m_nPort; }
    // Why the server is not running.
    const std::string& GetError() const { return m_error; }

    // Sends one command and gives the reply line: "ok ..." or "error ..."; empty when the server
    // is gone or did not answer in time.
    std::string Command(const std::string& line);
    // Ends the server at once, whatever it is doing, as a crash would; TRUE once it has gone.
    bool Kill();

    // The host path of a Windows path of the test's (a folder the server must serve).
    static std::string UnixPath(const std::string& windowsPath);

private:
    bool Send(const std::string& text);
    // One line from the control connection (without its line feed); false on time-out or close.
    bool ReadLine(std::string& line, DWORD dwTimeoutMs);
    // Waits until the server closes the control connection.
    bool WaitForEnd(DWORD dwTimeoutMs);
    void Close();

    SOCKET m_control = INVALID_SOCKET;
    int m_nPort = 0;
    std::string m_error;
    std::string m_pending;   // bytes read after the last whole line
    bool m_bSocketsStarted = false;
};
