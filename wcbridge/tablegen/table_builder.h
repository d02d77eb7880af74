// Builds one table from its rules and the system's converter.
#pragma once

#include "code_page_decoder.h"
#include "table_layouts.h"

#include <cstdint>
#include <vector>

namespace wcbridge::tablegen {

struct TableEntry {
    uint16_t code;
    uint16_t unit;
};

// What the converter knows that the table leaves out, for the build log.
struct DroppedCodes {
    uint32_t userDefined = 0;   // in the table's user-defined blocks
    uint32_t privateUse = 0;    // elsewhere, but the converter gives a private-use unit
    uint32_t withheld = 0;
    uint32_t beyondBmp = 0;     // decodes to more than one UTF-16 unit
};

struct BuiltTable {
    std::vector<TableEntry> entries;   // ascending by code, single bytes first
    DroppedCodes dropped;
};

inline constexpr uint16_t kLeadByteUnit = 0xFFFF;
inline constexpr uint16_t kUndefinedUnit = 0xFFFE;

// Throws std::runtime_error when the converter contradicts a single-byte row.
BuiltTable BuildTable(const TableLayout& desc, const CodePageDecoder& decoder);

} // namespace wcbridge::tablegen
