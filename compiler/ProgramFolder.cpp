/*
 * Asks Windows for the path of the process's executable and cuts it off at the last backslash.
 */
#include "compiler/ProgramFolder.h"

CString GetProgramFolder()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // A result equal to the buffer size means the path was truncated, so it is treated as unknown.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    CString strPath(szPath, (int)n);
    int nSeparator = strPath.ReverseFind('\\');
    return nSeparator < 0 ? CString() : strPath.Left(nSeparator);
}
