// Outside callers bind the two calls by their plain names.
#include "wcbridge/wcbridge.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>

namespace {

TEST(WcbridgeExports, BindByUndecoratedName)
{
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL
    // keeps the library's symbols out of the global scope.
    void* library = dlopen(WCBRIDGE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    using Mbcs2UniFn = uint16_t (*)(int32_t, uint32_t);
    using Uni2MbcsFn = MBCSPOS* (*)(uint32_t);
    // dlsym matches the exact string, so this finds the function only if it has C linkage and
    // default visibility.
    auto mbcs2Uni = reinterpret_cast<Mbcs2UniFn>(dlsym(library, "MBCS2Uni"));
    auto uni2Mbcs = reinterpret_cast<Uni2MbcsFn>(dlsym(library, "Uni2MBCS"));
    ASSERT_NE(mbcs2Uni, nullptr);
    ASSERT_NE(uni2Mbcs, nullptr);

    EXPECT_EQ(mbcs2Uni(2, 0xB0A1), 0xAC00);
    MBCSPOS* pos = uni2Mbcs(0xAC00);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->wTable, 2);
    EXPECT_EQ(pos->wIndex, 8282);
    std::free(pos);

    // The tables and lookups behind them stay inside.
    EXPECT_EQ(dlsym(library, "_ZN8wcbridge17kCodePageTablesE"), nullptr);
    dlclose(library);
}

TEST(WcbridgeExports, PositionRecordIsFourBytes)
{
    // A caller that binds by name may declare the record itself, so its layout is part of the
    // interface: two 16-bit fields with no padding.
    EXPECT_EQ(sizeof(MBCSPOS), 4u);
    EXPECT_EQ(offsetof(MBCSPOS, wTable), 0u);
    EXPECT_EQ(offsetof(MBCSPOS, wIndex), 2u);
}

} // namespace
