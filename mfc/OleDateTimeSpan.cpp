/*
 * Builds lengths of time from a number of days or from parts, splits them into parts again, and
 * adds, subtracts and negates them. The part getters share one total rounded to seconds, so their
 * results fit together. A sum or difference takes its status from both operands through Combined,
 * unless its number is not finite.
 */
#include "mfc/OleDateTimeSpan.h"

#include <math.h>

namespace {

COleDateTimeSpan::DateTimeSpanStatus Combined(COleDateTimeSpan::DateTimeSpanStatus a,
                                              COleDateTimeSpan::DateTimeSpanStatus b)
{
    if (a == COleDateTimeSpan::invalid || b == COleDateTimeSpan::invalid)
        return COleDateTimeSpan::invalid;
    if (a == COleDateTimeSpan::null || b == COleDateTimeSpan::null)
        return COleDateTimeSpan::null;
    return COleDateTimeSpan::valid;
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc) : m_span(0.0), m_status(valid)
{
    *this = dblSpanSrc;
}

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) : m_span(0.0), m_status(valid)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

// The parts may be negative or beyond their usual range: 0 days and 36 hours give 1.5.
void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // Whole seconds divided once, so that whole days come out exact.
    LONGLONG seconds = (LONGLONG)nHours * 3600 + (LONGLONG)nMins * 60 + nSecs;
    m_span = (double)lDays + (double)seconds / 86400.0;
    m_status = valid;
}

COleDateTimeSpan& COleDateTimeSpan::operator=(double dblSpanSrc)
{
    m_span = dblSpanSrc;
    m_status = isfinite(dblSpanSrc) ? valid : invalid;
    return *this;
}

LONGLONG COleDateTimeSpan::TotalRoundedSeconds() const
{
    ASSERT(m_status == valid);
    return llround(m_span * 86400.0);
}

LONG COleDateTimeSpan::GetDays() const
{
    // Truncates toward zero, in step with the remainders in the other getters: -1.5 days is
    // -129600 seconds, read as -1 day and -12 hours.
    return (LONG)(TotalRoundedSeconds() / 86400);
}

int COleDateTimeSpan::GetHours() const
{
    return (int)(TotalRoundedSeconds() / 3600 % 24);
}

int COleDateTimeSpan::GetMinutes() const
{
    return (int)(TotalRoundedSeconds() / 60 % 60);
}

int COleDateTimeSpan::GetSeconds() const
{
    return (int)(TotalRoundedSeconds() % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan result(m_span + other.m_span);
    // A result that is not finite stays invalid, even where Combined would give valid or null.
    if (result.m_status == valid)
        result.m_status = Combined(m_status, other.m_status);
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan result(m_span - other.m_span);
    if (result.m_status == valid)
        result.m_status = Combined(m_status, other.m_status);
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(-m_span);
    // The constructor judges only the number, so a null status has to be copied over.
    result.m_status = m_status;
    return result;
}
