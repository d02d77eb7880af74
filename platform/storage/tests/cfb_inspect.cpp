/*
 * Decodes compound-file bytes into a CfbView. Inspect takes the FAT sector numbers from the
 * header, loads the FAT, and then follows chains through it to the mini FAT and the directory.
 * That order is needed because Chain walks view.fat. Bytes are read with at(), so an offset past
 * the end throws instead of reading on.
 */
#include "cfb_inspect.h"

namespace storage_test {

uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(Le16(bytes, at)) | (static_cast<uint32_t>(Le16(bytes, at + 2)) << 16);
}

void SetLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint32_t> CfbView::Chain(uint32_t start) const
{
    std::vector<uint32_t> chain;
    // End and free marks are larger than any index and stop the walk. A looping chain stops at one
    // entry more than the table has, for example 129 for 128.
    for (uint32_t id = start; id < fat.size() && chain.size() <= fat.size(); id = fat[id])
        chain.push_back(id);
    return chain;
}

std::vector<uint32_t> CfbView::MiniChain(uint32_t start) const
{
    std::vector<uint32_t> chain;
    for (uint32_t id = start; id < miniFat.size() && chain.size() <= miniFat.size(); id = miniFat[id])
        chain.push_back(id);
    return chain;
}

size_t CfbView::FatEntryOffset(uint32_t id) const
{
    const uint32_t perSector = sectorSize / 4;
    // With 512-byte sectors there are 128 entries in each, so id 130 is entry 2 of the second FAT
    // sector, 8 bytes in.
    return SectorOffset(fatSectors.at(id / perSector)) + 4 * (id % perSector);
}

const DirEntry* CfbView::Find(const std::u16string& name) const
{
    for (const DirEntry& entry : entries) {
        if (entry.type != 0 && entry.name == name)
            return &entry;
    }
    return nullptr;
}

CfbView Inspect(const std::vector<uint8_t>& bytes)
{
    CfbView view;
    view.bytes = bytes;
    view.sectorSize = 1u << Le16(bytes, 30);
    const uint32_t fatCount = Le32(bytes, 44);
    // The header has room for 109 FAT sector numbers; further ones are not read.
    for (uint32_t i = 0; i < fatCount && i < 109; ++i)
        view.fatSectors.push_back(Le32(bytes, 76 + 4 * i));
    for (uint32_t sector : view.fatSectors) {
        for (uint32_t i = 0; i < view.sectorSize / 4; ++i)
            view.fat.push_back(Le32(bytes, view.SectorOffset(sector) + 4 * i));
    }
    for (uint32_t sector : view.Chain(Le32(bytes, 60))) {
        for (uint32_t i = 0; i < view.sectorSize / 4; ++i)
            view.miniFat.push_back(Le32(bytes, view.SectorOffset(sector) + 4 * i));
    }
    for (uint32_t sector : view.Chain(Le32(bytes, 48))) {
        for (uint32_t i = 0; i < view.sectorSize / 128; ++i) {
            DirEntry entry;
            entry.offset = view.SectorOffset(sector) + 128 * i;
            const size_t at = entry.offset;
            entry.nameBytes = Le16(bytes, at + 64);
            // nameBytes includes the terminator: "Doc" has 8, giving 4 units, of which 3 are kept.
            // Zero gives an empty name.
            for (uint32_t c = 0; c + 1 < entry.nameBytes / 2u && c < 32; ++c)
                entry.name.push_back(static_cast<char16_t>(Le16(bytes, at + 2 * c)));
            entry.type = bytes.at(at + 66);
            entry.colour = bytes.at(at + 67);
            entry.left = Le32(bytes, at + 68);
            entry.right = Le32(bytes, at + 72);
            entry.child = Le32(bytes, at + 76);
            entry.start = Le32(bytes, at + 116);
            entry.size = Le32(bytes, at + 120) | (static_cast<uint64_t>(Le32(bytes, at + 124)) << 32);
            view.entries.push_back(entry);
        }
    }
    return view;
}

} // namespace storage_test
