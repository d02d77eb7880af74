// Automation dates, their parts, arithmetic across 30 December 1899,
// formatting and parsing; system and file times; CTime and CTimeSpan.
#include "afx/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

struct KnownDate {
    int year, month, day, hour, minute, second;
    // The whole part counts days from 30 December 1899 and the fraction is the time of day. For
    // negative values the two are read separately: -36522.75 is day -36522 at 18:00, not a quarter
    // of a day after day -36523.
    DATE value;
    int dayOfWeek; // 1 = Sunday
};

TEST(COleDateTimeTest, KnownValuesBothWays)
{
    const KnownDate cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7},
        {1900, 1, 1, 0, 0, 0, 2.0, 2},
        {2000, 1, 1, 12, 0, 0, 36526.5, 7},
        {1899, 12, 29, 6, 0, 0, -1.25, 6}, // the fraction counts forward from the day
        {1800, 1, 1, 18, 0, 0, -36522.75, 4},
        {100, 1, 1, 0, 0, 0, -657434.0, 6},
        {9999, 12, 31, 0, 0, 0, 2958465.0, 6},
    };
    for (const KnownDate& c : cases) {
        COleDateTime fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_EQ(COleDateTime::valid, fromParts.GetStatus()) << c.value;
        EXPECT_DOUBLE_EQ(c.value, (DATE)fromParts);

        // The way back starts from the table's value and not from the date just built, so an error
        // in one direction cannot cancel one in the other.
        COleDateTime fromValue(c.value);
        EXPECT_EQ(c.year, fromValue.GetYear()) << c.value;
        EXPECT_EQ(c.month, fromValue.GetMonth()) << c.value;
        EXPECT_EQ(c.day, fromValue.GetDay()) << c.value;
        EXPECT_EQ(c.hour, fromValue.GetHour()) << c.value;
        EXPECT_EQ(c.minute, fromValue.GetMinute()) << c.value;
        EXPECT_EQ(c.second, fromValue.GetSecond()) << c.value;
        EXPECT_EQ(c.dayOfWeek, fromValue.GetDayOfWeek()) << c.value;
    }
    // 2000 is a leap year, as a century divisible by 400, so its last day is number 366.
    EXPECT_EQ(366, COleDateTime(2000, 12, 31, 0, 0, 0).GetDayOfYear());
    EXPECT_EQ(1, COleDateTime(2000, 1, 1, 0, 0, 0).GetDayOfYear());
}

TEST(COleDateTimeTest, RefusesImpossibleParts)
{
    // Each row breaks one rule: 2001 has no 29 February, and the years must lie between 100 and
    // 9999. The day 65537 would turn into 1 if it were cut to 16 bits, so the range must be
    // checked on the whole int.
    const int cases[][6] = {
        {2001, 2, 29, 0, 0, 0}, {2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0}, {2000, 1, 32, 0, 0, 0},
        {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}, {99, 1, 1, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0}, {2000, 1, 1, -1, 0, 0}, {2000, 1, 65537, 0, 0, 0},
    };
    for (const auto& c : cases) {
        COleDateTime date;
        EXPECT_EQ(COleDateTime::invalid, date.SetDateTime(c[0], c[1], c[2], c[3], c[4], c[5]))
            << c[0] << "-" << c[1] << "-" << c[2] << " " << c[3] << ":" << c[4] << ":" << c[5];
        // The part getters of an invalid date return the error value instead of a part of some
        // stale date.
        EXPECT_EQ(AFX_OLE_DATETIME_ERROR, date.GetYear());
    }
    EXPECT_EQ(COleDateTime::valid, COleDateTime().SetDateTime(2000, 2, 29, 23, 59, 59));
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(MAX_DATE + 1.0).GetStatus());
}

TEST(COleDateTimeTest, ArithmeticAndOrderAcrossTheEpoch)
{
    const COleDateTime morning(-1.25); // 29 December 1899, 06:00
    // Arithmetic first turns the date into a plain count of days. -1.25 is day -1 plus a quarter,
    // that is -0.75, and adding 18 hours (0.75) gives 0.0.
    EXPECT_DOUBLE_EQ(0.0, (DATE)(morning + COleDateTimeSpan(0, 18, 0, 0)));
    // The result has to be folded back: 0.0 less 0.25 is -0.25 on the plain scale, which is 18:00
    // on day -1 and is written as -1.75.
    EXPECT_DOUBLE_EQ(-1.75, (DATE)(COleDateTime(0.0) - COleDateTimeSpan(0, 6, 0, 0)));
    // 0.5 less -0.75 is 1.25 days. Subtracting the raw values would give 1.75.
    EXPECT_DOUBLE_EQ(1.25, (COleDateTime(0.5) - morning).GetTotalDays());

    COleDateTime evening(-1.75); // same day, 18:00
    // As raw numbers -1.25 is greater than -1.75, yet 06:00 comes before 18:00. The comparison
    // must use the plain scale too.
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening > morning);
    // -1.75 stands for -0.25, and one day more is 0.75: 30 December, 18:00.
    evening += COleDateTimeSpan(1.0);
    EXPECT_EQ(30, evening.GetDay());
    EXPECT_EQ(18, evening.GetHour());

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // An invalid operand makes the result invalid, so a failure earlier in a calculation is still
    // visible at its end.
    EXPECT_EQ(COleDateTime::invalid, (invalid + COleDateTimeSpan(1.0)).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::invalid, (invalid - morning).GetStatus());

    const COleDateTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(1, span.GetDays());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_EQ(3, span.GetMinutes());
    EXPECT_EQ(4, span.GetSeconds());
    // A span is a plain signed number of days without the split reading of dates, so negating it
    // negates its parts.
    EXPECT_EQ(-2, (-span).GetHours());
    EXPECT_STREQ("1 02:03:04", span.Format("%D %H:%M:%S"));
}

