// The concordance engine: how candidates score against the search words,
// how a hit's matched words are marked, and how hits are ranked as the
// memory proposes them (a scripted memory gives the order).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/com.h"
#include "concordanceengine.h"
#include "document/tmclient.h"
#include "../../document/applytm/tests/memory_fixture.h"
#include "fake_dispatch.h"
#include "textcore/segflags.h"
#include "textcore/undoseglist.h"

namespace {

// Converts one 16-bit unit at a time into one, two or three bytes, so expected strings can be
// written as ordinary char literals and compared with operator==.
std::string Utf8(const CUString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); i++) {
        const unsigned c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits. For 0x5370, c >> 12 is 5 and gives E5, the middle
            // bits 0x0D give 8D, and the low bits 0x30 give B0.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

CUString Wide(const char16_t* text)
{
    // The cast depends on WCHAR being 16 bits wide like char16_t, and the literal must end in a
    // zero because no length is passed.
    return CUString(reinterpret_cast<const WCHAR*>(text));
}

// The items of one hit: text as is, the marked words in brackets.
std::string Marked(const CUndoSegList& list, long nHit)
{
    // One list can hold the items of several hits. Those numbered other than nHit are passed over,
    // so a wrong number shows up as missing text.
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum != nHit)
            continue;
        // Text is recognised by a single bit, whatever else is set, while the two marks must match
        // their flags exactly. An item of any other kind comes out as "?", so it spoils the
        // comparison instead of vanishing from it.
        if (item.m_dwFlags & SEG_TEXT)
            out += Utf8(item.m_strText);
        else if (item.m_dwFlags == (SEG_NUMBERED | SEG_CLOSING))
            out += "]";
        else if (item.m_dwFlags == SEG_NUMBERED)
            out += "[";
        else
            out += "?";
    }
    return out;
}

// Hit numbers in list order, each once per run of items.
std::vector<long> HitOrder(const CUndoSegList& list)
{
    std::vector<long> order;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const long n = list.GetNext(pos).m_nSegNum;
        // Only neighbours are merged: items numbered 1, 1, 2, 1 give {1, 2, 1}. A hit whose items
        // were torn apart in the list is therefore seen as an error by the tests.
        if (order.empty() || order.back() != n)
            order.push_back(n);
    }
    return order;
}

// One scoring example. minimum and score are percentages; reaches is the expected return value of
// ScoreCandidate, and a case with reaches 0 also expects the score 0.0.
struct ScoreCase {
    const char* name;
    const char16_t* search;
    const char16_t* candidate;
    const char* language;
    long codePage;
    double minimum;
    int reaches;
    double score;
};

TEST(ConcordanceScore, CandidatesScoreByTheirLongestRunOfSearchWords)
{
    // For "a b c" in "x a b y c" the longest run is 2 of 3 words, worth 66.67. On top comes half
    // of one word's share, 33.33, times the covered part 2/3, which is 11.11. The sum of 77.78
    // reaches a minimum of 60 but not 80. The lone c adds nothing to the covered part. The
    // Japanese case gets the same sum, as two of its three search characters match.
    const ScoreCase cases[] = {
        {"the phrase inside a longer unit", u"out of paper", u"The printer is out of paper again.", "EN-US", 1252,
         70.0, 1, 100.0},
        {"case and punctuation do not count", u"Out of PAPER", u"(out of paper)", "EN-US", 1252, 70.0, 1, 100.0},
        {"one of two words is too short a run", u"printer paper", u"The printer is empty.", "EN-US", 1252, 70.0, 0,
         0.0},
        {"a run of two of three words, minimum 60", u"a b c", u"x a b y c", "EN-US", 1252, 60.0, 1,
         2 * 100.0 / 3 + (100.0 / 3) * (2.0 / 3) * 0.5},
        {"the same run below a minimum of 80", u"a b c", u"x a b y c", "EN-US", 1252, 80.0, 0, 0.0},
        {"words out of order form no run", u"paper out", u"out of paper", "EN-US", 1252, 70.0, 0, 0.0},
        {"ideographs match one by one", u"\u5370\u5237", u"\u3053\u306e\u5370\u5237\u6a5f", "JA", 932, 70.0, 1,
         100.0},
        {"half of the ideographs, minimum 50", u"\u5370\u5237\u6a5f", u"\u5370\u5237\u3059\u308b", "JA", 932, 50.0,
         1, 2 * 100.0 / 3 + (100.0 / 3) * (2.0 / 3) * 0.5},
        {"a search of punctuation alone finds nothing", u"... !", u"... !", "EN-US", 1252, 70.0, 0, 0.0},
        {"a language without character types finds nothing", u"out", u"out", "", 0, 70.0, 0, 0.0},
    };
    for (const ScoreCase& c : cases) {
        // Scoring needs no memory, so the pointer is NULL. A new engine for each case keeps the
        // search words of one from reaching the next.
        CConcordanceEngine engine(NULL, NULL, 0);
        engine.SetSearchText(Wide(c.search), c.language, c.codePage);
        // No case expects -1, so a call that returns without writing the score fails the check
        // below, even where 0.0 is expected.
        double score = -1.0;
        EXPECT_EQ(c.reaches, engine.ScoreCandidate(Wide(c.candidate), c.language, c.codePage, c.minimum, score))
            << c.name;
        EXPECT_NEAR(c.score, score, 0.005) << c.name;
    }
}

