// bench_sourceview: a source view over a document of 10,000 segments of
// mixed scripts: opening it to the first painted screen, paging down to
// its end, and the repaint after one typed character (at the top and at
// the end of the document, so that a growing cost would show).
#include "views/sourceview.h"

#include "afx/msgbox_capture.h"
#include "afxui/display.h"
#include "document/k63substdoc.h"
#include "textcore/segflags.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Segment numbers run from 1 to this value, so it is also the number of the last segment.
constexpr int kSegments = 10000;

// Segment n shows entry n % 6 in the source and (n + 3) % 6 in the translation, so the two sides
// differ in length. Segment 1 pairs the German sentence with "Short one."; a change in the number
// of entries needs the two modulos changed as well.
const char16_t* const kTexts[] = {
    u"The translation memory returns the closest earlier translation of each segment.",
    u"Die Übersetzung wird Satz für Satz mit dem Speicher abgeglichen und gespeichert.",
    u"\u7FFB\u8BD1\u8BB0\u5FC6\u5E93\u4E2D\u7684\u53E5\u5B50\u4F1A\u88AB\u81EA\u52A8\u5339\u914D\u3002",
    u"\u05D6\u05D9\u05DB\u05E8\u05D5\u05DF \u05EA\u05E8\u05D2\u05D5\u05DD \u05E9\u05DE\u05D5\u05E8 \u05DC\u05DB\u05DC \u05DE\u05E9\u05E4\u05D8",
    u"Short one.",
    u"A longer segment that wraps over two or three lines in the pane, with a few more words to make it wrap.",
};

double Elapsed(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

// The translation list in a second pane of the scroll group.
class TranPane : public CSourceView {
public:
    // The overrides turn the source view's drawing to the translation list and its count. The font
    // stays the source's, as Editor fills in only m_lfSource.
    int GetNumSegments() override { return (int)GetSubstDoc()->m_nTranSegs; }
    CUndoSegList& GetSegList() override { return GetSubstDoc()->m_TranSegList; }
    LOGFONTA& GetLogFont() override { return GetSubstDoc()->m_lfSource; }
    long GetViewType() override { return VIEW_TRAN; }
};

// Building the document and opening its window are separate steps, so that a benchmark can leave
// the first out of its time. Open is meant to be called once: a second call would overwrite the
// pointers to the first window.
class Editor {
public:
    explicit Editor(bool twoPanes = false) : m_doc(std::make_unique<CK63SubstDoc>()), m_bTwoPanes(twoPanes)
    {
        // The unique_ptr owns the document. An MFC document left at the default deletes itself
        // when its last view goes, and would then be freed twice.
        m_doc->m_bAutoDelete = FALSE;
        std::strcpy(m_doc->m_lfSource.lfFaceName, "Noto Sans");
        m_doc->m_lfSource.lfHeight = -16;
        m_doc->m_nSourceCP = 1252;
        for (int n = 1; n <= kSegments; n++) {
            CSegment item;
            item.m_nSegNum = n;
            item.m_dwFlags = SEG_TEXT;
            item.m_strText = CUString(kTexts[n % 6]);
            m_doc->m_SourceSegList.AddTail(item);
            item.m_strText = CUString(kTexts[(n + 3) % 6]);
            m_doc->m_TranSegList.AddTail(item);
        }
        m_doc->m_nSourceSegs = kSegments;
        m_doc->m_nTranSegs = kSegments;
        m_doc->m_bScrollTogether = twoPanes;
        // One more than the number of segments, so that the 1-based segment number can serve as
        // the index up to 10,000.
        m_doc->m_SegDataArr.SetSize(kSegments + 1);
        m_doc->m_bDocReady = 1;
    }
    ~Editor()
    {
        // The frame is NULL when Open was not called. The destructor's body runs before the
        // members go, so the window is taken down while the document its views point to still
        // exists.
        if (m_pFrame != NULL)
            m_pFrame->DestroyWindow();
    }
    // Opens the window and paints its first screen.
    void Open()
    {
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(NULL, "Bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 820, 640));
        CCreateContext context;
        context.m_pCurrentDoc = m_doc.get();
        m_pView = new CSourceView;
        // Both layouts fill the same 800 units: one pane from 0 to 800, or two from 0 to 400 and
        // 400 to 800.
        const int width = m_bTwoPanes ? 400 : 800;
        m_pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 0, width, 600), m_pFrame, AFX_IDW_PANE_FIRST, &context);
        m_pView->OnInitialUpdate();
        if (m_bTwoPanes) {
            m_pTran = new TranPane;
            m_pTran->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(width, 0, 2 * width, 600), m_pFrame,
                            AFX_IDW_PANE_FIRST + 1, &context);
            m_pTran->OnInitialUpdate();
        }
        m_pFrame->ShowWindow(SW_SHOW);
        // The display shows the window and paints it.
        QCoreApplication::processEvents();
        // Forces a paint that is still pending, so the first screen is drawn before Open returns
        // and counts in the time of BM_OpenToFirstPaint.
        m_pView->UpdateWindow();
    }
    // Declared before m_doc, so it is constructed first and destroyed last, and is in place for
    // the document's whole life.
    CMessageBoxCapture m_boxes;
    std::unique_ptr<CK63SubstDoc> m_doc;
    CFrameWnd* m_pFrame = NULL;
    CSourceView* m_pView = NULL;
    CSourceView* m_pTran = NULL;
    bool m_bTwoPanes;
};

