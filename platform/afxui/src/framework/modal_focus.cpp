// Modal windows give the activation and the focus back to what had them.
#include "afxui/modalfocus.h"

#include "activation.h"
#include "display_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool IsOwnedBy(const QWidget* window, const QWidget* owner)
{
    if (window->parentWidget() == owner)
        return true;
    const QWindow* handle = window->windowHandle();
    return handle != nullptr && owner->windowHandle() != nullptr && handle->transientParent() == owner->windowHandle();
}

// The modal window that a window was disabled for, when it is shown.
QWidget* ShownModalOf(const QWidget* owner)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != owner && window->isVisible() && window->isEnabled() && IsOwnedBy(window, owner))
            return window;
    }
    return nullptr;
}

// The window the user works in. The display may not have told yet that a
// modal window just shown is active: its owner is disabled for it then.
QWidget* WindowUserWorksIn(QWidget* pOwner)
{
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr || !window->isVisible())
        window = pOwner != nullptr ? pOwner->window() : nullptr;
    for (int depth = 0; window != nullptr && !window->isEnabled() && depth < 16; depth++) {
        QWidget* modal = ShownModalOf(window);
        if (modal == nullptr)
            break;
        window = modal;
    }
    return window;
}

bool CanTakeFocus(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

} // namespace

struct CModalFocusReturn::Remembered {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
    // The activations asked for before the modal window opened.
    std::uint64_t activations = 0;
};

CModalFocusReturn::CModalFocusReturn(QWidget* pOwner) : m_pRemembered(std::make_unique<Remembered>())
{
    QWidget* window = WindowUserWorksIn(pOwner);
    m_pRemembered->window = window;
    m_pRemembered->activations = afxui::ActivationCount();
    // The window keeps its focus child while another one is active.
    m_pRemembered->focus = window != nullptr ? window->focusWidget() : nullptr;
}

CModalFocusReturn::~CModalFocusReturn()
{
    QWidget* window = m_pRemembered->window.data();
    // A window that the program made active while the modal window ran (a
    // dialog showing its results), still shown, keeps the keys. The owner
    // that the closing left active is none: closings are not noted.
    QWidget* keeps = afxui::LastActivatedShown(nullptr, m_pRemembered->activations);
    if (keeps != nullptr && keeps != window) {
        afxui::ReturnActivation(keeps);
        return;
    }
    if (!CanTakeFocus(window))
        return;
    // The focus first: where the window is not active yet, this only
    // chooses the child that the activation below gives the focus to.
    QWidget* focus = m_pRemembered->focus.data();
    if (CanTakeFocus(focus) && focus->window() == window)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    // Asked for after the closed window's own activation, so it comes last.
    afxui::ReturnActivation(window);
}

int AfxExecModal(QDialog& dialog)
{
    return afxui::RunDisplayDialog(dialog);
}

QWidget* CModalFocusReturn::WorkingWindow(QWidget* pOwner)
{
    return WindowUserWorksIn(pOwner);
}

void AfxReturnActivationWhenProcessEnds(pid_t pid)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QWidget* window = WindowUserWorksIn(nullptr);
    if (window == nullptr)
        return;
    // The process's descriptor turns readable when it ends, whoever reaps it.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return;
    // Owned by the window: gone with it, and with it the descriptor.
    auto* pEnded = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, window);
    QObject::connect(pEnded, &QObject::destroyed, [fd] { ::close(fd); });
    QObject::connect(pEnded, &QSocketNotifier::activated, pEnded, [pEnded, pid] {
        pEnded->setEnabled(false);
        auto* owner = static_cast<QWidget*>(pEnded->parent());
        if (QApplication::activeWindow() == nullptr && CanTakeFocus(owner))
            afxui::ReturnActivationFromEndedProgram(owner, pid);
        pEnded->deleteLater();
    });
}
