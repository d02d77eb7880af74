// bench_layout: a 10,000-segment document laid out at a fixed width, one
// segment relaid out after one typed character, and the memory a laid-out
// segment keeps. Runs on Qt's offscreen display.
#include "views/basescribeview.h"

#include "textcore/segflags.h"
#include "textcore/undosegdataarr.h"
#include "textcore/undoseglist.h"

#include "../tmserver/tm_corpus.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSegments = 10000;
constexpr int kWidth = 400;

// Decodes each character from its lead byte, which tells the length, and adds six bits per
// following byte: E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign. Expects well-formed
// UTF-8, as following bytes are not checked. A sequence cut off at the end of the string is not
// read past it.
std::u16string Utf16(const std::string& utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = (unsigned char)utf8[i];
        char32_t cp = 0;
        int n = 1;
        if (c < 0x80) { cp = c; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        for (int k = 1; k < n && i + k < utf8.size(); k++)
            cp = (cp << 6) | ((unsigned char)utf8[i + k] & 0x3F);
        i += n;
        // Code points above the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600, which
        // gives D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
    }
    return out;
}

// The translations of the catalogues: mostly German, some of the other scripts.
std::vector<std::u16string> Texts()
{
    std::vector<std::u16string> texts;
    // Upper limits per language, 1,500 texts together. With all of them met, the German corpus
    // supplies the other 8,500.
    const struct {
        const char* language;
        size_t count;
    } mix[] = {{"ja", 500}, {"zh_CN", 300}, {"he", 300}, {"ar", 300}, {"th", 100}};
    for (const auto& m : mix) {
        const std::string folder = std::string("/usr/share/locale/") + m.language + "/LC_MESSAGES";
        auto pairs = tmbench::CatalogPairs(folder.c_str());
        size_t taken = 0;
        for (; taken < pairs.size() && taken < m.count; taken++)
            texts.push_back(Utf16(pairs[taken].target));
        // A catalogue may yield fewer texts than its limit, or none, so the real mix is printed
        // next to the results.
        std::fprintf(stderr, "%s: %zu segments\n", m.language, taken);
    }
    // Asks for the full number, so that German can also fill the places the other languages leave
    // empty.
    const auto german = tmbench::Corpus(kSegments, LAYOUT_BENCH_CORPUS);
    for (size_t i = 0; texts.size() < (size_t)kSegments && i < german.size(); i++)
        texts.push_back(Utf16(german[i].target));
    // Spreads the scripts over the document instead of leaving them in blocks. The fixed seed
    // keeps the order the same from run to run.
    std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
    return texts;
}

// A view without a window: it owns its segment list and draws into a bitmap in memory, while the
// overrides give the base class fixed answers. Segments are added first, then indexed; after that,
// LayOut() and Paint() are called between Begin() and End().
class BenchView : public CBaseScribeView {
public:
    BenchView() : m_lf{}
    {
        std::strcpy(m_lf.lfFaceName, "Noto Sans");
        m_lf.lfHeight = -16;
        m_lf.lfWeight = FW_NORMAL;
        m_dc.CreateCompatibleDC(NULL);
        // Wide enough for a line of kWidth with the 8 pixel margin that Paint() leaves on the left
        // and as much on the right: 416 in all.
        m_bitmap.CreateBitmap(kWidth + 16, 200, 1, 32, NULL);
        m_dc.SelectObject(&m_bitmap);
    }
    ~BenchView() override { OnDelete(); }

    // One segment of text items, split at a few spaces into plain, bold
    // and underlined items, with a stand-alone tag now and then.
    void AddSegment(int nSeg, const std::u16string& text, std::mt19937& random)
    {
        size_t start = 0;
        int item = 0;
        while (start < text.size()) {
            size_t end = text.size();
            // About one time in three the rest of the text is split, at the first space in its
            // second half. With 40 characters left and a space at 23, the item takes 24
            // characters, the space included. Without such a space, as is common in Japanese or
            // Chinese, the rest stays one item.
            if (random() % 3 == 0) {
                const size_t space = text.find(u' ', start + (text.size() - start) / 2);
                if (space != std::u16string::npos)
                    end = space + 1;
            }
            CSegment seg;
            seg.m_nSegNum = nSeg;
            // The style follows the item's place in the segment: plain, bold, underlined, then
            // plain again.
            seg.m_dwFlags = SEG_TEXT | (item % 3 == 1 ? SEG_BOLD : item % 3 == 2 ? SEG_UNDERLINE : 0);
            seg.m_strText = CUString(text.substr(start, end - start).c_str());
            m_list.AddTail(seg);
            if (random() % 8 == 0) {
                CSegment tag;
                tag.m_nSegNum = nSeg;
                tag.m_dwFlags = SEG_STANDALONE;
                tag.m_strText = CUString("<x/>");
                m_list.AddTail(tag);
            }
            start = end;
            item++;
        }
        // Reserves the segment's entry, which Index() fills in later. Segments must therefore be
        // added in the order of their numbers, starting at 0. One with empty text adds no items,
        // and its entry stays NULL.
        m_first.push_back(NULL);
    }
    // Records where each segment begins, so that a layout can start there without walking the
    // list. Relies on the items of a segment standing together. GetNext() moves pos on, which is
    // why the position is saved before the call.
    void Index()
    {
        POSITION pos = m_list.GetHeadPosition();
        int last = -1;
        while (pos != NULL) {
            const POSITION here = pos;
            const CSegment& seg = m_list.GetNext(pos);
            if (seg.m_nSegNum != last) {
                last = seg.m_nSegNum;
                m_first[(size_t)last] = here;
            }
        }
    }

