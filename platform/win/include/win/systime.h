// System time, file time and OLE automation dates (Win32 level).
//
// An automation date (DATE) is a double of days since 30 December 1899;
// the fraction is the time of day. Before that day the whole part counts
// back while the fraction still counts forward from midnight: -1.25 is
// 29 December 1899, 06:00.
#pragma once

#include "win/types.h"

typedef double DATE;

// SYSTEMTIME and FILETIME come with the base types.

void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTimeAsFileTime(LPFILETIME lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
// Both use the time zone's current offset, as the original platform does.
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);

// Years 100 to 9999; wDayOfWeek and wMilliseconds are ignored.
INT SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, double* pvtime);
// Rounds to the nearest second; fills wDayOfWeek, wMilliseconds is 0.
INT VariantTimeToSystemTime(double vtime, LPSYSTEMTIME lpSystemTime);

// The automation date range: 1 January 100 to 31 December 9999.
#define MIN_DATE (-657434.0)
#define MAX_DATE 2958465.0
