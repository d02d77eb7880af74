// Membership in the zero-terminated character sets of the word functions.
#pragma once

#include "win/types.h"

inline bool IsInSet(const WCHAR* set, WCHAR ch)
{
    for (; *set != 0; ++set)
        if (*set == ch)
            return true;
    return false;
}
