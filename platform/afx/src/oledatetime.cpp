// COleDateTime and COleDateTimeSpan over automation dates.
#include "afx/datetime.h"

#include "datetime_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Automation dates before the epoch are not linear (the fraction counts
// forward from the start of a day counted backwards); arithmetic and
// ordering work on a linear scale of days instead.
double LinearFromDate(DATE dt)
{
    // From the epoch on, both scales agree. Before it, -1.25 means 6:00 on the day before the
    // epoch: ceil gives -1, and -1 - (-0.25) = -0.75, three quarters of a day before zero.
    if (dt >= 0)
        return dt;
    const double day = std::ceil(dt);
    return day - (dt - day);
}

// Inverse of LinearFromDate: -0.75 has floor -1, and -1 + (-1 + 0.75) = -1.25.
DATE DateFromLinear(double value)
{
    if (value >= 0)
        return value;
    const double day = std::floor(value);
    return day + (day - value);
}

// Keeps the casts to WORD in SetDateTime from wrapping: 65537 would otherwise pass as 1.
bool FitsWord(int value)
{
    return value >= 0 && value <= 0xFFFF;
}

// Needs a month from 1 to 12, as it indexes the table. 1 March 2024 gives 59 + 1 + 1 = 61, the
// last 1 for the leap day.
int DayOfYear(const SYSTEMTIME& st)
{
    static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int y = st.wYear;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return kDaysBefore[st.wMonth - 1] + st.wDay + (leap && st.wMonth > 2 ? 1 : 0);
}

const char kInvalidDateTime[] = "Invalid DateTime";
const char kInvalidDateTimeSpan[] = "Invalid DateTimeSpan";

} // namespace

COleDateTime COleDateTime::GetCurrentTime()
{
    return COleDateTime(::time(NULL));
}

// Unpacks the DOS format: seven bits of years since 1980, four of month and five of day, then
// hours, minutes and seconds in units of two. The date 0x5865 gives 44, 3 and 5, which is 5 March
// 2024.
COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime) : m_dt(0), m_status(valid)
{
    SetDateTime(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
                (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2);
}

// An out-of-range value is kept in m_dt; only the status tells that it is invalid.
COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    m_status = valid;
    CheckRange();
    return *this;
}

COleDateTime& COleDateTime::operator=(time_t timeSrc)
{
    // Cleared first because SetDateTime writes m_dt only on success; a failed assignment then
    // leaves 0 and not the old date.
    m_dt = 0;
    struct tm local {};
    if (localtime_r(&timeSrc, &local) == NULL) {
        m_status = invalid;
        return *this;
    }
    SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& systimeSrc)
{
    m_dt = 0;
    SetDateTime(systimeSrc.wYear, systimeSrc.wMonth, systimeSrc.wDay, systimeSrc.wHour, systimeSrc.wMinute,
                systimeSrc.wSecond);
    return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& filetimeSrc)
{
    m_dt = 0;
    FILETIME local;
    SYSTEMTIME st;
    // File times are in UTC, so they are shifted to local time before the split, in line with the
    // time_t assignment.
    if (!FileTimeToLocalFileTime(&filetimeSrc, &local) || !FileTimeToSystemTime(&local, &st)) {
        m_status = invalid;
        return *this;
    }
    return *this = st;
}

// Before the epoch the time of day moves a date away from zero, so times on the first day lie
// below MIN_DATE; hence the margin of just under a day at both ends. The negated test also turns
// NaN invalid, since its comparisons are false.
void COleDateTime::CheckRange()
{
    if (m_status == valid && !(m_dt > MIN_DATE - 1.0 && m_dt < MAX_DATE + 1.0))
        m_status = invalid;
}