// Brackets enclose the words only: quotes, commas and spaces stay outside, and the text keeps its
// own capitals. "a b x a b" shows that a repeated run is marked both times, not just the first.
TEST(ConcordanceScore, TheMatchedWordsAreMarkedWhereTheyStandInTheText)
{
    const struct {
        const char16_t* search;
        const char16_t* candidate;
        const char* marked;
    } cases[] = {
        {u"out of paper", u"The printer is out of paper.", "The printer is [out] [of] [paper]."},
        {u"\"Hello world\"", u"He said: \"Hello, World!\" twice", "He said: \"[Hello], [World]!\" twice"},
        {u"a b", u"a b x a b", "[a] [b] x [a] [b]"},
        {u"printer", u"printer", "[printer]"},
    };
    for (const auto& c : cases) {
        CConcordanceEngine engine(NULL, NULL, 0);
        engine.SetSearchText(Wide(c.search), "EN-US", 1252);
        // The order of calls matters here: AddHighlightedHit is given the text but no match
        // positions, so what to mark has to come from what the engine holds after the search text
        // was set and the candidate scored.
        double score = 0.0;
        ASSERT_TRUE(engine.ScoreCandidate(Wide(c.candidate), "EN-US", 1252, 70.0, score)) << c.marked;
        CUndoSegList list;
        engine.AddHighlightedHit(list, NULL, 4, Wide(c.candidate));
        EXPECT_EQ(c.marked, Marked(list, 4));
        EXPECT_EQ(std::vector<long>{4}, HitOrder(list)) << "every item carries the hit number";
    }
}

// A memory that proposes the given units in the given order, and notes
// the option word it was searched with.
class CScriptedMemory : public CFakeDispatch {
public:
    explicit CScriptedMemory(std::vector<std::pair<const char*, const char*>> units) : m_units(std::move(units)) {}

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        // The numbers must agree with the dispatch ids that the IK63TMObj wrapper sends; a call
        // with another id ends in DISP_E_MEMBERNOTFOUND.
        enum { kFirst = 21, kNext = 22, kTranslation = 23, kSetOptions = 44, kGetOptions = 45 };
        // Prepared before the switch, so the calls that hand back text through their argument also
        // return a valid number, 0. kGetOptions then only has to overwrite lVal.
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case kSetOptions:
            // COM passes arguments last to first, so rgvarg[0] is the last argument of the call.
            m_nOptions = params->rgvarg[0].lVal;
            return S_OK;
        case kGetOptions:
            if (result != NULL)
                result->lVal = m_nOptions;
            return S_OK;
        case kFirst:
            // Copied at the start of the search because m_nOptions itself may be set back before
            // the test can look at it.
            m_nOptionsAtFirst = m_nOptions;
            m_nNext = 0;
            return Give(params->rgvarg[0], m_nNext < m_units.size() ? m_units[m_nNext].first : "");
        case kNext:
            // The index moves only here and is reset by kFirst. kTranslation reads the unit it
            // stands on, so source and translation stay paired. The size checks keep the index
            // from reading beyond the script.
            ++m_nNext;
            return Give(params->rgvarg[0], m_nNext < m_units.size() ? m_units[m_nNext].first : "");
        case kTranslation:
            ++m_nTranslationCalls;
            return Give(params->rgvarg[0], m_nNext < m_units.size() ? m_units[m_nNext].second : "");
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    long m_nOptions = 0x1;
    long m_nOptionsAtFirst = 0;
    int m_nTranslationCalls = 0;

private:
    static HRESULT Give(VARIANT& out, const char* text)
    {
        // The argument is a string passed by reference: the old string is freed before its pointer
        // is overwritten, and the new one then belongs to the caller.
        SysFreeString(*out.pbstrVal);
        *out.pbstrVal = CUString(text).AllocSysString();
        return S_OK;
    }

