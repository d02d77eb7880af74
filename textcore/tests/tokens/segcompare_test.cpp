// The fuzzy score of two token streams and the three ways of building them;
// the plausibility score of a translation.
#include "token_lists.h"

#include "textcore/segcompare.h"
#include "win/crtlocale.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

double Score(const char16_t* first, const char16_t* second, double threshold = 0.0)
{
    StringList a{first};
    StringList b{second};
    std::unique_ptr<CSegTok> ta(NewStream(a));
    std::unique_ptr<CSegTok> tb(NewStream(b));
    return CompareSegments2(*ta, *tb, threshold);
}

struct ScoreCase {
    const char16_t* first;
    const char16_t* second;
    double threshold;
    double score;
};

// Penalties: case, punctuation, join 0.5; resynchronisation 1.0; first
// stream skipped more 2.0; second skipped more (or no resynchronisation) 1.0.
TEST(CompareSegments2Test, ScoresThePairsOfTheTable)
{
    const ScoreCase cases[] = {
        {u"Save the file", u"Save the file", 0, 100.0},
        {u"a b c", u"a b c", 0, 100.0},
        {u"Hello world", u"hello world", 0, 99.5},
        {u"Hello, world", u"Hello world", 0, 99.5},
        {u"data base", u"database", 0, 99.5},
        {u"database", u"data base", 0, 99.5},
        {u"the red car", u"the car", 0, 100 * 0.99 * 0.98 * 2 / 3},  // 64.68
        {u"the car", u"the red car", 0, 100 * 0.99 * 0.99 * 2 / 3},  // 65.34
        {u"Click OK to save the file.", u"Click Cancel to save the file.", 0, 100 * 0.99 * 5 / 6},
        {u"the big dog", u"the big dogs are here", 0, 100 * 0.99 * 2 / 5}, // 39.6
        {u"word.", u"wordy", 0, 99.5},
        {u"", u"anything", 0, 0.0},
        {u"", u"", 0, 0.0},
        {u"something", u"", 0, 0.0},
        // The threshold stops the walk at the first penalty below it, but the
        // final share of matched tokens is not held against it.
        {u"Hello world", u"hello world", 99.6, 0.0},
        {u"the red car", u"the car", 70, 100 * 0.99 * 0.98 * 2 / 3},
        {u"the red car", u"the car", 97.1, 0.0},
        // A stream at its end matches a token of punctuation alone.
        {u"Stop", u"Stop !", 0, 99.5},
    };
    for (const ScoreCase& c : cases) {
        EXPECT_NEAR(Score(c.first, c.second, c.threshold), c.score, 1e-9)
            << Utf8(CUString(c.first)) << " / " << Utf8(CUString(c.second)) << " @" << c.threshold;
    }
}

struct LocaleCase {
    const char* locale;
    const char16_t* first;
    const char16_t* second;
    double score;
};

// Letters match after lower-casing in the thread's run-time locale: only the
// ASCII letters have case in "C"; Turkish lower-cases I to dotless i.
TEST(CompareSegments2Test, CaseFollowsTheRuntimeLocale)
{
    const LocaleCase cases[] = {
        {"C", u"Hello", u"hELLO", 99.5},
        {"C", u"\u00C9t\u00E9", u"\u00E9t\u00E9", 0.0},
        {"french", u"\u00C9t\u00E9", u"\u00E9t\u00E9", 99.5},
        {"french", u"Izmir", u"izmir", 99.5},
        {"turkish", u"Izmir", u"izmir", 0.0},
        {"turkish", u"Izmir", u"\u0131zmir", 99.5},
        {"C", u"Izmir", u"\u0131zmir", 0.0},
    };
    for (const LocaleCase& c : cases) {
        ASSERT_NE(SetRuntimeLocale(c.locale), nullptr) << c.locale;
        EXPECT_NEAR(Score(c.first, c.second), c.score, 1e-9) << c.locale << " " << Utf8(CUString(c.first));
    }
    SetRuntimeLocale("C");
}

// After 's', 'p' and 'a' differ. Three pairs lie at distance 2: (0, 4) 'p',
// (1, 1) 'q' and (4, 0) 'a'; the first found wins, so the second stream
// skips four tokens (1.0 + 1.0), and then 'q' has nothing left to match
// (1.0): 100 x 0.99^3 x 2/6.
TEST(CompareSegments2Test, EqualDistancesPreferTheFewestSkipsInTheFirstStream)
{
    EXPECT_NEAR(Score(u"s p q r t a", u"s a q b c p"), 100 * 0.99 * 0.99 * 0.99 * 2 / 6, 1e-9);
}

