// Constants of the compound-file binary format. Files are written as
// version 3 (512-byte sectors); version 4 (4096-byte sectors) is read too.
#pragma once

#include <cstdint>

namespace storage_detail {

inline constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

inline constexpr uint32_t kHeaderSize = 512;
inline constexpr uint32_t kSectorShiftV3 = 9;
inline constexpr uint32_t kSectorShiftV4 = 12;
// 512 bytes, the same as kHeaderSize, so in version 3 sector n starts at byte (n + 1) * 512.
inline constexpr uint32_t kSectorSize = 1u << kSectorShiftV3;
inline constexpr uint32_t kMiniSectorShift = 6;
// 64 bytes, so eight mini sectors fill one 512-byte sector.
inline constexpr uint32_t kMiniSectorSize = 1u << kMiniSectorShift;
// A stream of 4095 bytes lives in the mini stream, one of 4096 in regular sectors.
inline constexpr uint32_t kMiniStreamCutoff = 4096;
// Four entries fit a 512-byte sector and 32 a 4096-byte one.
inline constexpr uint32_t kDirEntrySize = 128;
inline constexpr uint16_t kByteOrderMark = 0xFFFE;
inline constexpr uint16_t kMinorVersion = 0x003E;
inline constexpr uint16_t kMajorVersion3 = 3;
inline constexpr uint16_t kMajorVersion4 = 4;
// The list starts at header::kDifat: 76 + 109 * 4 = 512, exactly the end of the header.
inline constexpr uint32_t kHeaderDifatEntries = 109;

// Sector numbers with a meaning of their own.
inline constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
// Equal to kNoStream, but this one stands in sector tables and kNoStream in the links between
// directory entries.
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry types and colours.
inline constexpr uint8_t kTypeUnused = 0;
inline constexpr uint8_t kTypeStorage = 1;
inline constexpr uint8_t kTypeStream = 2;
inline constexpr uint8_t kTypeRoot = 5;
inline constexpr uint8_t kColourRed = 0;
inline constexpr uint8_t kColourBlack = 1;

// Names hold at most 31 UTF-16 units plus the terminator in 64 bytes.
inline constexpr uint32_t kMaxNameLength = 31;

// Header field offsets.
namespace header {
inline constexpr uint32_t kClsid = 8;
// Several names in this namespace repeat outer ones: header::kMinorVersion is the offset 24, the
// outer kMinorVersion the value stored there. Keep the qualifier, or an offset is silently taken
// for a value.
inline constexpr uint32_t kMinorVersion = 24;
inline constexpr uint32_t kMajorVersion = 26;
inline constexpr uint32_t kByteOrder = 28;
inline constexpr uint32_t kSectorShift = 30;
inline constexpr uint32_t kMiniSectorShift = 32;
inline constexpr uint32_t kDirSectorCount = 40;
inline constexpr uint32_t kFatSectorCount = 44;
inline constexpr uint32_t kFirstDirSector = 48;
inline constexpr uint32_t kTransactionSignature = 52;
inline constexpr uint32_t kMiniStreamCutoff = 56;
inline constexpr uint32_t kFirstMiniFatSector = 60;
inline constexpr uint32_t kMiniFatSectorCount = 64;
inline constexpr uint32_t kFirstDifatSector = 68;
inline constexpr uint32_t kDifatSectorCount = 72;
inline constexpr uint32_t kDifat = 76;
} // namespace header

// Directory entry field offsets.
namespace dirent {
inline constexpr uint32_t kName = 0;
// Counts bytes, terminator included: "Root Entry" has 10 units and gives 22.
inline constexpr uint32_t kNameLength = 64;
inline constexpr uint32_t kType = 66;
inline constexpr uint32_t kColour = 67;
// The left, right and child links are directory entry indexes, not sector numbers.
inline constexpr uint32_t kLeft = 68;
inline constexpr uint32_t kRight = 72;
inline constexpr uint32_t kChild = 76;
inline constexpr uint32_t kClsid = 80;
inline constexpr uint32_t kStateBits = 96;
inline constexpr uint32_t kCreated = 100;
inline constexpr uint32_t kModified = 108;
inline constexpr uint32_t kStartSector = 116;
// Eight bytes wide, so it ends the 128-byte entry.
inline constexpr uint32_t kSize = 120;
} // namespace dirent

inline constexpr char16_t kRootEntryName[] = u"Root Entry";

} // namespace storage_detail