    std::vector<std::pair<const char*, const char*>> m_units;
    size_t m_nNext = 0;
};

// Search leaves its results in the members for the checks. It does not empty them first, so a test
// that searches twice has to do so itself.
class ConcordanceRanking : public testing::Test {
protected:
    // Searches "a b c d" at minimum 50 (runs of two words count) among the
    // units, keeping at most nMax hits.
    void Search(std::vector<std::pair<const char*, const char*>> units, double nMax)
    {
        m_memory = std::make_unique<CScriptedMemory>(std::move(units));
        // FALSE keeps the wrapper from releasing the object, which m_memory owns.
        m_tm.AttachDispatch(m_memory.get(), FALSE);
        CConcordanceEngine engine(&m_tm, NULL, 0);
        m_found = engine.ConcordanceSearch(m_hits, m_others, m_scores, Wide(u"a b c d"), "EN-US", "DE", 1252, 1252,
                                           50.0, nMax);
        // Detached so that m_tm holds no pointer to an object that the next Search destroys when
        // it replaces m_memory.
        m_tm.DetachDispatch();
    }

    // Entry 0 belongs to no hit and is 0.0 in the expected lists, so that entry k is the score of
    // hit number k.
    std::vector<double> Scores() const
    {
        std::vector<double> scores;
        for (int k = 0; k < m_scores.GetSize(); k++)
            scores.push_back(m_scores[k]);
        return scores;
    }

    // The other language's texts in list order.
    std::vector<std::string> Others() const
    {
        // Takes one string per list item, so a counterpart split into several items would appear
        // as several texts.
        std::vector<std::string> texts;
        for (POSITION pos = m_others.GetHeadPosition(); pos != NULL;)
            texts.push_back(Utf8(m_others.GetNext(pos).m_strText));
        return texts;
    }

    std::unique_ptr<CScriptedMemory> m_memory;
    IK63TMObj m_tm;
    CUndoSegList m_hits;
    CUndoSegList m_others;
    CArray<double, double> m_scores;
    // Neither 0 nor 1, so a test cannot mistake a search that never ran for a result.
    int m_found = -1;
};

// Scores of "a b c d" at minimum 50: a run of 4 is 100, of 3 is 84.375,
// of 2 is 56.25.
constexpr double kRun3 = 75.0 + 25.0 * 0.75 * 0.5;
// The first term is the longest run's share of the four words. The second is half of one word's
// share, 25, times the part of the words covered: 50 + 25 * 0.5 * 0.5 = 56.25. With "a b x c d"
// the longest run is still two, but all four words are covered, which gives 62.5.
constexpr double kRun2 = 50.0 + 25.0 * 0.5 * 0.5;
// Two runs of two covering all four words.
constexpr double kRun4Covered = 50.0 + 25.0 * 1.0 * 0.5;

TEST_F(ConcordanceRanking, HitsAreKeptBestFirstWithTheirCounterpartsAndRenumbered)
{
    Search({{"a b x", "zwei"}, {"a b c d", "vier"}, {"x a", "eins"}, {"x y", "nichts"}}, 10);
    // Two hits are kept and the result is still 1: it tells whether something was found, not how
    // many.
    EXPECT_EQ(1, m_found);
    // "a b x" came first with 56.25 and moved down when "a b c d" scored 100. "x a" has a run of
    // one word only and "x y" has none, so neither is kept.
    EXPECT_EQ((std::vector<double>{0.0, 100.0, kRun2}), Scores());
    EXPECT_EQ((std::vector<std::string>{"vier", "zwei"}), Others());
    EXPECT_EQ((std::vector<long>{1, 2}), HitOrder(m_hits));
    EXPECT_EQ((std::vector<long>{1, 2}), HitOrder(m_others));
    EXPECT_EQ("[a] [b] [c] [d]", Marked(m_hits, 1));
    EXPECT_EQ("[a] [b] x", Marked(m_hits, 2));
    // The memory searched without its word-count window, and got its
    // options back afterwards.
    EXPECT_EQ(0x1 | 0x4, m_memory->m_nOptionsAtFirst);
    EXPECT_EQ(0x1, m_memory->m_nOptions);
}

