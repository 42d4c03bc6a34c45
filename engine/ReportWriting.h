// Writing report files so that whoever reads one meanwhile finds it whole, and no file of another's
// is written over: each is made new under a name no file has, and a report with a place of its own
// is written beside it and then takes it.
#pragma once

#include "mfc/String.h"

#include <functional>

// Makes a file new, opened with the access asked and shared with nobody, under the first of the
// names nameOf(0), nameOf(1), ... that no file has: another's file of a name is passed over, never
// opened. Its handle, its name in strName; INVALID_HANDLE_VALUE when none can be made.
HANDLE CreateUnderFreeName(const std::function<CString(int)>& nameOf, DWORD dwAccess, CString& strName);
// Writes all of the bytes at the file's pointer; FALSE when not all of them could be.
BOOL WriteAll(HANDLE hFile, const CString& strBytes);

enum ReportReplacing { reportReplaced, reportNotWritten, reportNotReplaced };
// Writes the text beside the file ("<file>.writing", or ".writing1" and on) and moves it into the
// file's place once its readers let it go, waiting for them as long as a move waits (or not at all
// when bWaitForReaders is FALSE); what was written beside goes when it cannot take the place, and
// the run log says why.
ReportReplacing ReplaceReportFile(const CString& strPath, const CString& strText, BOOL bWaitForReaders = TRUE);
