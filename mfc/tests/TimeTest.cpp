/*
 * Checks that a CTime outside the range the runtime can convert fails every conversion, formats as
 * an empty string and gives 0 for each field.
 */
#include "mfc/Time.h"

#include <gtest/gtest.h>

TEST(CTime, TimesTheRuntimeCannotShowHaveNoFields)
{
    struct Case
    {
        const char* name;
        __time64_t time;
    };
    // Two values lie before the 1970 epoch; the last is eight hours into 3001 UTC.
    const Case cases[] = {
        {"a second before 1970", -1},
        {"a file time of zero (1601)", -11644473600LL},
        {"3001", 32535244800LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTime t(c.time);
        struct tm fields;
        EXPECT_FALSE(t.GetLocalTm(&fields));
        SYSTEMTIME st;
        EXPECT_FALSE(t.GetAsSystemTime(st));
        EXPECT_STREQ("", t.Format("%Y-%m-%d"));
        // Not a made-up date such as 0 January 1900.
        const int fieldsShown[] = {t.GetYear(),   t.GetMonth(),  t.GetDay(),      t.GetHour(),
                                   t.GetMinute(), t.GetSecond(), t.GetDayOfWeek()};
        for (int field : fieldsShown)
            EXPECT_EQ(0, field);
    }
}
