// Small file steps the catalog, the item base and the program definitions share: opening a data
// file for an archive stream with the program's log line on failure, saving one in place of the
// old, and the message of an exception for the run log.
#pragma once

#include <functional>

#include "mfc/File.h"
#include "mfc/String.h"

class CArchive;
class CException;

// The log line of a data file that cannot be created or opened.
extern const char g_szPlaylistOpenFailed[];   // "Fail to create or open current playlist file"
extern const char g_szTreeObjOpenFailed[];    // "Fail to create or open treeobj.zdat file"

// Opens for reading, or creates for writing; on failure writes the log line and gives FALSE.
BOOL OpenDataFile(CFile& file, LPCSTR pszPath, BOOL bCreate, LPCSTR pszFailureLine);
// Writes the stream through `write` beside the file and lets it take the file's place once whole,
// so a failed write leaves what was there. A file that cannot be created gets the log line given;
// a failed write gets "Failed to write <path> : <message>".
BOOL SaveDataFile(LPCSTR pszPath, LPCSTR pszCreateFailedLine, const std::function<void(CArchive&)>& write);
// The exception's message ("unknown error" when it has none); the exception is deleted.
CString TakeExceptionMessage(CException* pException);
// The folder and the file name joined by exactly one backslash.
CString JoinPath(LPCSTR pszFolder, LPCSTR pszName);
