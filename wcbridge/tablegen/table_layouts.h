// What each of the four tables holds: the single-byte rows, which codes lead
// a double-byte code, and which double-byte codes stay out of the table.
#pragma once

#include <cstdint>
#include <vector>

namespace wcbridge::tablegen {

struct ByteRun {
    uint8_t first;
    uint8_t last;
};

// Single bytes that stand for characters: first..last map to
// firstUnit..firstUnit + (last - first).
struct CharacterRun {
    uint8_t first;
    uint8_t last;
    char16_t firstUnit;
};

// Lead bytes firstLead..lastLead, each with trail bytes firstTrail..lastTrail.
struct CodeBlock {
    uint8_t firstLead;
    uint8_t lastLead;
    uint8_t firstTrail;
    uint8_t lastTrail;

    bool Contains(uint16_t code) const;
};

struct TableLayout {
    int number;
    int codePage;
    const char* converterName;   // iconv name of the code page
    uint32_t expectedEntries;    // single-byte rows included
    std::vector<CharacterRun> characters;
    std::vector<ByteRun> leadBytes;
    std::vector<CodeBlock> userDefined;
    std::vector<uint16_t> withheldCodes;   // characters the code page has but the table leaves out
};

// The four tables in table-number order.
const std::vector<TableLayout>& TableLayouts();

} // namespace wcbridge::tablegen
