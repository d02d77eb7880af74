// The word difference: splitting into words, the markers of insertions,
// deletions, changes and moves, agreement with the exhaustive block search,
// and long segments.
#include "document/segdiff.h"

#include "textcore/segflags.h"
#include "textcore/undoseglist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Narrow(const CUString& s)
{
    std::string out;
    const WCHAR* p = s;
    for (int i = 0; i < s.GetLength(); ++i)
        out += p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
    return out;
}

// Texts as they are, markers as <n> and </n>.
std::string Picture(CUndoSegList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& s = list.GetNext(pos);
        if (s.m_dwFlags == SEG_TEXT)
            out += Narrow(s.m_strText);
        else if (s.m_dwFlags == SEG_NUMBERED)
            out += "<" + std::to_string(s.m_nTagId) + ">";
        else if (s.m_dwFlags == (SEG_NUMBERED | SEG_CLOSING))
            out += "</" + std::to_string(s.m_nTagId) + ">";
        else
            out += "?";
    }
    return out;
}

CUString Wide(const std::string& s)
{
    return CUString(s.c_str());
}

TEST(SegDiff, Markers)
{
    struct Case {
        const char* first;
        const char* second;
        const char* markedFirst;
        const char* markedSecond;
    } cases[] = {
        {"a b  c", "a b  c", "a b  c", "a b  c"},
        {"Page 12 of 40", "Page 7 of 40", "Page <1>12</1> of 40", "Page <1>7</1> of 40"},
        {"a b", "a x b", "a b", "a <4>x</4> b"},
        {"a b", "a b c d", "a b", "a b <4>c d</4>"},
        {"a b c", "a c", "a <2>b</2> c", "a c"},
        {"a b c d", "c d a b", "a b <2>c d</2>", "<4>c d</4> a b"},
        {"Page one", "page one", "<1>Page</1> one", "<1>page</1> one"},
        {"see 1.5 now", "see 1.6 now", "see 1.<1>5</1> now", "see 1.<1>6</1> now"},
        {"the end.", "the end!", "the <1>end.</1>", "the <1>end!</1>"},
        {"", "new words", "", "<4>new words</4>"},
        {"x y z", "", "<2>x y z</2>", ""},
    };
    for (const Case& c : cases) {
        CUString first = Wide(c.first), second = Wide(c.second);
        CSegDiff diff(first, second, "EN-US", 1252);
        CUndoSegList a, b;
        diff.display_script(a, b);
        EXPECT_EQ(Picture(a), c.markedFirst) << c.first << " / " << c.second;
        EXPECT_EQ(Picture(b), c.markedSecond) << c.first << " / " << c.second;
    }
}

TEST(SegDiff, WordsAndSeparatorRuns)
{
    CSegDiff diff(u"", u"", "EN-US", 1252);
    std::vector<CUString> words, seps;
    diff.AddWords(words, seps, u" 1.5 .5\u00a0end. x ");
    std::vector<std::string> w;
    for (const CUString& s : words)
        w.push_back(Narrow(s));
    EXPECT_EQ(w, (std::vector<std::string>{"1.", "5", ".5", "end.", "x"}));
    ASSERT_EQ(seps.size(), words.size() + 1);
    EXPECT_EQ(Narrow(seps[0]), " ");
    EXPECT_EQ(Narrow(seps[1]), "");
    EXPECT_EQ(Narrow(seps[3]), "?");
    EXPECT_EQ(Narrow(seps[5]), " ");
}

// The block search as first specified: every length from the longest down,
// every start in the first range, then in the second.
struct Exhaustive {
    std::vector<int> x, y;
    std::vector<bool> cx, cy;

    void Compare(int a, int b, int c, int d)
    {
        while (a < b && c < d && x[a] == y[c]) {
            ++a;
            ++c;
        }
        while (a < b && c < d && x[b - 1] == y[d - 1]) {
            --b;
            --d;
        }
        auto mark = [](std::vector<bool>& v, int s, int e) {
            for (int k = s; k < e; ++k)
                v[k] = true;
        };
        if (a == b || c == d) {
            mark(cx, a, b);
            mark(cy, c, d);
            return;
        }
        const int n = std::min(b - a, d - c);
        if (n >= 2)
            for (int len = n - 1; len >= 1; --len)
                for (int i = a; i + len <= b; ++i)
                    for (int j = c; j + len <= d; ++j)
                        if (std::equal(x.begin() + i, x.begin() + i + len, y.begin() + j)) {
                            Compare(a, i, c, j);
                            Compare(i + len, b, j + len, d);
                            return;
                        }
        mark(cx, a, b);
        mark(cy, c, d);
    }
};

