// The debug log of a run: one file per run in the program folder, written through one printf-style
// function that every thread of every running instance shares under one named mutex.
#pragma once

#include "classlib/StatusLog.h"

#include <vector>

// The process's run log.
CStatusLog& GetRunLog();

// Names this run's file ("LOG", a number unique in the program folder, "_.log"), switches the log
// off and writes the header. Gives the file's path.
CString InitLogFile();
// The header lines, written straight to the run log: they reach the file only while it is on.
void WriteLogHeader();

// Formats one line of at most 2999 characters and appends it to the run log under the log mutex;
// what the arguments produce is written as it stands ("%" included).
void LogPrintf(LPCSTR pszFormat, ...) AFX_MS_PRINTF(1, 2);
// As LogPrintf, but a line that LogOnce wrote before in this process is not written again: a run
// (one process, one log file) that meets the same thing at several of its steps says it once.
void LogOnce(LPCSTR pszFormat, ...) AFX_MS_PRINTF(1, 2);
// One line for files of one kind, so that hundreds of parts are not hundreds of lines: pszOne
// ("%s") names the file when it is alone, pszMany ("%d", "%s", "%s") gives their number, the
// first and the last. Nothing for none.
void LogFiles(LPCSTR pszOne, LPCSTR pszMany, const std::vector<CString>& files);
// As LogPrintf, then shows the text in a message box. The mutex is released before the box is
// shown, so that the threads that log meanwhile do not wait for the user.
void LogAndShow(LPCSTR pszFormat, ...) AFX_MS_PRINTF(1, 2);
