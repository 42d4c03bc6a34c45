// The resource fixture library built beside the test program.
#pragma once

#include "mfc/String.h"

inline CString FixtureLibraryPath()
{
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString exe(path, (int)length);
    return exe.Left(exe.ReverseFind('\\') + 1) + "FoundationFixture.dll";
}
