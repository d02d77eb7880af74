// bench_tabdelimgrid: the preview grid over the wizard's 25 preview lines
// of a wide delimited file. Runs on Qt's offscreen display.
#include "tabdelimgrid.h"

#include "afxui/afxwin.h"
#include "afxui/display.h"
#include "afxui/wininput.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

class Host : public ITabDelimGridHost {
public:
    // Arg: columns per line, each cell about 12 characters.
    explicit Host(int columns)
    {
        for (int line = 0; line < 25; ++line) {
            std::u16string text;
            for (int column = 0; column < columns; ++column) {
                if (column > 0)
                    text += u'\t';
                text += u"\"cell " + std::u16string(1, static_cast<char16_t>(u'a' + column % 26)) + u" ;x\"";
            }
            m_lines.emplace_back(text.data(), static_cast<int>(text.size()));
            m_nLongest = static_cast<int>(text.size());
        }
        m_widths.assign(static_cast<size_t>(columns), 13);
        m_settings.m_bQualifierUsed = TRUE;
        m_settings.m_bFirstRowNames = TRUE;
    }
    CImportSettings& GridSettings() override { return m_settings; }
    const std::vector<CUString>& GridPreviewLines() override { return m_lines; }
    int GridLongestLine() override { return m_nLongest; }
    void GridShowColumn(int) override {}

    CImportSettings m_settings;
    std::vector<CUString> m_lines;
    std::vector<int> m_widths;
    int m_nLongest = 0;
};

struct Window {
    explicit Window(Host& host, int mode)
    {
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW, 0, 0, 620, 300, NULL, NULL);
        m_grid.CreateInPlaceOf(&m_parent, 1159);
        m_grid.MoveWindow(0, 0, 600, 260);
        m_grid.SetSheet(&host);
        m_grid.SetMode(mode);
        m_grid.BuildPreviewColumns(&host.m_widths);
        m_grid.SetGridSize(host.m_nLongest, 25);
        m_parent.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
    }
    ~Window() { m_parent.DestroyWindow(); }
    CWnd m_parent;
    CTabDelimGridCtrl m_grid;
};

void BM_BuildPreviewColumns(benchmark::State& state)
{
    Host host(static_cast<int>(state.range(0)));
    CTabDelimGridCtrl grid; // no window: cutting only
    grid.SetSheet(&host);
    grid.SetMode(GRID_MODE_DELIMITED);
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.BuildPreviewColumns(&host.m_widths));
}
BENCHMARK(BM_BuildPreviewColumns)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// One horizontal scroll step and the repaint of the whole grid that
// follows it, in the field-options mode (cells, breaks, the selected
// column inverted, the header band).
void BM_ScrollStepRepaint(benchmark::State& state)
{
    Host host(static_cast<int>(state.range(0)));
    Window window(host, GRID_MODE_OPTIONS);
    window.m_grid.SelectColumn(1);
    for (auto _ : state) {
        // Back to the start now and then, so that every step moves.
        const int code = window.m_grid.ScrollPosition().x > 2000 ? SB_TOP : SB_LINEDOWN;
        window.m_grid.SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
        window.m_grid.UpdateWindow();
    }
}
BENCHMARK(BM_ScrollStepRepaint)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The repaint after a scroll step when one preview line is a single cell
// of range(0) characters: only its part in the window is drawn.
void BM_ScrollStepRepaintLongLine(benchmark::State& state)
{
    Host host(10);
    const std::u16string line(static_cast<size_t>(state.range(0)), u'x');
    host.m_lines[1] = CUString(line.data(), static_cast<int>(line.size()));
    host.m_widths[0] = static_cast<int>(line.size());
    host.m_nLongest = static_cast<int>(line.size()) + 9 * 13;
    Window window(host, GRID_MODE_OPTIONS);
    for (auto _ : state) {
        const int code = window.m_grid.ScrollPosition().x > 2000 ? SB_TOP : SB_LINEDOWN;
        window.m_grid.SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
        window.m_grid.UpdateWindow();
    }
}
BENCHMARK(BM_ScrollStepRepaintLongLine)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CWinApp app("bench_tabdelimgrid");
    AfxInitDisplay(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
