/*
 * Checks the conversion between calendar fields and an OLE date, a double that counts days from 30
 * December 1899. Below zero the whole part carries the sign while the fraction still counts
 * forward from midnight, so -1.25 is 06:00 on 29 December and plain arithmetic on the doubles goes
 * wrong there. Fixed tables, the system's own calendar and round trips check the conversion; later
 * tests cover rounding, ranges, status, differences, system types and formatting. Make and
 * FieldsOf carry values one way and the other.
 */
#include "mfc/OleDateTime.h"

#include <math.h>
#include <string>

#include <gtest/gtest.h>

namespace {

struct DateFields
{
    int year, month, day, hour, minute, second;
};

DateFields FieldsOf(const COleDateTime& dt)
{
    return {dt.GetYear(), dt.GetMonth(), dt.GetDay(), dt.GetHour(), dt.GetMinute(), dt.GetSecond()};
}

// This and operator<< below sit beside DateFields, where GoogleTest finds them for EXPECT_EQ and
// its messages.
bool operator==(const DateFields& a, const DateFields& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

std::ostream& operator<<(std::ostream& os, const DateFields& f)
{
    return os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':' << f.second;
}

// Checks nothing itself: impossible fields give a date whose status is invalid.
COleDateTime Make(const DateFields& f)
{
    return COleDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// The value a day number and a time of day make: the fraction counts forward from midnight, the
// sign is the day's.
double OleValue(long day, long secondOfDay)
{
    // Day -1 at 06:00 gives fraction 0.25 and value -1 - 0.25 = -1.25; adding it would give -0.75,
    // which is 18:00 on day 0.
    double fraction = secondOfDay / 86400.0;
    return day >= 0 ? day + fraction : day - fraction;
}

}  // namespace

TEST(COleDateTime, KnownDatesHaveKnownValues)
{
    struct Case
    {
        DateFields fields;
        double value;
        int dayOfWeek;   // 1 = Sunday
        int dayOfYear;
    };
    // Rows cover both ends of the range, both sides of day zero and century years: 1900 has no 29
    // February, so 1 March is its day 60, while 1600 has one and 1 March is day 61.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0, 7, 364},
        {{1899, 12, 31, 0, 0, 0}, 1.0, 1, 365},
        {{1900, 1, 1, 0, 0, 0}, 2.0, 2, 1},
        {{1900, 3, 1, 0, 0, 0}, 61.0, 5, 60},   // 1900 was no leap year
        {{1970, 1, 1, 0, 0, 0}, 25569.0, 5, 1},
        {{2000, 1, 1, 12, 0, 0}, 36526.5, 7, 1},
        {{2000, 12, 31, 18, 0, 0}, 36891.75, 1, 366},
        {{2024, 2, 29, 6, 0, 0}, 45351.25, 5, 60},
        {{1899, 12, 30, 6, 0, 0}, 0.25, 7, 364},
        {{1899, 12, 29, 0, 0, 0}, -1.0, 6, 363},
        {{1899, 12, 29, 6, 0, 0}, -1.25, 6, 363},
        {{1899, 12, 29, 18, 0, 0}, -1.75, 6, 363},
        {{1800, 1, 1, 18, 0, 0}, -36522.75, 4, 1},
        {{1582, 10, 15, 12, 0, 0}, -115858.5, 6, 288},
        {{1600, 3, 1, 0, 0, 0}, -109511.0, 4, 61},
        {{100, 1, 1, 0, 0, 0}, -657434.0, 6, 1},
        {{9999, 12, 31, 23, 59, 59}, 2958465.0 + 86399.0 / 86400.0, 6, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fields);
        COleDateTime fromFields = Make(c.fields);
        ASSERT_EQ(COleDateTime::valid, fromFields.GetStatus());
        EXPECT_DOUBLE_EQ(c.value, fromFields.m_dt);

        COleDateTime fromValue(c.value);
        ASSERT_EQ(COleDateTime::valid, fromValue.GetStatus());
        EXPECT_EQ(c.fields, FieldsOf(fromValue));
        EXPECT_EQ(c.dayOfWeek, fromValue.GetDayOfWeek());
        EXPECT_EQ(c.dayOfYear, fromValue.GetDayOfYear());

        SYSTEMTIME st;
        ASSERT_TRUE(fromValue.GetAsSystemTime(st));
        EXPECT_EQ(c.fields, (DateFields{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond}));
        // SYSTEMTIME counts weekdays from Sunday = 0, GetDayOfWeek from Sunday = 1.
        EXPECT_EQ(c.dayOfWeek - 1, st.wDayOfWeek);
        EXPECT_EQ(0, st.wMilliseconds);
    }
}

TEST(COleDateTime, AgreesWithTheSystemCalendarFrom1601)
{
    // Day 0 of FILETIME, 1 January 1601, in OLE days.
    const long kDay1601 = -109205;
    const long kLastDay = 2958465;
    // Steps of 37 days sample the range up to 31 December 9999 without visiting each day; 37
    // shares no factor with 7, so all weekdays come up.
    for (long day = kDay1601; day <= kLastDay; day += 37) {
        // Spreads the times of day over the samples. The LL keeps the product out of 32-bit long,
        // and adding 86400 before the second remainder lifts negative results: day -109205 leaves
        // -16795, which becomes 69605, or 19:20:05.
        long second = (long)((day * 7919LL % 86400 + 86400) % 86400);
        // FILETIME counts units of 100 nanoseconds, ten million to the second.
        ULONGLONG ticks = ((ULONGLONG)(day - kDay1601) * 86400ULL + (ULONGLONG)second) * 10000000ULL;
        FILETIME ft = {(DWORD)ticks, (DWORD)(ticks >> 32)};
        SYSTEMTIME st;
        ASSERT_TRUE(::FileTimeToSystemTime(&ft, &st));
        DateFields fields = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};

        COleDateTime fromFields(st);
        // Both directions are checked, and the double is compared exactly, without tolerance.
        if (fromFields.m_dt != OleValue(day, second) || !(FieldsOf(COleDateTime(OleValue(day, second))) == fields)) {
            ADD_FAILURE() << "day " << day << " second " << second << ": " << fields;
            // One failure is enough; a broken rule could otherwise report thousands of days.
            break;
        }
    }
}

