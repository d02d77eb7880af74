// The progress bar class (PROGRESS_CLASS): a range, a position and a step.
#include "builtin_classes.h"
#include "control_common.h"

#include <QProgressBar>

#include <algorithm>

namespace afxui {

namespace {

// Backs a Win32 progress bar with a QProgressBar. CreateProgressWidget makes the widget, and
// ProgressProc turns the PBM_ messages into calls on it. The range and position live in the widget
// and the step in its dynamic property "afxStep", so there is no second copy to keep in step.
// PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT all end in SetPosition, which limits the new position
// and returns the old one.
QWidget* CreateProgressWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setOrientation((cs.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setProperty("afxStep", 10);
    return bar;
}

// Positions outside the range are pinned to it, as the control does.
LRESULT SetPosition(QProgressBar* bar, int position)
{
    // Qt resets the bar when a new range leaves its value outside, and value() then lies below
    // minimum(). Such a bar reports its minimum as the old position.
    const int previous = bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return previous;
}

LRESULT ProgressProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* bar = ControlWidget<QProgressBar>(hWnd);
    if (bar == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    switch (message) {
    case PBM_SETRANGE: {
        const LRESULT previous = MAKELRESULT(bar->minimum(), bar->maximum());
        bar->setRange(LOWORD(lParam), HIWORD(lParam));
        return previous;
    }
    case PBM_SETRANGE32: {
        const LRESULT previous = MAKELRESULT(bar->minimum(), bar->maximum());
        bar->setRange((int)wParam, (int)lParam);
        return previous;
    }
    case PBM_GETRANGE: {
        if (PBRANGE* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = PBRANGE{bar->minimum(), bar->maximum()};
        // A nonzero wParam asks for the low bound, zero for the high one. The structure is
        // optional.
        return wParam ? bar->minimum() : bar->maximum();
    }
    case PBM_SETPOS:
        return SetPosition(bar, (int)wParam);
    case PBM_DELTAPOS:
        return SetPosition(bar, bar->value() + (int)wParam);
    case PBM_SETSTEP: {
        const int previous = bar->property("afxStep").toInt();
        bar->setProperty("afxStep", (int)wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        int next = bar->value() + bar->property("afxStep").toInt();
        // Only a result above the maximum wraps, and the excess carries over: in 0..100 with step
        // 10, 95 gives 105 and then 5, while 90 gives 100 and stays there until the next step.
        if (next > bar->maximum())
            next = bar->minimum() + (next - bar->maximum());
        return SetPosition(bar, next);
    }
    case PBM_GETPOS:
        return bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    default:
        return ControlDefault(hWnd, message, wParam, lParam);
    }
}

} // namespace

WindowClass ProgressClass()
{
    WindowClass wndClass;
    wndClass.name = PROGRESS_CLASS;
    wndClass.proc = &ProgressProc;
    wndClass.createWidget = &CreateProgressWidget;
    wndClass.builtIn = true;
    return wndClass;
}

} // namespace afxui
