// The lengths of a locale's day and month names and markers, and the
// characters that any of them starts with: a date can only start at a digit
// or at one of those. Worked out once per locale, as every text position
// that a parse passes asks them.
#pragma once

#include "automatch_locale_table.h"
#include "textcore/ustring.h"

class CAMNameLengths {
public:
    explicit CAMNameLengths(const AMLocaleRow& row);

    // Whether some name starts with c.
    bool StartsAName(WCHAR c) const
    {
        if (c > 0 && c < 128)
            return (asciiFirst[c / 64] >> (c % 64)) & 1u;
        return firstChars.Find(c) >= 0;
    }

    int lengths[AM_NAME_COUNT];
    CUString firstChars;
    unsigned long long asciiFirst[2] = {0, 0}; // the ASCII ones of firstChars
    bool repeats[AM_PATTERN_COUNT];           // a pattern the same as the one before
};
