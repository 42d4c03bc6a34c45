// Copying finished backup files to a disc through the copy-to-disc dialog of the disc services.
// Called on the worker of the job; the report is the job host's.
#pragma once

#include "mfc/StringArray.h"

// One file: while the disc in the job's writer has less room than the file (and the preferences
// do not waive the check), the user is asked to insert another disc (No: FALSE). Then the dialog
// copies it; FALSE when it was cancelled or failed (its message goes into the report). With
// bDelete the source is deleted after a good copy.
BOOL CopyFileToDisc(LPCSTR pszSource, LPCSTR pszTargetName, BOOL bDelete, LPCSTR pszDestination, int nOption);
// A list of files, each under its target name; FALSE for an empty list (no dialog) and when the
// copy was cancelled or failed (its message goes into the report and the user is told).
BOOL CopyFilesToDisc(const CStringArray& sources, const CStringArray& targetNames, BOOL bDelete,
                     LPCSTR pszDestination, int nOption);
// The message of the disc services (CDiscServices) in the job's report, a line for each of its
// lines.
void ReportDiscMessage(const CString& strMessage);
// Copying a finished backup from the temporary folder to a disc is switched off: the user is told
// so (an unattended run logs it) and nothing is copied.
void CopyBackupFileFromTemp2CD();
