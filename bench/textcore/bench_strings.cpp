// The string core on segment-sized text: the own UTF-8 codec both ways, and
// CUString copies, appends and searches.
#include "textcore/ustring.h"
#include "textcore/zefconv.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A segment of about 200 units with Latin, accented and CJK text.
std::u16string SegmentText()
{
    // The phrase has 43 units, so the loop stops after five rounds at 215 units, always with whole
    // phrases.
    std::u16string text;
    while (text.size() < 200)
        text += u"The translator confirms the segment \u00E9t\u00E9 \u7FFB\u8A33 ";
    return text;
}

void BM_Utf8Encode(benchmark::State& state)
{
    const std::u16string text = SegmentText();
    // A UTF-16 unit needs at most 3 bytes in UTF-8, as a surrogate pair takes 4 for its two units.
    std::vector<char> out(text.size() * 3 + 1);
    for (auto _ : state) {
        const int n = Utf8Encode(text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
        // Keeps the compiler from dropping a call whose result is otherwise unused.
        benchmark::DoNotOptimize(n);
    }
    // Counts the UTF-16 input, 430 bytes a round, whereas decoding counts its UTF-8 input of 240
    // bytes; the two rates have different bases.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_Utf8Encode);

void BM_Utf8Decode(benchmark::State& state)
{
    const std::u16string text = SegmentText();
    std::vector<char> bytes(text.size() * 3 + 1);
    const int nBytes = Utf8Encode(text.data(), static_cast<int>(text.size()), bytes.data(), static_cast<int>(bytes.size()));
    // Decoding yields the original units again, so the source length is enough room.
    std::vector<WCHAR> out(text.size());
    for (auto _ : state) {
        const int n = Utf8Decode(0, bytes.data(), nBytes, out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * nBytes);
}
BENCHMARK(BM_Utf8Decode);

void BM_UStringCopy(benchmark::State& state)
{
    const CUString text(SegmentText().c_str());
    for (auto _ : state) {
        CUString copy(text);
        benchmark::DoNotOptimize(static_cast<const WCHAR*>(copy));
    }
}
BENCHMARK(BM_UStringCopy);

void BM_UStringAppendUnits(benchmark::State& state)
{
    const std::u16string text = SegmentText();
    for (auto _ : state) {
        // Each iteration starts from an empty string, so the cost of growing it over 215 single
        // appends is included.
        CUString built;
        for (char16_t unit : text)
            built += static_cast<WCHAR>(unit);
        benchmark::DoNotOptimize(static_cast<const WCHAR*>(built));
    }
}
BENCHMARK(BM_UStringAppendUnits);

void BM_UStringFindWholeWord(benchmark::State& state)
{
    const CUString text(SegmentText().c_str());
    for (auto _ : state) {
        // The text holds "segment" but no "segments" in any casing, so the search finds no match
        // to stop at.
        const int pos = text.Find(0, 1, 0, 1, u"SEGMENTS");
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(BM_UStringFindWholeWord);

void BM_UStringFindSubstring(benchmark::State& state)
{
    const CUString text(SegmentText().c_str());
    for (auto _ : state) {
        // A near miss on purpose: the first seven units match at four places, then "x" meets the
        // "t" of "translator".
        const int pos = text.Find(u"\u7FFB\u8A33 The x");
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(BM_UStringFindSubstring);

} // namespace