TEST(COleDateTime, ValuesRoundTripThroughTheirFields)
{
    // From 1 January 100 to 31 December 9999, which includes the years before 1601 that FILETIME
    // cannot express.
    for (long day = -657434; day <= 2958465; day += 41) {
        long second = (long)((day * 104729LL % 86400 + 86400) % 86400);
        double value = OleValue(day, second);
        // From value to fields and back: the result must equal the start exactly.
        COleDateTime back = Make(FieldsOf(COleDateTime(value)));
        if (back.GetStatus() != COleDateTime::valid || back.m_dt != value) {
            ADD_FAILURE() << "day " << day << " second " << second << " came back as " << back.m_dt;
            break;
        }
    }
}

TEST(COleDateTime, FieldsAreRoundedToTheNearestSecond)
{
    struct Case
    {
        double value;
        DateFields fields;
    };
    const double halfSecond = 0.5 / 86400.0;
    // Rounding may carry through all fields: a quarter second before midnight becomes 00:00:00 of
    // the next day. In the last row that carry goes from day -1 to day 0, across the change of
    // sign.
    const Case cases[] = {
        {36526.0 + 59.6 / 86400.0, {2000, 1, 1, 0, 1, 0}},
        {36526.0 - halfSecond / 2, {2000, 1, 1, 0, 0, 0}},
        {36527.0 - halfSecond / 2, {2000, 1, 2, 0, 0, 0}},
        {-1.0 - (86400.0 - 0.25) / 86400.0, {1899, 12, 30, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.fields, FieldsOf(COleDateTime(c.value)));
    }
}

TEST(COleDateTime, ImpossibleFieldsMakeItInvalid)
{
    const DateFields cases[] = {
        {2000, 13, 1, 0, 0, 0},  {2000, 0, 1, 0, 0, 0},   {2000, 1, 32, 0, 0, 0},  {2000, 1, 0, 0, 0, 0},
        {2000, 4, 31, 0, 0, 0},  {2023, 2, 29, 0, 0, 0},  {1900, 2, 29, 0, 0, 0},  {2000, 1, 1, 24, 0, 0},
        {2000, 1, 1, 0, 60, 0},  {2000, 1, 1, 0, 0, 60},  {2000, 1, 1, -1, 0, 0},  {99, 12, 31, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0},
    };
    for (const DateFields& f : cases) {
        SCOPED_TRACE(::testing::Message() << f);
        COleDateTime dt(2000, 1, 1, 0, 0, 0);
        EXPECT_NE(0, dt.SetDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second));
        EXPECT_EQ(COleDateTime::invalid, dt.GetStatus());
        EXPECT_EQ(COleDateTime::invalid, Make(f).GetStatus());
        EXPECT_EQ(AFX_OLE_DATETIME_ERROR, dt.GetYear());
        EXPECT_EQ(AFX_OLE_DATETIME_ERROR, dt.GetDayOfWeek());
        SYSTEMTIME st;
        EXPECT_FALSE(dt.GetAsSystemTime(st));
        EXPECT_STREQ("Invalid DateTime", dt.Format("%Y"));

        // A bad date can be used again: setting good fields restores the valid status.
        EXPECT_EQ(0, dt.SetDate(2000, 2, 29));
        EXPECT_EQ(COleDateTime::valid, dt.GetStatus());
    }

    // 2958466 is 1 January 10000 and -657435 is 31 December 99, the first days outside the range
    // on either side.
    for (double value : {(double)NAN, (double)INFINITY, 2958466.0, -657435.0, -657434.0 - 0.75 - 1.0}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(COleDateTime::invalid, COleDateTime(value).GetStatus());
    }
    // 1 January 100 at 18:00 is still in range, though below -657434.
    EXPECT_EQ(COleDateTime::valid, COleDateTime(-657434.75).GetStatus());
}

