// The memory's word list and word tree at the sizes the engine meets:
// cutting segment texts as every stored unit and every lookup does, filling
// a language's tree from 10,000 and 100,000 units, writing it out, and
// reading a query's postings from the tree of a 100,000-unit memory.
#include "wordtree/tmwordlist.h"
#include "wordtree/tmwordtree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr LCID kEnglish = 0x0409;
constexpr LCID kGerman = 0x0407;
constexpr LCID kJapanese = 0x0411;

// A vocabulary whose words are drawn with Zipf-like frequencies, as in
// real text: a few words are in most units, most words in few.
class Vocabulary {
public:
    // The fixed seed gives the same words on each run, so timings can be compared. Words have 3 to
    // 11 letters from a to z; a short one may be drawn twice, which just adds to its share.
    explicit Vocabulary(int nWords)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(3, 11);
        std::uniform_int_distribution<int> letter(0, 25);
        for (int i = 0; i < nWords; ++i) {
            std::u16string word;
            for (int n = length(random); n > 0; --n)
                word += static_cast<char16_t>(u'a' + letter(random));
            m_words.push_back(word);
        }
        // Word i has the weight 1/(i+1), and the running sums are 1, 1.5, 1.83 and so on. For
        // 30000 words they end near 10.9, so the first word makes up about 9% of the picks.
        double sum = 0;
        for (int i = 0; i < nWords; ++i)
            m_cumulative.push_back(sum += 1.0 / (i + 1));
    }

    const std::u16string& Pick(std::mt19937& random) const
    {
        std::uniform_real_distribution<double> at(0, m_cumulative.back());
        // Finds the first running sum not below the draw: 0.5 picks word 0, and 1.2 picks word 1,
        // whose sum is 1.5. The sums rise steadily, which the binary search needs.
        const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), at(random));
        // The clamp keeps the index inside the list should a draw lie beyond the last sum.
        return m_words[std::min<size_t>(it - m_cumulative.begin(), m_words.size() - 1)];
    }

private:
    std::vector<std::u16string> m_words;
    std::vector<double> m_cumulative;
};

// All segments draw on this one vocabulary, so texts made with different seeds still share words.
// Without that, queries would find next to nothing in the tree.
const Vocabulary& SharedVocabulary()
{
    static const Vocabulary vocabulary(30000);
    return vocabulary;
}

// A TM string of 10 to 60 words with what segments carry: capitals,
// punctuation, an inline tag pair, an entity.
std::u16string Segment(std::mt19937& random, const Vocabulary& vocabulary)
{
    std::uniform_int_distribution<int> words(10, 60);
    const int n = words(random);
    std::u16string text;
    for (int i = 0; i < n; ++i) {
        std::u16string word = vocabulary.Pick(random);
        // Subtracting 32 turns a to z into A to Z, which holds because the vocabulary has no other
        // letters. With at least 10 words, each text gets the capital, the tag pair and the
        // entity.
        if (i == 0)
            word[0] = static_cast<char16_t>(word[0] - 32);
        if (i == 3)
            word = u"<1>" + word + u"</1>";
        if (i == 5)
            word += u" &amp;";
        text += word;
        text += i % 9 == 8 ? u", " : u" ";
    }
    // Both separators end in a space, and that space becomes the full stop. A text of 18 words has
    // a comma after its last word and so ends in ",.".
    text.back() = u'.';
    return text;
}

std::vector<std::u16string> Segments(int nCount, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::u16string> texts;
    for (int i = 0; i < nCount; ++i)
        texts.push_back(Segment(random, SharedVocabulary()));
    return texts;
}

std::vector<std::u16string> GermanSegments()
{
    // Puts an umlaut at positions 7, 30, 53 and so on, but only over a lower-case letter, so
    // spaces, tag brackets and digits survive. A letter inside "&amp;" can be hit too.
    std::vector<std::u16string> texts = Segments(200, 11);
    for (std::u16string& text : texts)
        for (size_t i = 7; i < text.size(); i += 23)
            if (text[i] >= u'a' && text[i] <= u'z')
                text[i] = u'\u00FC';
    return texts;
}

std::vector<std::u16string> JapaneseSegments()
{
    std::mt19937 random(13);
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x4FFF);
    std::uniform_int_distribution<int> length(20, 80);
    std::vector<std::u16string> texts;
    for (int t = 0; t < 200; ++t) {
        std::u16string text;
        // The order of the tests matters: at n = 77, divisible by both 11 and 7, the text gets the
        // comma and not the hiragana.
        for (int n = length(random); n > 0; --n)
            text += n % 11 == 0  ? u"\u3001"
                    : n % 7 == 0 ? u"\u306E"
                                 : std::u16string(1, ideograph(random));
        // Adds a Latin word to a text that has no spaces, so the cutting meets a change of script
        // as well.
        text += u"OK\u3002";
        texts.push_back(text);
    }
    return texts;
}

