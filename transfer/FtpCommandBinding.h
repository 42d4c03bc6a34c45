// Whether the running WinINet can send FTP commands of the caller's own (FtpCommandA, which older
// versions lack): bound once when the program starts.
#pragma once

#include "mfc/Afx.h"

#include <wininet.h>

typedef BOOL(WINAPI* PFNFTPCOMMANDA)(HINTERNET hConnect, BOOL fExpectResponse, DWORD dwFlags, LPCSTR lpszCommand,
                                     DWORD_PTR dwContext, HINTERNET* phFtpCommand);

struct FtpCommandBinding
{
    HMODULE hWininet;
    PFNFTPCOMMANDA pfnFtpCommand;   // NULL: this WinINet cannot
};

const FtpCommandBinding& GetFtpCommandBinding();
