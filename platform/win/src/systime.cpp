// System time, file time and OLE automation dates over the C library clock.
#include "win/systime.h"

#include <cmath>
#include <ctime>

namespace {

// A file time counts units of 100 nanoseconds, so 10,000 ticks make a millisecond.
const LONGLONG kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
const LONGLONG kEpochDiffSeconds = 11644473600LL;
// Centuries are leap years only when divisible by 400: 1900 is not, 2000 is.
bool IsLeapYear(long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, because it indexes the table without a check.
int DaysInMonth(long year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Proleptic Gregorian day number, 0 = 1 March of year 0.
long DaysFromCivil(long year, int month, int day)
{
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month formula.
    year -= month <= 2;
    // Rounds down for negative years too: year -1 belongs to era -1, not 0.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    // Day within the year that starts in March. The factor 153/5 reproduces the 31 and 30 day
    // pattern: 1 April gives (153 + 2) / 5 = 31.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe
    // 135080, so the result is 719468.
    return era * 146097 + doe;
}

// The exact inverse of DaysFromCivil, for negative day numbers as well.
void CivilFromDays(long days, long& year, int& month, int& day)
{
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = (int)(doy - (153 * mp + 2) / 5 + 1);
    month = (int)(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

// Day number of 1899-12-30, the day that automation dates count from.
long OleEpochDays()
{
    static const long days = DaysFromCivil(1899, 12, 30);
    return days;
}

// 0 = Sunday, for a day counted from 1970-01-01 (a Thursday).
int WeekdayFromUnixDays(LONGLONG days)
{
    // Adding 7 lifts the negative remainder of days before 1970: day -1 gives (-1 + 7 + 4) % 7 =
    // 3, a Wednesday.
    return (int)(((days % 7) + 7 + 4) % 7);
}

// The month test has to come before DaysInMonth, which relies on it. wDayOfWeek is not looked at.
bool IsValidSystemTime(const SYSTEMTIME& st)
{
    return st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth) &&
           st.wHour <= 23 && st.wMinute <= 59 && st.wSecond <= 59 && st.wMilliseconds <= 999;
}

LONGLONG ToTicks(const FILETIME& ft)
{
    // The high half is widened before the shift; a 32-bit value cannot be shifted by 32.
    return (LONGLONG)(((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime);
}

void FromTicks(LONGLONG ticks, FILETIME& ft)
{
    ft.dwLowDateTime = (DWORD)((ULONGLONG)ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = (DWORD)((ULONGLONG)ticks >> 32);
}

LONGLONG NowTicks()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ((LONGLONG)ts.tv_sec + kEpochDiffSeconds) * kTicksPerSecond + ts.tv_nsec / 100;
}

// Seconds east of UTC in effect now.
LONGLONG CurrentUtcOffsetSeconds()
{
    // This is the offset of the present moment, daylight saving included, not that of some other
    // date.
    time_t now = time(NULL);
    tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

} // namespace

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime)
{
    if (lpFileTime == NULL || lpSystemTime == NULL)
        return FALSE;
    const LONGLONG ticks = ToTicks(*lpFileTime);
    // Ticks are handled as signed, so a set top bit shows up as negative and is refused.
    if (ticks < 0)
        return FALSE;
    const LONGLONG seconds = ticks / kTicksPerSecond - kEpochDiffSeconds; // since 1970
    LONGLONG days = seconds / 86400;
    LONGLONG rest = seconds % 86400;
    // Division truncates towards zero, so times before 1970 need a step back: -1 second becomes
    // day -1 with 86399 seconds left, that is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days--;
    }
    long year;
    int month, day;
    CivilFromDays((long)(days + DaysFromCivil(1970, 1, 1)), year, month, day);
    lpSystemTime->wYear = (WORD)year;
    lpSystemTime->wMonth = (WORD)month;
    lpSystemTime->wDay = (WORD)day;
    lpSystemTime->wDayOfWeek = (WORD)WeekdayFromUnixDays(days);
    lpSystemTime->wHour = (WORD)(rest / 3600);
    lpSystemTime->wMinute = (WORD)(rest / 60 % 60);
    lpSystemTime->wSecond = (WORD)(rest % 60);
    lpSystemTime->wMilliseconds = (WORD)(ticks % kTicksPerSecond / 10000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime)
{
    if (lpSystemTime == NULL || lpFileTime == NULL)
        return FALSE;
    const SYSTEMTIME& st = *lpSystemTime;
    // File times start in 1601, and the signed 64-bit tick range runs out during 30828, so 30827
    // is the last whole year that fits.
    if (st.wYear < 1601 || st.wYear > 30827 || !IsValidSystemTime(st))
        return FALSE;
    const LONGLONG days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - DaysFromCivil(1601, 1, 1);
    const LONGLONG seconds = days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    FromTicks(seconds * kTicksPerSecond + (LONGLONG)st.wMilliseconds * 10000, *lpFileTime);
    return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME lpFileTime)
{
    FromTicks(NowTicks(), *lpFileTime);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    FILETIME ft;
    FromTicks(NowTicks(), ft);
    FileTimeToSystemTime(&ft, lpSystemTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    // The offset is taken for the same clock reading that is converted, so the two cannot fall on
    // different sides of a clock change.
    localtime_r(&ts.tv_sec, &local);
    FILETIME ft;
    FromTicks(((LONGLONG)ts.tv_sec + local.tm_gmtoff + kEpochDiffSeconds) * kTicksPerSecond + ts.tv_nsec / 100, ft);
    FileTimeToSystemTime(&ft, lpSystemTime);
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime)
{
    if (lpFileTime == NULL || lpLocalFileTime == NULL)
        return FALSE;
    // Uses the offset in effect now, whatever the date of the file time: a winter time converted
    // in summer gets the summer offset.
    FromTicks(ToTicks(*lpFileTime) + CurrentUtcOffsetSeconds() * kTicksPerSecond, *lpLocalFileTime);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime)
{
    if (lpLocalFileTime == NULL || lpFileTime == NULL)
        return FALSE;
    FromTicks(ToTicks(*lpLocalFileTime) - CurrentUtcOffsetSeconds() * kTicksPerSecond, *lpFileTime);
    return TRUE;
}

INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, double* pvtime)
{
    if (lpSystemTime == NULL || pvtime == NULL)
        return FALSE;
    SYSTEMTIME st = *lpSystemTime;
    // Milliseconds are dropped before the check, so an odd value there does not make the call
    // fail.
    st.wMilliseconds = 0;
    if (st.wYear < 100 || st.wYear > 9999 || !IsValidSystemTime(st))
        return FALSE;
    const long date = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - OleEpochDays();
    const double time = (st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / 86400.0;
    // Before the epoch the fraction still counts forward from the day's start.
    *pvtime = (double)date + (date >= 0 ? time : -time);
    return TRUE;
}

INT VariantTimeToSystemTime(double vtime, LPSYSTEMTIME lpSystemTime)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (lpSystemTime == NULL || !(vtime > MIN_DATE - 1.0 && vtime < MAX_DATE + 1.0))
        return FALSE;
    // Round the magnitude to the second; day and time come from the rounded value.
    const double halfSecond = 1.0 / 172800.0;
    // For -1.25 this gives about -1.2500058: date -1 and 21600 whole seconds, so 1899-12-29
    // 06:00:00.
    const double rounded = vtime + (vtime > 0.0 ? halfSecond : -halfSecond);
    const long date = (long)rounded; // truncated towards zero
    const double fraction = std::fabs(rounded) - std::floor(std::fabs(rounded));
    long seconds = (long)(fraction * 86400.0);
    if (seconds >= 86400)
        seconds = 86399;
    long year;
    int month, day;
    CivilFromDays(date + OleEpochDays(), year, month, day);
    // Rounding can carry the last half second of 9999 into year 10000. The test comes before the
    // first write, so a failed call leaves the output untouched.
    if (year < 100 || year > 9999)
        return FALSE;
    lpSystemTime->wYear = (WORD)year;
    lpSystemTime->wMonth = (WORD)month;
    lpSystemTime->wDay = (WORD)day;
    // 1899-12-30 (date 0) was a Saturday.
    lpSystemTime->wDayOfWeek = (WORD)(((date % 7) + 7 + 6) % 7);
    lpSystemTime->wHour = (WORD)(seconds / 3600);
    lpSystemTime->wMinute = (WORD)(seconds / 60 % 60);
    lpSystemTime->wSecond = (WORD)(seconds % 60);
    lpSystemTime->wMilliseconds = 0;
    return TRUE;
}
