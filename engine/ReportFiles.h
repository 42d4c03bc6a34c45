// The finished HTML reports of a backup (in the job's folder), a validation (in the temporary
// folder) and a restore (in the data folder), and showing them in the web browser.
#pragma once

#include "mfc/String.h"

class CProjectData;

// Each replaces its file with the text, line ends written as CRLF; FALSE when it cannot be made.
// A job's report that cannot replace its backup.html (someone holds the one before open) is kept
// beside it (CKeptReports), named in the run log, until a later report takes the place.
BOOL WriteBackupSkinFile(const CProjectData& project, LPCSTR pszHtml);
BOOL WriteTestLogHtml(LPCSTR pszHtml);
BOOL WriteRestoreSkinFile(LPCSTR pszHtml);
// Deletes the test log page when it is still the one this process last wrote (the program's end:
// a page of that name someone else put there stays). Any thread.
void RemoveWrittenTestLog();

// The job's report: the newest of backup.html and the reports kept beside it.
CString GetBackupSkinPath(const CProjectData& project);
CString GetTestLogPath();
CString GetRestoreReportPath();
BOOL HasBackupSkin(const CProjectData& project);

// Open the report (a job's last one) in a new browser window when its file exists.
void OpenBackupSkinIfExists(const CProjectData& project);
BOOL OpenJobReport(LPCSTR pszJobName);
void OpenTestLog();
void ShowRestoreReport();