// The getters and both Format overloads go through here. On false, st must not be used.
bool COleDateTime::GetParts(SYSTEMTIME& st) const
{
    return m_status == valid && VariantTimeToSystemTime(m_dt, &st);
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const
{
    return GetParts(sysTime) ? TRUE : FALSE;
}

int COleDateTime::GetYear() const
{
    SYSTEMTIME st;
    return GetParts(st) ? st.wYear : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMonth() const
{
    SYSTEMTIME st;
    return GetParts(st) ? st.wMonth : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDay() const
{
    SYSTEMTIME st;
    return GetParts(st) ? st.wDay : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetHour() const
{
    SYSTEMTIME st;
    return GetParts(st) ? st.wHour : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMinute() const
{
    SYSTEMTIME st;
    return GetParts(st) ? st.wMinute : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetSecond() const
{
    SYSTEMTIME st;
    return GetParts(st) ? st.wSecond : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfWeek() const
{
    SYSTEMTIME st;
    // wDayOfWeek counts from 0 for Sunday, so the result runs from 1 for Sunday to 7 for Saturday.
    return GetParts(st) ? st.wDayOfWeek + 1 : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfYear() const
{
    SYSTEMTIME st;
    return GetParts(st) ? DayOfYear(st) : AFX_OLE_DATETIME_ERROR;
}

bool COleDateTime::operator<(const COleDateTime& date) const
{
    return LinearFromDate(m_dt) < LinearFromDate(date.m_dt);
}

// Returns the new status. On failure m_dt keeps its earlier value, so callers must check the
// status before using it.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SYSTEMTIME st{};
    double dt = 0;
    const bool ok = FitsWord(nYear) && FitsWord(nMonth) && FitsWord(nDay) && FitsWord(nHour) && FitsWord(nMin) &&
                    FitsWord(nSec);
    if (ok) {
        st.wYear = (WORD)nYear;
        st.wMonth = (WORD)nMonth;
        st.wDay = (WORD)nDay;
        st.wHour = (WORD)nHour;
        st.wMinute = (WORD)nMin;
        st.wSecond = (WORD)nSec;
    }
    if (ok && SystemTimeToVariantTime(&st, &dt)) {
        m_dt = dt;
        m_status = valid;
    } else {
        m_status = invalid;
    }
    return m_status;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const
{
    COleDateTime result;
    // Null outranks invalid: if either operand is null, so is the result.
    if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
        result.m_status = null;
    } else if (m_status == invalid || dateSpan.GetStatus() == COleDateTimeSpan::invalid) {
        result.m_status = invalid;
    } else {
        // Adding half a day to -1.25 gives -0.75 + 0.5 = -0.25 on the linear scale, or -1.75 as a
        // date: 18:00 of the same day. A direct sum would give -0.75, which is another day.
        result.m_dt = DateFromLinear(LinearFromDate(m_dt) + dateSpan.m_span);
        result.CheckRange();
    }
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const
{
    COleDateTimeSpan negated(-dateSpan.m_span);
    // Carries the status over, so that a null or invalid span still decides the result of the
    // addition.
    negated.SetStatus(dateSpan.GetStatus());
    return *this + negated;
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& dateSpan)
{
    return *this = *this + dateSpan;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& dateSpan)
{
    return *this = *this - dateSpan;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan span;
    if (m_status == null || date.m_status == null)
        span.SetStatus(COleDateTimeSpan::null);
    else if (m_status == invalid || date.m_status == invalid)
        span.SetStatus(COleDateTimeSpan::invalid);
    else
        span.m_span = LinearFromDate(m_dt) - LinearFromDate(date.m_dt);
    return span;
}

CString COleDateTime::Format(DWORD dwFlags, LCID /*lcid*/) const
{
    if (m_status == null)
        return CString();
    SYSTEMTIME st;
    if (!GetParts(st))
        return CString(kInvalidDateTime);

    bool dateOnly = (dwFlags & VAR_DATEVALUEONLY) != 0;
    bool timeOnly = (dwFlags & VAR_TIMEVALUEONLY) != 0;
    // Without flags the value decides: 30 December 1899 is day zero, so it marks a pure time, and
    // midnight on another day marks a pure date. Midnight on day zero prints as "12:00:00 AM".
    // With both flags set, neither part is printed and the text is empty.
    if (!dateOnly && !timeOnly) {
        timeOnly = st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30;
        dateOnly = !timeOnly && st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
    }
    char date[32] = "";
    char time[32] = "";
    if (!timeOnly)
        std::snprintf(date, sizeof date, "%d/%d/%d", st.wMonth, st.wDay, st.wYear);
    if (!dateOnly) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
        std::snprintf(time, sizeof time, "%d:%02d:%02d %s", hour12, st.wMinute, st.wSecond,
                      st.wHour < 12 ? "AM" : "PM");
    }
    std::string text = date;
    if (*date != '\0' && *time != '\0')
        text += ' ';
    text += time;
    return CString(text.c_str());
}

CString COleDateTime::Format(LPCSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    SYSTEMTIME st;
    if (!GetParts(st))
        return CString(kInvalidDateTime);
    struct tm t {};
    // struct tm counts years from 1900, and months and days of the year from 0.
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    t.tm_yday = DayOfYear(st) - 1;
    t.tm_isdst = -1;
    return CString(AfxFormatBrokenDownTime(t, lpszFormat, "").c_str());
}

// The parts need not be in their usual ranges: 1 day and 36 hours make 2.5. The floating-point
// divisors keep the fractions.
void COleDateTimeSpan::SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs)
{
    m_span = lDays + nHours / 24.0 + nMins / (24.0 * 60) + nSecs / (24.0 * 60 * 60);
    m_status = valid;
}

namespace {

long long TotalSeconds(double span)
{
    // Fractions of a day such as 1/24 are not exact in binary. Rounding to whole seconds keeps a
    // span of one hour from showing as 59 minutes and 59 seconds.
    return std::llround(span * 86400.0);
}

} // namespace

long COleDateTimeSpan::GetDays() const
{
    // Integer division truncates towards zero, so a negative span has no positive parts: -1.5 days
    // gives -1 day and -12 hours.
    return (long)(TotalSeconds(m_span) / 86400);
}

long COleDateTimeSpan::GetHours() const
{
    return (long)(TotalSeconds(m_span) / 3600 % 24);
}

long COleDateTimeSpan::GetMinutes() const
{
    return (long)(TotalSeconds(m_span) / 60 % 60);
}

long COleDateTimeSpan::GetSeconds() const
{
    return (long)(TotalSeconds(m_span) % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const
{
    // Null outranks invalid, as with dates, but the sum is not checked against a range.
    COleDateTimeSpan result;
    if (m_status == null || s.m_status == null)
        result.m_status = null;
    else if (m_status == invalid || s.m_status == invalid)
        result.m_status = invalid;
    else
        result.m_span = m_span + s.m_span;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const
{
    return *this + (-s);
}

CString COleDateTimeSpan::Format(LPCSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    // Tested before the getters are called, since they read m_span without looking at the status.
    if (m_status == invalid)
        return CString(kInvalidDateTimeSpan);
    return CString(AfxFormatSpan(GetDays(), GetHours(), GetMinutes(), GetSeconds(), lpszFormat).c_str());
}
