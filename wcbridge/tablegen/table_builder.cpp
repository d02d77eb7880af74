/*
 * Builds one code page's table from a layout and a converter, which divide the work differently
 * for the two kinds of code. For single bytes the layout supplies the unit and the converter only
 * confirms the character runs; a mismatch throws. For double bytes the converter supplies the unit
 * and the layout only takes codes away. Rows are appended in ascending code order, so the result
 * needs no sorting.
 */
#include "table_builder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace wcbridge::tablegen {

namespace {

bool IsLeadByte(const TableLayout& desc, unsigned byte)
{
    return std::any_of(desc.leadBytes.begin(), desc.leadBytes.end(),
                       [byte](const ByteRun& run) { return byte >= run.first && byte <= run.last; });
}

// A user-defined character is the user's, not the code page's: converters give
// them private-use units, and the table leaves them out wherever they lie.
bool IsPrivateUse(char32_t ch)
{
    return ch >= 0xE000 && ch <= 0xF8FF;
}

uint16_t SingleByteUnit(const TableLayout& desc, const CodePageDecoder& decoder, unsigned byte)
{
    // Lead bytes are settled before the converter is asked, since alone they are not a whole code.
    if (IsLeadByte(desc, byte))
        return kLeadByteUnit;
    for (const CharacterRun& run : desc.characters) {
        if (byte < run.first || byte > run.last)
            continue;
        // Units run in step with the bytes: in a run that starts at 0xA1 with U+FF61, byte 0xB1
        // gives 0xFF61 + 0x10 = U+FF71.
        const uint16_t unit = static_cast<uint16_t>(run.firstUnit + (byte - run.first));
        // A converter that gets these wrong cannot be trusted with the rest.
        const std::array<unsigned char, 1> bytes {static_cast<unsigned char>(byte)};
        const auto decoded = decoder.Decode(bytes);
        if (!decoded || *decoded != unit) {
            char message[160];
            if (decoded)
                std::snprintf(message, sizeof message, "%s decodes byte 0x%02X to U+%04X, the table wants U+%04X",
                              desc.converterName, byte, static_cast<unsigned>(*decoded), unit);
            else
                std::snprintf(message, sizeof message, "%s cannot decode byte 0x%02X, the table wants U+%04X",
                              desc.converterName, byte, unit);
            throw std::runtime_error(message);
        }
        return unit;
    }
    // Bytes the converter may still map (euro sign, private use): the table's
    // rows say undefined.
    return kUndefinedUnit;
}

bool IsWithheld(const TableLayout& desc, uint16_t code)
{
    return std::find(desc.withheldCodes.begin(), desc.withheldCodes.end(), code) != desc.withheldCodes.end();
}

bool IsUserDefined(const TableLayout& desc, uint16_t code)
{
    return std::any_of(desc.userDefined.begin(), desc.userDefined.end(),
                       [code](const CodeBlock& block) { return block.Contains(code); });
}

} // namespace

BuiltTable BuildTable(const TableLayout& desc, const CodePageDecoder& decoder)
{
    BuiltTable table;
    table.entries.reserve(desc.expectedEntries);
    for (unsigned byte = 0; byte < 0x100; ++byte)
        table.entries.push_back({static_cast<uint16_t>(byte), SingleByteUnit(desc, decoder, byte)});

    // Lead outside, trail inside, both rising: this keeps the codes ascending, which the binary
    // search over the finished table depends on.
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        if (!IsLeadByte(desc, lead))
            continue;
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
            const std::array<unsigned char, 2> bytes {static_cast<unsigned char>(lead),
                                                      static_cast<unsigned char>(trail)};
            const auto decoded = decoder.Decode(bytes);
            // Pairs the converter rejects are skipped without being counted; the dropped counters
            // cover only codes it can decode.
            if (!decoded)
                continue;
            // The first matching reason takes the count, so a user-defined code that decodes to a
            // private-use unit adds to userDefined alone. The test against 0xFFFF must precede the
            // narrowing cast, or U+20000 would be stored as unit 0.
            if (IsUserDefined(desc, code))
                ++table.dropped.userDefined;
            else if (IsWithheld(desc, code))
                ++table.dropped.withheld;
            else if (IsPrivateUse(*decoded))
                ++table.dropped.privateUse;
            else if (*decoded > 0xFFFF)
                ++table.dropped.beyondBmp;
            else
                table.entries.push_back({code, static_cast<uint16_t>(*decoded)});
        }
    }
    return table;
}

} // namespace wcbridge::tablegen
