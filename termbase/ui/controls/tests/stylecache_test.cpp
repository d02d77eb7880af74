// A language's style cache hands out one shared style per key.
#include "termbase/ui/stylecache.h"

#include "termbase/tbstylefont.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StyleCache, OneStylePerKeyMadeFromTheKeyAndNoneForAnEmptyKey)
{
    CStyleFont bold;
    bold.SetBold(TRUE);
    bold.SetFaceName("Noto Sans");
    const CString key = StyleKey(bold.ToString(), 0);

    CStyleCache cache;
    EXPECT_EQ(nullptr, cache.GetStyle(""));
    EXPECT_EQ(nullptr, cache.Find(key));
    CStyleFont* style = cache.GetStyle(key);
    ASSERT_NE(nullptr, style);
    EXPECT_EQ(style, cache.GetStyle(key));
    EXPECT_EQ(style, cache.Find(key));
    EXPECT_EQ(700, style->GetLogFont()->lfWeight);
    EXPECT_STREQ("Noto Sans", style->GetLogFont()->lfFaceName);
    // Keys are compared whole and with case.
    EXPECT_NE(style, cache.GetStyle(StyleKey(bold.ToString(), 1)));

    cache.RemoveAll();
    EXPECT_EQ(nullptr, cache.Find(key));
}

} // namespace
