// The modal windows that run on this thread.
#include "modal_windows.h"

#include "activation.h"
#include "window_record.h"
#include "x_input_focus.h"
#include "x_window_manager.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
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

// The modal window that keeps the user from the window: the innermost one,
// where the window is disabled for it or under the display's own modal
// dialog; nullptr where the user may use the window.
QWidget* ModalWindowKeepingFrom(QWidget* window)
{
    QWidget* modal = InnermostModalWindow(window);
    if (modal == nullptr || window == nullptr)
        return nullptr;
    const bool blocked = !window->isEnabled() || modal == QApplication::activeModalWidget();
    return blocked && modal->window() != window ? modal : nullptr;
}

// The modal window made active, and shown again first where a window
// manager minimised it alone (a task bar's minimise): the user who turns
// to its owner meets it instead of a disabled window with nothing active.
void BringBack(QWidget* modal)
{
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    ActivateForUser(modal);
}

// A click into a window that a modal window keeps from the user brings the
// modal window back. A manager may not make such a window active (one
// gives the activation to its minimised modal window, that is, to none),
// so the click is all the program hears of the user's turn to it.
class ClickOnBlockedWindow : public QObject {
public:
    ClickOnBlockedWindow() { qApp->installEventFilter(this); }
    ~ClickOnBlockedWindow() override { qApp->removeEventFilter(this); }
    ClickOnBlockedWindow(const ClickOnBlockedWindow&) = delete;
    ClickOnBlockedWindow& operator=(const ClickOnBlockedWindow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType())
            return false;
        const auto* handle = static_cast<QWindow*>(watched);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() != handle)
                continue;
            if (QWidget* modal = ModalWindowKeepingFrom(window))
                BringBack(modal);
            break;
        }
        return false;
    }
};

// Heard while a modal loop runs on the thread.
std::unique_ptr<ClickOnBlockedWindow>& ClicksHeard()
{
    static thread_local std::unique_ptr<ClickOnBlockedWindow> heard;
    return heard;
}

// A modal window shown while the user works in another program is marked
// modal for a window manager only once the user has come back to it: a
// manager may make a modal window active as it maps, whatever the program
// asked, and take the keys from the other program.
class MarkModalWhenActive : public QObject {
public:
    explicit MarkModalWhenActive(QWidget* window) : m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate) {
            m_window->removeEventFilter(this);
            MarkModalForWindowManager(m_window, true);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

ModalLoopScope::ModalLoopScope(HWND hWnd) : ModalLoopScope(TopLevelWidget(hWnd)) {}

ModalLoopScope::ModalLoopScope(QWidget* window) : m_window(window)
{
    Running().emplace_back(window);
    if (window != nullptr && !window->isVisible() && !MayTakeKeys())
        m_markedWhenActive = std::make_unique<MarkModalWhenActive>(window);
    else
        MarkModalForWindowManager(window, true);
    if (!ClicksHeard() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        ClicksHeard() = std::make_unique<ClickOnBlockedWindow>();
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
    if (running.empty())
        ClicksHeard().reset();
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
    // Only a window that the modal window keeps from the user: the owner it
    // disabled, or any window under the display's own modal dialog.
    QWidget* modal = ModalWindowKeepingFrom(window);
    if (modal == nullptr)
        return;
    BringBack(modal);
}

void BringBackMinimisedModalWindowOnDeactivation(QWidget* window)
{
    QWidget* modal = ModalWindowKeepingFrom(window);
    if (modal == nullptr || QApplication::activeWindow() != nullptr)
        return;
    const bool modalMinimised = modal->isMinimized() || ManagerShowsMinimised(modal->window());
    // A manager that minimises the owner with its modal window takes the
    // activation from both: the user minimised them.
    const bool ownerShown = window->isVisible() && !window->isMinimized() && !ManagerShowsMinimised(window);
    if (modalMinimised && ownerShown && ManagerMadeNoWindowActive())
        BringBack(modal);
}

} // namespace afxui
