// A moment in seconds since 1970 (UTC), shown in local time. Stored time fields of the system are
// 32-bit: serialisers write GetTime() as a 32-bit value themselves.
#pragma once

#include "mfc/Afx.h"
#include "mfc/String.h"
#include "mfc/TimeSpan.h"

// strftime over broken-down time, for texts of any length; empty when there is nothing to show.
CString AfxFormatTm(const struct tm& t, LPCSTR pszFormat);

class CTime
{
public:
    CTime() = default;
    CTime(__time64_t time) : m_time(time) {}
    // Local date and time; nDST < 0 lets the C runtime decide whether daylight saving applies.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);       // local time
    CTime(const FILETIME& ft, int nDST = -1);         // UTC file time

    static CTime GetCurrentTime();

    __time64_t GetTime() const { return m_time; }
    // Broken-down local (or UTC) time; FALSE when the time cannot be represented.
    bool GetLocalTm(struct tm* ptm) const;
    bool GetGmtTm(struct tm* ptm) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    // Local fields; all 0 when the time cannot be represented.
    int GetYear() const;
    int GetMonth() const;      // 1..12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // strftime conversions on local (or UTC) time; an unrepresentable time gives an empty text.
    CString Format(LPCSTR pszFormat) const;
    CString FormatGmt(LPCSTR pszFormat) const;

    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    bool operator==(CTime other) const { return m_time == other.m_time; }
    bool operator!=(CTime other) const { return m_time != other.m_time; }
    bool operator<(CTime other) const { return m_time < other.m_time; }
    bool operator>(CTime other) const { return m_time > other.m_time; }
    bool operator<=(CTime other) const { return m_time <= other.m_time; }
    bool operator>=(CTime other) const { return m_time >= other.m_time; }

private:
    int LocalField(int tm::*field, int nBase) const;

    __time64_t m_time = 0;
};