TEST(SegDiff, AgreesWithTheExhaustiveSearch)
{
    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        const int vocabulary = 2 + round % 7;
        std::uniform_int_distribution<int> word(0, vocabulary - 1), size(0, 14);
        std::vector<int> x(size(random)), y(size(random));
        for (int& v : x)
            v = word(random);
        for (int& v : y)
            v = word(random);
        std::string first, second;
        for (int v : x)
            first += "w" + std::to_string(v) + " ";
        for (int v : y)
            second += "w" + std::to_string(v) + " ";

        // Only words both texts have take part in the search.
        Exhaustive ref;
        std::vector<int> keptX, keptY;
        std::vector<bool> changedX(x.size()), changedY(y.size());
        for (size_t k = 0; k < x.size(); ++k)
            (std::count(y.begin(), y.end(), x[k]) ? keptX.push_back(static_cast<int>(k)) : (void)(changedX[k] = true));
        for (size_t k = 0; k < y.size(); ++k)
            (std::count(x.begin(), x.end(), y[k]) ? keptY.push_back(static_cast<int>(k)) : (void)(changedY[k] = true));
        for (int k : keptX)
            ref.x.push_back(x[k]);
        for (int k : keptY)
            ref.y.push_back(y[k]);
        ref.cx.assign(keptX.size(), false);
        ref.cy.assign(keptY.size(), false);
        ref.Compare(0, static_cast<int>(keptX.size()), 0, static_cast<int>(keptY.size()));
        for (size_t k = 0; k < keptX.size(); ++k)
            changedX[keptX[k]] = ref.cx[k];
        for (size_t k = 0; k < keptY.size(); ++k)
            changedY[keptY[k]] = ref.cy[k];

        CUString a = Wide(first), b = Wide(second);
        CSegDiff diff(a, b, "EN-US", 1252);
        for (size_t k = 0; k < x.size(); ++k)
            EXPECT_EQ(diff.FirstChanged()[k] != 0, changedX[k]) << first << "/ " << second << " word " << k;
        for (size_t k = 0; k < y.size(); ++k)
            EXPECT_EQ(diff.SecondChanged()[k] != 0, changedY[k]) << first << "/ " << second << " word " << k;
    }
}

// Two 500-word texts built from the same words in shuffled blocks: the
// worst case of the block search.
std::pair<CUString, CUString> LongPair(int words)
{
    std::mt19937 random(7);
    std::vector<std::string> vocabulary;
    for (int k = 0; k < 40; ++k)
        vocabulary.push_back("w" + std::to_string(k));
    std::uniform_int_distribution<int> pick(0, 39);
    std::vector<std::string> x(words);
    for (auto& w : x)
        w = vocabulary[pick(random)];
    std::vector<std::string> y = x;
    for (size_t k = 0; k + 5 < y.size(); k += 5)
        std::shuffle(y.begin() + k, y.begin() + k + 5, random);
    std::string first, second;
    for (auto& w : x)
        first += w + " ";
    for (auto& w : y)
        second += w + " ";
    return {Wide(first), Wide(second)};
}

TEST(SegDiff, FaultLongSegmentFinishesWithinBounds)
{
    auto [first, second] = LongPair(500);
    // The time it takes is the benchmark's business; here the bounded
    // search must still find most of the shared words.
    CSegDiff diff(first, second, "EN-US", 1252);
    const auto& changed = diff.FirstChanged();
    const long unchanged = std::count(changed.begin(), changed.end() - 1, 0);
    EXPECT_GT(unchanged, 100);
    CUndoSegList a, b;
    diff.display_script(a, b);
    EXPECT_GT(a.GetCount(), 500);
}

} // namespace
