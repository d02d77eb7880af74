// The modal windows that run on this thread.
#include "modal_windows.h"

#include "activation.h"
#include "window_record.h"
#include "x_input_focus.h"
#include "x_window_manager.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace afxui {

namespace {

// The windows of the modal loops, the innermost last.
std::vector<QPointer<QWidget>>& Running()
{
    static thread_local std::vector<QPointer<QWidget>> running;
    return running;
}

QWidget* TopLevelWidget(HWND hWnd)
{
    const HWND__* record = Lookup(hWnd);
    return record != nullptr && (record->style & WS_CHILD) == 0 ? record->widget.data() : nullptr;
}

bool Going(const QWidget* window)
{
    const HWND__* record = Lookup(FromWidget(window));
    return record != nullptr && record->destroying;
}

bool TakesKeys(const QWidget* window, const QWidget* closing)
{
    return window != nullptr && window != closing && window->isVisible() && window->isEnabled();
}

} // namespace

ModalLoopScope::ModalLoopScope(HWND hWnd) : ModalLoopScope(TopLevelWidget(hWnd)) {}

ModalLoopScope::ModalLoopScope(QWidget* window) : m_window(window)
{
    Running().emplace_back(window);
    MarkModalForWindowManager(window, true);
}

ModalLoopScope::~ModalLoopScope()
{
    std::vector<QPointer<QWidget>>& running = Running();
    for (auto it = running.end(); it != running.begin();) {
        --it;
        if (*it == m_window) {
            running.erase(it);
            break;
        }
    }
    // A window that runs modal again further out stays marked.
    if (!m_window.isNull() && !Going(m_window) && std::find(running.begin(), running.end(), m_window) == running.end())
        MarkModalForWindowManager(m_window.data(), false);
}

QWidget* InnermostModalWindow(const QWidget* closing)
{
    // The display's own dialogs (a message box, a file dialog) run inside
    // the program's modal loops, never around them.
    QWidget* display = QApplication::activeModalWidget();
    if (TakesKeys(display, closing))
        return display;
    const std::vector<QPointer<QWidget>>& running = Running();
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        QWidget* window = it->data();
        if (window != nullptr && !Going(window) && TakesKeys(window, closing))
            return window;
    }
    return nullptr;
}

QWidget* KeysAfterClosing(const HWND__* record, const QWidget* closing)
{
    // The program may not have heard yet that the user went on to another
    // program (no window of its own looks active then, as while one is
    // being made active): the display knows.
    if (!KeysAreFreeOrThisProgramsOwn())
        return nullptr;
    if (QWidget* keeps = LastActivatedShown(closing))
        return keeps;
    const HWND__* owner = Lookup(record->owner);
    QWidget* ownerWidget = owner != nullptr ? owner->widget.data() : nullptr;
    if (TakesKeys(ownerWidget, closing))
        return ownerWidget;
    return InnermostModalWindow(closing);
}

void PassActivationToModalWindow(QWidget* window)
{
    QWidget* modal = InnermostModalWindow(window);
    if (modal == nullptr || window == nullptr)
        return;
    // Only a window that the modal window keeps from the user: the owner it
    // disabled, or any window under the display's own modal dialog.
    const bool blocked = !window->isEnabled() || modal == QApplication::activeModalWidget();
    if (!blocked || modal->window() == window)
        return;
    ReturnActivation(modal);
    // The keys are this program's now: the request must not be dated
    // before the change that brought them (another program's, maybe).
    TakeInputFocusWithoutWindowManager(modal->window());
}

} // namespace afxui
