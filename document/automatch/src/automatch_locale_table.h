// One row of the AutoMatch locale table: a locale's names, its date and time
// patterns and the grouping separator of its numbers.
#pragma once

#include "win/types.h"

// Index of the names in AMLocaleRow::names.
enum AMNameIndex {
    AM_SHORT_WEEKDAY = 0, // 7, Sunday first
    AM_WEEKDAY = 7,       // 7
    AM_SHORT_MONTH = 14,  // 12, January first
    AM_MONTH = 26,        // 12
    AM_MARKER_AM = 38,
    AM_MARKER_PM = 39,
    AM_NAME_COUNT = 40,
};

// Patterns in format-index order: date and time, date, time; each short,
// medium, long, full.
constexpr int AM_PATTERN_COUNT = 12;
constexpr int AM_LOCALE_ROW_COUNT = 150;

struct AMLocaleRow {
    const char* languageName;
    const char* countryName;
    const char* variantName;
    const char* language; // two lower-case letters
    const char* country;  // two upper-case letters or empty
    const char* variant;  // empty, "EURO" or "NY"
    const WCHAR* names[AM_NAME_COUNT];
    const WCHAR* patterns[AM_PATTERN_COUNT];
    WCHAR groupSeparator;
};

extern const AMLocaleRow g_amLocaleRows[AM_LOCALE_ROW_COUNT];
