// The indexed lookups give exactly what a plain scan of the tables gives, for
// every code and every unit.
#include "wcbridge/wcbridge.h"

#include "linear_scan.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FastLookup, MBCS2UniMatchesScanForEveryCode)
{
    for (int32_t table = 0; table < wcbridge::kTableCount; ++table) {
        for (uint32_t code = 0; code <= 0xFFFF; ++code) {
            const uint16_t expected = wcbridge::ScanUnitOfCode(table, code);
            const uint16_t got = MBCS2Uni(table, code);
            // FAIL returns from the test, so a broken table reports its first wrong code instead
            // of up to 65,536 of them.
            if (got != expected)
                FAIL() << "table " << table << " code 0x" << std::hex << code << ": 0x" << got << ", scan 0x" << expected;
        }
    }
}

TEST(FastLookup, Uni2MBCSMatchesScanForEveryUnit)
{
    // The range takes in 0xFFFF and 0xFFFE, which many single-byte rows share, so the choice of
    // the first position is tested too. For a unit in no table both sides must give {0, 0}.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const wcbridge::UnitPosition expected = wcbridge::ScanFirstPositionOfUnit(static_cast<uint16_t>(unit));
        MBCSPOS* got = Uni2MBCS(unit);
        ASSERT_NE(got, nullptr);
        const bool same = got->wTable == expected.table && got->wIndex == expected.index;
        // The values are copied so that the record can be freed before FAIL leaves the function,
        // while the message can still print them.
        const MBCSPOS copy = *got;
        std::free(got);
        if (!same)
            FAIL() << "unit 0x" << std::hex << unit << ": {" << std::dec << copy.wTable << ", " << copy.wIndex
                   << "}, scan {" << expected.table << ", " << expected.index << "}";
    }
}

} // namespace
