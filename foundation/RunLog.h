// The debug log of a run: one file per run in the program folder, written through one printf-style
// function that every thread of every running instance shares under one named mutex.
#pragma once

#include "classlib/StatusLog.h"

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
// As LogPrintf, then shows the text in a message box. The mutex is released before the box is
// shown, so that the threads that log meanwhile do not wait for the user.
void LogAndShow(LPCSTR pszFormat, ...) AFX_MS_PRINTF(1, 2);
