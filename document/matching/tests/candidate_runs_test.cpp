// A memory candidate's token stream is cut from its TM string's text runs;
// it must be the stream of the items ConvertTMStringToSegList makes, and
// score exactly as that stream does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/tmformat.h"
#include "textcore/delimsets.h"
#include "textcore/segcompare.h"
#include "textcore/segtok.h"

namespace {

// Checks that cutting a string's text runs directly gives the token stream that cutting its
// converted items gives. FromItems and FromRuns build a tokenizer over the same TM string by the
// two routes, and Take drains one into a Stream whose text and counters can be compared. The first
// test compares the streams string by string, with and without a reused token list; the second
// compares the scores the two streams get against a common segment.
struct Stream {
    std::u16string tokens; // joined by '|'
    long nTokens;
    long nPunctuation;
    long nDigits;
};

// Leaves tok at its end, so a tokenizer can be taken only once. The counters are copied before the
// walk starts.
Stream Take(CSegTok& tok)
{
    Stream s{u"", tok.m_nTokens, tok.m_nPunctuation, tok.m_nDigits};
    for (; !tok.IsEOF(); tok.Next())
        s.tokens += std::u16string(static_cast<const char16_t*>(tok.m_strToken), tok.m_strToken.GetLength()) + u"|";
    return s;
}

// The caller supplies the list because the tokenizer is built on its address; it has to stay in
// scope for as long as the tokenizer is used.
std::unique_ptr<CSegTok> FromItems(CUString& tm, CSegmentList& list)
{
    CTMFormat::ConvertTMStringToSegList(tm, &list);
    return std::make_unique<CSegTok>(&list, g_szSeps, g_szPunct, 1252, CString("EN-US"), list.GetHeadPosition());
}

// The same runs object comes back for string after string without being cleared here, so reading a
// string has to replace what the previous one left in it.
std::unique_ptr<CSegTok> FromRuns(const CUString& tm, CSegTextRuns& runs, CSegTokList* reuse = NULL)
{
    CTMFormat::ReadTMStringTextRuns(tm, runs);
    return std::make_unique<CSegTok>(runs, g_szSeps, g_szPunct, 1252, CString("EN-US"), reuse);
}

// Tags inside and between words, entities, type marks, line feeds, zero
// units, strings that only look like tags, and punctuation and digits that
// split words.
const std::u16string kStrings[] = {
    u"Save the file",
    u"Save the <B>file</B> now.",
    u"wo<B>rd</B>s and <1>more</1> words",
    u"word<1/> next<2/>",
    u"<1/> leading tag",
    u"<B></B>",
    u"<I> </I>x",
    u"K Save the file",
    u"$ 3.5 kg, end.Start",
    u"K ",
    u"",
    u"&lt;b&gt; &amp; x &nbsp;y&amp;lt;",
    u"a&nbsp;b c&amp;d",
    u"line\nbreak and\u2028separator",
    u"Click <12>OK</12> to save.",
    u"x < y > z and <notatag> or <99999999999>",
    u"un<closed",
    u"- -- . , ;",
    u"(see: \"quoted\")",
    u"e-mail addresses",
    u"Save the File!",
    u"Save file the",
    std::u16string(u"zero\0unit here", 14),
    std::u16string(u"<1>\0</1>after", 13),
    std::u16string(u"wo\0rd<B>x</B>", 13),
    std::u16string(u"ab<1>\0</1>cd", 12),
    u"\u00c4pfel und Birnen.",
    u"word<1>.</1>next",
    u"word <1>-</1>next",
    u"word<1></1> next",
};

CUString ToUString(const std::u16string& s)
{
    // The length is passed explicitly so that zero units survive: "zero\0unit here" keeps its 14
    // units instead of ending after the first 4.
    return CUString(s.data(), static_cast<int>(s.size()));
}

void ExpectSameStream(const Stream& expected, const Stream& actual, const std::string& name)
{
    EXPECT_EQ(expected.tokens, actual.tokens) << name;
    EXPECT_EQ(expected.nTokens, actual.nTokens) << name;
    EXPECT_EQ(expected.nPunctuation, actual.nPunctuation) << name;
    EXPECT_EQ(expected.nDigits, actual.nDigits) << name;
}

// Also with one list reused from string to string, longer and shorter, and
// while a stream of the previous string still holds it.
TEST(CandidateRunsTest, RunsCutTheTokensOfTheItems)
{
    CSegTextRuns runs;
    CSegTokList reused;
    // Declared after reused, so on leaving the test the held tokenizer goes before the list it may
    // still refer to.
    std::unique_ptr<CSegTok> holder;
    // In round 0 each tokenizer on the reused list dies before the next string is cut. In round 1
    // holder keeps it alive, so the next string is cut while the list is still in use.
    for (int round = 0; round < 2; ++round) {
        for (const std::u16string& text : kStrings) {
            CUString tm = ToUString(text);
            CSegmentList list;
            // The temporary tokenizer lives until the end of this statement, and the Stream owns
            // its text, so nothing here refers to it afterwards.
            const Stream items = Take(*FromItems(tm, list));
            const std::string name = testing::PrintToString(text);
            ExpectSameStream(items, Take(*FromRuns(tm, runs)), name);
            std::unique_ptr<CSegTok> fromReused = FromRuns(tm, runs, &reused);
            ExpectSameStream(items, Take(*fromReused), name + " reused");
            if (round == 1)
                holder = std::move(fromReused);
        }
    }
    holder.reset();
    // With every tokenizer gone the count has to be 1 again; a higher one would mean that a
    // tokenizer kept its reference.
    EXPECT_EQ(1, reused.m_nRefs);
}

// Pairs each of the 30 strings with all 30, itself included, at three thresholds: 2700 pairs of
// scores.
TEST(CandidateRunsTest, EveryPairScoresAsWithTheItems)
{
    CSegTextRuns runs;
    CSegTokList reused;
    for (const std::u16string& segmentText : kStrings) {
        CUString segmentTm = ToUString(segmentText);
        CSegmentList segmentList;
        std::unique_ptr<CSegTok> segment = FromItems(segmentTm, segmentList);
        for (const std::u16string& candidateText : kStrings) {
            CUString tm = ToUString(candidateText);
            for (double threshold : {0.0, 50.0, 90.0}) {
                CSegmentList list;
                std::unique_ptr<CSegTok> oldCandidate = FromItems(tm, list);
                // Each comparison gets its own copy of segment, so whatever the first does to its
                // tokenizer cannot influence the second.
                CSegTok first(*segment);
                const double expected = CompareSegments2(first, *oldCandidate, threshold);
                std::unique_ptr<CSegTok> newCandidate = FromRuns(tm, runs, &reused);
                CSegTok again(*segment);
                // The doubles are compared exactly, without a tolerance: equal streams have to
                // follow the same arithmetic.
                EXPECT_EQ(expected, CompareSegments2(again, *newCandidate, threshold))
                    << testing::PrintToString(segmentText) << " against " << testing::PrintToString(candidateText)
                    << " at " << threshold;
            }
        }
    }
}

} // namespace
