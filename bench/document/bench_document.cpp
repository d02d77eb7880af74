// Loading and saving a translation document of 10,000 segments on disk,
// and one undo level of a confirmed segment in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "../support/bench_folder.h"
#include "afx/msgbox_capture.h"
#include "document/k63substdoc.h"
#include "textcore/ustring.h"

namespace {

constexpr int SEGMENTS = 10000;

void AddItem(CUndoSegList& list, long seg, const std::string& text, DWORD flags)
{
    CSegment item;
    item.m_nSegNum = seg;
    item.m_nPara = seg;
    item.m_dwFlags = flags;
    item.m_strText = CUString(text.c_str());
    list.AddTail(item);
}

// Gives each segment two source items, a bold tag and a text, and one translation item: 20,000 and
// 10,000 items in all. Undo is off meanwhile, so that filling the document does not become undo
// history.
void Fill(CK63SubstDoc& doc)
{
    doc.EnableUndo(FALSE);
    for (long i = 1; i <= SEGMENTS; ++i) {
        const std::string n = std::to_string(i);
        AddItem(doc.m_SourceSegList, i, "<b>", SEG_BOLD);
        AddItem(doc.m_SourceSegList, i, "Press the start button of segment " + n + " to begin.", SEG_TEXT);
        AddItem(doc.m_TranSegList, i, "Druecken Sie die Starttaste von Segment " + n + ".", SEG_TEXT);
    }
    // Segments are numbered from 1, so index 10000 must exist; a size of 10002 gives the indexes 0
    // to 10001.
    doc.m_SegDataArr.SetSize(SEGMENTS + 2, -1);
    // The counts are set by hand and must agree with the numbers used in the loop.
    doc.m_nSourceSegs = doc.m_nTranSegs = SEGMENTS;
    doc.EnableUndo(TRUE);
}

std::string Path()
{
    return k63bench::RunFile("bench_document.duv");
}

void BM_SaveDocument(benchmark::State& state)
{
    // Declared before the document, so it is still there when the document is destroyed.
    CMessageBoxCapture boxes;
    CK63SubstDoc doc;
    Fill(doc);
    const std::string path = Path();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnSaveDocument(path.c_str()));
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state)
{
    CMessageBoxCapture boxes;
    const std::string path = Path();
    {
        // The writing document lives in a scope of its own and is gone before the one that loads
        // is created. Loading is therefore timed on a document that was not filled by hand.
        CK63SubstDoc doc;
        Fill(doc);
        doc.OnSaveDocument(path.c_str());
    }
    CK63SubstDoc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnOpenDocument(path.c_str()));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_ConfirmAndUndo(benchmark::State& state)
{
    CMessageBoxCapture boxes;
    CK63SubstDoc doc;
    Fill(doc);
    int seg = 1;
    for (auto _ : state) {
        doc.m_SegDataArr.WriteElementAt(seg).m_nFlags |= SD_ACCEPTED;
        doc.MarkUndoLevel();
        doc.Undo();
        // Steps through the segments and wraps within 1 to 10000: 9999 gives 10000, and 10000
        // gives 1, never 0.
        seg = seg % SEGMENTS + 1;
    }
}
BENCHMARK(BM_ConfirmAndUndo)->Unit(benchmark::kMicrosecond);

} // namespace
