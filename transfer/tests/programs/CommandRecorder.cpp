// Writes down how it was started: its command line and its current folder, one a line, into
// "recorded.txt" beside itself. The scheduling tests start it through the Task Scheduler.
#include <windows.h>

#include <stdio.h>
#include <string.h>

int main()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    char* pszSlash = strrchr(szPath, '\\');
    if (n == 0 || n >= sizeof(szPath) || pszSlash == nullptr || pszSlash + 13 >= szPath + sizeof(szPath))
        return 2;
    strcpy(pszSlash + 1, "recorded.txt");
    char szFolder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    // Written under another name and renamed, so that a reader never sees half of it.
    char szPart[MAX_PATH + 8];
    snprintf(szPart, sizeof(szPart), "%s.part", szPath);
    FILE* pFile = fopen(szPart, "wb");
    if (pFile == nullptr)
        return 3;
    fprintf(pFile, "%s\n%s\n", ::GetCommandLineA(), szFolder);
    fclose(pFile);
    return ::MoveFileExA(szPart, szPath, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
