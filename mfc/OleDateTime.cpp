/*
 * Converts between calendar fields and OLE dates, and shifts, compares and formats those dates.
 * Fields become a value through MakeDate, which checks them, and come back through SplitDate,
 * which rounds to the second; both count days from 30 December 1899. Since the fraction of an OLE
 * date runs backwards below zero, splitting, comparing and arithmetic first move to the scale of
 * ToContinuous, and a sum returns through FromContinuous. A status stands beside the number, and
 * input that forms no date gives an invalid value.
 */
#include "mfc/OleDateTime.h"

#include "mfc/Time.h"

#include <math.h>
#include <time.h>

namespace {

// 1 January 100 and the day after 31 December 9999, in days on a continuous scale.
const double kFirstDay = -657434.0;
const double kEndDay = 2958466.0;

const LONGLONG kSecondsPerDay = 86400;

struct Fields
{
    int year, month, day, hour, minute, second;
    int dayOfWeek;   // 0 = Sunday
    int dayOfYear;   // 0 = 1 January
};

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Proleptic Gregorian calendar in eras of 400 years; day 0 is 30 December 1899.
LONGLONG DayFromDate(int y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    LONGLONG era = (y >= 0 ? y : y - 399) / 400;
    LONGLONG yoe = y - era * 400;
    // Day of the March-based year. (153 * n + 2) / 5 is the number of days before month n, with
    // March as 0: December is 9, which gives 275, so the 30th is day 304.
    LONGLONG doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 30 December 1899 the era is 4 and doe is
    // 109511, so 584388 + 109511 - 693899 gives 0.
    return era * 146097 + doe - 693899;
}

void DateFromDay(LONGLONG day, int& y, int& m, int& d)
{
    LONGLONG z = day + 693899;
    LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
    LONGLONG doe = z - era * 146097;
    LONGLONG yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    LONGLONG doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    LONGLONG mp = (5 * doy + 2) / 153;
    d = (int)(doy - (153 * mp + 2) / 5 + 1);
    m = (int)(mp < 10 ? mp + 3 : mp - 9);
    y = (int)(yoe + era * 400 + (m <= 2));
}

// An OLE date on a scale that runs forward everywhere: -1.25 (29 December 06:00) becomes -0.75.
double ToContinuous(double dt)
{
    if (dt >= 0.0)
        return dt;
    return 2.0 * ceil(dt) - dt;
}

// Inverse of ToContinuous: -0.75 has the floor -1, so it becomes -2 + 0.75 = -1.25.
double FromContinuous(double days)
{
    if (days >= 0.0)
        return days;
    return 2.0 * floor(days) - days;
}

bool InRange(double dt)
{
    if (!isfinite(dt))
        return false;
    double days = ToContinuous(dt);
    return days >= kFirstDay && days < kEndDay;
}

bool MakeDate(int y, int mo, int d, int h, int mi, int s, double& dt)
{
    // The month is tested before the day because DaysInMonth uses it as an index. A second of 60
    // is refused.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    LONGLONG day = DayFromDate(y, mo, d);
    double fraction = (double)(h * 3600 + mi * 60 + s) / (double)kSecondsPerDay;
    // Before day 0 the fraction is subtracted: 28 December 1899 18:00 is day -2 and fraction 0.75,
    // stored as -2.75.
    dt = day >= 0 ? (double)day + fraction : (double)day - fraction;
    return true;
}

// Fields of a valid value, rounded to the nearest second.
bool SplitDate(const COleDateTime& date, Fields& f)
{
    if (date.m_status != COleDateTime::valid || !InRange(date.m_dt))
        return false;
    // Rounding the whole value at once lets a carry reach the date: 0.999999 is about 86399.91
    // seconds, becomes 86400 and reads as 31 December 1899 00:00:00.
    LONGLONG total = llround(ToContinuous(date.m_dt) * (double)kSecondsPerDay);
    LONGLONG day = total / kSecondsPerDay;
    LONGLONG second = total % kSecondsPerDay;
    // Division truncates toward zero, so times before day 0 can leave a negative remainder: -0.75
    // gives day 0 and -64800 seconds, corrected to day -1 and 21600, which is 06:00.
    if (second < 0) {
        second += kSecondsPerDay;
        --day;
    }
    DateFromDay(day, f.year, f.month, f.day);
    // Rounding up the last second of 31 December 9999 would leave the range.
    if (f.year > 9999)
        return false;
    f.hour = (int)(second / 3600);
    f.minute = (int)(second / 60 % 60);
    f.second = (int)(second % 60);
    // Day 0 was a Saturday.
    f.dayOfWeek = (int)(((day + 6) % 7 + 7) % 7);
    f.dayOfYear = (int)(day - DayFromDate(f.year, 1, 1));
    return true;
}

COleDateTime FromSystemTime(const SYSTEMTIME& st)
{
    return COleDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// The number stays 0.0, so only the status tells this value from midnight on 30 December 1899.
COleDateTime Invalid()
{
    COleDateTime result;
    result.m_status = COleDateTime::invalid;
    return result;
}

}  // namespace

COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return FromSystemTime(st);
}

