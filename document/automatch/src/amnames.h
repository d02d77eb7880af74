// The lengths of a locale's day and month names and markers, and the
// characters that any of them starts with: a date can only start at a digit
// or at one of those.
#pragma once

#include "automatch_locale_table.h"
#include "textcore/ustring.h"

class CAMNameLengths {
public:
    explicit CAMNameLengths(const AMLocaleRow& row);

    int lengths[AM_NAME_COUNT];
    CUString firstChars;
};
