/*
 * Appends formatted lines to a text file, with an optional name and time in front. StatusOut
 * formats into a buffer shared by all callers of the object, so the lock is held from the first
 * check until the file is closed.
 */
#include "classlib/StatusLog.h"

#include "mfc/SingleLock.h"

#include <memory>
#include <stdio.h>
#include <time.h>

CStatusLog::CStatusLog() : m_szText{}, m_bEnabled(FALSE), m_bTimeStamp(FALSE), m_bNamePrefix(FALSE) {}

void CStatusLog::InitFullPath(LPCSTR lpszPath)
{
    CSingleLock lock(&m_lock, TRUE);
    m_strPath = lpszPath;
}

void CStatusLog::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
}

void CStatusLog::SetName(LPCSTR lpszName)
{
    CSingleLock lock(&m_lock, TRUE);
    m_strName = lpszName;
}

void CStatusLog::EnableNamePrefix(BOOL bOn)
{
    m_bNamePrefix = bOn;
}

void CStatusLog::EnableTimeStamp(BOOL bOn)
{
    m_bTimeStamp = bOn;
}

BOOL CStatusLog::StatusOut(LPCSTR lpszFormat, ...)
{
    CSingleLock lock(&m_lock, TRUE);
    // Checked before the enabled flag, so a log without a path answers FALSE even when disabled.
    if (m_strPath.IsEmpty())
        return FALSE;
    if (!m_bEnabled)
        return TRUE;
    if (!AfxIsValidString(lpszFormat))
        return FALSE;

    va_list args;
    va_start(args, lpszFormat);
    _vsnprintf(m_szText, kTextSize - 1, lpszFormat, args);
    va_end(args);
    // _vsnprintf leaves no terminator when it cuts the text: of 5000 characters, 2999 are kept and
    // index 2999 gets the zero.
    m_szText[kTextSize - 1] = '\0';

    // Text mode: the line end becomes CR LF.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(m_strPath, "at"), fclose);
    if (!file)
        return FALSE;
    if (m_bNamePrefix)
        fprintf(file.get(), "%s : ", (LPCSTR)m_strName);
    if (m_bTimeStamp) {
        char stamp[64];
        time_t now = time(nullptr);
        const struct tm* local = localtime(&now);
        // If the time can't be formatted, the stamp is empty but its " : " is still written.
        if (local == nullptr || strftime(stamp, sizeof(stamp), "%m/%d/%Y %H:%M:%S", local) == 0)
            stamp[0] = '\0';
        fprintf(file.get(), "%s : ", stamp);
    }
    fprintf(file.get(), "%s\n", m_szText);
    return TRUE;
}
