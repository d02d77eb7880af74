#include "display_dialog.h"

#include "activation.h"
#include "alt_letters.h"
#include "keys_typed_ahead.h"
#include "modal_windows.h"
#include "window_record.h"

#include "afxui/modalfocus.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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

// A box the display shows over the dialog (a name not found, a file to be
// replaced) takes the activation, and with no window manager there nobody
// gives it back as the box closes: the keys typed next would go to the
// window under the pointer. The dialog takes it back.
class ActivationBackAfterBoxes : public QObject {
public:
    explicit ActivationBackAfterBoxes(QDialog& dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~ActivationBackAfterBoxes() override { qApp->removeEventFilter(this); }
    ActivationBackAfterBoxes(const ActivationBackAfterBoxes&) = delete;
    ActivationBackAfterBoxes& operator=(const ActivationBackAfterBoxes&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* box = static_cast<QWidget*>(watched);
        const Qt::WindowType type = box->windowType();
        if (box == &m_dialog || (type != Qt::Dialog && type != Qt::Window) || !m_dialog.isVisible() ||
            !IsOverDialog(box, &m_dialog))
            return false;
        // The name the box was about is selected, so that the one typed
        // next replaces it.
        if (auto* name = qobject_cast<QLineEdit*>(m_dialog.focusWidget()))
            name->selectAll();
        // Only a box that had the keys, or as the display may tell it as
        // it hides, no window of the program (the activation judges
        // whether another program has them): where the user went on to
        // another window of it, that one keeps them.
        const QWidget* active = QApplication::activeWindow();
        if (active == nullptr || active == box)
            ReturnActivation(&m_dialog);
        return false;
    }

private:
    QDialog& m_dialog;
};

// Shows the dialog, asking for the keys only where the program may take
// them, and runs its loop until it is done; its result. Keys typed ahead
// of it wait in keys, where given, until the display has made it active.
int ShowAndRun(QDialog& dialog, KeysTypedAheadOfDialog* keys)
{
    // Not the display's modality: it drops the keys that reach the owner,
    // and makes its modal windows active as they show, wherever the user
    // is. A window manager still knows the dialog as modal to it.
    dialog.setWindowModality(Qt::NonModal);
    const ModalLoopScope running(&dialog);
    dialog.setResult(0);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    const bool takesKeys = ShowTakesKeys(&dialog, true);
    dialog.show();
    if (takesKeys && keys != nullptr)
        AskDisplayToActivate(&dialog);
    else if (takesKeys)
        ActivateWindow(&dialog);
    if (keys != nullptr)
        keys->Shown();
    if (dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

} // namespace

int RunDisplayDialog(QDialog& dialog)
{
    const AltLettersTypeNothing altLetters(&dialog);
    QWidget* owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    if (owner == nullptr) {
        // Nothing to disable and nothing behind it for keys to wait for.
        const CModalFocusReturn focusReturn;
        return ShowAndRun(dialog, nullptr);
    }
    const CModalFocusReturn focusReturn(owner);
    const OwnerDisabled ownerDisabled(owner, dialog);
    KeysTypedAheadOfDialog keys(dialog);
    const ActivationBackAfterBoxes boxes(dialog);
    return ShowAndRun(dialog, &keys);
}

} // namespace afxui
