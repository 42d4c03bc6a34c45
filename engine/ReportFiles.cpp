#include "engine/ReportFiles.h"

#include "engine/JobFolders.h"
#include "engine/KeptReports.h"
#include "engine/PathChecks.h"
#include "engine/ProjectData.h"
#include "engine/ReportWriting.h"
#include "engine/WrittenFiles.h"
#include "foundation/AppPaths.h"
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

const char kBackupReport[] = "backup.html";

// Lines end in CRLF, a CRLF already there kept as it is.
CString WithCrLf(LPCSTR pszHtml)
{
    CString strText = pszHtml;
    strText.Replace("\r\n", "\n");
    strText.Replace("\n", "\r\n");
    return strText;
}

BOOL WriteReport(const CString& strPath, LPCSTR pszHtml, LPCSTR pszFailure)
{
    if (ReplaceReportFile(strPath, WithCrLf(pszHtml)) == reportReplaced)
        return TRUE;
    LogPrintf("%s", pszFailure);
    return FALSE;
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
    return CKeptReports(GetAppDataProductFolder(project.m_strName)).NewestReport();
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
    const CString strFolder = GetAppDataProductFolder(project.m_strName);
    const CString strText = WithCrLf(pszHtml);
    CKeptReports kept(strFolder);
    // Once a report of this process was kept, its run's later steps take backup.html only when it
    // is free at once: whoever held it then is not waited for again at every step.
    const ReportReplacing nResult =
        ReplaceReportFile(strFolder + "\\" + kBackupReport, strText, !kept.KeptByThisProcess());
    if (nResult == reportReplaced) {
        kept.Settle();
        return TRUE;
    }
    if (nResult == reportNotReplaced && kept.Keep(strText))
        return TRUE;
    LogPrintf("%s", kSkinFailed);
    return FALSE;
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
    return OpenIfExists(CKeptReports(GetAppDataProductFolder(pszJobName)).NewestReport());
}

void OpenTestLog()
{
    OpenIfExists(GetTestLogPath());
}

void ShowRestoreReport()
{
    OpenIfExists(GetRestoreReportPath());
}
