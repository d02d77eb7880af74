// The plain scans of the tables that the fast lookups must agree with; kept
// for tests and benchmarks, not shipped in the library.
#pragma once

#include "code_page_tables.h"
#include "unit_index.h"

namespace wcbridge {

inline uint16_t ScanUnitOfCode(int table, uint32_t code)
{
    for (const MbcsEntry& entry : TableEntries(table)) {
        if (entry.code == code)
            return entry.unit;
    }
    return kUndefinedUnit;
}

inline UnitPosition ScanFirstPositionOfUnit(uint16_t unit)
{
    for (int table = 0; table < kTableCount; ++table) {
        const auto entries = TableEntries(table);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].unit == unit)
                return {static_cast<uint16_t>(table), static_cast<uint16_t>(i)};
        }
    }
    return {0, 0};
}

} // namespace wcbridge
