#include "code_lookup.h"

#include "code_page_tables.h"

#include <algorithm>

namespace wcbridge {

uint16_t UnitOfCode(int32_t table, uint32_t code)
{
    if (!IsTableNumber(table) || code > 0xFFFF)
        return kUndefinedUnit;
    const std::span<const MbcsEntry> entries = TableEntries(table);
    if (code < kSingleByteCount)
        return entries[code].unit;

    // Codes are unique and ascending, so the first match of a scan is the
    // only one.
    const auto doubleBytes = entries.subspan(kSingleByteCount);
    const auto found = std::lower_bound(doubleBytes.begin(), doubleBytes.end(), code,
                                        [](const MbcsEntry& entry, uint32_t c) { return entry.code < c; });
    if (found == doubleBytes.end() || found->code != code)
        return kUndefinedUnit;
    return found->unit;
}

} // namespace wcbridge
