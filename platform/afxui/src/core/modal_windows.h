// The modal windows that run on this thread. A window manager knows them
// as modal to their owners, so it never leaves a disabled owner active; and
// when the display makes such an owner active all the same, or a window
// shown meanwhile goes, the innermost modal window takes the keys, as the
// system does.
#pragma once

#include "afxui/winwindow.h"

#include <QPointer>

#include <memory>

struct HWND__;

namespace afxui {

// A modal loop for the top-level window (a framework window, or one of
// the display's own dialogs) runs while this lives.
class ModalLoopScope {
public:
    explicit ModalLoopScope(HWND hWnd);
    explicit ModalLoopScope(QWidget* window);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

private:
    QPointer<QWidget> m_window;
    // Marks the window modal for a window manager once it is active.
    std::unique_ptr<QObject> m_markedWhenActive;
};

// The innermost modal window that is shown and enabled, the display's own
// modal dialogs among them; never the window that is closing. nullptr
// where none runs.
QWidget* InnermostModalWindow(const QWidget* closing = nullptr);

// Where the keys go when a top-level window hides or goes while active: a
// window made active after it and still shown keeps them; else its owner
// takes them back when it can; else the innermost modal window does.
// nullptr where none of them can. Whether the keys may be taken back at
// all (another program may have them) is the activation's to judge.
QWidget* KeysAfterClosing(const HWND__* record, const QWidget* closing);

// The display made the window active while a modal window runs for it (it
// is disabled, or blocked by the display's own modal dialog): the modal
// window is made active instead.
void PassActivationToModalWindow(QWidget* window);

// The window lost the activation while its modal window is minimised and
// it stays shown, and the window manager made no window active: the
// manager gave the activation to the minimised modal window, that is, to
// none (one does so when the user clicks the window's title bar). The
// modal window comes back, active.
void BringBackMinimisedModalWindowOnDeactivation(QWidget* window);

} // namespace afxui