// Only Open is timed. Filling the lists with 10,000 segments and freeing them again happen while
// the timer is paused.
void BM_OpenToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>();
        state.ResumeTiming();
        editor->Open();
        state.PauseTiming();
        state.counters["segments_shown"] = editor->m_pView->m_nLastDrawn - editor->m_pView->m_nFirstDrawn + 1;
        // Destroyed here, inside the pause; left to the end of the loop body, the teardown would
        // be timed.
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg 1: two panes scrolling together.
void BM_PageDownToTheEnd(benchmark::State& state)
{
    Editor editor(state.range(0) == 1);
    editor.Open();
    std::vector<double> micros;
    for (auto _ : state) {
        // Back to segment 1 and repainted before the first step, so that the return to the top is
        // not in the per-page samples.
        editor.m_pView->SetScrollPos(SB_VERT, 1, TRUE);
        editor.m_pView->Invalidate(TRUE);
        editor.m_pView->UpdateWindow();
        int steps = 0;
        // The second condition ends the loop if paging stops moving the scroll position before it
        // reaches the last segment.
        while (editor.m_pView->GetScrollPos(SB_VERT) < kSegments && steps < kSegments) {
            const auto start = std::chrono::steady_clock::now();
            editor.m_pView->DoVScroll(SB_PAGEDOWN);
            // Inside the timed span, so that work the scroll left in the event queue counts for
            // the page that caused it.
            QCoreApplication::processEvents();
            micros.push_back(Elapsed(start));
            steps++;
        }
        state.counters["pages"] = steps;
        state.counters["last_drawn"] = editor.m_pView->m_nLastDrawn;
    }
    std::sort(micros.begin(), micros.end());
    // Indexes into the sorted samples: of 200 steps, p50 is sample 100 and p95 sample 190. They
    // and back() rely on at least one step having run.
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_PageDownToTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One typed character in a shown segment; arg 0: at the top of the
// document, arg 1: at its end.
void BM_KeystrokeRepaint(benchmark::State& state)
{
    Editor editor;
    editor.Open();
    CSourceView* v = editor.m_pView;
    if (state.range(0) == 1) {
        v->DisplaySegment(kSegments);
        // The paint has to come before m_nFirstDrawn is read below, or nSeg could still name a
        // segment at the top.
        v->UpdateWindow();
    }
    // The segment after the first drawn one, as the first may be partly scrolled out of the pane.
    const int nSeg = v->m_nFirstDrawn + 1;
    CUndoSegList& list = editor.m_doc->m_SourceSegList;
    POSITION pos = v->GetTopPosition(nSeg);
    v->m_posCaret = pos;
    std::vector<double> micros;
    int offset = 3;
    int incremental = 0;
    for (auto _ : state) {
        list.TypeChar(pos, offset++, u'x');
        // A copy of the segment as it stands after the typing. The list change and this copy are
        // made before the clock starts, so the samples hold the view's update alone.
        CSegment hint = list.GetAt(pos);
        const auto start = std::chrono::steady_clock::now();
        v->OnUpdate(NULL, 0, &hint);
        micros.push_back(Elapsed(start));
        // Counts the updates that left a non-empty m_rectLastUpdate, to be compared with the 500
        // iterations.
        if (!v->m_rectLastUpdate.IsRectEmpty())
            incremental++;
        // Offsets 3 to 40 take 38 typed characters, then offset is 41. The loop deletes at
        // position 3 until offset is 3 again, 38 times, which restores the original text. This
        // update is not among the samples.
        if (offset > 40) {
            // Keep the segment's length (and line count) in bounds.
            for (; offset > 3; offset--)
                list.DelChar(pos, 3);
            v->OnUpdate(NULL, 0, &hint);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["incremental"] = incremental;
    state.counters["segment"] = nSeg;
}
BENCHMARK(BM_KeystrokeRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when its application object is made, so this has to come before
    // AfxInitDisplay. It lets the benchmark run without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CWinApp app("bench_sourceview");
    AfxInitDisplay(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
