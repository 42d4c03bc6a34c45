/*
 * Sends the messages of all threads to one CStatusLog. InitLogFile gives it a path and its
 * options; after that LogPrintf and LogAndShow pass through WriteLine, which holds a named mutex
 * while it formats and writes, and LogOnce and LogFiles end in LogPrintf. WriteLogHeader goes to
 * the log directly, without that mutex.
 */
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
// The most numbers tried for a run's file: each number there is.
const int kMaxLogNames = 0xFFFF;

// The mutex is built at the first call, so code that runs before main can log too. Its name makes
// other processes that create it share the same one.
CMutex& LogMutex()
{
    static CMutex s_mutex(FALSE, "Zelvo_DebugGLogMutex");
    return s_mutex;
}

// Formats and writes one line under the mutex; the line stays in the buffer for the caller.
void WriteLine(char (&szLine)[kLineSize], LPCSTR pszFormat, va_list args)
{
    CSingleLock lock(&LogMutex(), TRUE);
    // When the text fills the space, _vsnprintf writes no terminator; the next line sets it.
    _vsnprintf(szLine, kLineSize - 1, pszFormat, args);
    szLine[kLineSize - 1] = '\0';
    // The finished text goes in as an argument, so a percent sign in it is not read as a format
    // again.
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
    CString strPath;
    // The number comes from the clock, which gives it again a minute later: a number whose log an
    // earlier run wrote is passed over. The temporary files are kept until a free one is found, so
    // that each try gets another number.
    std::vector<CString> tried;
    for (int n = 0; n < kMaxLogNames && strPath.IsEmpty(); ++n) {
        char szTemp[MAX_PATH + 1] = "";
        // With 0 as the number, Windows picks one and creates the file. If that fails, the path
        // stays empty and the log is set up with an empty path.
        if (::GetTempFileNameA(strFolder, "LOG", 0, szTemp) == 0)
            break;
        tried.push_back(szTemp);
        CString strLog = szTemp;
        int nDot = strLog.ReverseFind('.');
        // Only a dot after the last backslash is an extension: "C:\App\LOG1A.tmp" becomes
        // "C:\App\LOG1A_.log", while a dot in a folder name is left alone.
        if (nDot > strLog.ReverseFind('\\'))
            strLog = strLog.Left(nDot);
        strLog += "_.log";
        if (::GetFileAttributesA(strLog) == INVALID_FILE_ATTRIBUTES)
            strPath = strLog;
    }
    for (const CString& strTemp : tried)
        ::DeleteFileA(strTemp);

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
    // GetVersionExA refuses a structure without its size; the version would then be logged as
    // zeros.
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
    // The line is formatted before the test because the finished text is what is compared: one
    // format with other arguments is another line.
    _vsnprintf(szLine, kLineSize - 1, pszFormat, args);
    va_end(args);
    szLine[kLineSize - 1] = '\0';
    static std::mutex s_guard;
    static std::set<std::string> s_said;
    {
        // The guard ends with this block, so no thread holds it while it waits for the log mutex
        // in LogPrintf.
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
    // The box shows this call's own buffer, which lines logged by other threads cannot change.
    WriteLine(szLine, pszFormat, args);
    va_end(args);
    AfxMessageBox(szLine, MB_OK);
}
