// The word tokenizer and the fuzzy score on segment-sized text: building a
// segment's token stream, and scoring copies of cached streams as the
// matcher does for every candidate of every lookup.
#include "textcore/delimsets.h"
#include "textcore/segcompare.h"
#include "textcore/segment.h"
#include "textcore/segtok.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char16_t* const kVocabulary[] = {
    u"the",     u"translator", u"confirms", u"segment", u"memory",   u"file,",  u"open",
    u"dialog",  u"settings",   u"printer",  u"(see",    u"page",     u"12",     u"options.",
    u"select",  u"Click",      u"OK",       u"to",      u"save",     u"changes", u"document",
    u"e-mail",  u"don't",      u"window",   u"3.5",     u"version",  u"and",    u"or",
};
constexpr int kVocabularySize = sizeof(kVocabulary) / sizeof(kVocabulary[0]);

std::vector<std::u16string> Words(int count, unsigned seed)
{
    std::vector<std::u16string> words;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        words.push_back(kVocabulary[(seed >> 16) % kVocabularySize]);
    }
    return words;
}

// A few edits, as a fuzzy candidate has them: one word in ten replaced, one
// dropped, one inserted, one with other case.
std::vector<std::u16string> Edited(std::vector<std::u16string> words)
{
    for (size_t i = 3; i < words.size(); i += 10)
        words[i] = u"replaced";
    words.erase(words.begin() + static_cast<long>(words.size() / 2));
    words.insert(words.begin() + 1, u"extra");
    words.back()[0] = static_cast<char16_t>(words.back()[0] ^ 0x20);
    return words;
}

// One segment: the words in text items of five words, a formatting tag
// between them.
void FillSegment(CList<CSegment, CSegment&>& list, const std::vector<std::u16string>& words)
{
    std::u16string run;
    for (size_t i = 0; i < words.size(); ++i) {
        run += words[i];
        run += u' ';
        if (i % 5 == 4 || i + 1 == words.size()) {
            CSegment text;
            text.m_nSegNum = 1;
            text.m_dwFlags = SEG_TEXT;
            text.m_strText = run.c_str();
            list.AddTail(text);
            CSegment tag;
            tag.m_nSegNum = 1;
            tag.m_dwFlags = SEG_BOLD;
            tag.m_strText = u"<b>";
            list.AddTail(tag);
            run.clear();
        }
    }
}

void BM_BuildStream(benchmark::State& state)
{
    CList<CSegment, CSegment&> list;
    FillSegment(list, Words(static_cast<int>(state.range(0)), 7));
    for (auto _ : state) {
        CSegTok tok(&list, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
        benchmark::DoNotOptimize(tok.m_nTokens);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildStream)->Arg(10)->Arg(30)->Arg(60);

// Score only: both streams cached, the comparison runs on copies.
void BM_CompareSegments2(benchmark::State& state)
{
    const std::vector<std::u16string> words = Words(static_cast<int>(state.range(0)), 11);
    CList<CSegment, CSegment&> segment;
    CList<CSegment, CSegment&> candidate;
    FillSegment(segment, words);
    FillSegment(candidate, Edited(words));
    CSegTok segTok(&segment, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
    CSegTok candTok(&candidate, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
    double score = 0;
    for (auto _ : state) {
        CSegTok first(segTok);
        CSegTok second(candTok);
        score = CompareSegments2(first, second, 0.0);
        benchmark::DoNotOptimize(score);
    }
    state.counters["score"] = score;
}
BENCHMARK(BM_CompareSegments2)->Arg(10)->Arg(30)->Arg(60);

// As the matcher runs per candidate: a stream over the candidate's text,
// compared with a copy of the segment's cached stream.
void BM_ScoreCandidate(benchmark::State& state)
{
    const std::vector<std::u16string> words = Words(static_cast<int>(state.range(0)), 11);
    CList<CSegment, CSegment&> segment;
    CList<CSegment, CSegment&> candidate;
    FillSegment(segment, words);
    FillSegment(candidate, Edited(words));
    CSegTok segTok(&segment, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
    for (auto _ : state) {
        CSegTok first(segTok);
        CSegTok second(&candidate, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
        benchmark::DoNotOptimize(CompareSegments2(first, second, 0.0));
    }
}
BENCHMARK(BM_ScoreCandidate)->Arg(10)->Arg(30)->Arg(60);

// The worst case of the resynchronisation: no token in common, so every pair
// of the two remainders is tried once.
void BM_CompareUnrelated(benchmark::State& state)
{
    CList<CSegment, CSegment&> segment;
    CList<CSegment, CSegment&> candidate;
    FillSegment(segment, Words(static_cast<int>(state.range(0)), 3));
    std::vector<std::u16string> other(static_cast<size_t>(state.range(0)), u"unrelated");
    FillSegment(candidate, other);
    CSegTok segTok(&segment, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
    CSegTok candTok(&candidate, g_szSeps, g_szPunct, 1252, CString("EN-US"), NULL);
    for (auto _ : state) {
        CSegTok first(segTok);
        CSegTok second(candTok);
        benchmark::DoNotOptimize(CompareSegments2(first, second, 0.0));
    }
}
BENCHMARK(BM_CompareUnrelated)->Arg(10)->Arg(60);

} // namespace