COleDateTime::COleDateTime(DATE dtSrc) : m_dt(0.0), m_status(valid)
{
    *this = dtSrc;
}

COleDateTime::COleDateTime(__time64_t timeSrc) : m_dt(0.0), m_status(valid)
{
    *this = timeSrc;
}

COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) : m_dt(0.0), m_status(valid)
{
    *this = systimeSrc;
}

COleDateTime::COleDateTime(const FILETIME& filetimeSrc) : m_dt(0.0), m_status(valid)
{
    *this = filetimeSrc;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
    : m_dt(0.0), m_status(valid)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    // A number out of range is kept in m_dt, so the DATE conversion still returns it; only the
    // status marks it.
    m_status = InRange(dtSrc) ? valid : invalid;
    return *this;
}

COleDateTime& COleDateTime::operator=(__time64_t timeSrc)
{
    struct tm* t = _localtime64(&timeSrc);
    if (t == nullptr)
        return *this = Invalid();
    SetDateTime(t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& systimeSrc)
{
    return *this = FromSystemTime(systimeSrc);
}

COleDateTime& COleDateTime::operator=(const FILETIME& filetimeSrc)
{
    // Through the time zone's rule for that date, not the bias in force today.
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!::FileTimeToSystemTime(&filetimeSrc, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return *this = Invalid();
    return *this = FromSystemTime(local);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    double dt = 0.0;
    if (!MakeDate(nYear, nMonth, nDay, nHour, nMin, nSec, dt)) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    m_dt = dt;
    m_status = valid;
    return 0;
}

// On failure sysTime is left as it was. On success wMilliseconds is 0, since values are read to
// the second.
BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const
{
    Fields f;
    if (!SplitDate(*this, f))
        return FALSE;
    sysTime = SYSTEMTIME{};
    sysTime.wYear = (WORD)f.year;
    sysTime.wMonth = (WORD)f.month;
    sysTime.wDayOfWeek = (WORD)f.dayOfWeek;
    sysTime.wDay = (WORD)f.day;
    sysTime.wHour = (WORD)f.hour;
    sysTime.wMinute = (WORD)f.minute;
    sysTime.wSecond = (WORD)f.second;
    return TRUE;
}

int COleDateTime::GetYear() const
{
    Fields f;
    return SplitDate(*this, f) ? f.year : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMonth() const
{
    Fields f;
    return SplitDate(*this, f) ? f.month : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDay() const
{
    Fields f;
    return SplitDate(*this, f) ? f.day : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetHour() const
{
    Fields f;
    return SplitDate(*this, f) ? f.hour : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMinute() const
{
    Fields f;
    return SplitDate(*this, f) ? f.minute : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetSecond() const
{
    Fields f;
    return SplitDate(*this, f) ? f.second : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfWeek() const
{
    Fields f;
    return SplitDate(*this, f) ? f.dayOfWeek + 1 : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfYear() const
{
    Fields f;
    return SplitDate(*this, f) ? f.dayOfYear + 1 : AFX_OLE_DATETIME_ERROR;
}

CString COleDateTime::Format(LPCSTR pFormat) const
{
    // Tested first because SplitDate refuses a null value as well as an invalid one.
    if (m_status == null)
        return CString();
    Fields f;
    if (!SplitDate(*this, f))
        return CString("Invalid DateTime");
    struct tm t = {};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_wday = f.dayOfWeek;
    t.tm_yday = f.dayOfYear;
    // Negative means unknown: the value does not record whether daylight saving time applied.
    t.tm_isdst = -1;
    return AfxFormatTm(t, pFormat);
}

CString COleDateTime::Format(UINT nFormatID) const
{
    CString format;
    format.LoadString(nFormatID);
    return Format((LPCSTR)format);
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    if (m_status != other.m_status)
        return false;
    // Two invalid or two null values are equal whatever their numbers. Valid ones compare on the
    // continuous scale, where -0.5 and 0.5 are the same noon.
    return m_status != valid || ToContinuous(m_dt) == ToContinuous(other.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    // Both values must be valid; >, <= and >= are built on this operator, so the rule covers them
    // too.
    ASSERT(m_status == valid && other.m_status == valid);
    return ToContinuous(m_dt) < ToContinuous(other.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    if (m_status == invalid || span.m_status == COleDateTimeSpan::invalid)
        return Invalid();
    if (m_status == null || span.m_status == COleDateTimeSpan::null) {
        COleDateTime result;
        result.m_status = null;
        return result;
    }
    // Added on the continuous scale: 29 December 1899 06:00 plus 0.25 is -0.75 + 0.25 = -0.5,
    // stored as -1.5, which is noon. Adding to -1.25 directly would give -1.0, midnight. A sum out
    // of range comes out invalid.
    return COleDateTime(FromContinuous(ToContinuous(m_dt) + span.m_span));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return *this + (-span);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan result;
    if (m_status == invalid || date.m_status == invalid) {
        result.m_status = COleDateTimeSpan::invalid;
    } else if (m_status == null || date.m_status == null) {
        result.m_status = COleDateTimeSpan::null;
    } else {
        double days = ToContinuous(m_dt) - ToContinuous(date.m_dt);
        result.m_span = round(days * 86400000.0) / 86400000.0;
    }
    return result;
}
