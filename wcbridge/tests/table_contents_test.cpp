// The generated tables hold what the four code pages define, in the order the
// lookups rely on.
#include "code_page_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using wcbridge::MbcsEntry;
using wcbridge::TableEntries;

struct ByteRange {
    unsigned first;
    unsigned last;
    bool Contains(unsigned b) const { return b >= first && b <= last; }
};

struct Block {   // lead bytes firstLead..lastLead, each with trails firstTrail..lastTrail
    unsigned firstLead, lastLead, firstTrail, lastTrail;
    bool Contains(unsigned code) const
    {
        // Lead and trail are tested separately, so a block is a rectangle, not a span of codes.
        // With leads 0xF0 to 0xF9 and trails 0x40 to 0xFC, code 0xF0FD is outside although it lies
        // between 0xF040 and 0xF9FC.
        const unsigned lead = code >> 8, trail = code & 0xFF;
        return lead >= firstLead && lead <= lastLead && trail >= firstTrail && trail <= lastTrail;
    }
};

struct TableFacts {
    int codePage;
    size_t entries;
    std::vector<ByteRange> leadBytes;
    ByteRange katakana;          // empty when last < first
    std::vector<Block> userDefined;
    std::vector<unsigned> withheld;
    // Counts units, not codes, and looks at double-byte rows only.
    size_t unitsUnderSeveralCodes;
};

// Rows stand in table-number order, because the fixture uses one number to index both this array
// and the tables. The entry counts include the 256 single-byte rows.
const TableFacts kFacts[] = {
    {932, 7980, {{0x81, 0x9F}, {0xE0, 0xFC}}, {0xA1, 0xDF}, {{0xF0, 0xF9, 0x40, 0xFC}}, {}, 396},
    {936, 22047, {{0x81, 0xFE}}, {1, 0},
     {{0xAA, 0xAF, 0xA1, 0xFE}, {0xF8, 0xFE, 0xA1, 0xFE}, {0xA1, 0xA7, 0x40, 0xA0}}, {}, 0},
    {949, 17302, {{0x81, 0xFE}}, {1, 0}, {{0xC9, 0xC9, 0xA1, 0xFE}, {0xFE, 0xFE, 0xA1, 0xFE}}, {0xA2E6, 0xA2E7}, 0},
    {950, 13758, {{0x81, 0xFE}}, {1, 0},
     {{0x81, 0xA0, 0x40, 0xFE}, {0xC6, 0xC8, 0xA1, 0xFE}, {0xFA, 0xFE, 0x40, 0xFE}}, {0xA3E1}, 10},
};

// The test parameter is the table number, so each TEST_P below runs once per code page.
class TableContents : public testing::TestWithParam<int> {
protected:
    const TableFacts& Facts() const { return kFacts[GetParam()]; }
    std::span<const MbcsEntry> Entries() const { return TableEntries(GetParam()); }
};

TEST_P(TableContents, HasItsSizeAndAscendingUniqueCodes)
{
    const auto entries = Entries();
    // A wrong size ends the test before the loop. The strict comparison below rejects duplicates
    // as well as disorder; the binary search for double-byte codes needs the order.
    ASSERT_EQ(entries.size(), Facts().entries);
    for (size_t i = 1; i < entries.size(); ++i)
        ASSERT_LT(entries[i - 1].code, entries[i].code) << "at index " << i;
}

TEST_P(TableContents, SingleByteRowsFollowTheCodePage)
{
    const auto entries = Entries();
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
        // The lookup uses a single byte directly as an index, which is right only while row b
        // holds code b.
        ASSERT_EQ(entries[b].code, b);
        bool lead = false;
        for (const ByteRange& r : Facts().leadBytes)
            lead = lead || r.Contains(b);
        // The branches go from ASCII to lead bytes to katakana, and whatever remains must be
        // undefined. In table 932, byte 0xB1 must give 0xFF61 + 0x10 = 0xFF71, while 0xA0 fits no
        // range and must give 0xFFFE.
        if (b < 0x80)
            EXPECT_EQ(entries[b].unit, b);
        else if (lead)
            EXPECT_EQ(entries[b].unit, 0xFFFF);
        else if (Facts().katakana.Contains(b))
            EXPECT_EQ(entries[b].unit, 0xFF61 + (b - 0xA1));
        else
            EXPECT_EQ(entries[b].unit, 0xFFFE);
    }
}

TEST_P(TableContents, DoubleBytesAreWholeCharactersOfTheCodePageOnly)
{
    // The first 256 rows are skipped because they may hold the lead-byte and undefined markers,
    // which the last check below forbids here.
    for (const MbcsEntry& e : Entries().subspan(256)) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << e.code);
        bool leadOk = false;
        for (const ByteRange& r : Facts().leadBytes)
            leadOk = leadOk || r.Contains(e.code >> 8);
        EXPECT_TRUE(leadOk);
        for (const Block& block : Facts().userDefined)
            EXPECT_FALSE(block.Contains(e.code));
        for (unsigned code : Facts().withheld)
            EXPECT_NE(e.code, code);
        EXPECT_FALSE(e.unit >= 0xE000 && e.unit <= 0xF8FF) << "private use";
        EXPECT_NE(e.unit, 0x20AC) << "euro sign";
        // A double-byte row holding 0xFFFE or 0xFFFF could not be told from a marker by a caller
        // of the lookup.
        EXPECT_LT(e.unit, 0xFFFE);
    }
}

TEST_P(TableContents, UnitsUnderSeveralCodesAreTheKnownDuplicates)
{
    std::map<uint16_t, int> codesPerUnit;
    for (const MbcsEntry& e : Entries().subspan(256))
        ++codesPerUnit[e.unit];
    size_t shared = 0;
    // The comparison adds 0 or 1, so a unit under three codes, such as 0xFFE2 in table 932, still
    // counts once.
    for (const auto& [unit, count] : codesPerUnit)
        shared += count > 1;
    EXPECT_EQ(shared, Facts().unitsUnderSeveralCodes);
}

INSTANTIATE_TEST_SUITE_P(AllTables, TableContents, testing::Range(0, wcbridge::kTableCount),
                         [](const testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, and they must be unique; this gives names such as
                             // CodePage932.
                             return "CodePage" + std::to_string(kFacts[info.param].codePage);
                         });

TEST(TableContents, SharedUnitsSitUnderTheirKnownCodes)
{
    const struct {
        int table;
        uint16_t unit;
        std::set<uint16_t> codes;
    } cases[] = {
        {0, 0x2252, {0x81E0, 0x8790}},
        {0, 0xFFE2, {0x81CA, 0xEEF9, 0xFA54}},
        {3, 0x5341, {0xA2CC, 0xA451}},
        {3, 0x5345, {0xA2CE, 0xA4CA}},
        {3, 0x2550, {0xA2A4, 0xF9F9}},
    };
    for (const auto& c : cases) {
        // Collecting from the whole table and comparing sets catches an extra code as well as a
        // missing one, which the duplicate count alone could not pin to a unit.
        std::set<uint16_t> codes;
        for (const MbcsEntry& e : TableEntries(c.table))
            if (e.unit == c.unit)
                codes.insert(e.code);
        EXPECT_EQ(codes, c.codes) << "table " << c.table << " unit 0x" << std::hex << c.unit;
    }
}

} // namespace
