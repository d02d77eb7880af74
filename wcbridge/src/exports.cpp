// The library's two exports.
#include "wcbridge/wcbridge.h"

#include "code_lookup.h"
#include "unit_index.h"

#include <cstdlib>

extern "C" uint16_t MBCS2Uni(int32_t nTable, uint32_t nCode)
{
    return wcbridge::UnitOfCode(nTable, nCode);
}

extern "C" MBCSPOS* Uni2MBCS(uint32_t nUnit)
{
    // calloc, so a caller that frees with free() matches the allocator.
    auto* pos = static_cast<MBCSPOS*>(std::calloc(1, sizeof(MBCSPOS)));
    if (!pos)
        return nullptr;
    const wcbridge::UnitPosition found = wcbridge::FirstPositionOfUnit(static_cast<uint16_t>(nUnit & 0xFFFF));
    pos->wTable = found.table;
    pos->wIndex = found.index;
    return pos;
}
