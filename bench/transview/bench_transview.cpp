// bench_transview: the caret entering a segment of the translation view,
// with automatic lookup on and no delay, to the document holding the
// segment's closest matches from a 100,000-unit memory and the view
// repainted. Segments are fuzzy variants of stored units, as a translator
// meets them; each step enters a segment not looked up before it.
#include "views/tranview.h"

#include "afx/msgbox_capture.h"
#include "afxui/display.h"
#include "com/com.h"
#include "document/bstrholder.h"
#include "document/k63substdoc.h"
#include "document/tmclient.h"
#include "textcore/segflags.h"
#include "bench_memory.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// The benchmarks start again at segment 1 after this many, so 400 steps enter each segment twice.
constexpr int kSegments = 200;

// The editor's lookup worker in place.
class CLookupDoc : public CK63SubstDoc {
public:
    // Calls the lookup directly and returns its result, so it is finished when the call returns;
    // the second argument is ignored.
    int GenericApplyTMToSeg(int nSeg, int) override { return LookupTMSegment(nSeg); }
};

// A document with an open memory and fuzzy source segments, shown in a view. The constructor does
// not report a memory that fails to open, so callers must check m_bOpen before they measure.
class Editor {
public:
    Editor(const std::string& memory, size_t nUnits) : m_doc(std::make_unique<CLookupDoc>())
    {
        // The document belongs to m_doc; in MFC one with this flag set would delete itself when
        // its last view closes.
        m_doc->m_bAutoDelete = FALSE;
        std::strcpy(m_doc->m_lfSource.lfFaceName, "Noto Sans");
        m_doc->m_lfSource.lfHeight = -16;
        m_doc->m_lfTran = m_doc->m_lfSource;
        m_doc->m_nSourceCP = m_doc->m_nTargetCP = 1252;
        m_doc->m_strSourceLang = "EN-US";
        m_doc->m_strTargetLang = "DE";
        m_doc->m_dDefAccept = 70.0;
        m_doc->m_bAutoTMLookupEnabled = 1;
        m_doc->m_nAutoTMLookupDelay = 0;
        m_doc->m_bAutoPropogate = 0;
        if (m_doc->m_pTMObj != NULL) {
            // The two flags are added to the options already set, so the others stay as they were.
            m_doc->m_pTMObj->SetOptions(m_doc->m_pTMObj->GetOptions() | TMOPTION_NO_MESSAGES
                                        | TMOPTION_KEEP_WORD_INDEX);
            CBstrHolder file{CString(memory.c_str())};
            // Open returns 0 on success. Without a server object this is not reached and m_bOpen
            // stays false.
            m_bOpen = m_doc->m_pTMObj->Open(&file) == 0;
        }
        const std::vector<tmbench::TMPair>& corpus = transbench::Corpus();
        for (int n = 1; n <= kSegments; n++) {
            CSegment item;
            item.m_nSegNum = n;
            item.m_dwFlags = SEG_TEXT;
            // Spreads the segments over the stored units: with 10,000 units, segment 1 takes unit
            // 487 and segment 21 takes 10227 % 10000 = 227. nUnits must not be 0.
            const size_t unit = (size_t)n * 487 % nUnits;
            // The segment number is the seed, so each run meets the same edits.
            item.m_strText = CUString(tmbench::Perturbed(corpus[unit].source, corpus, (unsigned)n).c_str());
            m_doc->m_SourceSegList.AddTail(item);
            item.m_strText = CUString("");
            // The target starts empty. Segment n has its list position at m_items[n - 1].
            m_items.push_back(m_doc->m_TranSegList.AddTail(item));
        }
        m_doc->m_nSourceSegs = m_doc->m_nTranSegs = kSegments;
        // One more than the segments, because their numbers start at 1.
        m_doc->m_SegDataArr.SetSize(kSegments + 1);
        m_doc->BuidSegPositions();
        // Set once the lists, counts and positions are in place, before a view is attached.
        m_doc->m_bDocReady = 1;

        // MFC frames and views delete themselves when their window is destroyed, hence the plain
        // pointers and no delete.
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(NULL, "Bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 820, 640));
        CCreateContext context;
        // The context is how the view learns its document while it is being created.
        context.m_pCurrentDoc = m_doc.get();
        m_pView = new CTranView;
        m_pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 0, 800, 600), m_pFrame, AFX_IDW_PANE_FIRST, &context);
        m_pView->OnInitialUpdate();
        m_pFrame->ShowWindow(SW_SHOW);
        // Pending window events and the first paint are dealt with here, so that they do not fall
        // into the first measured step.
        QCoreApplication::processEvents();
        m_pView->UpdateWindow();
    }
    ~Editor()
    {
        // The window goes first, while the document its view refers to still exists; the memory is
        // closed before the document is released.
        if (m_pFrame != NULL)
            m_pFrame->DestroyWindow();
        if (m_doc->m_pTMObj != NULL)
            m_doc->m_pTMObj->Close();
    }
    // Declared before m_doc, so it is set up earlier and outlives the document.
    CMessageBoxCapture m_boxes;
    std::unique_ptr<CLookupDoc> m_doc;
    std::vector<POSITION> m_items;
    CFrameWnd* m_pFrame = NULL;
    CTranView* m_pView = NULL;
    bool m_bOpen = false;
};

