// Runs the registry editor of the Wine prefix for tests that check exported and imported files.
#pragma once

#include "mfc/Afx.h"

#include <string>

// Runs regedit.exe with the arguments and waits for it. Its exit code is always 0, so callers
// check what it did.
inline bool RunRegedit(const std::string& arguments)
{
    const DWORD kProcessWaitMs = 60000;
    std::string commandLine = "regedit.exe " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    bool ended = ::WaitForSingleObject(process.hProcess, kProcessWaitMs) == WAIT_OBJECT_0;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ended;
}
