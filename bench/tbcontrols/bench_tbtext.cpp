// bench_tbtext: parsing and writing a tagged field value, and laying out and
// painting it at a field's width. Runs on Qt's offscreen display.
#include "termbase/ui/uniscribetext.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr long kLcid = 0x0409;

// A field value of about 600 characters: Latin with markup and links, and
// CJK, Hebrew and Arabic words.
CUString FieldValue()
{
    CUString text;
    for (int i = 0; i < 12; i++)
        text += u"A <B>translation</B> of the term &lt;valve&gt; see <A=12:1>pressure valve</A> "
                u"\u5727\u529B\u5F01 \u05E9\u05E1\u05EA\u05D5\u05DD <I>\u0635\u0645\u0627\u0645</I>; ";
    return text;
}

void BM_ParseAndWriteTaggedText(benchmark::State& state)
{
    const CUString tagged = FieldValue();
    for (auto _ : state) {
        CUniscribeText text;
        text.SetText(tagged, kLcid);
        benchmark::DoNotOptimize(text.GetTaggedText(kLcid));
    }
}
BENCHMARK(BM_ParseAndWriteTaggedText)->Unit(benchmark::kMicrosecond);

// A long term as an import stores it: words with entity references,
// about characters units in all.
CUString LongTerm(int characters)
{
    std::u16string text;
    text.reserve(static_cast<size_t>(characters) + 16);
    while (static_cast<int>(text.size()) < characters)
        text += u"valve&amp; ";
    return CUString(text.data(), static_cast<int>(text.size()));
}

// Reading a long term into runs (its entity references decoded): each
// character once, where building the plain text a character at a time
// once copied all before it.
void BM_ReadLongTerm(benchmark::State& state)
{
    const CUString tagged = LongTerm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CUniscribeText text;
        text.SetText(tagged, kLcid);
        benchmark::DoNotOptimize(text.GetRuns().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadLongTerm)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Writing it back and making its index string, as a save does.
void BM_WriteLongTerm(benchmark::State& state)
{
    CUniscribeText text;
    text.SetText(LongTerm(static_cast<int>(state.range(0))), kLcid);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.GetTaggedText(kLcid));
        benchmark::DoNotOptimize(text.GetPlainText(kLcid));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteLongTerm)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

struct Surface {
    Surface()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(400, 600, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
    }
    ~Surface() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void BM_LayoutFieldValue(benchmark::State& state)
{
    Surface surface;
    CUniscribeText text;
    text.SetCodePage(1252, 0);
    text.SetRect(RECT{0, 0, static_cast<LONG>(state.range(0)), 600});
    text.SetText(FieldValue(), kLcid);
    for (auto _ : state)
        text.Layout(&surface.dc);
    state.counters["lines"] = static_cast<double>(text.GetLines().size());
}
BENCHMARK(BM_LayoutFieldValue)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_PaintFieldValue(benchmark::State& state)
{
    Surface surface;
    CUniscribeText text;
    text.SetCodePage(1252, 0);
    text.SetRect(RECT{0, 0, 400, 600});
    text.SetText(FieldValue(), kLcid);
    text.Layout(&surface.dc);
    for (auto _ : state)
        text.Paint(&surface.dc, nullptr, FALSE, -1, FALSE);
}
BENCHMARK(BM_PaintFieldValue)->Unit(benchmark::kMicrosecond);

// Laying out a long term at a term field's width: a stretch of the run a
// line, where the whole rest of the run was itemised and shaped for each.
void BM_LayoutLongTerm(benchmark::State& state)
{
    Surface surface;
    CUniscribeText text;
    text.SetCodePage(1252, 0);
    text.SetRect(RECT{0, 0, 300, 600});
    text.SetText(LongTerm(static_cast<int>(state.range(0))), kLcid);
    for (auto _ : state)
        text.Layout(&surface.dc);
    state.counters["lines"] = static_cast<double>(text.GetLines().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutLongTerm)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