TEST(CompareSegments2Test, ResynchronisesOnPunctuationAndCase)
{
    // 'B.' matches 'b' after a skip of one token in the first stream:
    // 1.0, 0.5 punctuation, 0.5 case, 2.0 first skipped more.
    EXPECT_NEAR(Score(u"a x B.", u"a b"), 100 * 0.99 * 0.995 * 0.995 * 0.98 * 2 / 3, 1e-9);
}

// The matcher compares copies of a segment's cached stream with every
// candidate: joins and moves in one comparison leave the cache as it was.
TEST(CompareSegments2Test, CopiesOfACachedStreamScoreAlike)
{
    StringList segment{u"data base now"};
    std::unique_ptr<CSegTok> cached(NewStream(segment));
    StringList candidate{u"database now"};
    for (int round = 0; round < 3; ++round) {
        CSegTok first(*cached);
        std::unique_ptr<CSegTok> second(NewStream(candidate));
        EXPECT_NEAR(CompareSegments2(first, *second, 0.0), 99.5 * 2 / 2, 1e-9) << round;
    }
    EXPECT_EQ(Utf8(cached->m_strToken), "data");
    EXPECT_EQ(cached->m_nTokens, 3);
}

TEST(CompareSegmentsTest, BuildsStreamsFromEachKindOfSource)
{
    SegmentList doc{{1, kText, u"Hello "}, {1, kBold, u"<b>"}, {1, kText, u"world"}, {2, kText, u"Open the file"}};
    SegmentList memory{{7, kText, u"Open a file"}, {8, kText, u"hello world"}};
    POSITION secondSegment = doc.FindIndex(3);
    POSITION hello = memory.FindIndex(1);

    // Segment lists at given positions; NULL is the list's head.
    EXPECT_NEAR(CompareSegments(doc, memory, 0, CString(), 0.0, NULL, hello), 99.5, 1e-9);
    EXPECT_NEAR(CompareSegments(doc, memory, 0, CString(), 0.0, secondSegment, NULL), 99.0 * 2 / 3, 1e-9);
    EXPECT_EQ(CompareSegments(doc, memory, 0, CString(), 99.6, NULL, hello), 0.0);

    // A segment against all strings of a list.
    StringList strings{u"Open", u"the file"};
    EXPECT_NEAR(CompareSegments(doc, strings, 0, CString(), 0.0, secondSegment), 100.0, 1e-9);

    // A stream against items; the caller's stream does not move.
    CSegTok tokens(&doc, g_szSeps, g_szPunct, 0, CString(), secondSegment);
    const char16_t* tm = u"Open<1>the</1> files";
    CSegItemList items;
    CSegItem parts[] = {{tm, 4}, {tm + 7, 3}, {tm + 14, 6}};
    for (CSegItem& part : parts)
        items.AddTail(part);
    EXPECT_NEAR(CompareSegments(tokens, items, 0, CString(), 0.0), 99.0 * 2 / 3, 1e-9);
    EXPECT_EQ(Utf8(tokens.m_strToken), "Open");
    EXPECT_EQ(tokens.m_nTokens, 3);
}

struct CheckCase {
    const char16_t* source;
    const char* sourceLanguage;
    const char16_t* target;
    const char* targetLanguage;
    double score;
};

TEST(CheckTranslationTest, WeighsSharedWordsLengthsAndCounts)
{
    const CheckCase cases[] = {
        {u"", "english", u"", "german", 100.0},
        {u"Open the file", "english", u"", "german", 0.0},
        {u"", "english", u"Datei", "german", 0.0},
        // 102 x 0.97 = 98.94, plus 2 for two digit tokens on each side.
        {u"Page 12 of 30", "english", u"Seite 12 von 30", "german", 100.0},
        // Characters 15 / 11 against 1.16, words 3 / 3 against 1.13.
        {u"Open the file", "EN", u"Ouvrez le fichier", "fr", 100.0 * (1.16 * 11 / 15) * (1 / 1.13)},
        // Unknown names expand by 1.0; the shared word counts once.
        {u"Open file now", "klingon", u"Open datei", "german", 101.0 * (9.0 / 11 / 1.2) * (2.0 / 3 / 0.97)},
        // Equal punctuation counts above 1 add; a difference subtracts.
        {u"Yes, no.", "english", u"Ja, nein.", "deu", 100.0 * (8.0 / 7 / 1.2) * 0.97 + 2},
        {u"Yes, no", "english", u"Ja, nein.", "deu", 100.0 * (1.2 * 6 / 8) * 0.97 - 1},
    };
    for (const CheckCase& c : cases) {
        SegmentList source{{1, kText, c.source}};
        SegmentList target{{1, kText, c.target}};
        EXPECT_NEAR(CheckTranslation(source, c.sourceLanguage, target, c.targetLanguage), c.score, 1e-9)
            << Utf8(CUString(c.source)) << " / " << Utf8(CUString(c.target));
    }
}

} // namespace
