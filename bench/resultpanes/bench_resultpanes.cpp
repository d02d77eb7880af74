// bench_resultpanes: what the editor shows after each lookup, without the
// lookup itself: the memory pane refilled with N hits and repainted, the
// first hit selected and compared word by word with the segment's source,
// and the two comparison panes repainted. Each iteration is the pane side
// of one caret move into a segment; p50 and p95 per move.
#include "views/resultpanes.h"

#include "afx/msgbox_capture.h"
#include "afxui/display.h"
#include "document/k63substdoc.h"
#include "textcore/segflags.h"
#include "views/tmhits.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char16_t* const kSources[] = {
    u"Remove the paper tray and close the front cover before you print the test page again.",
    u"Die Übersetzung wird Satz für Satz mit dem Speicher abgeglichen und im Speicher abgelegt.",
    u"\u7FFB\u8BD1\u8BB0\u5FC6\u5E93\u4E2D\u7684\u53E5\u5B50\u4F1A\u88AB\u81EA\u52A8\u5339\u914D\u3002",
};

// The document's difference display, as the editor's document gives it.
class Doc : public CK63SubstDoc {
public:
    void GenerateDiff() override { FillSourceDifference(*this); }
};

class Panes {
public:
    // The document's missing memory server is reported to a box; taken here.
    CMessageBoxCapture m_boxes;

    Panes() : m_doc(std::make_unique<Doc>())
    {
        m_doc->m_bAutoDelete = FALSE;
        for (LOGFONTA* lf : {&m_doc->m_lfSource, &m_doc->m_lfTran}) {
            std::strcpy(lf->lfFaceName, "Noto Sans");
            lf->lfHeight = -15;
        }
        m_doc->m_nSourceCP = m_doc->m_nTargetCP = 1252;
        m_doc->m_strSourceLang = "EN-US";
        m_doc->m_bDocReady = 1;
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(NULL, "Bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 820, 520));
        CCreateContext context;
        context.m_pCurrentDoc = m_doc.get();
        m_pTM = new CTMView;
        m_pTM->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 0, 800, 200), m_pFrame, AFX_IDW_PANE_FIRST + 1, &context);
        m_pTop = new CZoomSourceView1;
        m_pTop->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 204, 800, 350), m_pFrame, AFX_IDW_PANE_FIRST + 2, &context);
        m_pBottom = new CZoomSourceView2;
        m_pBottom->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 354, 800, 500), m_pFrame, AFX_IDW_PANE_FIRST + 3,
                          &context);
        for (CSourceView* pView : {(CSourceView*)m_pTM, (CSourceView*)m_pTop, (CSourceView*)m_pBottom})
            pView->OnInitialUpdate();
        m_pFrame->ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
    }
    ~Panes() { m_pFrame->DestroyWindow(); }

    // The looked-up segment k and its n hits, each a variant of it.
    void Show(int k, int nHits)
    {
        CK63SubstDoc& doc = *m_doc;
        const CUString source(kSources[k % 3]);
        doc.m_SourceSegList.RemoveAll();
        AddText(doc.m_SourceSegList, 1, source);
        doc.m_nTMHitSeg = 1;
        ClearTMHits(doc);
        CTMSegData place;
        doc.m_TMHitArr.SetAtGrow(0, place);
        for (int n = 1; n <= nHits; n++) {
            CUString variant = source;
            variant.Insert(n * 3 % std::max(source.GetLength(), 1), u"variant ");
            AddText(doc.m_TMHitList, n, variant);
            CTMSegData hit;
            hit.m_strText = variant;
            hit.m_dScore = 100.0 - n * 3;
            doc.m_TMHitArr.SetAtGrow(n, hit);
        }
        m_pTM->OnSetCaret(0);
        doc.UpdateAllViews(NULL, VIEW_TMHITS, NULL);
        for (CSourceView* pView : {(CSourceView*)m_pTM, (CSourceView*)m_pTop, (CSourceView*)m_pBottom})
            pView->UpdateWindow();
    }

    std::unique_ptr<Doc> m_doc;
    CFrameWnd* m_pFrame = NULL;
    CTMView* m_pTM = NULL;
    CZoomSourceView* m_pTop = NULL;
    CZoomSourceView* m_pBottom = NULL;

private:
    static void AddText(CUndoSegList& list, long nSeg, const CUString& text)
    {
        CSegment item;
        item.m_nSegNum = nSeg;
        item.m_dwFlags = SEG_TEXT;
        item.m_strText = text;
        list.AddTail(item);
    }
};

// Arg: the number of hits shown.
void BM_ShowLookupHits(benchmark::State& state)
{
    Panes panes;
    std::vector<double> micros;
    int k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panes.Show(k++, (int)state.range(0));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["hits_shown"] = panes.m_pTM->GetNumSegments();
}
BENCHMARK(BM_ShowLookupHits)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CWinApp app("bench_resultpanes");
    AfxInitDisplay(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
