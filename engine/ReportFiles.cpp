#include "engine/ReportFiles.h"

#include "classlib/ArchiveFile.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/WrittenFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/Formatting.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"

#include <mutex>

namespace {

// The test log pages this process wrote: written by the validation's worker and by the test
// dialog's thread, removed when the program ends.
std::mutex g_testLogLock;
CWrittenFiles g_testLogs;

const char kSkinFailed[] = "Fail to genrate skin file";
const char kTestLogFailed[] = "Fail to Write Test log Html file";

// How many names beside a report are tried before its writing fails.
const int kWritingNames = 100;

// Writes the bytes into a file this call makes new beside the report ("<report>.writing", or
// "<report>.writing1" and on while a file of the name is there: another's, never written over).
// Its name; empty when none could be made or written whole (what was made is removed).
CString WriteBeside(const CString& strPath, const CString& strBytes)
{
    for (int n = 0; n < kWritingNames; ++n) {
        CString strWriting = strPath + ".writing";
        if (n > 0)
            strWriting.Format("%s.writing%d", (LPCSTR)strPath, n);
        HANDLE hFile = ::CreateFileA(strWriting, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE) {
            if (PathExists(strWriting))
                continue;
            return CString();
        }
        const DWORD nLength = (DWORD)strBytes.GetLength();
        DWORD nWritten = 0;
        const BOOL bWritten =
            nLength == 0 || (::WriteFile(hFile, (LPCSTR)strBytes, nLength, &nWritten, nullptr) && nWritten == nLength);
        if (::CloseHandle(hFile) && bWritten)
            return strWriting;
        ::DeleteFileA(strWriting);
        return CString();
    }
    return CString();
}

BOOL WriteReport(const CString& strPath, LPCSTR pszHtml, LPCSTR pszFailure)
{
    // A report is written again at each step of a run: it is written beside its place and then
    // takes it, so that whoever reads it meanwhile (a browser, the person) finds a whole one.
    // Its lines end in CRLF, a CRLF already there kept as it is.
    CString strText = pszHtml;
    strText.Replace("\r\n", "\n");
    strText.Replace("\n", "\r\n");
    const CString strWriting = WriteBeside(strPath, strText);
    if (strWriting.IsEmpty()) {
        LogPrintf("%s", pszFailure);
        return FALSE;
    }
    // A report someone reads (a browser showing the one before) is replaced once they let it go,
    // so that a run's last report is not lost.
    if (!MoveOverWhenFree(strWriting, strPath)) {
        const CString strReason = SystemMessageText(::GetLastError());
        LogPrintf("%s", pszFailure);
        LogPrintf("%s was not replaced: %s", (LPCSTR)strPath, (LPCSTR)strReason);
        ::DeleteFileA(strWriting);
        return FALSE;
    }
    return TRUE;
}

BOOL OpenIfExists(const CString& strPath)
{
    if (!IsExistingFile(strPath))
        return FALSE;
    OpenWebPage(strPath, FALSE);
    return TRUE;
}

}  // namespace

CString GetBackupSkinPath(const CProjectData& project)
{
    return GetProjectFolderPath(project, "backup.html");
}

CString GetTestLogPath()
{
    return GetTempFilePath("testlog.html");
}

CString GetRestoreReportPath()
{
    return GetAppDataProductFolder("Restore.html");
}

BOOL WriteBackupSkinFile(const CProjectData& project, LPCSTR pszHtml)
{
    return WriteReport(GetBackupSkinPath(project), pszHtml, kSkinFailed);
}

BOOL WriteTestLogHtml(LPCSTR pszHtml)
{
    std::lock_guard<std::mutex> guard(g_testLogLock);
    const CString strPath = GetTestLogPath();
    if (!WriteReport(strPath, pszHtml, kTestLogFailed))
        return FALSE;
    g_testLogs.Add(strPath);
    return TRUE;
}

void RemoveWrittenTestLog()
{
    std::lock_guard<std::mutex> guard(g_testLogLock);
    g_testLogs.DeleteAll();
}

BOOL WriteRestoreSkinFile(LPCSTR pszHtml)
{
    return WriteReport(GetRestoreReportPath(), pszHtml, kSkinFailed);
}

BOOL HasBackupSkin(const CProjectData& project)
{
    return IsExistingFile(GetBackupSkinPath(project));
}

void OpenBackupSkinIfExists(const CProjectData& project)
{
    OpenIfExists(GetBackupSkinPath(project));
}

BOOL OpenJobReport(LPCSTR pszJobName)
{
    return OpenIfExists(GetAppDataProductFolder(pszJobName) + "\\backup.html");
}

void OpenTestLog()
{
    OpenIfExists(GetTestLogPath());
}

void ShowRestoreReport()
{
    OpenIfExists(GetRestoreReportPath());
}
