// A length of time in seconds.
#pragma once

#include "mfc/Afx.h"
#include "mfc/String.h"

// The span is one signed count, and every field is derived from it by division. The getters for
// totals cut towards zero; GetHours, GetMinutes and GetSeconds take away what the next larger unit
// already covers.
class CTimeSpan
{
public:
    CTimeSpan() = default;
    // Not explicit, so a plain number of seconds converts to a span.
    CTimeSpan(__time64_t seconds) : m_span(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_span / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    // For 90061 seconds: 25 total hours less 1 * 24 leaves 1.
    LONG GetHours() const { return (LONG)(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    // For 90061 seconds: 1501 total minutes less 25 * 60 leaves 1.
    LONG GetMinutes() const { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const { return m_span; }

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other) { m_span += other.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan other) { m_span -= other.m_span; return *this; }
    bool operator==(CTimeSpan other) const { return m_span == other.m_span; }
    bool operator!=(CTimeSpan other) const { return m_span != other.m_span; }
    bool operator<(CTimeSpan other) const { return m_span < other.m_span; }
    bool operator>(CTimeSpan other) const { return m_span > other.m_span; }
    bool operator<=(CTimeSpan other) const { return m_span <= other.m_span; }
    bool operator>=(CTimeSpan other) const { return m_span >= other.m_span; }

    // %D days, %H hours, %M minutes, %S seconds (each two digits but %D), %% a percent sign.
    CString Format(LPCSTR pszFormat) const;

private:
    // May be negative; the fields then carry the sign too: -90061 gives -1 day and -1 hour.
    __time64_t m_span = 0;
};
