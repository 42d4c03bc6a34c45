// The finished HTML reports of a backup (in the job's folder), a validation (in the temporary
// folder) and a restore (in the data folder), and showing them in the web browser.
#pragma once

#include "mfc/String.h"

class CProjectData;

// Each replaces its file with the text, line ends written as CRLF; FALSE when it cannot be made.
// A job's report that cannot replace its backup.html (someone holds the one before open) is kept
// beside it under a name made new, which the run log names, until a later report takes the place.
BOOL WriteBackupSkinFile(const CProjectData& project, LPCSTR pszHtml);
BOOL WriteTestLogHtml(LPCSTR pszHtml);
BOOL WriteRestoreSkinFile(LPCSTR pszHtml);
// Deletes the test log page when it is still the one this process last wrote (the program's end:
// a page of that name someone else put there stays). Any thread.
void RemoveWrittenTestLog();

// The job's last report: the one kept beside backup.html while there is one, else backup.html.
CString GetBackupSkinPath(const CProjectData& project);
CString GetTestLogPath();
CString GetRestoreReportPath();
BOOL HasBackupSkin(const CProjectData& project);

// Open the report (a job's last one) in a new browser window when its file exists.
void OpenBackupSkinIfExists(const CProjectData& project);
BOOL OpenJobReport(LPCSTR pszJobName);
void OpenTestLog();
void ShowRestoreReport();
