#include "unit_index.h"

#include "code_page_tables.h"

#include <vector>

namespace wcbridge {

namespace {

// One position per unit. Filled from the last entry of the last table back to
// the first entry of the first, so the position left standing is the first
// that a forward scan of the tables would meet.
std::vector<UnitPosition> BuildIndex()
{
    std::vector<UnitPosition> index(0x10000, UnitPosition {0, 0});
    for (int table = kTableCount - 1; table >= 0; --table) {
        const auto entries = TableEntries(table);
        for (size_t i = entries.size(); i-- > 0;)
            index[entries[i].unit] = {static_cast<uint16_t>(table), static_cast<uint16_t>(i)};
    }
    return index;
}

} // namespace

UnitPosition FirstPositionOfUnit(uint16_t unit)
{
    // Built once, on first use; thread-safe by the language's rules for
    // function-local statics, and read-only afterwards.
    static const std::vector<UnitPosition> index = BuildIndex();
    return index[unit];
}

} // namespace wcbridge
