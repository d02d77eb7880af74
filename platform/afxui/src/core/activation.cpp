// The window that the program asked last to be active.
#include "activation.h"

#include "x_input_focus.h"

#include <QPointer>
#include <QWidget>

namespace afxui {

namespace {

struct Request {
    QPointer<QWidget> window;
    std::uint64_t count = 0;
};

// Asked on the display's thread only.
Request& Last()
{
    static Request last;
    return last;
}

} // namespace

void ActivateWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    Request& last = Last();
    last.window = window->window();
    last.count++;
    window->activateWindow();
}

void ReturnActivation(QWidget* window)
{
    if (window != nullptr)
        window->activateWindow();
}

void ReturnActivationFromOtherProgram(QWidget* window)
{
    if (window == nullptr)
        return;
    window->activateWindow();
    // The display's own request, dated as above, may be refused.
    TakeInputFocusWithoutWindowManager(window->window());
}

std::uint64_t ActivationCount()
{
    return Last().count;
}

QWidget* LastActivatedShown(const QWidget* closing, std::uint64_t after)
{
    const Request& last = Last();
    QWidget* window = last.window.data();
    if (window == nullptr || last.count <= after || window == closing || !window->isVisible() ||
        !window->isEnabled())
        return nullptr;
    return window;
}

} // namespace afxui
