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

// Lossy on purpose: a character outside ASCII becomes a question mark, so a no-break space shows
// up as "?" in the expectations.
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
        // The flags are compared as a whole, so an item with an unexpected extra flag becomes "?"
        // and fails the comparison.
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
    // Marker 1 is a change, 2 stands for words only in the first text and 4 for words only in the
    // second. For "a b c d" against "c d a b" nothing can be trimmed at the ends. The longest run
    // has two words, and "a b" wins the tie as the earlier one in the first text. That leaves "c
    // d" before it in the second text and after it in the first, so a move shows as <4> and <2>.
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
    // The object is needed only to call AddWords, which writes to the vectors it is given, so
    // empty texts will do.
    CSegDiff diff(u"", u"", "EN-US", 1252);
    std::vector<CUString> words, seps;
    // Punctuation stays with the word before it, and the next word character starts a new word:
    // "1.5" gives "1." and "5" with an empty separator between them. In ".5" no word character
    // came before the point, so it leads the word. The no-break space separates like a blank.
    diff.AddWords(words, seps, u" 1.5 .5\u00a0end. x ");
    std::vector<std::string> w;
    for (const CUString& s : words)
        w.push_back(Narrow(s));
    EXPECT_EQ(w, (std::vector<std::string>{"1.", "5", ".5", "end.", "x"}));
    // Entry k is the run before word k, and one more entry holds what follows the last word, even
    // if that is empty.
    ASSERT_EQ(seps.size(), words.size() + 1);
    EXPECT_EQ(Narrow(seps[0]), " ");
    EXPECT_EQ(Narrow(seps[1]), "");
    EXPECT_EQ(Narrow(seps[3]), "?");
    EXPECT_EQ(Narrow(seps[5]), " ");
}

// The exhaustive block search: every length from the longest down,
// every start in the first range, then in the second.
struct Exhaustive {
    // x and y hold word ids; cx and cy must have the same sizes before Compare runs, because it
    // marks by index.
    std::vector<int> x, y;
    std::vector<bool> cx, cy;

    // Ranges are half open, and equal words at both ends are trimmed first, as in
    // compare_sequences. The two must stay in step, or the comparison of their results means
    // nothing.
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
        // One range is empty here, so only the other call to mark does anything.
        if (a == b || c == d) {
            mark(cx, a, b);
            mark(cy, c, d);
            return;
        }
        // The limit n - 1 mirrors compare_sequences. With a single word left on one side nothing
        // is searched, so b against a b c is marked as changed throughout.
        const int n = std::min(b - a, d - c);
        if (n >= 2)
            for (int len = n - 1; len >= 1; --len)
                for (int i = a; i + len <= b; ++i)
                    for (int j = c; j + len <= d; ++j)
                        if (std::equal(x.begin() + i, x.begin() + i + len, y.begin() + j)) {
                            // Returning at the first match makes the loop order the tie rule:
                            // longest, then earliest in the first range, then in the second.
                            // FindBlock walks backwards and accepts equal lengths to arrive at the
                            // same place.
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
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(19);
    for (int round = 0; round < 330; ++round) {
        // Mostly short texts of few distinct words, and some of 40 to 60.
        const bool longer = round >= 300;
        // Short rounds use 2 to 8 distinct words and the longer ones 5 to 24. Few words mean many
        // repeats and so many ties between blocks.
        const int vocabulary = longer ? 5 + round % 20 : 2 + round % 7;
        // Sizes start at 0, so empty texts occur too. At most 60 by 60 words, 3600 pairs, meet in
        // one search, far below SEARCH_BUDGET, so FindAnchor is not used here.
        std::uniform_int_distribution<int> word(0, vocabulary - 1), size(longer ? 40 : 0, longer ? 60 : 14);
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
        // Positions of the shared words in the full texts, the counterpart of keptIndex in
        // CSegDiff.
        std::vector<int> keptX, keptY;
        std::vector<bool> changedX(x.size()), changedY(y.size());
        // The cast to void gives both branches of the conditional the same type, since push_back
        // returns nothing.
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
        // Carries the marks back to positions in the whole text; words missing from the other text
        // keep the mark set above.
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

// Two texts of the given length: the second the first with neighbouring
// words shuffled, or (unrelated) words drawn afresh from a small vocabulary,
// the block search's worst case.
std::pair<std::vector<std::string>, std::vector<std::string>> LongPair(int words, bool unrelated)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 39);
    std::vector<std::string> x(words), y;
    for (auto& w : x)
        w = "w" + std::to_string(pick(random));
    if (unrelated) {
        y.resize(words);
        for (auto& w : y)
            w = "w" + std::to_string(pick(random));
    } else {
        y = x;
        // Shuffling within groups of five keeps each word close to its old place. The last group
        // is left alone: with 500 words, k stops at 490.
        for (size_t k = 0; k + 5 < y.size(); k += 5)
            std::shuffle(y.begin() + k, y.begin() + k + 5, random);
    }
    return {x, y};
}

CUString Join(const std::vector<std::string>& words)
{
    std::string s;
    for (const auto& w : words)
        s += w + " ";
    return Wide(s);
}

// The words left unmarked, in order.
std::vector<std::string> Kept(const std::vector<std::string>& words, const std::vector<BYTE>& changed)
{
    std::vector<std::string> kept;
    // Bounded by the words, because CSegDiff makes its list of changed flags one entry longer.
    for (size_t k = 0; k < words.size(); ++k)
        if (!changed[k])
            kept.push_back(words[k]);
    return kept;
}

TEST(SegDiff, FaultLongSegmentsFinishWithAConsistentResult)
{
    // 500 words stay within the exhaustive search; 3000 unrelated words run
    // out of its budget and take the bounded one. The time it takes is the
    // benchmark's business; here both must give a result in which the
    // unmarked words of the two texts are the same sequence.
    for (auto [words, unrelated] : {std::pair{500, false}, std::pair{500, true}, std::pair{3000, true}}) {
        auto [x, y] = LongPair(words, unrelated);
        CUString first = Join(x), second = Join(y);
        // For 500 words the first search covers at most 250,000 pairs, within the budget of
        // 2,000,000. For 3000 unrelated words it is about 9,000,000, so FindBlock gives up and
        // FindAnchor chooses the splits.
        CSegDiff diff(first, second, "EN-US", 1252);
        const auto kept = Kept(x, diff.FirstChanged());
        // A word stays unmarked only as part of an equal pair, so both sides must keep the same
        // sequence wherever the ranges were split.
        EXPECT_EQ(kept, Kept(y, diff.SecondChanged())) << words;
        if (!unrelated) {
            // Only the shuffled pair promises a minimum, more than 100 of its 500 words.
            EXPECT_GT(kept.size(), static_cast<size_t>(words / 5)) << words;
        }
        CUndoSegList a, b;
        diff.display_script(a, b);
        // Each word is an item of its own and so is the blank between two words, so even without
        // markers there are more items than words.
        EXPECT_GT(a.GetCount(), words);
    }
}

} // namespace
