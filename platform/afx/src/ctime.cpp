// CTime and CTimeSpan over the C library's time_t.
#include "afx/datetime.h"

#include "datetime_format.h"

namespace {

struct tm* BrokenDown(time_t t, struct tm* ptm, bool local)
{
    // Used when the caller passes no structure. Each thread has one buffer for both UTC and local
    // results, so a later call on the same thread overwrites what an earlier returned pointer
    // shows.
    static thread_local struct tm buffer;
    struct tm* out = ptm != NULL ? ptm : &buffer;
    return local ? localtime_r(&t, out) : gmtime_r(&t, out);
}

time_t LocalTimeFromParts(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // struct tm counts years from 1900 and months from 0. mktime reads the parts as local time and
    // carries values out of range into the next field, so 31 April becomes 1 May; it returns -1
    // when it can't represent the time.
    struct tm atm {};
    atm.tm_year = nYear - 1900;
    atm.tm_mon = nMonth - 1;
    atm.tm_mday = nDay;
    atm.tm_hour = nHour;
    atm.tm_min = nMin;
    atm.tm_sec = nSec;
    // Positive means daylight time is in effect, zero that it is not, and a negative value lets
    // mktime decide.
    atm.tm_isdst = nDST;
    return mktime(&atm);
}

CString FormatTime(time_t t, LPCSTR pFormat, bool local)
{
    struct tm parts {};
    // A time the C library can't break down gives an empty string.
    if (BrokenDown(t, &parts, local) == NULL)
        return CString();
    const char* zone = local ? parts.tm_zone : "UTC";
    return CString(AfxFormatBrokenDownTime(parts, pFormat, zone != NULL ? zone : "").c_str());
}

} // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(LocalTimeFromParts(nYear, nMonth, nDay, nHour, nMin, nSec, nDST))
{
}

// The date packs years since 1980 in the top 7 bits, then 4 bits of month and 5 of day; the time
// holds hours, minutes and seconds halved. 0x5A6F with 0x6BCA gives 15 March 2025, 13:30:20, the
// last from 10 * 2.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : m_time(LocalTimeFromParts(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
                                (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST))
{
}

// Years before 1900 give the start of the C library's epoch, as in the framework.
CTime::CTime(const SYSTEMTIME& sysTime, int nDST)
    : m_time(sysTime.wYear < 1900 ? 0
                                  : LocalTimeFromParts(sysTime.wYear, sysTime.wMonth, sysTime.wDay, sysTime.wHour,
                                                       sysTime.wMinute, sysTime.wSecond, nDST))
{
}

// The file time is turned into local parts first because the SYSTEMTIME constructor reads its
// parts as local time. Fractions of a second are lost on the way, and if either conversion fails
// the time stays 0.
CTime::CTime(const FILETIME& fileTime, int nDST) : m_time(0)
{
    FILETIME localTime;
    SYSTEMTIME sysTime;
    if (FileTimeToLocalFileTime(&fileTime, &localTime) && FileTimeToSystemTime(&localTime, &sysTime))
        *this = CTime(sysTime, nDST);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    return BrokenDown(m_time, ptm, false);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    return BrokenDown(m_time, ptm, true);
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& timeDest) const
{
    // The parts are local time, held in a structure of its own so that the thread's shared buffer
    // is not disturbed. On failure timeDest is left unchanged.
    struct tm parts {};
    if (GetLocalTm(&parts) == NULL)
        return FALSE;
    timeDest.wYear = (WORD)(parts.tm_year + 1900);
    timeDest.wMonth = (WORD)(parts.tm_mon + 1);
    timeDest.wDayOfWeek = (WORD)parts.tm_wday;
    timeDest.wDay = (WORD)parts.tm_mday;
    timeDest.wHour = (WORD)parts.tm_hour;
    timeDest.wMinute = (WORD)parts.tm_min;
    timeDest.wSecond = (WORD)parts.tm_sec;
    timeDest.wMilliseconds = 0;
    return TRUE;
}

CString CTime::Format(LPCSTR pFormat) const
{
    return FormatTime(m_time, pFormat, true);
}

CString CTime::FormatGmt(LPCSTR pFormat) const
{
    return FormatTime(m_time, pFormat, false);
}

CString CTime::Format(UINT nFormatID) const
{
    // An identifier without a text leaves the format empty, and so the result.
    CString format;
    format.LoadString(nFormatID);
    return Format((LPCSTR)format);
}

CString CTime::FormatGmt(UINT nFormatID) const
{
    CString format;
    format.LoadString(nFormatID);
    return FormatGmt((LPCSTR)format);
}

CString CTimeSpan::Format(LPCSTR lpszFormat) const
{
    return CString(AfxFormatSpan(GetDays(), GetHours(), GetMinutes(), GetSeconds(), lpszFormat).c_str());
}
