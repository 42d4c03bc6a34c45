#include "engine/ReportFiles.h"

#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/WrittenFiles.h"
#include "foundation/AppPaths.h"
#include "foundation/RunLog.h"
#include "foundation/ShellUtils.h"
#include "mfc/Exception.h"
#include "mfc/StdioFile.h"

#include <mutex>

namespace {

// The test log pages this process wrote: written by the validation's worker and by the test
// dialog's thread, removed when the program ends.
std::mutex g_testLogLock;
CWrittenFiles g_testLogs;

const char kSkinFailed[] = "Fail to genrate skin file";
const char kTestLogFailed[] = "Fail to Write Test log Html file";

BOOL WriteReport(const CString& strPath, LPCSTR pszHtml, LPCSTR pszFailure)
{
    // A report is written again at each step of a run: it is written beside its place and then
    // takes it, so that whoever reads it meanwhile (a browser, the person) finds a whole one.
    const CString strWriting = strPath + ".writing";
    CStdioFile file;
    if (!file.Open(strWriting, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        LogPrintf("%s", pszFailure);
        return FALSE;
    }
    // Text mode turns each line feed into CRLF: a CRLF already there must not become CR CR LF.
    CString strText = pszHtml;
    strText.Replace("\r\n", "\n");
    try {
        file.WriteString(strText);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        ::DeleteFileA(strWriting);
        LogPrintf("%s", pszFailure);
        return FALSE;
    }
    if (!::MoveFileExA(strWriting, strPath, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(strWriting);
        LogPrintf("%s", pszFailure);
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
