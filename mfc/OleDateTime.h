// COleDateTime: a date and time as an OLE DATE, the days since 30 December 1899 with the time of
// day as the fraction, in local time and to the second. Before that day the value is negative
// while its fraction still counts forward from midnight: 29 December 1899 06:00 is -1.25.
// Years 100 to 9999 are representable; anything else, or impossible fields, make the value invalid.
#pragma once

#include "mfc/Afx.h"
#include "mfc/OleDateTimeSpan.h"
#include "mfc/String.h"

#include <type_traits>

// What the field accessors return for a value that is not valid.
#define AFX_OLE_DATETIME_ERROR (-1)

class COleDateTime
{
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // The local date and time now.
    static COleDateTime GetCurrentTime();

    COleDateTime() : m_dt(0.0), m_status(valid) {}
    COleDateTime(DATE dtSrc);
    COleDateTime(__time64_t timeSrc);                // seconds since 1970 (UTC), as local time
    // Stored times are 32-bit fields: any integer is taken as seconds since 1970, as above. The
    // caller decides the sign: a LONG -1 (before 1970) is not valid, a DWORD 0xFFFFFFFF is in 2106.
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    COleDateTime(T timeSrc) : COleDateTime((__time64_t)timeSrc) {}
    COleDateTime(const SYSTEMTIME& systimeSrc);      // taken as it is; milliseconds are dropped
    COleDateTime(const FILETIME& filetimeSrc);       // UTC file time, as local time
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(__time64_t timeSrc);
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    COleDateTime& operator=(T timeSrc) { return *this = (__time64_t)timeSrc; }
    COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
    COleDateTime& operator=(const FILETIME& filetimeSrc);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // 0 on success; otherwise the value becomes invalid and the result is not 0.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    // The time on 30 December 1899, the day of value 0.
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    BOOL GetAsSystemTime(SYSTEMTIME& sysTime) const;
    int GetYear() const;
    int GetMonth() const;       // 1..12
    int GetDay() const;         // 1..31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;   // 1 = Sunday
    int GetDayOfYear() const;   // 1 = 1 January

    // strftime conversions. An invalid value gives "Invalid DateTime", a null one an empty text.
    CString Format(LPCSTR pFormat) const;
    CString Format(UINT nFormatID) const;

    // Comparisons follow time, also across the sign change at 30 December 1899.
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }
    // The time between two values, rounded to the millisecond so that whole days and hours
    // between values given to the second come out exact.
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    DATE m_dt;
    DateTimeStatus m_status;
};
