// The window that the program asked last to be active.
#include "activation.h"

#include "window_record.h"
#include "x_input_focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace afxui {

namespace {

struct Request {
    QPointer<QWidget> window;
    std::uint64_t count = 0;
    // The display has not made the window active since it was asked.
    bool keysPending = false;
};

// Asked on the display's thread only.
Request& Last()
{
    static Request last;
    return last;
}

// The display saying which window it made active ends the wait for it.
void WatchDisplayActivation()
{
    static QPointer<QCoreApplication> watched;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || watched == application)
        return;
    watched = application;
    QObject::connect(application, &QGuiApplication::focusWindowChanged, application, [](QWindow* focus) {
        Request& last = Last();
        if (focus != nullptr && !last.window.isNull() && last.window->windowHandle() == focus)
            last.keysPending = false;
    });
}

void Note(QWidget* window, bool keysPending)
{
    Request& last = Last();
    last.window = window;
    last.count++;
    last.keysPending = keysPending;
    WatchDisplayActivation();
}

// A live window of the program that takes input.
bool TakesKeys(QWidget* window)
{
    const HWND__* record = Lookup(FromWidget(window));
    return record != nullptr && !record->destroying && window->isEnabled();
}

} // namespace

void ActivateWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    QWidget* top = window->window();
    // Nothing to catch up with when the display has it active already,
    // unless an earlier request is still on its way.
    Note(top, QApplication::activeWindow() != top || Last().keysPending);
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

void TakeKeys(QWidget* window)
{
    if (window != nullptr)
        Note(window->window(), true);
}

void ReleaseKeys(const QWidget* window)
{
    Request& last = Last();
    if (last.window == window)
        last.keysPending = false;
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

QWidget* KeysBelongTo(const QWidget* receiver)
{
    Request& last = Last();
    QWidget* window = last.window.data();
    if (!last.keysPending || window == nullptr || receiver == nullptr || !TakesKeys(window))
        return nullptr;
    if (receiver->window() == window) {
        last.keysPending = false;
        return nullptr;
    }
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

void NoteWindowPressed(const QWidget* window)
{
    Request& last = Last();
    if (last.window != window)
        last.keysPending = false;
}

} // namespace afxui