struct FormatCase {
    DATE value;
    const char* format;
    const char* expected;
};

TEST(COleDateTimeTest, FormatsWithStrftimeCodes)
{
    // The # flag drops leading zeros, or gives the long form with %x, and an unknown code such as
    // %q is copied as it stands. 36528.25 is Monday, 3 January 2000: the year's first Sunday and
    // first Monday have both passed, so %U and %W both give week 01.
    const FormatCase cases[] = {
        {36526.5, "%Y-%m-%d %H:%M:%S", "2000-01-01 12:00:00"},
        {36526.5, "%#d/%#m/%y", "1/1/00"},
        {36526.5, "%A, %B %d", "Saturday, January 01"},
        {36526.5, "%a %b %j %I %p %w", "Sat Jan 001 12 PM 6"},
        {36526.5, "%c|%x|%X", "01/01/00 12:00:00|01/01/00|12:00:00"},
        {36526.5, "%#x", "Saturday, January 1, 2000"},
        {36528.25, "%U %W %#I %p", "01 01 6 AM"},
        {-1.25, "%Y-%m-%d %H:%M", "1899-12-29 06:00"},
        {36526.0, "100%% %q", "100% %q"},
    };
    for (const FormatCase& c : cases)
        EXPECT_STREQ(c.expected, COleDateTime(c.value).Format(c.format)) << c.format;

    // Without a format the value decides what is shown: a date at midnight leaves out the time,
    // and day 0 with a time leaves out the date.
    EXPECT_STREQ("1/1/2000 12:00:00 PM", COleDateTime(36526.5).Format());
    EXPECT_STREQ("1/1/2000", COleDateTime(36526.0).Format());
    EXPECT_STREQ("6:00:00 AM", COleDateTime(0.25).Format());
    EXPECT_STREQ("12:00:00 PM", COleDateTime(36526.5).Format(VAR_TIMEVALUEONLY));
    COleDateTime date(36526.5);
    // Only the status changes and the number underneath stays a good date, so Format has to look
    // at the status first.
    date.SetStatus(COleDateTime::invalid);
    EXPECT_STREQ("Invalid DateTime", date.Format("%Y"));
    date.SetStatus(COleDateTime::null);
    EXPECT_STREQ("", date.Format());
}

struct ParseCase {
    const char* text;
    int year, month, day, hour, minute, second;
};

TEST(COleDateTimeTest, ParsesCommonForms)
{
    // Numbers with slashes are read month first and those with dots day first, while a leading
    // four-digit year is followed by month and day. Two-digit years up to 29 fall in the 2000s and
    // from 30 in the 1900s. A time alone lands on day 0, 30 December 1899, and 12:30 am is half
    // past midnight, hour 0.
    const ParseCase cases[] = {
        {"2000-01-31 13:45:00", 2000, 1, 31, 13, 45, 0},
        {"2000-01-31T13:45", 2000, 1, 31, 13, 45, 0},
        {"2000/01/31", 2000, 1, 31, 0, 0, 0},
        {"1/31/2000", 2000, 1, 31, 0, 0, 0},
        {"31.01.2000 08:05", 2000, 1, 31, 8, 5, 0},
        {"12/31/99 11:59 PM", 1999, 12, 31, 23, 59, 0},
        {"1/1/29", 2029, 1, 1, 0, 0, 0},
        {"1/1/30", 1930, 1, 1, 0, 0, 0},
        {"January 5, 2001", 2001, 1, 5, 0, 0, 0},
        {"5 Jan 2001 10:00:30", 2001, 1, 5, 10, 0, 30},
        {"5-Jan-2001", 2001, 1, 5, 0, 0, 0},
        {"Monday, January 1, 2001 12:00 AM", 2001, 1, 1, 0, 0, 0},
        {"  13:45:10  ", 1899, 12, 30, 13, 45, 10},
        {"12:30 am", 1899, 12, 30, 0, 30, 0},
    };
    for (const ParseCase& c : cases) {
        COleDateTime date;
        ASSERT_TRUE(date.ParseDateTime(c.text)) << c.text;
        EXPECT_EQ(COleDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), date) << c.text;
    }

    // Refused are impossible dates and times, unknown words, text left over after a good date, and
    // an hour of 13 together with PM.
    const char* const bad[] = {"", "abc", "2001-02-29", "13/13/2000", "25:00", "12:00 XM", "2000-01-31 x",
                               "13:00 PM", "5 Foo 2001"};
    for (const char* text : bad) {
        // Starts from a valid date, so the checks show that a failed parse clears the old value
        // and status.
        COleDateTime date(36526.5);
        EXPECT_FALSE(date.ParseDateTime(text)) << text;
        EXPECT_EQ(COleDateTime::invalid, date.GetStatus()) << text;
        EXPECT_EQ(0.0, date.m_dt) << text;
    }

    COleDateTime date;
    // The flags keep one half of the result: the whole part 36526 for the date, the fraction 0.5
    // for the time.
    ASSERT_TRUE(date.ParseDateTime("2000-01-01 12:00", VAR_DATEVALUEONLY));
    EXPECT_DOUBLE_EQ(36526.0, date.m_dt);
    ASSERT_TRUE(date.ParseDateTime("2000-01-01 12:00", VAR_TIMEVALUEONLY));
    EXPECT_DOUBLE_EQ(0.5, date.m_dt);
}

