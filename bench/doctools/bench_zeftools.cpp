// Throughput of the single-pass conversions on a 5 MB file: protecting and
// restoring the scripts of a server page, and validating an HTML page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../support/bench_folder.h"
#include "asp2html/cls_asp2html.h"
#include "htmlvalidate/cls_html_validate.h"
#include "mif/cls_mif_utilities.h"
#include "rtf/cls_rtf_util.h"

namespace {

constexpr size_t kFileBytes = 5 * 1024 * 1024;
// The MIF and RTF benchmarks use this larger size; the server page and HTML ones use kFileBytes.
constexpr size_t kLargeFileBytes = 10 * 1024 * 1024;

const std::string& Folder()
{
    return k63bench::RunFolderPath();
}

// Writes whole units until at least the asked size is reached, so the file can run over by less
// than one unit: 10 bytes asked with a unit of 4 gives three units, 12 bytes. The unit must not be
// empty, or the count would never advance. The stream closes on return, so the file is complete
// before a tool opens it.
void WriteRepeated(const std::string& path, const std::string& unit, size_t bytes = kFileBytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t written = 0; written < bytes; written += unit.size())
        out << unit;
}

void Copy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    // The output stream is a temporary that closes at the end of the statement, which flushes the
    // copy before the caller goes on.
    std::ofstream(to, std::ios::binary | std::ios::trunc) << in.rdbuf();
}

// Times a full round trip. The first object turns the page into an HTML file and a side file, and
// the second rebuilds a page from those two paths, which are all that passes between them.
void BM_ProtectAndRestoreScripts(benchmark::State& state)
{
    const std::string page = Folder() + "/page.asp";
    WriteRepeated(page, "<tr><td class=\"name\"><%= rs(\"Name\") %></td><td>Some text to translate, "
                        "with <b>bold</b> words.</td><td><a href='edit.asp?id=<%= rs(\"ID\") %>'>Edit</a>"
                        "</td></tr>\r\n<script language=\"javascript\">\r\nif (a < b) show();\r\n</script>\r\n");
    for (auto _ : state) {
        clsASP2HTML* forth = new clsASP2HTML;
        forth->put_ASPFile(SysAllocString(FromAnsi(page).c_str()));
        benchmark::DoNotOptimize(forth->PageToHtml());
        BSTR html = NULL, side = NULL;
        forth->get_HTMFile(&html);
        forth->get_SCRFile(&side);
        forth->Release();
        clsASP2HTML* back = new clsASP2HTML;
        back->put_HTMFile(html);
        back->put_SCRFile(side);
        // The restored page gets a name of its own, so the page read by the next pass is not the
        // target of this one.
        back->put_ASPFile(SysAllocString(FromAnsi(Folder() + "/restored.asp").c_str()));
        benchmark::DoNotOptimize(back->HtmlToPage());
        back->Release();
    }
    // Doubled because the text goes through twice, once in each direction. The size is the nominal
    // one, without the last unit's overrun.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes * 2));
}
BENCHMARK(BM_ProtectAndRestoreScripts)->Unit(benchmark::kMillisecond);