TEST_F(ConcordanceRanking, TagsAndEntitiesAreGoneFromBothSides)
{
    // The d behind the entity is marked along with the rest, so the & left in the text does not
    // cut the run of four.
    Search({{"<B>a</B> b c &amp; d", "<1>drei</1> &amp; mehr"}}, 10);
    EXPECT_EQ("[a] [b] [c] & [d]", Marked(m_hits, 1)) << "a lone & is no word";
    EXPECT_EQ((std::vector<std::string>{"drei & mehr"}), Others());
}

TEST_F(ConcordanceRanking, AUnitWithoutCounterpartIsSkipped)
{
    // The first unit would score 100 and lead the list, so its absence can only come from the
    // skipping, not from the ranking.
    Search({{"a b c d", ""}, {"a b x", "zwei"}}, 10);
    EXPECT_EQ((std::vector<double>{0.0, kRun2}), Scores());
    EXPECT_EQ((std::vector<std::string>{"zwei"}), Others());
}

TEST_F(ConcordanceRanking, WithOneHitTheFirstFillsTheListAndABetterOneReplacesIt)
{
    // The scores arrive as 56.25, 56.25 and 84.375. Since the third wins over either of the first
    // two, these checks do not settle which of the equal ones is kept.
    Search({{"a b x", "zwei"}, {"a b y", "auch zwei"}, {"a b c", "drei"}}, 1);
    EXPECT_EQ((std::vector<double>{0.0, kRun3}), Scores());
    EXPECT_EQ((std::vector<std::string>{"drei"}), Others());
    EXPECT_EQ("[a] [b] [c]", Marked(m_hits, 1));
    EXPECT_EQ((std::vector<long>{1}), HitOrder(m_hits));
    EXPECT_EQ(1, m_found) << "a kept hit is reported even when the list is full at once";
}

TEST_F(ConcordanceRanking, AFullListTakesABetterHitAtItsSortedPlace)
{
    // Full with 100, two runs of two, one run of two: a run of three takes
    // the place of the hit it beats first, not of the last hit.
    Search({{"a b c d", "vier"}, {"a b x c d", "zweimal"}, {"a b y", "zwei"}, {"x a b c", "drei"}}, 3);
    // The full list held 100, 62.5 and 56.25. The new 84.375 beats 62.5 first, so that hit goes
    // and 56.25 stays.
    EXPECT_EQ((std::vector<double>{0.0, 100.0, kRun3, kRun2}), Scores());
    EXPECT_EQ((std::vector<std::string>{"vier", "drei", "zwei"}), Others());
    EXPECT_EQ((std::vector<long>{1, 2, 3}), HitOrder(m_hits));
    EXPECT_EQ("x [a] [b] [c]", Marked(m_hits, 2));

    // A hit inserted before the last one while there is room; when the
    // list is full, a hit that beats only the last one ends the lists.
    m_hits.RemoveAll();
    m_others.RemoveAll();
    m_scores.RemoveAll();
    Search({{"a b c d", "vier"}, {"a b x", "zwei"}, {"x a b c", "drei"}, {"a b x c d", "zweimal"}}, 3);
    // 84.375 goes in ahead of 56.25 and fills the list; 62.5 then beats only that last hit and
    // replaces it.
    EXPECT_EQ((std::vector<double>{0.0, 100.0, kRun3, kRun4Covered}), Scores());
    EXPECT_EQ((std::vector<std::string>{"vier", "drei", "zweimal"}), Others());
    EXPECT_EQ((std::vector<long>{1, 2, 3}), HitOrder(m_hits));
    EXPECT_EQ((std::vector<long>{1, 2, 3}), HitOrder(m_others));
    EXPECT_EQ("[a] [b] x [c] [d]", Marked(m_hits, 3));
}

