// bench_tbedit: one keystroke in the middle of a long field value, typed
// and taken back, against laying the whole value out again (what every
// keystroke cost before relayout started at the changed line). Runs on
// Qt's offscreen display.
#include "termbase/ui/ueditctrl.h"

#include "afxui/afxgdi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr long kLcid = 0x0409;

CUString LongValue()
{
    CUString text;
    for (int i = 0; i < 40; i++)
        text += u"A pressure valve keeps the <B>pressure</B> in a vessel below a set value; ";
    return text;
}

struct EditWindow {
    EditWindow()
    {
        host.CreateEx(
            0, AfxRegisterWndClass(0), "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 800, nullptr, nullptr);
        edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 700}, &host, 1);
        edit.SetText(LongValue(), kLcid);
        edit.SetCodePage(1252, 0);
        edit.LayoutToWidth(300);
        edit.SetFocus();
        // The caret at the start of the middle line.
        const auto& lines = edit.GetRenderer()->GetLines();
        edit.PlaceCaretAt(1, lines[lines.size() / 2]->m_Rect.top + 2, TRUE);
    }
    ~EditWindow()
    {
        edit.DestroyWindow();
        host.DestroyWindow();
    }
    CWnd host;
    CUEditCtrl edit;
};

void BM_TypeAndDeleteInTheMiddle(benchmark::State& state)
{
    EditWindow window;
    for (auto _ : state) {
        window.edit.InsertChar(u'x');
        window.edit.SendMessage(WM_KEYDOWN, VK_BACK, 0);
    }
    state.counters["lines"] = static_cast<double>(window.edit.GetRenderer()->GetLines().size());
}
BENCHMARK(BM_TypeAndDeleteInTheMiddle)->Unit(benchmark::kMicrosecond);

void BM_FullLayoutTwice(benchmark::State& state)
{
    EditWindow window;
    CUniscribeText* text = window.edit.GetRenderer();
    CDC* pDC = window.edit.GetDC();
    for (auto _ : state) {
        text->Layout(pDC);
        text->Layout(pDC);
    }
    window.edit.ReleaseDC(pDC);
}
BENCHMARK(BM_FullLayoutTwice)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CWinApp app("bench_tbedit");
    AfxInitDisplay(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
