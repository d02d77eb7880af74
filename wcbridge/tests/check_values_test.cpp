// Known codes and units of the four code pages, through the exported calls.
#include "wcbridge/wcbridge.h"

#include "code_page_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct CodeCase {
    int32_t table;
    uint32_t code;
    uint16_t unit;
};

TEST(MBCS2Uni, MapsKnownCodes)
{
    const CodeCase cases[] = {
        {0, 0x82A0, 0x3042},   // hiragana a
        {1, 0xB0A1, 0x554A},
        {2, 0xB0A1, 0xAC00},   // first hangul syllable
        {3, 0xA440, 0x4E00},
        {0, 0x41, 0x41},
        {0, 0xA1, 0xFF61},     // half-width katakana
        {0, 0xDF, 0xFF9F},
        {0, 0x815F, 0xFF3C},   // the code page's own assignments, not JIS
        {0, 0x8160, 0xFF5E},
        {3, 0xA145, 0x2027},
        {3, 0xF9FE, 0x2593},   // vendor extension the code page has
        // Lead bytes and undefined single bytes.
        {0, 0x81, 0xFFFF},
        {0, 0xFC, 0xFFFF},
        {0, 0xA0, 0xFFFE},
        {0, 0x80, 0xFFFE},
        {0, 0xFD, 0xFFFE},
        {1, 0x80, 0xFFFE},     // euro sign in the converter, not in the table
        {1, 0xFE, 0xFFFF},
        {1, 0xFF, 0xFFFE},
        {3, 0x80, 0xFFFE},
        // User-defined, withheld and unassigned double-byte codes.
        {0, 0xF040, 0xFFFE},
        {0, 0xF9FC, 0xFFFE},
        {1, 0xAAA1, 0xFFFE},
        {1, 0xA140, 0xFFFE},
        {1, 0xFE50, 0xFFFE},   // private-use in the code page
        {2, 0xA2E6, 0xFFFE},
        {2, 0xA2E7, 0xFFFE},
        {2, 0xC9A1, 0xFFFE},
        {3, 0xA3E1, 0xFFFE},
        {3, 0xC6A1, 0xFFFE},
        {3, 0xC740, 0xFFFE},   // private-use in the code page
        {3, 0x8140, 0xFFFE},
        {0, 0x8240, 0xFFFE},   // unassigned
        {0, 0x82FF, 0xFFFE},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(MBCS2Uni(c.table, c.code), c.unit) << "table " << c.table << " code 0x" << std::hex << c.code;
}

TEST(MBCS2Uni, CodesAboveFFFFAreUndefinedInEveryTable)
{
    for (int32_t table = 0; table < 4; ++table) {
        for (uint32_t code : {0x10000u, 0x10041u, 0x182A0u, 0xFFFFFFFFu})
            EXPECT_EQ(MBCS2Uni(table, code), 0xFFFE) << "table " << table << " code 0x" << std::hex << code;
    }
}

TEST(MBCS2Uni, TableNumberOutsideRangeGivesUndefinedInsteadOfReadingPastTables)
{
    for (int32_t table : {-1, 4, 5, INT32_MIN, INT32_MAX})
        EXPECT_EQ(MBCS2Uni(table, 0x41), 0xFFFE) << "table " << table;
}

struct UnitCase {
    uint32_t unit;
    uint16_t table;
    uint16_t code;   // the code of the entry found
    int index;       // its index, where known; -1 otherwise
};

TEST(Uni2MBCS, GivesFirstPosition)
{
    const UnitCase cases[] = {
        {0x0041, 0, 0x41, 65},
        {0x2252, 0, 0x81E0, 385},    // also under 0x8790; the lower code wins
        {0xFFE2, 0, 0x81CA, -1},     // also under 0xEEF9 and 0xFA54
        {0xAC00, 2, 0xB0A1, 8282},
        {0x554A, 1, 0xB0A1, -1},     // not in 932
        {0xFF61, 0, 0xA1, 0xA1},     // single byte: the index is the byte
        {0xFFFF, 0, 0x81, 129},      // lead byte
        {0xFFFE, 0, 0x80, 128},      // undefined byte
        {0x20AC, 0, 0x00, 0},        // in no table
        {0x0E01, 0, 0x00, 0},
        {0x0000, 0, 0x00, 0},
        {0x10041, 0, 0x41, 65},      // only the low 16 bits count
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit 0x" << std::hex << c.unit);
        std::unique_ptr<MBCSPOS, decltype(&std::free)> pos(Uni2MBCS(c.unit), &std::free);
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(pos->wTable, c.table);
        if (c.index >= 0) {
            EXPECT_EQ(pos->wIndex, c.index);
        }
        const auto entries = wcbridge::TableEntries(pos->wTable);
        ASSERT_LT(pos->wIndex, entries.size());
        EXPECT_EQ(entries[pos->wIndex].code, c.code);
    }
}

} // namespace
