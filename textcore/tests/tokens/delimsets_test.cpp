// The byte sets are the code-page 1252 forms of the wide sets, less the line
// separator, in the same order.
#include "textcore/delimsets.h"
#include "textcore/zefconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts a wide set to code page 1252 without U+2028, which that page cannot express, so that it
// can be compared with its byte set as a whole string, order included.
std::string In1252WithoutLineSeparator(const WCHAR* set)
{
    std::u16string wide;
    for (const WCHAR* p = set; *p != 0; ++p)
        if (*p != 0x2028)
            wide += *p;
    std::string bytes(wide.size() * 2, '\0');
    const int n = zefWideCharToMultiByte(1252, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), NULL, NULL);
    bytes.resize(static_cast<size_t>(n));
    return bytes;
}

TEST(DelimiterSetsTest, ByteSetsMirrorTheWideSets)
{
    // The lengths are pinned as well, since a character lost from both forms would still compare
    // equal. The last two sets are checked by length alone.
    EXPECT_EQ(std::char_traits<WCHAR>::length(g_szDelim), 25u);
    EXPECT_EQ(std::char_traits<WCHAR>::length(g_szAltDelim), 8u);
    EXPECT_EQ(std::char_traits<WCHAR>::length(g_szPunct), 21u);
    EXPECT_EQ(std::char_traits<WCHAR>::length(g_szSeps), 6u);
    EXPECT_EQ(In1252WithoutLineSeparator(g_szDelim), std::string(g_szTDelim));
    EXPECT_EQ(In1252WithoutLineSeparator(g_szAltDelim), std::string(g_szTAltDelim));
}

} // namespace
