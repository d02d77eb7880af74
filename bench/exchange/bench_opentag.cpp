// Reading, segment building and writing a large OpenTag file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../support/bench_folder.h"
#include "exchange/otfdocument.h"
#include "exchange/otfparser.h"
#include "exchange/otfwriter.h"
#include "textcore/consistency.h"

namespace {

// paragraphs of two sentences with bold, a placeholder and a footnote each
// tenth paragraph.
std::string MakeFile(int paragraphs)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<opentag version=\"1.2\">\n"
                      "<file lc=\"EN-US\" datatype=\"RTF\" ts=\"a.skl\">\n";
    // The footnote reference and the note paragraph share a rid, which ties them together. Note
    // ids start above 100000 to keep clear of the body ids, which reach 10000 at most here:
    // paragraph 10 gets a note with id 100010 and rid 10.
    for (int i = 1; i <= paragraphs; ++i) {
        out += "<p id=\"" + std::to_string(i) + "\">1. The <g type=\"bold\">quick</g> brown fox &amp; the dog.";
        out += " <x id=\"" + std::to_string(i) + "\"/>It jumps over the lazy dog again.";
        if (i % 10 == 0)
            out += "<rf type=\"fn\" rid=\"" + std::to_string(i) + "\"/>";
        out += "</p>\n";
        if (i % 10 == 0)
            out += "<p id=\"" + std::to_string(100000 + i) + "\" type=\"fn\" rid=\"" + std::to_string(i)
                   + "\">A note.</p>\n";
    }
    return out + "</file>\n</opentag>\n";
}

std::string FilePath(int paragraphs)
{
    // The paragraph count is part of the name, so runs of different sizes do not share a file.
    const std::string path = k63bench::RunFile("bench_opentag_" + std::to_string(paragraphs) + ".otf");
    std::ofstream(path, std::ios::binary) << MakeFile(paragraphs);
    return path;
}

void BM_ReadAndBuild(benchmark::State& state)
{
    // This is a global, so the setting stays in force after the benchmark ends.
    g_bCheckReporting = FALSE;
    const std::string path = FilePath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new list for each pass, so segments do not pile up over the passes. It is declared
        // before the parser, which holds a pointer to it, and so outlives it.
        CList<CSegment, CSegment&> list;
        COTFParser parser(path.c_str(), &list);
        parser.parse();
        benchmark::DoNotOptimize(parser.m_nSegments);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadAndBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Answers the writer's callbacks with nothing or an empty result, so that a save can run without
// an editor behind it and the measured time is the writer's own.
class NoOps : public COTFDocumentOps {
public:
    void OnDelete() override {}
    void BuildSegPositions() override {}
    BOOL AutoMatch(CUString&) override { return FALSE; }
    CUString ConvertToTMFormat(CList<CSegment, CSegment&>&, POSITION) override { return CUString(); }
    int BuildTranslationSegList(CList<CSegment, CSegment&>&, POSITION, CList<CSegment, CSegment&>&,
                                const CUString&, const CUString&) override
    {
        return 0;
    }
    void ForgetSourcePositions() override {}
};

void BM_Write(benchmark::State& state)
{
    g_bCheckReporting = FALSE;
    const std::string path = FilePath(static_cast<int>(state.range(0)));
    CUndoSegList source, tran;
    CUndoSegDataArr data;
    // The file is parsed once, untimed, into the translation list; the source list stays empty.
    COTFParser parser(path.c_str(), &tran);
    parser.parse();
    long cpS = 65001, cpT = 65001;
    CString sl = "EN-US", tl = "DE", type = "RTF", original, skl;
    DWORD opened = 1, fixed = 0;
    long ss = 0, ts = 0;
    int end = 0;
    NoOps ops;
    // The members are filled by position, so the order here has to follow the declaration of
    // COTFDocument. The locals are declared earlier and outlive it.
    COTFDocument doc{source, tran, data, cpS, cpT, sl, tl, type, original, skl, opened, ss, ts, fixed, end, ops};
    // The output has its own name, so the saves do not write over the file that was parsed.
    const std::string out = path + ".out";
    for (auto _ : state) {
        CString error;
        benchmark::DoNotOptimize(DoFileSaveTran(doc, out.c_str(), 0, 0, 2, 0, error));
    }
    std::remove(path.c_str());
    std::remove(out.c_str());
}
BENCHMARK(BM_Write)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