void BM_EnterSegmentToHitsAndRepaint(benchmark::State& state)
{
    Editor editor(transbench::MemoryOf(), transbench::UnitsOf());
    if (!editor.m_bOpen) {
        state.SkipWithError("the memory server did not open the memory");
        return;
    }
    CTranView* v = editor.m_pView;
    std::vector<double> millis;
    long hits = 0, found = 0;
    int n = 0;
    for (auto _ : state) {
        const int seg = n++ % kSegments + 1;
        const auto start = std::chrono::steady_clock::now();
        // The caret's position must be set before OnSetCaret, which acts on it.
        v->m_posCaret = editor.m_items[(size_t)seg - 1];
        v->m_nCaretOffset = 0;
        v->OnSetCaret(0);
        v->Invalidate(FALSE);
        // Paints at once; after Invalidate alone the repaint would wait for the event loop and
        // escape the clock.
        v->UpdateWindow();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The last index serves as the number of hits; the -1 of an empty array is raised to 0 for
        // the sum.
        const int count = editor.m_doc->m_TMHitArr.GetUpperBound();
        hits += std::max(count, 0);
        found += count > 0;
    }
    std::sort(millis.begin(), millis.end());
    // With 400 sorted samples the median is at index 200 and the 95th percentile at 380.
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[millis.size() * 95 / 100];
    state.counters["max_ms"] = millis.back();
    state.counters["segments_with_hits"] = (double)found / (double)millis.size();
    state.counters["hits_per_segment"] = (double)hits / (double)millis.size();
}
BENCHMARK(BM_EnterSegmentToHitsAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(400);

// Sorts the caller's samples in place and needs at least one, as it reads by index.
void SetLatencies(benchmark::State& state, std::vector<double>& millis)
{
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[millis.size() * 95 / 100];
}

// The editor's look-up of a segment (its closest matches, then the hit
// list) against the server's own calls for the same segments through the
// same client: the first candidate, the others, and each one's translation
// (Arg: the memory's units).
void BM_EditorLookup(benchmark::State& state)
{
    const size_t nNamed = static_cast<size_t>(state.range(0));
    Editor editor(transbench::MemoryOf(nNamed), transbench::UnitsOf(nNamed));
    if (!editor.m_bOpen)
        return state.SkipWithError("the memory server did not open the memory");
    std::vector<double> millis;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Goes straight to the document, so neither caret handling nor painting is in this figure.
        editor.m_doc->LookupTMSegment(n++ % kSegments + 1);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    SetLatencies(state, millis);
}
BENCHMARK(BM_EditorLookup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_ServerLookup(benchmark::State& state)
{
    const size_t nNamed = static_cast<size_t>(state.range(0));
    Editor editor(transbench::MemoryOf(nNamed), transbench::UnitsOf(nNamed));
    if (!editor.m_bOpen)
        return state.SkipWithError("the memory server did not open the memory");
    IK63TMObj& tm = *editor.m_doc->m_pTMObj;
    // A deque does not move its elements as it grows, so the holders need not be copied or moved.
    std::deque<CBstrHolder> queries;
    for (POSITION pos = editor.m_doc->m_SourceSegList.GetHeadPosition(); pos != NULL;)
        queries.emplace_back(editor.m_doc->m_SourceSegList.GetNext(pos).m_strText);
    CBstrHolder source(CString("EN-US")), target(CString("DE"));
    std::vector<double> millis;
    size_t n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        long id = 0, words = 0;
        CBstrHolder candidate;
        // Uses the document's own threshold, so that the figures can be set against
        // BM_EditorLookup.
        tm.GetFirstIndexMatch(&queries[n++ % queries.size()], &source, &target, editor.m_doc->m_dDefAccept, &id,
                              &words, &candidate);
        while (!candidate.IsEmpty()) {
            CBstrHolder translation;
            // Asked for before the next candidate is fetched, since the call names no candidate
            // and refers to the current one.
            tm.GetIndexMatchTranslation(&translation);
            // The loop ends on an empty candidate, so the old text must be gone before the next
            // call.
            candidate.Reset();
            tm.GetNextIndexMatch(&id, &words, &candidate);
        }
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    SetLatencies(state, millis);
}
BENCHMARK(BM_ServerLookup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the display starts, so that Qt runs without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The memory benchmarks' folder keeps the registry the server is
    // registered in.
    transbench::UseBenchFolder();
    // Every memory the benchmarks open is made first: made in this process
    // after the server's library had been loaded and let go, one crashed
    // in SQLite.
    for (size_t units : {size_t(10000), transbench::kMemoryUnits})
        transbench::MemoryOf(units);
    // Registration runs as a separate process; if it fails, the program ends before COM is
    // started.
    const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\"";
    if (std::system(command.c_str()) != 0)
        return 1;
    // COM must be up before an Editor creates its document, and stays up until the benchmarks,
    // with their Editors, are done.
    CoInitialize(NULL);
    CWinApp app("bench_transview");
    AfxInitDisplay(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    CoUninitialize();
    return 0;
}