TEST(COleDateTime, SetTimeIsOnDayZero)
{
    COleDateTime dt;
    ASSERT_EQ(0, dt.SetTime(18, 0, 0));
    EXPECT_DOUBLE_EQ(0.75, dt.m_dt);
    EXPECT_NE(0, dt.SetTime(25, 0, 0));
}

TEST(COleDateTime, ExactlySevenDaysApartIsSevenDays)
{
    // The starts lie before, around and after day zero, and the last leaves just enough room: its
    // largest offset, 86167 seconds, plus 7 days ends on 31 December 9999 at 23:56:06.
    const DateFields starts[] = {
        {2000, 1, 1, 13, 37, 21}, {2023, 3, 22, 23, 59, 59}, {1899, 12, 25, 18, 0, 0},
        {1899, 12, 23, 0, 0, 1},  {1750, 6, 30, 7, 7, 7},    {9999, 12, 23, 23, 59, 59},
    };
    for (const DateFields& start : starts) {
        // Every time of day in steps of 7 minutes 13 seconds.
        for (int s = 0; s < 86400; s += 433) {
            COleDateTime a = Make(start) + COleDateTimeSpan(0, 0, 0, s);
            // Passing through whole-second fields rebuilds the value, so no rounding error of the
            // addition reaches the subtraction below.
            COleDateTime later = Make(FieldsOf(a + COleDateTimeSpan(7, 0, 0, 0)));
            COleDateTime almost = Make(FieldsOf(a + COleDateTimeSpan(6, 21, 36, 0)));
            ASSERT_EQ(COleDateTime::valid, later.GetStatus());
            COleDateTimeSpan week = later - a;
            COleDateTimeSpan lessThanWeek = almost - a;
            // Seven days must be exactly 7.0 in both directions, since a result a hair below would
            // count as less than a week. 6 days 21:36 is 6.9 days and must stay below.
            if (week.GetTotalDays() != 7.0 || (a - later).GetTotalDays() != -7.0 ||
                week.GetTotalSeconds() != 604800.0 || !(lessThanWeek.GetTotalDays() < 7.0) ||
                fabs(lessThanWeek.GetTotalDays() - 6.9) > 1e-12) {
                ADD_FAILURE() << FieldsOf(a) << ": 7 days came out as " << week.GetTotalDays() << ", 6.9 as "
                              << lessThanWeek.GetTotalDays();
                // Leaves only this start; the others still run.
                break;
            }
        }
    }
}

