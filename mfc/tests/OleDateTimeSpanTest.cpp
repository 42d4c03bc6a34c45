/*
 * Checks a time span held as a number of days: how it splits into whole parts, how it converts to
 * totals, and how arithmetic carries its value and status. Constructors take days, hours, minutes
 * and seconds, or a plain day count; a count that is not finite makes an invalid span.
 */
#include "mfc/OleDateTimeSpan.h"

#include <math.h>

#include <gtest/gtest.h>

TEST(COleDateTimeSpan, PartsAndTotals)
{
    struct Case
    {
        COleDateTimeSpan span;
        LONG days;
        int hours, minutes, seconds;
        double totalSeconds;
    };
    // Parts are normalised and share the span's sign: 90061 seconds is 86400 + 3600 + 60 + 1, so
    // one of each. The last row shows that parts and totals are worked out separately: 86399.9
    // seconds reads as 1 day in parts but stays below a day in total.
    const Case cases[] = {
        {COleDateTimeSpan(7, 0, 0, 0), 7, 0, 0, 0, 604800.0},
        {COleDateTimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 93784.0},
        {COleDateTimeSpan(6, 21, 36, 0), 6, 21, 36, 0, 596160.0},
        {COleDateTimeSpan(0, 0, 0, 90061), 1, 1, 1, 1, 90061.0},
        {COleDateTimeSpan(-1, -2, -3, -4), -1, -2, -3, -4, -93784.0},
        {COleDateTimeSpan(0.25), 0, 6, 0, 0, 21600.0},
        // Just short of a day: the parts round to whole seconds together.
        {COleDateTimeSpan(1.0 - 0.1 / 86400.0), 1, 0, 0, 0, 86399.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span.GetTotalDays());
        EXPECT_EQ(COleDateTimeSpan::valid, c.span.GetStatus());
        EXPECT_EQ(c.days, c.span.GetDays());
        EXPECT_EQ(c.hours, c.span.GetHours());
        EXPECT_EQ(c.minutes, c.span.GetMinutes());
        EXPECT_EQ(c.seconds, c.span.GetSeconds());
        EXPECT_NEAR(c.totalSeconds, c.span.GetTotalSeconds(), 1e-6);
        EXPECT_NEAR(c.totalSeconds / 60, c.span.GetTotalMinutes(), 1e-6);
        EXPECT_NEAR(c.totalSeconds / 3600, c.span.GetTotalHours(), 1e-6);
    }
    // Whole days must come out exactly, so these use EXPECT_EQ without tolerance; 6 days 21:36 is
    // 6.9 days.
    EXPECT_EQ(7.0, COleDateTimeSpan(7, 0, 0, 0).GetTotalDays());
    EXPECT_EQ(168.0, COleDateTimeSpan(7, 0, 0, 0).GetTotalHours());
    EXPECT_LT(COleDateTimeSpan(6, 21, 36, 0).GetTotalDays(), 7.0);
}

TEST(COleDateTimeSpan, ArithmeticAndComparisons)
{
    COleDateTimeSpan day(1, 0, 0, 0);
    COleDateTimeSpan hour(0, 1, 0, 0);
    EXPECT_DOUBLE_EQ(25.0 / 24, (day + hour).GetTotalDays());
    EXPECT_DOUBLE_EQ(23.0 / 24, (day - hour).GetTotalDays());
    EXPECT_DOUBLE_EQ(-1.0, (-day).GetTotalDays());
    COleDateTimeSpan sum = day;
    sum += day;
    sum -= hour;
    // 2 days less 1 hour is 47 hours.
    EXPECT_DOUBLE_EQ(47.0 / 24, (double)sum);
    EXPECT_TRUE(hour < day);
    EXPECT_TRUE(day > hour);
    EXPECT_TRUE(day >= COleDateTimeSpan(24, 0, 0, 0) - COleDateTimeSpan(23, 0, 0, 0));
    EXPECT_TRUE(day == COleDateTimeSpan(0, 24, 0, 0));
    EXPECT_TRUE(day != hour);
}

TEST(COleDateTimeSpan, StatusCarriesThroughArithmetic)
{
    COleDateTimeSpan bad(NAN);
    EXPECT_EQ(COleDateTimeSpan::invalid, bad.GetStatus());
    COleDateTimeSpan none;
    none.SetStatus(COleDateTimeSpan::null);
    COleDateTimeSpan day(1.0);

    struct Case
    {
        COleDateTimeSpan result;
        COleDateTimeSpan::DateTimeSpanStatus status;
    };
    // Invalid outranks null, and null outranks valid: none + bad is invalid, none - day stays
    // null.
    const Case cases[] = {
        {day + day, COleDateTimeSpan::valid},     {day + bad, COleDateTimeSpan::invalid},
        {none - day, COleDateTimeSpan::null},     {none + bad, COleDateTimeSpan::invalid},
        {-none, COleDateTimeSpan::null},          {COleDateTimeSpan(INFINITY), COleDateTimeSpan::invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.result.GetStatus());

    COleDateTimeSpan reset = bad;
    // Setting new parts replaces the bad status as well as the value.
    reset.SetDateTimeSpan(0, 1, 0, 0);
    EXPECT_EQ(COleDateTimeSpan::valid, reset.GetStatus());
    reset = 2.5;
    EXPECT_EQ(2.5, reset.GetTotalDays());
}
