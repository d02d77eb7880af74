// Conversion speed of the code pages segment text goes through most: a
// Western single-byte page, Japanese double-byte and UTF-8.
#include "win/codepage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Cuts the repeated sample to exactly the asked number of UTF-16 units, not characters. The
// Western sample has 25 units, so 32 units take two copies, 50 units, cut back to 32. Neither
// sample holds a surrogate pair, so the cut cannot leave half a character.
std::u16string Text(UINT codePage, size_t units)
{
    // UTF-8 runs on the Western sample too, as 932 alone picks the Japanese one.
    const std::u16string sample = codePage == 932 ? u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3068 ASCII \u30AB\u30BF\u30AB\u30CA\u3002"
                                                  : u"Caf\u00E9 cr\u00E8me br\u00FBl\u00E9e, \u20AC 12. ";
    std::u16string text;
    while (text.size() < units)
        text += sample;
    text.resize(units);
    return text;
}

std::string Bytes(UINT codePage, const std::u16string& text)
{
    // With a null buffer of size 0 the call returns the number of bytes needed. The length is
    // passed explicitly, so no terminating null is counted.
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

void ToWide(benchmark::State& state, UINT codePage)
{
    const std::string bytes = Bytes(codePage, Text(codePage, static_cast<size_t>(state.range(0))));
    // One unit per byte is enough for these three pages: even a four-byte UTF-8 sequence gives
    // just two units.
    std::u16string out(bytes.size() + 1, u'\0');
    for (auto _ : state) {
        const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void FromWide(benchmark::State& state, UINT codePage)
{
    const std::u16string text = Text(codePage, static_cast<size_t>(state.range(0)));
    // Four bytes per unit is an upper bound: a UTF-16 unit takes at most three bytes in UTF-8 and
    // two in 932.
    std::string out(text.size() * 4 + 1, '\0');
    for (auto _ : state) {
        const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                          out.data(), static_cast<int>(out.size()), nullptr, nullptr);
        benchmark::DoNotOptimize(n);
    }
    // Counts the UTF-16 input, where ToWide counts code page bytes, so 32 units of 1252 text are
    // 64 bytes here and 32 there.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// A segment is typically 20 to 200 characters: short texts show the cost per call.
BENCHMARK_CAPTURE(ToWide, cp1252, 1252u)->Arg(32)->Arg(4096);
BENCHMARK_CAPTURE(FromWide, cp1252, 1252u)->Arg(32)->Arg(4096);
BENCHMARK_CAPTURE(ToWide, cp932, 932u)->Arg(32)->Arg(4096);
BENCHMARK_CAPTURE(FromWide, cp932, 932u)->Arg(32)->Arg(4096);
BENCHMARK_CAPTURE(ToWide, utf8, 65001u)->Arg(32)->Arg(4096);
BENCHMARK_CAPTURE(FromWide, utf8, 65001u)->Arg(32)->Arg(4096);

} // namespace
