// CStatusLog: an append-only text log. Every line opens, appends to and closes the file, so the
// log survives a crash and can be read while the program runs.
#pragma once

#include "mfc/CriticalSection.h"
#include "mfc/String.h"

class CStatusLog
{
public:
    CStatusLog();

    CStatusLog(const CStatusLog&) = delete;
    CStatusLog& operator=(const CStatusLog&) = delete;

    void InitFullPath(LPCSTR lpszPath);
    void Enable(BOOL bOn);
    // Written before each line, followed by " : ", while the name prefix is on.
    void SetName(LPCSTR lpszName);
    void EnableNamePrefix(BOOL bOn);
    // The local time "%m/%d/%Y %H:%M:%S" and " : " before each line (after the name).
    void EnableTimeStamp(BOOL bOn);

    // Appends one line of at most 2999 characters (longer text is cut). FALSE without a path, with
    // an unreadable format or when the file cannot be opened; a disabled log writes nothing and
    // answers TRUE.
    BOOL StatusOut(LPCSTR lpszFormat, ...) AFX_MS_PRINTF(2, 3);

private:
    enum { kTextSize = 3000 };

    char m_szText[kTextSize];
    CString m_strName;
    CString m_strPath;
    CCriticalSection m_lock;
    BOOL m_bEnabled;
    BOOL m_bTimeStamp;
    BOOL m_bNamePrefix;
};
