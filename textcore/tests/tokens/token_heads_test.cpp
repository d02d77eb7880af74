// The resynchronisation passes a pair of tokens by their first letters alone:
// that must never pass a pair that the whole comparison would match, in any
// locale.
#include "../../src/tokens/token_compare.h"

#include "win/crtlocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char16_t* const kTokens[] = {
    u"word", u"Word", u"WORD", u"words", u"word.", u".word", u"(word)", u"-", u".,", u"", u"w", u"W",
    u"3.5", u"35", u"3,5", u"I", u"i", u"\u0131", u"\u0130", u"Istanbul", u"\u0131stanbul", u"istanbul",
    u"\u00c4pfel", u"\u00e4pfel", u"Apfel", u"\u00e9t\u00e9", u"\u00c9T\u00c9", u"\u4e2d", u"\u4e2d\u6587",
    u"'quoted'", u"quoted", u"don't", u"dont", u"e-mail", u"email", u"\u00df", u"SS", u"\u03a3", u"\u03c3",
};

class RuntimeLocaleScope {
public:
    explicit RuntimeLocaleScope(const char* name) : m_old(GetRuntimeLocale()) { m_set = SetRuntimeLocale(name) != NULL; }
    ~RuntimeLocaleScope() { SetRuntimeLocale(m_old.c_str()); }
    bool Set() const { return m_set; }

private:
    std::string m_old;
    bool m_set = false;
};

int Length(const char16_t* text)
{
    return static_cast<int>(std::char_traits<char16_t>::length(text));
}

void ExpectHeadsNeverRuleOutAMatch(const char* locale)
{
    int ruledOut = 0;
    for (const char16_t* a : kTokens) {
        for (const char16_t* b : kTokens) {
            const unsigned ha = FoldedHead(a, Length(a));
            const unsigned hb = FoldedHead(b, Length(b));
            if (!HeadsRuleOutMatch(ha, hb))
                continue;
            ++ruledOut;
            EXPECT_NE(0u, MatchWholeTokens(a, Length(a), b, Length(b)) & TOK_MISMATCH)
                << locale << ": a pair the first letters rule out matches, " << testing::PrintToString(std::u16string(a))
                << " against " << testing::PrintToString(std::u16string(b));
        }
    }
    // The filter does rule out most pairs of different words.
    EXPECT_GT(ruledOut, 500) << locale;
}

TEST(TokenHeadsTest, FirstLettersRuleOutOnlyPairsThatNeverMatch)
{
    for (const char* locale : {"C", "english", "german", "tr_TR", "az_AZ", "el_GR"}) {
        RuntimeLocaleScope scope(locale);
        if (!scope.Set())
            continue;
        ExpectHeadsNeverRuleOutAMatch(locale);
    }
}

} // namespace