TEST(COleDateTime, OrderAndDifferencesRunAcrossDayZero)
{
    COleDateTime morning(1899, 12, 29, 6, 0, 0);    // -1.25
    COleDateTime evening(1899, 12, 29, 18, 0, 0);   // -1.75
    COleDateTime nextMorning(1899, 12, 30, 6, 0, 0);   // 0.25
    // Later in the day but smaller as a number: -1.75 < -1.25, so the raw doubles would order
    // these the wrong way round.
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening < nextMorning);
    EXPECT_TRUE(nextMorning > morning);
    EXPECT_TRUE(morning <= morning);
    EXPECT_TRUE(morning == COleDateTime(-1.25));
    EXPECT_TRUE(morning != evening);
    // Differences follow elapsed time, not the stored numbers: subtracting the doubles would give
    // -0.5, 1.5 and 2.0 for these three.
    EXPECT_EQ(0.5, (evening - morning).GetTotalDays());
    EXPECT_EQ(1.0, (nextMorning - morning).GetTotalDays());
    EXPECT_EQ(0.5, (nextMorning - evening).GetTotalDays());
    // Adding to the double would give -0.75, which is 18:00 on the wrong day.
    EXPECT_DOUBLE_EQ(-1.75, (morning + COleDateTimeSpan(0.5)).m_dt);
    EXPECT_DOUBLE_EQ(0.25, (evening + COleDateTimeSpan(0.5)).m_dt);
    EXPECT_DOUBLE_EQ(-1.25, (nextMorning - COleDateTimeSpan(1.0)).m_dt);

    COleDateTime t = evening;
    t += COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_TRUE(t == nextMorning);
    t -= COleDateTimeSpan(1, 0, 0, 0);
    EXPECT_TRUE(t == morning);
}

TEST(COleDateTime, ArithmeticLeavingTheRangeOrOnBadValuesIsNotValid)
{
    COleDateTime last(9999, 12, 31, 12, 0, 0);
    EXPECT_EQ(COleDateTime::invalid, (last + COleDateTimeSpan(1.0)).GetStatus());
    COleDateTime first(100, 1, 1, 0, 0, 0);
    EXPECT_EQ(COleDateTime::invalid, (first - COleDateTimeSpan(0, 0, 0, 1)).GetStatus());

    COleDateTime bad(2000, 13, 1, 0, 0, 0);
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ(COleDateTimeSpan::invalid, (bad - last).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::null, (none - last).GetStatus());
    EXPECT_EQ(COleDateTime::null, (none + COleDateTimeSpan(1.0)).GetStatus());
    EXPECT_STREQ("", none.Format("%Y"));
}

