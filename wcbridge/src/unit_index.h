// From a UTF-16 unit to the first place it stands in the tables.
#pragma once

#include <cstdint>

namespace wcbridge {

struct UnitPosition {
    uint16_t table;
    uint16_t index;
};

// The first table (in table-number order) holding the unit, and the lowest
// entry index there; {0, 0} when no table holds it.
UnitPosition FirstPositionOfUnit(uint16_t unit);

} // namespace wcbridge
