// The word difference and the AutoMatch adaptation of memory hits: one
// 60-word segment against ten stored hits, and long segments.
#include "document/matchcmp.h"
#include "document/segdiff.h"

#include "textcore/segflags.h"
#include "textcore/segment.h"
#include "textcore/undoseglist.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Sentence and WordDifference draw indexes 0 to 19, so the list must keep at least twenty entries.
const char* kWords[] = {"the", "printer", "prints", "page", "of", "document", "on", "paper", "tray", "select",
                        "settings", "before", "you", "start", "job", "and", "check", "ink", "level", "menu"};

// Neither the page slot nor the date slot draws from random. Two calls with equally seeded
// generators therefore give the same text but for the page number. With 58 words the page stands
// at k = 19 and the date at k = 29.
std::string Sentence(std::mt19937& random, int words, int pageNumber)
{
    std::uniform_int_distribution<int> pick(0, 19);
    std::string s;
    for (int k = 0; k < words; ++k) {
        if (k == words / 3)
            s += "page " + std::to_string(pageNumber) + " ";
        else if (k == words / 2)
            s += "on 5/3/01 ";
        else
            s += std::string(kWords[pick(random)]) + " ";
    }
    return s + "end.";
}

struct Hit {
    CUString source;
    CUString translation;
};

void AdaptTenHits(benchmark::State& state)
{
    std::mt19937 random(3);
    const std::string doc = Sentence(random, 58, 12);
    std::vector<Hit> hits;
    for (int k = 0; k < 10; ++k) {
        // A new generator with the seed of doc repeats its words, so hit k differs from doc in the
        // page number, 7 + k against 12. Hit 5 has page 12 too and is an exact match.
        std::mt19937 variant(3);
        std::string source = Sentence(variant, 58, 7 + k);
        // Hits 1, 4 and 7 also differ in one word. The seed has to yield a sentence with "printer"
        // in it: without one, find returns npos and replace throws.
        if (k % 3 == 1)
            source.replace(source.find("printer"), 7, "scanner");
        hits.push_back({CUString(source.c_str()), CUString(("Seite " + std::to_string(7 + k) + " am 03.05.01").c_str())});
    }
    CList<CSegment, CSegment&> docList;
    CSegment seg;
    seg.m_nSegNum = 1;
    seg.m_dwFlags = SEG_TEXT;
    seg.m_strText = doc.c_str();
    POSITION pos = docList.AddTail(seg);

    HAMLOCALE hSrc = nullptr, hTgt = nullptr;
    CMatchCmp cmp;
    cmp.InitialiseAMLocales("EN-US", hSrc, "DE-DE", hTgt, 1, 1, 1);
    int adapted = 0;
    for (auto _ : state) {
        for (const Hit& hit : hits) {
            // The item lists are built anew for each hit, so their cost is part of the measured
            // time.
            CSegItemList docItems(docList, pos);
            CUString src = DecodeNbspEntity(hit.source);
            CSegItemList srcItems(src);
            if (cmp.CompareMatchSegments(&docItems, &srcItems, "EN-US", 1252, 70.0)) {
                CUString tran = DecodeNbspEntity(hit.translation);
                CSegItemList tranItems(tran);
                if (cmp.FindTranMatchSegments(&tranItems)) {
                    // Both calls take no arguments: they work from what CompareMatchSegments and
                    // FindTranMatchSegments left in cmp, so they come after both have succeeded.
                    CUString newSource = EncodeNbspEntity(cmp.GenerateNewTMSrcMatch());
                    CUString newTranslation = EncodeNbspEntity(cmp.GenerateNewTMTranMatch());
                    benchmark::DoNotOptimize(newTranslation);
                    ++adapted;
                }
            }
            // Runs whether or not the hit matched, while docItems and srcItems still exist and
            // before cmp meets the next hit.
            cmp.TidyMatchSegments();
        }
    }
    state.counters["adapted_per_run"] = static_cast<double>(adapted) / static_cast<double>(state.iterations());
    cmp.TidyAMLocales(hSrc, hTgt);
}
BENCHMARK(AdaptTenHits)->Unit(benchmark::kMicrosecond);

// Word difference alone, with the marked lists, for two texts of n words:
// the second a copy with neighbouring words shuffled (Arg 0), or unrelated
// words of a small vocabulary (Arg 1, the block search's worst case).
void WordDifference(benchmark::State& state)
{
    const int words = static_cast<int>(state.range(0));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, 19);
    std::vector<std::string> x(words), y(words);
    for (auto& w : x)
        w = kWords[pick(random)];
    if (state.range(1) == 0) {
        y = x;
        // Shuffles groups of five, so a word moves at most four places. The strict comparison
        // leaves the last group alone: of 60 words, k ends at 50 and words 55 to 59 stay in place.
        for (size_t k = 0; k + 5 < y.size(); k += 5)
            std::shuffle(y.begin() + k, y.begin() + k + 5, random);
    } else {
        // Drawn independently of x from the same twenty words, so at 2000 words each one occurs
        // about a hundred times in either text.
        for (auto& w : y)
            w = kWords[pick(random)];
    }
    std::string first, second;
    for (auto& w : x)
        first += w + " ";
    for (auto& w : y)
        second += w + " ";
    CUString a(first.c_str()), b(second.c_str());
    for (auto _ : state) {
        CSegDiff diff(a, b, "EN-US", 1252);
        CUndoSegList la, lb;
        diff.display_script(la, lb);
        benchmark::DoNotOptimize(la.GetCount());
    }
}
BENCHMARK(WordDifference)->Args({60, 0})->Args({60, 1})->Args({500, 0})->Args({500, 1})->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