TEST(ConcordanceSearchWithoutMemory, FindsNothing)
{
    CUndoSegList hits, others;
    CArray<double, double> scores;
    // Both values of the flag are tried, since neither way of searching may depend on a memory
    // being there.
    for (int bODBC = 0; bODBC < 2; bODBC++) {
        CConcordanceEngine engine(NULL, NULL, bODBC);
        EXPECT_EQ(0, engine.ConcordanceSearch(hits, others, scores, Wide(u"printer"), "EN-US", "DE", 1252, 1252, 70.0,
                                              10));
        EXPECT_TRUE(hits.IsEmpty());
        // The array may be empty or hold just the entry 0 that belongs to no hit.
        EXPECT_LE(scores.GetSize(), 1);
    }
}

// A real memory of Japanese units: the words of the search are single
// characters, and a run of ideographs matches character by character.
TEST(ConcordanceInAMemory, JapaneseIsSearchedCharacterByCharacter)
{
    ASSERT_EQ(0, RegisterMemoryServer());
    // The result is kept because only a successful CoInitialize may be balanced by CoUninitialize.
    // The inner block ends before that call, so tm lets go of its object while COM is still
    // running.
    const HRESULT com = CoInitialize(NULL);
    {
        IK63TMObj tm;
        ASSERT_TRUE(tm.CreateDispatch("K63TMObj.K63TMObj.1"));
        // Added to the options already set, so the others stay as they were.
        tm.SetOptions(tm.GetOptions() | TMOPTION_NO_MESSAGES);
        // The environment variable has to be set: a std::string cannot be built from a null
        // pointer.
        const std::string path = std::string(std::getenv("K63_TEST_DIR")) + "/japanese.mdb";
        // Removes a file left by an earlier run, so that the memory holds only the units added
        // below. Failure is ignored, as there is usually nothing to remove.
        std::remove(path.c_str());
        CBstrHolder file{CString(path.c_str())};
        ASSERT_EQ(0, tm.Create(&file));
        const std::pair<const char16_t*, const char*> units[] = {
            {u"\u3053\u306e\u5370\u5237\u6a5f\u306f\u65b0\u3057\u3044\u3002", "This printer is new."},
            {u"\u5370\u5237\u3057\u307e\u3059\u3002", "Printing."},
            {u"\u7d19\u304c\u3042\u308a\u307e\u305b\u3093\u3002", "There is no paper."},
        };
        for (const auto& unit : units) {
            CBstrHolder src{Wide(unit.first)}, srcLang{CString("JA")};
            CBstrHolder trn{CUString(unit.second)}, trnLang{CString("EN-US")};
            CBstrHolder none1{CString("")}, none2{CString("")};
            tm.Update(&src, &srcLang, &trn, &trnLang, &none1, &none2, 0, 0);
        }

        CUndoSegList hits, others;
        CArray<double, double> scores;
        CConcordanceEngine engine(&tm, NULL, 0);
        // With three search characters and a minimum of 60, two in a row are enough at 77.78. The
        // third unit shares none of them, so two hits are expected, plus the score entry 0.
        engine.ConcordanceSearch(hits, others, scores, Wide(u"\u5370\u5237\u6a5f"), "JA", "EN-US", 932, 1252, 60.0,
                                 10);
        // All three characters in a row, then two of them.
        ASSERT_EQ(3, scores.GetSize());
        EXPECT_DOUBLE_EQ(100.0, scores[1]);
        EXPECT_NEAR(2 * 100.0 / 3 + (100.0 / 3) * (2.0 / 3) * 0.5, scores[2], 1e-9);
        // Each ideograph has its own pair of brackets because it counts as a word of its own, even
        // inside an unbroken run.
        EXPECT_EQ("\u3053\u306e[\u5370][\u5237][\u6a5f]\u306f\u65b0\u3057\u3044\u3002", Marked(hits, 1));
        EXPECT_EQ("[\u5370][\u5237]\u3057\u307e\u3059\u3002", Marked(hits, 2));
        EXPECT_EQ((std::vector<long>{1, 2}), HitOrder(others));
        tm.Close();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

} // namespace
