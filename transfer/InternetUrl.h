// Splitting an internet address into the parts a WinINet connection needs.
#pragma once

#include "mfc/String.h"

#include <wininet.h>

// Service kinds of AfxParseURL beyond WinINet's own FTP (1) and HTTP (3).
const DWORD AFX_INET_SERVICE_UNK = 0x1000;
const DWORD AFX_INET_SERVICE_HTTPS = 0x1009;

// "scheme://[user[:password]@]server[:port][/object]". FALSE, with every output cleared, for an
// address without "://" or without a server, or with a port that is not a number from 1 to
// 65535. The object is "/" when the address names none; the port is the scheme's own when none is
// given (21 ftp, 80 http, 443 https, else 0 with the service AFX_INET_SERVICE_UNK).
BOOL AfxParseURL(LPCSTR pszUrl, DWORD& dwServiceType, CString& strServer, CString& strObject, INTERNET_PORT& nPort);

// The name the program gives WinINet sessions: the application's name.
CString InternetAgentName();
