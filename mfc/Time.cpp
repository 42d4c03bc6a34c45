/*
 * Converts between a 64-bit count of seconds since 1970 and calendar forms. The constructors that
 * take local fields all end in the one calling _mktime64, while a FILETIME, already in UTC, is
 * converted by arithmetic alone. Field getters and formatters go the other way through GetLocalTm
 * or GetGmtTm, and yield 0 or an empty text when that step fails.
 */
#include "mfc/Time.h"

#include <time.h>
#include <vector>

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // Fields out of range are carried over, so 31 April becomes 1 May. What the runtime cannot
    // represent comes back as -1 and is stored as 0.
    m_time = _mktime64(&t);
    if (m_time < 0)
        m_time = 0;
}

// The date packs years since 1980, month and day; the time counts seconds in pairs. For example,
// 0x5821 gives 44 + 1980 = 2024, month 1, day 1.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11, (wDosTime >> 5) & 0x3F,
            (wDosTime & 0x1F) * 2, nDST)
{
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& ft, int)
{
    // 100 ns intervals since 1601 to seconds since 1970; no detour through local time.
    ULONGLONG v = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // The constant is the 134774 days from 1601 to 1970, times 86400 seconds.
    m_time = (__time64_t)(v / 10000000ULL) - 11644473600LL;
}

CTime CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

bool CTime::GetLocalTm(struct tm* ptm) const
{
    // The runtime returns its own buffer, which later calls overwrite, hence the copy.
    struct tm* t = _localtime64(&m_time);
    if (t == nullptr)
        return false;
    *ptm = *t;
    return true;
}

bool CTime::GetGmtTm(struct tm* ptm) const
{
    struct tm* t = _gmtime64(&m_time);
    if (t == nullptr)
        return false;
    *ptm = *t;
    return true;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (!GetLocalTm(&t))
        return FALSE;
    st = SYSTEMTIME{};
    st.wYear = (WORD)(t.tm_year + 1900);
    st.wMonth = (WORD)(t.tm_mon + 1);
    st.wDayOfWeek = (WORD)t.tm_wday;
    st.wDay = (WORD)t.tm_mday;
    st.wHour = (WORD)t.tm_hour;
    st.wMinute = (WORD)t.tm_min;
    st.wSecond = (WORD)t.tm_sec;
    return TRUE;
}

int CTime::LocalField(int tm::*field, int nBase) const
{
    // The base is only added to a real field: no made-up date such as 0 January 1900.
    struct tm t;
    return GetLocalTm(&t) ? t.*field + nBase : 0;
}

int CTime::GetYear() const { return LocalField(&tm::tm_year, 1900); }
int CTime::GetMonth() const { return LocalField(&tm::tm_mon, 1); }
int CTime::GetDay() const { return LocalField(&tm::tm_mday, 0); }
int CTime::GetHour() const { return LocalField(&tm::tm_hour, 0); }
int CTime::GetMinute() const { return LocalField(&tm::tm_min, 0); }
int CTime::GetSecond() const { return LocalField(&tm::tm_sec, 0); }
int CTime::GetDayOfWeek() const { return LocalField(&tm::tm_wday, 1); }

CString AfxFormatTm(const struct tm& t, LPCSTR pszFormat)
{
    if (pszFormat == nullptr || *pszFormat == '\0')
        return CString();
    // strftime returns 0 when the buffer is too small, but also for an empty result, so the growth
    // from 256 bytes must end, here at 65536.
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::vector<char> buf(size);
        size_t n = strftime(buf.data(), size, pszFormat, &t);
        if (n > 0 && n < size)
            return CString(buf.data(), (int)n);
    }
    return CString();
}

CString CTime::Format(LPCSTR pszFormat) const
{
    struct tm t;
    return GetLocalTm(&t) ? AfxFormatTm(t, pszFormat) : CString();
}

CString CTime::FormatGmt(LPCSTR pszFormat) const
{
    struct tm t;
    return GetGmtTm(&t) ? AfxFormatTm(t, pszFormat) : CString();
}
