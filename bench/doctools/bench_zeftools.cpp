// Throughput of the single-pass conversions on a 5 MB file: protecting and
// restoring the scripts of a server page, and validating an HTML page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "asp2html/cls_asp2html.h"
#include "htmlvalidate/cls_html_validate.h"

namespace {

constexpr size_t kFileBytes = 5 * 1024 * 1024;

std::string Folder()
{
    static std::string folder = [] {
        char templ[] = "/tmp/zefbench-XXXXXX";
        return std::string(mkdtemp(templ));
    }();
    return folder;
}

void WriteRepeated(const std::string& path, const std::string& unit)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t written = 0; written < kFileBytes; written += unit.size())
        out << unit;
}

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
        back->put_ASPFile(SysAllocString(FromAnsi(Folder() + "/restored.asp").c_str()));
        benchmark::DoNotOptimize(back->HtmlToPage());
        back->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes * 2));
}
BENCHMARK(BM_ProtectAndRestoreScripts)->Unit(benchmark::kMillisecond);

void BM_ValidateHtml(benchmark::State& state)
{
    const std::string source = Folder() + "/source.htm";
    // Mostly sound markup, with a line that needs repairs now and then.
    std::string unit;
    for (int i = 0; i < 9; ++i)
        unit += "<p>Some <b>bold</b> and <i>italic</i> text with a <a href=\"x.htm\" title='a \"quoted\" "
                "value'>link</a> and <font size=2>small print</font>.</p>\r\n";
    unit += "<p>Broken <b>bold <i>and</b> italic</i> text, a < b and c > d.</p>\r\n";
    WriteRepeated(source, unit);
    const std::string page = Folder() + "/page.htm";
    for (auto _ : state) {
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

} // namespace