// What storing a unit does with one text: cut it, then take each word and
// the IndexString as UTF-8.
void CutAndRead(CTMWordList& list, const std::u16string& text, LCID lcid)
{
    // SetText replaces the text of the same list, so one list can serve a whole run. DoNotOptimize
    // keeps the compiler from dropping reads whose results nobody uses.
    list.SetText(text.c_str(), lcid, 0);
    for (int i = 0; i < list.GetWordListSize(); ++i)
        benchmark::DoNotOptimize(list.GetWord(i, 65001));
    benchmark::DoNotOptimize(list.GetIndexString(65001));
}

void RunWordList(benchmark::State& state, const std::vector<std::u16string>& texts, LCID lcid)
{
    CTMWordList list;
    size_t next = 0;
    for (auto _ : state) {
        CutAndRead(list, texts[next], lcid);
        next = (next + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WordListEnglish(benchmark::State& state)
{
    // The texts are built before RunWordList enters the timed loop, so making them is not
    // measured.
    RunWordList(state, Segments(200, 3), kEnglish);
}
BENCHMARK(BM_WordListEnglish);

void BM_WordListGerman(benchmark::State& state)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the texts from being built again.
    static const std::vector<std::u16string> texts = GermanSegments();
    RunWordList(state, texts, kGerman);
}
BENCHMARK(BM_WordListGerman);

void BM_WordListJapanese(benchmark::State& state)
{
    static const std::vector<std::u16string> texts = JapaneseSegments();
    RunWordList(state, texts, kJapanese);
}
BENCHMARK(BM_WordListJapanese);

// The postings of n units, as storing gives them to the tree.
struct UnitWords {
    // words and occurrences run in parallel: entry i of one belongs to entry i of the other.
    // nWordCount is taken from WordCount and not from the size of these lists.
    std::vector<std::string> words;
    std::vector<WORD> occurrences;
    WORD nWordCount;
};

std::vector<UnitWords> Units(int nUnits)
{
    std::vector<UnitWords> units;
    CTMWordList list;
    // At most 20000 texts are made, so 100000 units use each of them five times.
    const std::vector<std::u16string> texts = Segments(std::min(nUnits, 20000), 5);
    for (int u = 0; u < nUnits; ++u) {
        // Beyond the distinct texts, vary one word so units differ.
        std::u16string text = texts[u % texts.size()] + u" v" + std::u16string(1, u'a' + u % 26) +
                              std::u16string(1, u'a' + (u / 26) % 26);
        list.SetText(text.c_str(), kEnglish, 0);
        UnitWords unit;
        unit.nWordCount = static_cast<WORD>(list.WordCount());
        for (int i = 0; i < list.GetWordListSize(); ++i) {
            // The word is copied into a std::string because the list is refilled for the next
            // unit.
            unit.words.push_back(list.GetWord(i, 65001));
            unit.occurrences.push_back(static_cast<WORD>(list.GetOccurrences(i)));
        }
        units.push_back(std::move(unit));
    }
    return units;
}

const std::vector<UnitWords>& CachedUnits(int nUnits)
{
    // The first call builds both sets, whichever size was asked for, and the callers make it ahead
    // of their timed loops. Since the seed is the same, the small set equals the first 10000 units
    // of the large one. Any size other than 10000 gets the large set.
    static std::vector<UnitWords> small = Units(10000);
    static std::vector<UnitWords> large = Units(100000);
    return nUnits == 10000 ? small : large;
}

void Fill(CTMWordTree& tree, const std::vector<UnitWords>& units)
{
    // Ids start at 1 and rise with the units, so the postings of a word reach the tree in
    // ascending id order.
    LONG id = 0;
    for (const UnitWords& unit : units) {
        ++id;
        for (size_t i = 0; i < unit.words.size(); ++i)
            tree.AddPosting(unit.words[i].c_str(), id, unit.nWordCount, unit.occurrences[i]);
    }
}

// Counts one posting per listed word of a unit, the same number of AddPosting calls that Fill
// makes; it turns times into postings per second.
size_t Postings(const std::vector<UnitWords>& units)
{
    size_t n = 0;
    for (const UnitWords& unit : units)
        n += unit.words.size();
    return n;
}

void BM_TreeInsert(benchmark::State& state)
{
    const std::vector<UnitWords>& units = CachedUnits(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The tree lives for one iteration, so building it up and destroying it are both timed.
        CTMWordTree tree(kEnglish, "EN-US");
        Fill(tree, units);
        benchmark::DoNotOptimize(tree.GetMemoryUse().nWords);
    }
    state.SetItemsProcessed(state.iterations() * Postings(units));
    // The library multiplies this value by the iterations and divides by the time, which gives
    // units per second beside the postings per second above.
    state.counters["units/s"] = benchmark::Counter(static_cast<double>(units.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A glossary stored in alphabetical order: its first words come sorted.
void BM_TreeInsertSortedGlossary(benchmark::State& state)
{
    std::vector<std::string> terms;
    // The offset keeps the numbers at seven digits, so order by text equals order by number.
    // Without it "term10" would sort before "term9" and the terms would not arrive sorted.
    for (int i = 0; i < 100000; ++i)
        terms.push_back("term" + std::to_string(1000000 + i));
    for (auto _ : state) {
        CTMWordTree tree(kEnglish, "EN-US");
        LONG id = 0;
        for (const std::string& term : terms)
            tree.AddPosting(term.c_str(), ++id, 1, 1);
        benchmark::DoNotOptimize(tree.GetMemoryUse().nWords);
    }
    state.SetItemsProcessed(state.iterations() * terms.size());
}
BENCHMARK(BM_TreeInsertSortedGlossary)->Unit(benchmark::kMillisecond);

void BM_TreeWriteOut(benchmark::State& state)
{
    const std::vector<UnitWords>& units = CachedUnits(static_cast<int>(state.range(0)));
    CString word;
    CString postings;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass writes out a newly filled tree, and the filling is left out of the time. The
        // tree is destroyed at the end of the pass, after the clock has resumed.
        CTMWordTree tree(kEnglish, "EN-US");
        Fill(tree, units);
        state.ResumeTiming();
        // Each successful call hands over one word with its postings; false means that nothing is
        // left to write.
        while (tree.FormatPostings(word, postings))
            benchmark::DoNotOptimize(postings.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * Postings(units));
}
BENCHMARK(BM_TreeWriteOut)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One lookup in a 100,000-unit memory: cut the query, then read every
// posting of its words from the tree.
void BM_QueryPostings(benchmark::State& state)
{
    // Filled once and kept until the process ends, so repeated calls of this function do not pay
    // for 100,000 units again.
    static CTMWordTree* tree = [] {
        auto* filled = new CTMWordTree(kEnglish, "EN-US");
        Fill(*filled, CachedUnits(100000));
        return filled;
    }();
    // Seed 17 differs from the 5 used for the units, so the queries are other texts over the same
    // vocabulary.
    const std::vector<std::u16string> queries = Segments(50, 17);
    CTMWordList query;
    size_t next = 0;
    size_t postings = 0;
    for (auto _ : state) {
        query.SetText(queries[next].c_str(), kEnglish, 0);
        next = (next + 1) % queries.size();
        for (int i = 0; i < query.GetWordListSize(); ++i) {
            // Find must succeed first: it selects the word whose postings NextPosting then returns
            // one by one until it gives false.
            if (!tree->Find(query.GetWord(i, 65001)))
                continue;
            LONG id;
            WORD count;
            WORD occurrences;
            while (tree->NextPosting(id, count, occurrences))
                ++postings;
        }
    }
    // An iteration runs one query, so total postings over iterations is the average per query.
    state.counters["postings/query"] =
        benchmark::Counter(static_cast<double>(postings) / state.iterations());
}
BENCHMARK(BM_QueryPostings)->Unit(benchmark::kMicrosecond);

// A retrieval's own search tree: the postings of the query's words, as they
// are read back from the index, go into a fresh tree and are read again.
void BM_SearchTreeLoad(benchmark::State& state)
{
    static CTMWordTree* index = [] {
        auto* filled = new CTMWordTree(kEnglish, "EN-US");
        Fill(*filled, CachedUnits(100000));
        return filled;
    }();
    const std::vector<std::u16string> queries = Segments(50, 19);
    CTMWordList query;
    size_t next = 0;
    size_t postings = 0;
    for (auto _ : state) {
        // A fresh tree per query, as postings left from the one before would be counted again. Its
        // making and destruction belong to the time.
        CTMWordTree search(kEnglish, "EN-US");
        query.SetText(queries[next].c_str(), kEnglish, 0);
        next = (next + 1) % queries.size();
        for (int i = 0; i < query.GetWordListSize(); ++i) {
            const char* word = query.GetWord(i, 65001);
            if (!index->Find(word))
                continue;
            LONG id;
            WORD count;
            WORD occurrences;
            int node = -1;
            while (index->NextPosting(id, count, occurrences)) {
                // -1 means the word is not in the search tree yet. The first posting enters it by
                // its text and yields the node; the others go straight to that node. A word with
                // 500 postings thus takes one AddPosting and 499 AddPostingToNode calls.
                if (node < 0)
                    node = search.AddPosting(word, id, count, occurrences);
                else
                    search.AddPostingToNode(node, id, count, occurrences);
            }
        }
        // Reads back what was just loaded. Words the index did not have were never added, so Find
        // skips them here too. Only this pass counts postings, so none is counted twice.
        for (int i = 0; i < query.GetWordListSize(); ++i) {
            if (!search.Find(query.GetWord(i, 65001)))
                continue;
            LONG id;
            WORD count;
            WORD occurrences;
            while (search.NextPosting(id, count, occurrences))
                ++postings;
        }
    }
    state.counters["postings/query"] =
        benchmark::Counter(static_cast<double>(postings) / state.iterations());
}
BENCHMARK(BM_SearchTreeLoad)->Unit(benchmark::kMicrosecond);

} // namespace
