// bench_findsplit: the source view's find engine over a document of
// 10,000 segments (a search that finds nothing walks it all, with and
// without case folding), a split and a join in the middle of the document
// with the other list and the records following, and the page table of
// 100,000 segments.
#include "views/printpages.h"
#include "views/sourceview.h"

#include "afx/msgbox_capture.h"
#include "document/k63substdoc.h"
#include "textcore/segflags.h"
#include "textcore/segnav.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kSegments = 10000;

// Mixed scripts and lengths, among them a Chinese sentence without any spaces, so the search does
// not run over plain ASCII alone.
const char16_t* const kTexts[] = {
    u"The translation memory returns the closest earlier translation of each segment.",
    u"Die \u00DCbersetzung wird Satz f\u00FCr Satz mit dem Speicher abgeglichen und gespeichert.",
    u"\u7FFB\u8BD1\u8BB0\u5FC6\u5E93\u4E2D\u7684\u53E5\u5B50\u4F1A\u88AB\u81EA\u52A8\u5339\u914D\u3002",
    u"Short one.",
};

// The same view class pointed at the translation: the overrides swap in its list, its segment
// count and its view type.
class TranPane : public CSourceView {
public:
    int GetNumSegments() override { return (int)GetSubstDoc()->m_nTranSegs; }
    CUndoSegList& GetSegList() override { return GetSubstDoc()->m_TranSegList; }
    long GetViewType() override { return VIEW_TRAN; }
};

// Builds a whole editor for a benchmark: a filled document, a frame window, and a source and a
// translation view side by side on that document.
class Editor {
public:
    Editor() : m_doc(std::make_unique<CK63SubstDoc>())
    {
        m_doc->m_bAutoDelete = FALSE;
        std::strcpy(m_doc->m_lfSource.lfFaceName, "Noto Sans");
        m_doc->m_lfSource.lfHeight = -16;
        m_doc->m_lfTran = m_doc->m_lfSource;
        m_doc->m_nSourceCP = m_doc->m_nTargetCP = 1252;
        // Segment numbers start at 1. The translation takes the text after the source's, so the
        // two sides differ: segment 1 has text 1 as source and text 2 as translation.
        for (int n = 1; n <= kSegments; n++) {
            CSegment item;
            item.m_nSegNum = n;
            item.m_dwFlags = SEG_TEXT;
            item.m_strText = CUString(kTexts[n % 4]);
            m_doc->m_SourceSegList.AddTail(item);
            item.m_strText = CUString(kTexts[(n + 1) % 4]);
            m_doc->m_TranSegList.AddTail(item);
        }
        m_doc->m_nSourceSegs = m_doc->m_nTranSegs = kSegments;
        // Leaves room beyond the last number, as a split adds one more segment for a while.
        m_doc->m_SegDataArr.SetSize(kSegments + 10);
        m_doc->m_bDocReady = 1;
        m_doc->m_nJoinSegsAddSpace = 1;
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(NULL, "Bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 820, 640));
        CCreateContext context;
        context.m_pCurrentDoc = m_doc.get();
        m_pSource = new CSourceView;
        m_pSource->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 0, 400, 600), m_pFrame, AFX_IDW_PANE_FIRST, &context);
        m_pSource->OnInitialUpdate();
        m_pTran = new TranPane;
        m_pTran->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(400, 0, 800, 600), m_pFrame, AFX_IDW_PANE_FIRST + 1,
                        &context);
        m_pTran->OnInitialUpdate();
        m_pFrame->ShowWindow(SW_SHOW);
        // Handles the events that showing the window has queued, so they do not fall into the
        // first timed pass.
        QCoreApplication::processEvents();
    }
    // The body runs before the members are destroyed, so the windows are taken down while the
    // document still exists.
    ~Editor() { m_pFrame->DestroyWindow(); }

    CMessageBoxCapture m_boxes;
    std::unique_ptr<CK63SubstDoc> m_doc;
    CFrameWnd* m_pFrame = NULL;
    CSourceView* m_pSource = NULL;
    CSourceView* m_pTran = NULL;
};

// Arg: 1 matches case, 0 folds it by the language's rules.
void BM_FindNothingInTheWholeDocument(benchmark::State& state)
{
    Editor editor;
    CSourceView* v = editor.m_pSource;
    // None of the four texts contains this phrase, so a search cannot stop early at a match.
    v->m_strFind = CUString(u"absent words");
    for (auto _ : state) {
        // Clears the place a search continues from, so each pass starts anew.
        v->m_posFindFwd = NULL;
        benchmark::DoNotOptimize(v->FindNext(1, (int)state.range(0), 0, 1));
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_FindNothingInTheWholeDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SplitAndJoinInTheMiddle(benchmark::State& state)
{
    Editor editor;
    CSourceView* v = editor.m_pSource;
    CUndoSegList& list = editor.m_doc->m_SourceSegList;
    for (auto _ : state) {
        v->m_posCaret = FindSegment(list, NULL, kSegments / 2);
        // Segment 5000 holds the first text, so offset 5 splits inside a word, after "The t".
        v->m_nCaretOffset = 5;
        v->OnEditSplitSeg();
        v->ClearSelection(0);
        // The position is looked up again by number, because the split has changed the list since
        // the first lookup.
        v->m_posCaret = FindSegment(list, NULL, kSegments / 2);
        v->m_nCaretOffset = 0;
        v->OnEditJoinSeg();
    }
    // The split and the join must cancel out. Otherwise the document would change in size from
    // pass to pass and the times would not be comparable, so a wrong count at the end is reported
    // as an error.
    if (editor.m_doc->m_nSourceSegs != kSegments)
        state.SkipWithError("the document did not come back to its segments");
}
BENCHMARK(BM_SplitAndJoinInTheMiddle)->Unit(benchmark::kMillisecond);

void BM_PageTableOfAHundredThousandSegments(benchmark::State& state)
{
    // The height function stands in for measured segments and cycles through three values: segment
    // 1 gives 38, segment 2 gives 56 and segment 3 gives 20. No view or document is needed, so the
    // time is that of the page table alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(PaginateSegments(100000, 54, 1087, [](long s) { return 20 + (int)(s % 3) * 18; }));
}
BENCHMARK(BM_PageTableOfAHundredThousandSegments)->Unit(benchmark::kMicrosecond);

} // namespace
