// The four constant tables, indexed by table number: 0 = code page 932,
// 1 = 936, 2 = 949, 3 = 950. Each lists its codes in ascending order, the
// 256 single bytes first, so an index below 256 is the byte itself.
#pragma once

#include <cstdint>
#include <span>

namespace wcbridge {

struct MbcsEntry {
    uint16_t code;
    uint16_t unit;
};

struct CodePageTable {
    const MbcsEntry* entries;
    uint32_t count;
};

inline constexpr int kTableCount = 4;
inline constexpr uint32_t kSingleByteCount = 256;
inline constexpr uint16_t kLeadByteUnit = 0xFFFF;
inline constexpr uint16_t kUndefinedUnit = 0xFFFE;

// Generated at build time.
extern const CodePageTable kCodePageTables[kTableCount];

inline bool IsTableNumber(int32_t table)
{
    return table >= 0 && table < kTableCount;
}

inline std::span<const MbcsEntry> TableEntries(int table)
{
    return {kCodePageTables[table].entries, kCodePageTables[table].count};
}

} // namespace wcbridge