    // A fresh layout of segment nSeg at the width (run positions, no painting);
    // with old runs the widths of unchanged text are reused.
    std::unique_ptr<CSegUniData> LayOut(int nSeg, CSItemList* pOldRuns = NULL)
    {
        auto ud = std::make_unique<CSegUniData>();
        // A copy, so the entry in m_first stays as it is even if the position is moved on.
        POSITION pos = m_first[(size_t)nSeg];
        ud->m_pRuns = BuildParaRunList(m_list, pos, nSeg, *ud);
        ud->m_nSegment = nSeg;
        // The steps build on each other: runs come from the list items, shaping gives them widths,
        // and the last call breaks them into lines at kWidth. The old runs are borrowed, so the
        // caller has to keep their layout alive during the call.
        ShapePlaceRunList(&m_dc, ud->m_pRuns, pOldRuns);
        PaintRunLines(&m_dc, ud.get(), 0, 0, kWidth, LAYOUT_POSITIONS);
        return ud;
    }
    // Lays out and paints segment nSeg anew, as after an edit.
    long Paint(int nSeg)
    {
        // Drops the layouts the view has kept, so the segment is laid out again and not just
        // painted.
        m_listLayouts.RemoveAll();
        long height = 0;
        DrawSegmentGetSize(&m_dc, m_list, m_first[(size_t)nSeg], CRect(8, 0, 8 + kWidth, 200), height, nSeg,
                           LAYOUT_PAINT);
        return height;
    }
    // Sets up the drawing objects on the memory context. The benchmarks call it before the first
    // layout or paint and pair it with End().
    void Begin() { InitDrawingObjects(&m_dc); }
    void End() { RestoreDrawingObjects(&m_dc); }

    CUndoSegList m_list;
    std::vector<POSITION> m_first;
    LOGFONTA m_lf;

