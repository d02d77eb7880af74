// Where lines may break: kinsoku rules of the East Asian code pages, and the
// script layer's analysis for all others.
#include "termbase/ui/linebreak.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// '|' where a line may break before the character (0x01, 0x02 or 0x08), '.' where not.
std::string Breaks(int codePage, const std::u16string& text)
{
    std::vector<BYTE> flags(text.size());
    SCRIPT_ANALYSIS analysis{};
    EXPECT_EQ(0, GetLineBreakFlags(codePage, text.data(), static_cast<int>(text.size()), &analysis, flags.data()));
    std::string marks;
    for (BYTE f : flags)
        marks += (f & (kBreakSoft | kBreakWhiteSpace | kBreakWordStop)) != 0 ? '|' : '.';
    return marks;
}

struct Case {
    int codePage;
    std::u16string text;
    std::string breaks;
};

class KinsokuRules : public ::testing::TestWithParam<Case> {};

TEST_P(KinsokuRules, AllowBreaksOnlyWhereTheRulesLetThem)
{
    EXPECT_EQ(GetParam().breaks, Breaks(GetParam().codePage, GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, KinsokuRules,
    ::testing::Values(
        // A closing bracket may not start a line.
        Case{932, u"\u3042\u300D\u3044", "|.|"},
        // An opening bracket may not end one.
        Case{932, u"\uFF08\u8A9E\u6587", "|.|"},
        // ... nor when it is the last character.
        Case{932, u"\u3042\uFF08", "|."},
        // ASCII closing punctuation also holds the character before it.
        Case{950, u"\u4E2D\u6587!", "|.."}, Case{936, u"\u4E2D\u6587!", "|.."},
        // A blank lets a line start with anything.
        Case{932, u"\u3042 \u3002", "|||"},
        Case{949, u"\uD55C(\uAE00)", "||.."}));

TEST(LineBreakFlags, OtherCodePagesGetTheScriptLayersAnalysis)
{
    const std::u16string text = u"two words";
    SCRIPT_ANALYSIS analysis{};
    std::vector<SCRIPT_LOGATTR> expected(text.size());
    ScriptBreak(text.data(), static_cast<int>(text.size()), &analysis, expected.data());
    for (int codePage : {0, 1252}) {
        std::vector<BYTE> flags(text.size());
        GetLineBreakFlags(codePage, text.data(), static_cast<int>(text.size()), &analysis, flags.data());
        EXPECT_EQ(0, std::memcmp(expected.data(), flags.data(), flags.size())) << codePage;
    }
    EXPECT_EQ(-1, FindLineBreakRules(1252));
    EXPECT_EQ(0, FindLineBreakRules(932));
}

} // namespace
