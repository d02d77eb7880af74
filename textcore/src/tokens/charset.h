// Membership in a small zero-terminated character set, tested once for every
// character that a stream cuts or a comparison skips: a bit table for the
// first 256 units, a scan of the set for the rest.
#pragma once

#include "win/types.h"

#include <cstdint>

class CharSet {
public:
    explicit CharSet(const WCHAR* set) : m_set(set)
    {
        for (const WCHAR* p = set; *p != 0; ++p) {
            if (*p < 256)
                m_low[*p >> 6] |= uint64_t(1) << (*p & 63);
            else
                m_bHasHigh = true;
        }
    }

    bool Contains(WCHAR c) const
    {
        if (c < 256)
            return (m_low[c >> 6] >> (c & 63)) & 1;
        return m_bHasHigh && ScanHigh(c);
    }

private:
    bool ScanHigh(WCHAR c) const
    {
        for (const WCHAR* p = m_set; *p != 0; ++p)
            if (*p == c)
                return true;
        return false;
    }

    uint64_t m_low[4] = {0, 0, 0, 0};
    bool m_bHasHigh = false;
    const WCHAR* m_set;
};
