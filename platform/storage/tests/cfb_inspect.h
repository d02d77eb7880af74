// A small reader of compound-file bytes, written apart from the library, to
// check what the library writes against the format and to damage files on
// purpose. It trusts its input: tests give it files the library wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace storage_test {

inline constexpr uint32_t kEnd = 0xFFFFFFFE;
inline constexpr uint32_t kFree = 0xFFFFFFFF;
inline constexpr uint32_t kFatMark = 0xFFFFFFFD;
inline constexpr uint32_t kNone = 0xFFFFFFFF;

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at);
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at);
void SetLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

struct DirEntry {
    std::u16string name;
    uint16_t nameBytes = 0;
    uint8_t type = 0;
    uint8_t colour = 0;
    uint32_t left = kNone;
    uint32_t right = kNone;
    uint32_t child = kNone;
    uint32_t start = 0;
    uint64_t size = 0;
    size_t offset = 0; // of the entry in the file
};

struct CfbView {
    std::vector<uint8_t> bytes;
    uint32_t sectorSize = 512;
    std::vector<uint32_t> fatSectors; // from the header's DIFAT
    std::vector<uint32_t> fat;
    std::vector<uint32_t> miniFat;
    std::vector<DirEntry> entries;

    size_t SectorOffset(uint32_t id) const { return (static_cast<size_t>(id) + 1) * sectorSize; }
    // Sector numbers of a chain; stops after as many steps as there are sectors.
    std::vector<uint32_t> Chain(uint32_t start) const;
    std::vector<uint32_t> MiniChain(uint32_t start) const;
    // Offset in the file of a FAT entry.
    size_t FatEntryOffset(uint32_t id) const;
    const DirEntry* Find(const std::u16string& name) const;
};

CfbView Inspect(const std::vector<uint8_t>& bytes);

} // namespace storage_test