TEST(COleDateTime, ConvertsFromSystemTypes)
{
    // The tests run with the time zone pinned to UTC, so local time is UTC.
    EXPECT_DOUBLE_EQ(36526.5, COleDateTime((__time64_t)946728000).m_dt);
    EXPECT_DOUBLE_EQ(25569.0, COleDateTime((__time64_t)0).m_dt);

    // The third member is the weekday, 6 for Saturday. Rounding 999 milliseconds would give
    // 12:00:01, so 36526.5 shows they are dropped.
    SYSTEMTIME st = {2000, 1, 6, 1, 12, 0, 0, 999};
    EXPECT_DOUBLE_EQ(36526.5, COleDateTime(st).m_dt);   // milliseconds dropped
    FILETIME ft;
    ASSERT_TRUE(::SystemTimeToFileTime(&st, &ft));
    EXPECT_DOUBLE_EQ(36526.5, COleDateTime(ft).m_dt);

    COleDateTime assigned;
    assigned = ft;
    EXPECT_DOUBLE_EQ(36526.5, assigned.m_dt);
    assigned = (__time64_t)946728000 + 86400;
    EXPECT_DOUBLE_EQ(36527.5, assigned.m_dt);
    assigned = (DATE)-1.25;
    EXPECT_EQ(6, assigned.GetHour());

    SYSTEMTIME bad = {2000, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(bad).GetStatus());
}

TEST(COleDateTime, StoredThirtyTwoBitTimesAreSecondsSince1970)
{
    // Time fields read from files are 32-bit. Read signed, the "no time" value -1 lies before 1970 and
    // is not a valid date; read unsigned, it would be a date in 2106.
    const LONG stored = 946728000;
    EXPECT_DOUBLE_EQ(36526.5, COleDateTime(stored).m_dt);
    EXPECT_DOUBLE_EQ(36526.5, COleDateTime((DWORD)stored).m_dt);
    EXPECT_DOUBLE_EQ(36526.5, COleDateTime((int)stored).m_dt);
    EXPECT_EQ(COleDateTime::invalid, COleDateTime((LONG)-1).GetStatus());
    EXPECT_EQ(2106, COleDateTime((DWORD)0xFFFFFFFF).GetYear());

    COleDateTime assigned;
    // Zero is a real time, the start of 1970, and must not be taken for a missing one.
    assigned = (DWORD)0;
    EXPECT_DOUBLE_EQ(25569.0, assigned.m_dt);
    EXPECT_EQ(COleDateTime::valid, assigned.GetStatus());
}

TEST(COleDateTime, CurrentTimeIsTheLocalTimeNow)
{
    SYSTEMTIME before, after;
    ::GetLocalTime(&before);
    COleDateTime now = COleDateTime::GetCurrentTime();
    ::GetLocalTime(&after);
    before.wMilliseconds = 0;
    ASSERT_EQ(COleDateTime::valid, now.GetStatus());
    // The three readings can fall within the same second, so both comparisons allow equality.
    EXPECT_TRUE(COleDateTime(before) <= now);
    EXPECT_TRUE(now <= COleDateTime(after));
}

TEST(COleDateTime, FormatUsesStrftimeConversions)
{
    struct Case
    {
        DateFields fields;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {{2000, 1, 1, 12, 0, 0}, "%Y-%m-%d %H:%M:%S", "2000-01-01 12:00:00"},
        {{2000, 1, 1, 12, 0, 0}, "%A %d %B %Y", "Saturday 01 January 2000"},
        {{2000, 12, 31, 23, 5, 9}, "%a %j %b %I:%M %p", "Sun 366 Dec 11:05 PM"},
        {{1800, 1, 1, 18, 0, 0}, "%Y-%m-%d %H:%M:%S %A %j", "1800-01-01 18:00:00 Wednesday 001"},
        {{1899, 12, 29, 6, 0, 0}, "%d.%m.%Y %I %p", "29.12.1899 06 AM"},
        {{9999, 12, 31, 23, 59, 59}, "%Y %H:%M:%S %w", "9999 23:59:59 5"},
        {{2024, 2, 29, 0, 0, 0}, "100%% %y", "100% 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(c.text, Make(c.fields).Format(c.format));
    }
    // A result of 600 characters must come back whole. The temporary string lives until the end of
    // the full expression, so its c_str() stays valid during the call.
    EXPECT_EQ(300 * 2, Make(cases[0].fields).Format(std::string(300, 'x').append(300, 'y').c_str()).GetLength());
}