    int GetNumSegments() override { return (int)m_first.size(); }
    int GetNumLines() override { return 1; }
    CUndoSegList& GetSegList() override { return m_list; }
    // Fixed sizes for the tab, space and separator symbols, so these do not depend on a
    // measurement.
    void GetTextOutWidths(HDC, SIZE& tab, SIZE& nbsp, SIZE& sep) override
    {
        tab = SIZE{16, 19};
        nbsp = SIZE{11, 19};
        sep = SIZE{20, 19};
    }
    int TextOutY(HDC, int, int, const WCHAR*, int) override { return 0; }
    LOGFONTA& GetLogFont() override { return m_lf; }
    DWORD GetCodePage() override { return 1252; }
    DWORD GetWinCodePage() override { return 1252; }
    // Returns the next item of the segment that can be drawn. posItem receives that item's
    // position, and pos moves on to the one after it, ready for the next call. At the first item
    // of another segment it returns NULL and leaves pos there.
    CSegment* GetNextDrawableSegment(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, int,
                                     POSITION& posItem) override
    {
        while (pos != NULL) {
            const POSITION here = pos;
            CSegment& item = list.GetAt(here);
            if (item.m_nSegNum != nSeg)
                return NULL;
            list.GetNext(pos);
            // Accepts an item with bit 0x20 or bit 0x40000000 set, provided that 0x20000000 is
            // clear. Flags of 0x20000020 fail both tests, and the item is passed over.
            if ((item.m_dwFlags & 0x20000020) == 0x20 || (item.m_dwFlags & 0x60000000) == 0x40000000) {
                posItem = here;
                return &item;
            }
        }
        return NULL;
    }
    int GetGenericDepthForPos(POSITION) override { return 0; }
    void DrawSpecialSymbol(CDC*, int, int, WORD) override {}
    void OnSetCaret(int) override {}
    void GetClientorPrintRect(RECT* r) override { *r = RECT{0, 0, kWidth, 200}; }
    void GetDrawingArea(CRect& r) override { r = CRect(0, 0, kWidth, 200); }
    BOOL IsViewInSameScrollingGroup(CSourceView*) override { return FALSE; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
};

// Built on first use and then shared by the benchmarks, so a benchmark that changes a text has to
// put it back. The first use must come after QApplication exists, which main() sees to. The view
// is kept until the process ends, so it is not torn down after the application object.
BenchView& Document()
{
    static BenchView* view = [] {
        auto* v = new BenchView;
        std::mt19937 random(11);
        const auto texts = Texts();
        for (int i = 0; i < (int)texts.size(); i++)
            v->AddSegment(i, texts[(size_t)i], random);
        v->Index();
        return v;
    }();
    return *view;
}

// Adds the blocks in use on the heap and those mapped separately, so large allocations are counted
// too. The figure covers the whole process, which is why callers take a difference.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_LayOutDocument(benchmark::State& state)
{
    BenchView& view = Document();
    const int n = view.GetNumSegments();
    long lines = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        view.Begin();
        std::vector<std::unique_ptr<CSegUniData>> layouts;
        layouts.reserve((size_t)n);
        // Taken after the vector has reserved its space, so its array of pointers is not counted
        // as layout memory.
        const size_t before = HeapInUse();
        for (int i = 0; i < n; i++) {
            layouts.push_back(view.LayOut(i));
            lines += layouts.back()->m_pLines != NULL ? layouts.back()->m_pLines->GetCount() : 0;
        }
        // Read while the layouts are all still alive. The value is replaced on each pass, so the
        // report shows the last one, where anything that earlier passes left in caches is already
        // part of the starting figure.
        bytes = HeapInUse() - before;
        view.End();
        // Freeing the layouts is kept out of the measured time.
        state.PauseTiming();
        layouts.clear();
        state.ResumeTiming();
    }
    state.counters["segments"] = n;
    // The lines were summed over the passes, so dividing by their number gives the lines of one
    // document.
    state.counters["lines"] = benchmark::Counter((double)lines / (double)state.iterations());
    state.counters["bytes_per_segment"] = (double)bytes / n;
}
BENCHMARK(BM_LayOutDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed into the first item of a segment: a fresh layout of
// it from fresh runs, reusing the widths of the text that did not change.
void BM_RelayoutAfterTypedCharacter(benchmark::State& state)
{
    BenchView& view = Document();
    const int n = view.GetNumSegments();
    view.Begin();
    std::mt19937 random(5);
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        const int nSeg = (int)(random() % (unsigned)n);
        // Laid out before the change, to supply the runs whose widths can be reused. It stays
        // alive until the new layout is finished, as LayOut() gets just a bare pointer to its
        // runs.
        std::unique_ptr<CSegUniData> before = view.LayOut(nSeg);
        CSegment& item = view.m_list.WriteGetAt(view.m_first[(size_t)nSeg]);
        const CUString old = item.m_strText;
        // Puts the letter in the middle of the item, so there is unchanged text on both sides:
        // "Datei" has length 5 and becomes "Da", "e", "tei".
        CUString typed = old.Left(old.GetLength() / 2);
        typed += (WCHAR)u'e';
        typed += old.Mid(old.GetLength() / 2);
        item.m_strText = typed;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CSegUniData> after = view.LayOut(nSeg, before->m_pRuns);
        // Own samples are taken because percentiles need the single times, and the framework's
        // figure is an average. They also leave out the cost of pausing and resuming the timer.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(after->m_nHeight);
        state.PauseTiming();
        // Restores the text, so the shared document is the same for the next pass and for later
        // benchmarks.
        item.m_strText = old;
        state.ResumeTiming();
    }
    view.End();
    std::sort(micros.begin(), micros.end());
    // The samples are sorted by now, so percentiles are plain indexes: with 2,000 of them, the
    // median is number 1000 and the 95th percentile number 1900, counted from 0. With no samples
    // there is nothing to index.
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p95_us"] = micros[micros.size() * 95 / 100];
        state.counters["max_us"] = micros.back();
    }
}
BENCHMARK(BM_RelayoutAfterTypedCharacter)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// One segment laid out and painted (glyph runs and symbols onto an image).
void BM_PaintSegment(benchmark::State& state)
{
    BenchView& view = Document();
    const int n = view.GetNumSegments();
    view.Begin();
    std::mt19937 random(9);
    std::vector<double> micros;
    for (auto _ : state) {
        const int nSeg = (int)(random() % (unsigned)n);
        // The segment is chosen before the clock of the sample starts, so the percentiles cover
        // the call to Paint() alone.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(view.Paint(nSeg));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    view.End();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    }
}
BENCHMARK(BM_PaintSegment)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

// A main of its own is needed because the layout code runs on Qt: the application object must
// exist before the first benchmark and last until the final one is done.
int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, as that is when Qt picks its platform
    // plugin. It lets the benchmark run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
