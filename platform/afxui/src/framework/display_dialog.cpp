#include "display_dialog.h"

#include "activation.h"
#include "alt_letters.h"
#include "modal_windows.h"
#include "window_record.h"

#include "afxui/modalfocus.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

namespace afxui {

namespace {

// The owner takes no input while the dialog runs, as the system leaves it.
class OwnerDisabled {
public:
    OwnerDisabled(QWidget* owner, QDialog& dialog) : m_owner(owner), m_hWnd(FromWidget(owner))
    {
        m_wasEnabled = m_hWnd != nullptr ? IsWindowEnabled(m_hWnd) != FALSE : owner->isEnabled();
        if (m_wasEnabled && m_hWnd != nullptr)
            EnableWindow(m_hWnd, FALSE);
        else if (m_wasEnabled)
            owner->setEnabled(false);
        // To the display the dialog is the owner's child, disabled with
        // it; being a window of its own, it may be enabled again.
        dialog.setEnabled(true);
    }
    ~OwnerDisabled()
    {
        if (!m_wasEnabled)
            return;
        if (m_hWnd != nullptr) {
            if (IsWindow(m_hWnd))
                EnableWindow(m_hWnd, TRUE);
        } else if (!m_owner.isNull()) {
            m_owner->setEnabled(true);
        }
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    QPointer<QWidget> m_owner;
    HWND m_hWnd;
    bool m_wasEnabled = false;
};

// Until the display has made the dialog active, the keys reach the window
// that had them, whatever the program showed since: they are held, in the
// order typed, and given to the dialog once it is active.
class KeysHeldUntilActive : public QObject {
public:
    explicit KeysHeldUntilActive(QDialog& dialog) : m_dialog(dialog)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (IsActive())
                GiveSoon();
        });
    }
    ~KeysHeldUntilActive() override { qApp->removeEventFilter(this); }
    KeysHeldUntilActive(const KeysHeldUntilActive&) = delete;
    KeysHeldUntilActive& operator=(const KeysHeldUntilActive&) = delete;

    // The dialog has shown; the display may have made it active already.
    void Shown()
    {
        if (IsActive())
            GiveSoon();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_holding || !watched->isWidgetType() || !m_dialog.isVisible())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Typed for the dialog: no shortcut of the window it reached.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            m_held.emplace_back(static_cast<QKeyEvent*>(event->clone()));
            return true;
        default:
            return false;
        }
    }

private:
    bool IsActive() const { return QApplication::activeWindow() == &m_dialog; }

    // After the events already on their way: keys among them are held
    // too, behind the others.
    void GiveSoon()
    {
        if (m_holding && !m_giveQueued) {
            m_giveQueued = true;
            QMetaObject::invokeMethod(this, [this] { Give(); }, Qt::QueuedConnection);
        }
    }

    void Give()
    {
        m_holding = false;
        const std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(m_held);
        m_held.clear();
        for (const std::unique_ptr<QKeyEvent>& key : keys) {
            // A key that ended the dialog (Enter) or opened another window
            // over it (a question) leaves the rest unread.
            if (!m_dialog.isVisible() || !IsActive())
                break;
            QApplication::sendEvent(Receiver(), key.get());
        }
    }

    // Where the display sends the dialog's keys: a completion list shown
    // over the name box takes them first.
    QWidget* Receiver() const
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
        QWidget* focus = m_dialog.focusWidget();
        return focus != nullptr ? focus : &m_dialog;
    }

    QDialog& m_dialog;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    bool m_holding = true;
    bool m_giveQueued = false;
};

} // namespace

int RunDisplayDialog(QDialog& dialog)
{
    const AltLettersTypeNothing altLetters(&dialog);
    QWidget* owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    if (owner == nullptr)
        return AfxExecModal(dialog);
    const CModalFocusReturn focusReturn(owner);
    const OwnerDisabled ownerDisabled(owner, dialog);
    KeysHeldUntilActive keys(dialog);
    // Not the display's modality: it drops the keys that reach the owner.
    // A window manager still knows the dialog as modal to it.
    dialog.setWindowModality(Qt::NonModal);
    const ModalLoopScope running(&dialog);
    dialog.setResult(0);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    // The display makes only its modal windows active as they show.
    AskDisplayToActivate(&dialog);
    keys.Shown();
    if (dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

} // namespace afxui
