#include "foundation/RunLog.h"

#include "foundation/AppPaths.h"
#include "mfc/Exception.h"
#include "mfc/Mutex.h"
#include "mfc/SingleLock.h"

#include <stdio.h>

#include <mutex>
#include <set>
#include <string>

namespace {

const char kSeparator[] = "-------------------------------------------------------";
const int kLineSize = 3000;

CMutex& LogMutex()
{
    static CMutex s_mutex(FALSE, "Zelvo_DebugGLogMutex");
    return s_mutex;
}

// Formats and writes one line under the mutex; the line stays in the buffer for the caller.
void WriteLine(char (&szLine)[kLineSize], LPCSTR pszFormat, va_list args)
{
    CSingleLock lock(&LogMutex(), TRUE);
    _vsnprintf(szLine, kLineSize - 1, pszFormat, args);
    szLine[kLineSize - 1] = '\0';
    GetRunLog().StatusOut("%s", szLine);
}

}

CStatusLog& GetRunLog()
{
    static CStatusLog s_log;
    return s_log;
}

CString InitLogFile()
{
    CString strFolder = GetAppFilePath("");
    char szTemp[MAX_PATH + 1] = "";
    CString strPath;
    if (::GetTempFileNameA(strFolder, "LOG", 0, szTemp) != 0) {
        ::DeleteFileA(szTemp);
        strPath = szTemp;
        int nDot = strPath.ReverseFind('.');
        if (nDot > strPath.ReverseFind('\\'))
            strPath = strPath.Left(nDot);
        strPath += "_.log";
    }

    CStatusLog& log = GetRunLog();
    log.InitFullPath(strPath);
    log.SetName("Zelvo 4.0");
    log.EnableNamePrefix(FALSE);
    log.Enable(FALSE);
    log.EnableTimeStamp(TRUE);
    WriteLogHeader();
    return strPath;
}

void WriteLogHeader()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExA(&version);

    CStatusLog& log = GetRunLog();
    log.StatusOut("Start The Application");
    log.StatusOut("Zelvo Version 4.0");
    log.StatusOut("http://www.zelvo-soft.com");
    log.StatusOut("Platform ID : %d", (int)version.dwPlatformId);
    log.StatusOut("Platform Major Version : %d", (int)version.dwMajorVersion);
    log.StatusOut("Platform Minor Version : %d", (int)version.dwMinorVersion);
    log.StatusOut("Platform Build Number : %d", (int)version.dwBuildNumber);
    log.StatusOut("%s", kSeparator);
    log.StatusOut("Application Version Number : %d", 50);
    log.StatusOut("Application Build Number : %d", 1);
    log.StatusOut("Any Error or up normal behavior please send this log file to support@zelvo-soft.com");
    log.StatusOut("%s", kSeparator);
}

void LogPrintf(LPCSTR pszFormat, ...)
{
    char szLine[kLineSize];
    va_list args;
    va_start(args, pszFormat);
    WriteLine(szLine, pszFormat, args);
    va_end(args);
}

void LogOnce(LPCSTR pszFormat, ...)
{
    char szLine[kLineSize];
    va_list args;
    va_start(args, pszFormat);
    _vsnprintf(szLine, kLineSize - 1, pszFormat, args);
    va_end(args);
    szLine[kLineSize - 1] = '\0';
    static std::mutex s_guard;
    static std::set<std::string> s_said;
    {
        std::lock_guard<std::mutex> lock(s_guard);
        if (!s_said.insert(szLine).second)
            return;
    }
    LogPrintf("%s", szLine);
}

void LogFiles(LPCSTR pszOne, LPCSTR pszMany, const std::vector<CString>& files)
{
    if (files.size() == 1)
        LogPrintf(pszOne, (LPCSTR)files[0]);
    else if (files.size() > 1)
        LogPrintf(pszMany, (int)files.size(), (LPCSTR)files.front(), (LPCSTR)files.back());
}

void LogAndShow(LPCSTR pszFormat, ...)
{
    char szLine[kLineSize];
    va_list args;
    va_start(args, pszFormat);
    WriteLine(szLine, pszFormat, args);
    va_end(args);
    AfxMessageBox(szLine, MB_OK);
}
