// The resynchronisation passes a pair of tokens by their first letters alone:
// that must never pass a pair that the whole comparison would match, in any
// locale; and over the streams' token indexes it must find the pair the walk
// over their lists finds, from any place in the streams.
#include "../../src/tokens/token_compare.h"
#include "token_lists.h"

#include "win/crtlocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The test pairs each entry with each entry, itself included, so 39 tokens give 1521 ordered
// pairs. They differ in case, in punctuation at the start, middle or end, in dotted and dotless i,
// and in emptiness, since a first letter alone could mislead there.
const char16_t* const kTokens[] = {
    u"word", u"Word", u"WORD", u"words", u"word.", u".word", u"(word)", u"-", u".,", u"", u"w", u"W",
    u"3.5", u"35", u"3,5", u"I", u"i", u"\u0131", u"\u0130", u"Istanbul", u"\u0131stanbul", u"istanbul",
    u"\u00c4pfel", u"\u00e4pfel", u"Apfel", u"\u00e9t\u00e9", u"\u00c9T\u00c9", u"\u4e2d", u"\u4e2d\u6587",
    u"'quoted'", u"quoted", u"don't", u"dont", u"e-mail", u"email", u"\u00df", u"SS", u"\u03a3", u"\u03c3",
};

// The locale is state of the whole process, so the scope puts the earlier one back when it ends,
// and later tests do not run under a locale left behind here.
class RuntimeLocaleScope {
public:
    // The name in force is copied into m_old before the body changes the locale. The string is a
    // copy of its own, so it still holds the old name when the destructor needs it.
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
    // Counts the pairs the filter rejects. Without it, a filter that rejects nothing would pass
    // the test, because no pair would reach the comparison.
    int ruledOut = 0;
    for (const char16_t* a : kTokens) {
        for (const char16_t* b : kTokens) {
            const unsigned ha = FoldedHead(a, Length(a));
            const unsigned hb = FoldedHead(b, Length(b));
            // The promise goes one way only: a pair the filter lets through may still fail the
            // whole comparison, so such pairs prove nothing here and are skipped.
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
        // A machine may lack some of these locales. A missing one is skipped, not reported as a
        // failure.
        if (!scope.Set())
            continue;
        ExpectHeadsNeverRuleOutAMatch(locale);
    }
}

// Pairs of these texts call for different moves: "data base" against "database" needs a join, the
// two car sentences have their words in another order, and the empty text gives a stream that is
// at its end from the start.
const char16_t* const kTexts[] = {
    u"Click OK to save the file.",
    u"Click Cancel to save the file now.",
    u"the red car is here",
    u"the car, the red one, is here",
    u"data base of the words",
    u"database of the words",
    u"Save THE file (see: 3.5 kg)",
    u"- - . , the end",
    u"\u00c4pfel und Birnen, \u00e4pfel",
    u"Istanbul \u0131stanbul istanbul",
    u"",
    u"one",
};

// Advances by the count of steps, joining once on the way when join.
void Move(CSegTok& tok, int steps, bool join)
{
    // Stopping at the end lets the caller ask for more steps than a short text has: three steps on
    // "one" simply leave the stream at its end.
    for (int k = 0; k < steps && !tok.IsEOF(); ++k)
        tok.Next();
    if (join && !tok.IsEOF()) {
        tok.AddNext();
        // An odd count takes the join back and an even one keeps it, so the search starts from
        // joined tokens and also from streams whose join was undone. A join that reached the end
        // stays, as UndoAddNext does nothing there.
        if (steps % 2 == 1)
            tok.UndoAddNext();
    }
}

TEST(TokenHeadsTest, IndexedResynchronisationFindsThePairOfTheWalk)
{
    for (const char* locale : {"C", "tr_TR"}) {
        RuntimeLocaleScope scope(locale);
        for (const char16_t* firstText : kTexts) {
            for (const char16_t* secondText : kTexts) {
                StringList a{firstText};
                StringList b{secondText};
                std::unique_ptr<CSegTok> first(NewStream(a));
                std::unique_ptr<CSegTok> second(NewStream(b));
                for (int p = 0; p < 4; ++p) {
                    for (int q = 0; q < 4; ++q) {
                        for (bool join : {false, true}) {
                            // The copies share the tokens of first and second but move on their
                            // own. Those two never move, so every round starts from the first
                            // token, and the pairs f1, s1 and f2, s2 start out equal.
                            CSegTok f1(*first), s1(*second), f2(*first), s2(*second);
                            Move(f1, p, join);
                            Move(f2, p, join);
                            // The flag is inverted here, so in each round just one side of the
                            // pair is asked to join.
                            Move(s1, q, !join);
                            Move(s2, q, !join);
                            const std::string where = std::string(locale) + " " + Utf8Literal(firstText) + " / "
                                + Utf8Literal(secondText) + " at " + std::to_string(p) + "," + std::to_string(q)
                                + (join ? " joined" : "");
                            // An equal result is not enough: both searches must also leave their
                            // streams at the same place. The tokens still to come are compared
                            // afterwards, because TakeTokens uses the streams up.
                            EXPECT_EQ(ResyncTokensByWalk(f2, s2), ResyncTokens(f1, s1)) << where;
                            EXPECT_EQ(TakeTokens(f2), TakeTokens(f1)) << where;
                            EXPECT_EQ(TakeTokens(s2), TakeTokens(s1)) << where;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