TEST(SystemTimeTest, VariantAndFileTimes)
{
    SYSTEMTIME st{};
    // The conversion rounds to the nearest second: 0.4 s after noon is still 12:00:00, 0.6 s after
    // it is 12:00:01.
    ASSERT_TRUE(VariantTimeToSystemTime(36526.5 + 0.4 / 86400, &st));
    EXPECT_EQ(12, st.wHour);
    EXPECT_EQ(0, st.wSecond);
    EXPECT_EQ(6, st.wDayOfWeek); // Saturday
    ASSERT_TRUE(VariantTimeToSystemTime(36526.5 + 0.6 / 86400, &st));
    EXPECT_EQ(1, st.wSecond);
    ASSERT_TRUE(VariantTimeToSystemTime(-1.9999999, &st)); // rounds to -2.0: 28 December, midnight
    EXPECT_EQ(28, st.wDay);
    EXPECT_EQ(0, st.wHour);
    EXPECT_FALSE(VariantTimeToSystemTime(MAX_DATE + 1.0, &st));

    // The third field is the day of the week. It may be 0 here although the day was a Thursday,
    // because SystemTimeToFileTime ignores it and FileTimeToSystemTime works it out anew.
    SYSTEMTIME epoch{1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    // File times count steps of 100 ns from 1 January 1601: 134774 days of 864000000000 steps lead
    // to 1970.
    EXPECT_EQ(116444736000000000ULL, ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime);
    // Adding to the low half alone works only because it does not overflow here; a carry would
    // have to go into the high half.
    ft.dwLowDateTime += 1230000; // 123 ms
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(1970, st.wYear);
    EXPECT_EQ(4, st.wDayOfWeek); // Thursday
    EXPECT_EQ(123, st.wMilliseconds);

    SYSTEMTIME bad{2001, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    double vtime = 0;
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &vtime));
}

class LocalTimeTest : public testing::Test {
protected:
    // A zone with a fixed offset keeps the expectations exact.
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        // Records whether TZ was set at all, since an empty value and a missing one are restored
        // differently. The text is copied before setenv, which may invalidate the pointer from
        // getenv.
        m_hadTz = tz != NULL;
        if (m_hadTz)
            m_oldTz = tz;
        // In the POSIX notation the sign is reversed: UTC-2 is two hours ahead of UTC. The change
        // is certain to reach the time functions only after tzset.
        setenv("TZ", "UTC-2", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(LocalTimeTest, CTimeAndTimeConversions)
{
    const CTime noon(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(946720800, noon.GetTime()); // 10:00 UTC
    EXPECT_EQ(2000, noon.GetYear());
    EXPECT_EQ(7, noon.GetDayOfWeek());
    EXPECT_STREQ("2000-01-01 12:00:00", noon.Format("%Y-%m-%d %H:%M:%S"));
    EXPECT_STREQ("10:00 UTC", noon.FormatGmt("%H:%M %Z"));

    const CTimeSpan span(1, 2, 3, 4);
    // 86400 + 7200 + 180 + 4 = 93784. The total hours include the day, 24 + 2 = 26, while GetHours
    // gives only what is left beside whole days.
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_EQ(26, span.GetTotalHours());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_STREQ("1 days 02:03:04", span.Format("%D days %H:%M:%S"));
    EXPECT_EQ(span, (noon + span) - noon);

    // time_t and file times become local time.
    EXPECT_DOUBLE_EQ(36526.5, (DATE)COleDateTime((time_t)946720800));
    FILETIME ft{};
    SYSTEMTIME utc{2000, 1, 6, 1, 10, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    // The file time says 10:00 UTC and the zone adds two hours, so the result is noon, 36526.5.
    EXPECT_DOUBLE_EQ(36526.5, (DATE)COleDateTime(ft));
    EXPECT_EQ(noon, CTime(ft));

    SYSTEMTIME local{};
    ASSERT_TRUE(noon.GetAsSystemTime(local));
    EXPECT_EQ(12, local.wHour);
    // A SYSTEMTIME is taken as local time already, so 12:00 goes back to the same moment without a
    // second shift.
    EXPECT_EQ(noon, CTime(local));
}

} // namespace
