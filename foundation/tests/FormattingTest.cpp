/*
 * Pins the exact text and numbers that the size, time, number and system error functions give,
 * mostly from tables of an input and its expected result. SCOPED_TRACE puts a row's input into the
 * failure message, so a failing row can be found without counting. Sizes are checked in both
 * directions, since ParseSizeText has to read what FormatFileSize writes. Number tests name their
 * locale, except the one about the user's own.
 */
#include "foundation/Formatting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const LCID ENGLISH_US = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
const LCID GERMAN = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);

}  // namespace

TEST(FormatFileSize, UnitsAndTheLimitsBetweenThem)
{
    struct Case
    {
        ULONGLONG bytes;
        const char* text;
    };
    // A limit belongs to the smaller unit: 1024 is still bytes and 1025 is the first KB. The unit
    // is chosen before rounding, so 1048575, just under 1024 KB, shows as 1024.00 KB and not as
    // 1.00 MB. GB is the last unit, however long the number gets.
    const Case cases[] = {
        {0, "0 Bytes"},
        {1, "1 Bytes"},
        {1024, "1024 Bytes"},
        {1025, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"},
        {1073741824, "1024.00 MB"},
        {1073741825, "1.00 GB"},
        {4294967295ULL, "4.00 GB"},
        {4294967296ULL, "4.00 GB"},
        {5368709120ULL, "5.00 GB"},
        {1099511627776ULL, "1024.00 GB"},
        {18446744073709551615ULL, "17179869184.00 GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_STREQ(c.text, FormatFileSize(c.bytes));
    }
}

TEST(ParseSizeText, NumberBlanksAndUnit)
{
    struct Case
    {
        const char* text;
        ULONGLONG bytes;
    };
    // Fractions of a byte are dropped: 0.1 KB is 102.4 bytes and gives 102. A blank has to part
    // number and unit, so 1.5MB is refused. 17179869183 GB still fits in 64 bits; one GB more is 2
    // to the power 64 and gives 0 instead of wrapping round.
    const Case cases[] = {
        {"1.5 MB", 1572864},
        {"700 bytes", 700},
        {"1 byte", 1},
        {"1 kb", 1024},
        {"0.5 KB", 512},
        {"0.1 KB", 102},
        {".5 kilobyte", 512},
        {"5. KB", 5120},
        {"3 Megabyte", 3145728},
        {"  2 GB  ", 2147483648ULL},
        {"2\tMB", 2097152},
        {"650   MB", 681574400},
        {"4 GB", 4294967296ULL},
        {"5 gigabyte", 5368709120ULL},
        {"4.2 GB", 4509715660ULL},
        {"17179869183 GB", 18446744072635809792ULL},
        {"0001 KB", 1024},
        // Not understood: 0.
        {"10 kilobytes", 0},
        {"700", 0},
        {"1.5MB", 0},
        {"0 MB", 0},
        {"0.0001 KB", 0},
        {"", 0},
        {"   ", 0},
        {"MB", 0},
        {"-5 MB", 0},
        {"+5 MB", 0},
        {". MB", 0},
        {"1.2.3 MB", 0},
        {"5 big MB", 0},
        {"abc 5 MB", 0},
        {"5 MB.", 0},
        {"17179869184 GB", 0},
        {"99999999999999999999999999 GB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.bytes, ParseSizeText(c.text));
    }
    EXPECT_EQ(0u, ParseSizeText(nullptr));
}

TEST(ParseSizeText, ReadsBackWhatFormatFileSizeWrites)
{
    // Sizes whose text is exact, in every unit.
    const ULONGLONG sizes[] = {0, 1, 1024, 1536, 3145728, 5368709120ULL};
    for (ULONGLONG bytes : sizes) {
        // Two decimals lose nothing for these sizes: 1536 becomes 1.50 KB and reads back as 1536,
        // while 1025 would become 1.00 KB and read back as 1024.
        const CString text = FormatFileSize(bytes);
        SCOPED_TRACE(static_cast<LPCSTR>(text));
        EXPECT_EQ(bytes, ParseSizeText(text));
    }
}

TEST(SecondsToHMS, WholeHoursMinutesAndSeconds)
{
    struct Case
    {
        double seconds;
        int hours, minutes, secs;
    };
    // Fractions are cut, not rounded, so 59.99 stays 59 seconds. Hours run on past a day:
    // 4294967296 is 1193046 hours and 1696 seconds, the latter being 28 minutes and 16 seconds.
    // Hours beyond the range of an int stop at its largest value.
    const Case cases[] = {
        {3725.9, 1, 2, 5},
        {0, 0, 0, 0},
        {59.99, 0, 0, 59},
        {60, 0, 1, 0},
        {3599, 0, 59, 59},
        {3600, 1, 0, 0},
        {86399, 23, 59, 59},
        {90061, 25, 1, 1},
        {4294967296.0, 1193046, 28, 16},
        // Nothing sensible to show: no time at all rather than negative fields.
        {-5, 0, 0, 0},
        {-0.5, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
        {1e30, 2147483647, 59, 59},
        {std::numeric_limits<double>::infinity(), 2147483647, 59, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // No row expects -1, so an output that the function leaves unwritten shows up.
        int hours = -1, minutes = -1, secs = -1;
        SecondsToHMS(c.seconds, hours, minutes, secs);
        EXPECT_EQ(c.hours, hours);
        EXPECT_EQ(c.minutes, minutes);
        EXPECT_EQ(c.secs, secs);
    }
}

TEST(FormatNumberLocale, EnglishSeparatorsAndDecimals)
{
    struct Case
    {
        const char* digits;
        int decimals;
        const char* text;
    };
    // With -1 or -2 the text keeps the decimals it has; 0, 1 and 2 round or pad to that many, so
    // 1234.567 with 1 gives 1,234.6 and 1234567 with 2 gains .00.
    const Case cases[] = {
        {"0", -1, "0"},
        {"999", -1, "999"},
        {"1000", -1, "1,000"},
        {"1234567", -1, "1,234,567"},
        {"1234567", -2, "1,234,567"},
        {"18446744073709551615", -1, "18,446,744,073,709,551,615"},
        {"1234567.891", -1, "1,234,567.891"},
        {"1234567.891", -2, "1,234,567.891"},
        {"1234567", 2, "1,234,567.00"},
        {"1234.567", 1, "1,234.6"},
        {"1234.567", 0, "1,235"},
        {"-1234.5", -1, "-1,234.5"},
        {"0.5", -1, "0.5"},
        // Not formattable: the text comes back as it was.
        {"", -1, ""},
        {"abc", -1, "abc"},
        {"12 34", -1, "12 34"},
        {"1234", -3, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_STREQ(c.text, FormatNumberLocale(c.digits, c.decimals, ENGLISH_US));
    }
}

TEST(FormatNumberLocale, UsesTheUsersLocale)
{
    // The test environment's user locale is English (US).
    ASSERT_EQ(ENGLISH_US, ::GetUserDefaultLCID());
    EXPECT_STREQ("12,345,678", FormatNumberLocale("12345678", -1));
}

TEST(FormatNumberLocale, KeepsTheDecimalsOfTextInALocaleWithACommaPoint)
{
    // The text's point is "." even where the locale writes ",": its decimals are not rounded away.
    EXPECT_STREQ("1.234.567,5", FormatNumberLocale("1234567.5", -1, GERMAN));
    EXPECT_STREQ("1.234.567", FormatNumberLocale("1234567", -1, GERMAN));
}

TEST(SystemErrorText, GivesTheSystemsTextWithOrWithoutTheNumber)
{
    const CString text = SystemErrorText(ERROR_FILE_NOT_FOUND, false);
    ASSERT_FALSE(text.IsEmpty());
    // FindOneOf gives -1 when it finds none of the characters: neither a full stop nor a line
    // break may remain, as the number is appended directly behind the text.
    EXPECT_EQ(-1, text.FindOneOf(".\r\n")) << (LPCSTR)text;
    EXPECT_STREQ(text + " (system error 2)", SystemErrorText(ERROR_FILE_NOT_FOUND, true));
    // A number the system has no text for: the number alone, either way.
    EXPECT_STREQ("system error 987654", SystemErrorText(987654, false));
    EXPECT_STREQ("system error 987654", SystemErrorText(987654, true));
}