void BM_ValidateHtml(benchmark::State& state)
{
    const std::string source = Folder() + "/source.htm";
    // Mostly sound markup, with a line that needs repairs now and then.
    std::string unit;
    // Nine sound lines to one broken line, so a tenth of the lines need repair.
    for (int i = 0; i < 9; ++i)
        unit += "<p>Some <b>bold</b> and <i>italic</i> text with a <a href=\"x.htm\" title='a \"quoted\" "
                "value'>link</a> and <font size=2>small print</font>.</p>\r\n";
    // Overlapping bold and italic tags, plus bare angle brackets in the text.
    unit += "<p>Broken <b>bold <i>and</b> italic</i> text, a < b and c > d.</p>\r\n";
    WriteRepeated(source, unit);
    const std::string page = Folder() + "/page.htm";
    for (auto _ : state) {
        // The page is copied afresh with the clock stopped, so each Validate() call starts from
        // the same unrepaired text, whatever the pass before did to the file.
        state.PauseTiming();
        std::ifstream in(source, std::ios::binary);
        std::ofstream(page, std::ios::binary | std::ios::trunc) << in.rdbuf();
        state.ResumeTiming();
        clsHTMLValidate* validator = new clsHTMLValidate;
        validator->put_Filename(SysAllocString(FromAnsi(page).c_str()));
        benchmark::DoNotOptimize(validator->Validate());
        validator->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ValidateHtml)->Unit(benchmark::kMillisecond);

void BM_MifExtractAndMerge(benchmark::State& state)
{
    const std::string source = Folder() + "/source.mif";
    std::string unit = " <Para \r\n  <Pgf \r\n   <PgfTag `Body'>\r\n   <PgfNumFormat `'>\r\n  >\r\n  <ParaLine \r\n"
                       "   <String `Some body text of the document, with a few words to translate.'>\r\n";
    // Each paragraph carries five markers, "entry 0;sub" to "entry 4;sub", within the same
    // ParaLine as its text.
    for (int i = 0; i < 5; ++i)
        unit += "   <Marker \r\n    <MType 2>\r\n    <MText `entry " + std::to_string(i) + ";sub'>\r\n   >\r\n";
    unit += "  >\r\n >\r\n";
    WriteRepeated(source, unit, kLargeFileBytes);
    const std::string mif = Folder() + "/doc.mif";
    for (auto _ : state) {
        state.PauseTiming();
        // Extract() and Merge() are both given doc.mif, so the working copy is renewed from the
        // source before each pass, outside the measured time.
        Copy(source, mif);
        state.ResumeTiming();
        clsMIFUtilities* prep = new clsMIFUtilities;
        prep->SetSplitOptions(1);
        prep->SetMIFFile(FromAnsi(mif));
        benchmark::DoNotOptimize(prep->Extract());
        // The extracting object ends its batch and is released before the merging one is created,
        // since both work on the same path.
        prep->EndBatch();
        prep->Release();
        clsMIFUtilities* merge = new clsMIFUtilities;
        merge->SetMIFFile(FromAnsi(mif));
        benchmark::DoNotOptimize(merge->Merge());
        merge->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeFileBytes * 2));
}
BENCHMARK(BM_MifExtractAndMerge)->Unit(benchmark::kMillisecond);

void BM_RtfObjectsOutAndBack(benchmark::State& state)
{
    const std::string source = Folder() + "/source.rtf";
    WriteRepeated(source,
                  "{\\pard Some text of the document with {\\b bold} words.\\par}\r\n"
                  "{\\pict\\pngblip\\picw100\\pich100 89504e470d0a1a0a0000000d4948445200000064000000640806000000"
                  "70e295540000000467414d410000b18f0bfc6105}\r\n",
                  kLargeFileBytes);
    const std::string rtf = Folder() + "/doc.rtf";
    for (auto _ : state) {
        state.PauseTiming();
        Copy(source, rtf);
        state.ResumeTiming();
        // One object does both directions here, so the path is set once and InsertObjects()
        // follows ExtractObjects() directly. Their order matters: the second puts back what the
        // first took out.
        clsRTFUtil* util = new clsRTFUtil;
        util->SetRTFFile(FromAnsi(rtf));
        benchmark::DoNotOptimize(util->ExtractObjects());
        benchmark::DoNotOptimize(util->InsertObjects());
        util->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeFileBytes * 2));
}
BENCHMARK(BM_RtfObjectsOutAndBack)->Unit(benchmark::kMillisecond);

// Restoring a page that is full of placeholders' texts, inside blocks and
// out of them, most of them without a block: the time grows with the page.
void BM_RestorePlaceholderTexts(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    const std::string page = Folder() + "/placeholders.asp";
    WriteRepeated(page, "<p><!-- ASP2HTML 7 --> <%<!-- ASP2HTML 1 -->%> &lt;!-- ASP2HTML 99999 --&gt;</p>\r\n", bytes);
    // The page is converted once, before the loop, so just the way back is timed.
    clsASP2HTML* forth = new clsASP2HTML;
    forth->put_ASPFile(SysAllocString(FromAnsi(page).c_str()));
    forth->PageToHtml();
    BSTR html = NULL, side = NULL;
    forth->get_HTMFile(&html);
    forth->get_SCRFile(&side);
    forth->Release();
    for (auto _ : state) {
        clsASP2HTML* back = new clsASP2HTML;
        // Each pass hands over fresh copies of the two paths. The originals stay valid for the
        // next pass and for the SysFreeString calls after the loop.
        back->put_HTMFile(SysAllocString(html));
        back->put_SCRFile(SysAllocString(side));
        back->put_ASPFile(SysAllocString(FromAnsi(Folder() + "/placeholders_restored.asp").c_str()));
        benchmark::DoNotOptimize(back->HtmlToPage());
        back->Release();
    }
    SysFreeString(html);
    SysFreeString(side);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
// Runs four sizes: 64 KB, 256 KB, 1 MB and 4 MB. If the time grows in step with the page, each
// size takes about four times as long as the one before and the bytes per second stay level.
BENCHMARK(BM_RestorePlaceholderTexts)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Unit(benchmark::kMillisecond);

} // namespace
