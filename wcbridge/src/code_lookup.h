// From a code to its UTF-16 unit.
#pragma once

#include <cstdint>

namespace wcbridge {

// The unit of the code in the table, or kUndefinedUnit when the table (or
// the table number) has no such code.
uint16_t UnitOfCode(int32_t table, uint32_t code);

} // namespace wcbridge
