#include "keys_typed_ahead.h"

#include "activation.h"
#include "afxui/modalfocus.h"
#include "x_input_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <vector>

namespace afxui {

bool IsOverDialog(const QWidget* window, const QWidget* dialog)
{
    for (int depth = 0; window != nullptr && depth < 16; depth++) {
        if (window == dialog)
            return true;
        const QWidget* parent = window->parentWidget();
        window = parent != nullptr ? parent->window() : nullptr;
    }
    return false;
}

namespace {

// The popup shows over the window: its owner, or the box it completes, is
// there. A popup of no window is every window's, as the display's is.
bool PopupOf(const QWidget* popup, const QWidget* window)
{
    const QWidget* over = popup->focusProxy() != nullptr ? popup->focusProxy() : popup->parentWidget();
    return over == nullptr || IsOverDialog(over->window(), window);
}

// The keys typed ahead, and the display dialogs that run, the innermost
// last. One for the program: a key that ends a dialog leaves the keys
// after it to whatever comes next.
class TypedAhead : public QObject {
public:
    static TypedAhead& Instance()
    {
        static TypedAhead* keys = new TypedAhead;
        return *keys;
    }

    void Enter(QWidget* dialog)
    {
        m_dialogs.push_back({dialog, ActivationCount()});
        Watch();
    }

    // Keys typed while the program is busy wait for a window that takes them.
    void BeginBusy()
    {
        if (qApp == nullptr)
            return;
        m_busy++;
        Watch();
    }

    bool Busy() const { return m_busy > 0; }

    // A window the program asked for waits for the display's answer.
    void AwaitActivation()
    {
        if (qApp != nullptr)
            Watch();
    }

    void Hold(const QKeyEvent& key)
    {
        if (qApp == nullptr)
            return;
        Watch();
        // Typed to a window that went, or to nobody: for no window that
        // lives, unless one has its turn now.
        Keep(key.clone(), nullptr);
    }

    void EndBusy()
    {
        if (m_busy == 0)
            return;
        m_busy--;
        GiveSoon();
    }

    void Leave(const QWidget* dialog)
    {
        for (auto it = m_dialogs.end(); it != m_dialogs.begin();) {
            --it;
            if (it->window == dialog) {
                m_dialogs.erase(it);
                break;
            }
        }
        GiveSoon();
    }

    QWidget* ReceiverOfGiven(const QEvent* key) const { return key == m_given ? m_givenReceiver.data() : nullptr; }

    // While anything waits, every key takes its turn here: one typed while
    // the program handles the key before it (the dialog's Enter, busy
    // finding a file's password) is for the window that comes next, not
    // for the one that key went to.
    bool Holding() const { return !m_held.empty() || Waiting(); }

    // After the events already on their way: keys among them are held
    // too, behind the others.
    void GiveSoon()
    {
        if (m_giveQueued)
            return;
        if (m_held.empty() && !Waiting()) {
            StopWatching();
            return;
        }
        m_giveQueued = true;
        QMetaObject::invokeMethod(this, [this] { GiveOne(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::WindowActivate:
            // The program's active window caught up with the display's
            // (its focus window unchanged): keys held for it go now.
            GiveSoon();
            return false;
        case QEvent::ShortcutOverride:
            // Typed for a window still to come: no shortcut of the window it
            // reached. A key given from here asks its own window's.
            if (m_given != nullptr && !event->spontaneous())
                return false;
            // The display's key; not the one given from here, asking its
            // window's shortcuts.
            if (!m_askingShortcuts)
                NoteKeyArrived(static_cast<QWidget*>(watched));
            if (!Holding())
                return false;
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key given from here goes its way, and so does one that the
            // framework passes on as it goes; keys typed meanwhile wait.
            if (event == m_given || (m_given != nullptr && !event->spontaneous()))
                return false;
            NoteKeyArrived(static_cast<QWidget*>(watched));
            if (!Holding())
                return false;
            Keep(event->clone(), static_cast<QWidget*>(watched)->window());
            return true;
        case QEvent::InputMethod:
            // Text an input method made of keys typed takes its turn among
            // them. It is never passed on to a parent.
            if (event == m_given || !Holding())
                return false;
            Keep(event->clone(), static_cast<QWidget*>(watched)->window());
            return true;
        default:
            return false;
        }
    }

private:
    struct RunningDialog {
        QPointer<QWidget> window;
        // The activations the program asked for before the dialog began.
        std::uint64_t activations = 0;
    };

    // A key held, and the window it was typed for: the one whose turn it
    // was as it came, else the one the display gave it to.
    struct HeldKey {
        std::unique_ptr<QEvent> key;
        QPointer<QWidget> typedFor;
    };

    TypedAhead() = default;

    void Keep(QEvent* key, QWidget* reached)
    {
        QWidget* ready = Ready();
        m_held.push_back({std::unique_ptr<QEvent>(key), ready != nullptr ? ready : reached});
        GiveSoon();
    }

    void Watch()
    {
        // Installed again, it comes first: before the filters of the
        // dialog that runs now.
        qApp->installEventFilter(this);
        if (m_application != qApp) {
            // Nothing is left of another application's keys.
            m_held.clear();
            m_giveQueued = false;
            m_application = qApp;
            connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { GiveSoon(); });
        }
    }

    void StopWatching()
    {
        if (!m_application.isNull())
            m_application->removeEventFilter(this);
    }

    const RunningDialog* InnermostRunning() const
    {
        for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) {
            if (!it->window.isNull())
                return &*it;
        }
        return nullptr;
    }

    QWidget* Innermost() const
    {
        const RunningDialog* running = InnermostRunning();
        return running != nullptr ? running->window.data() : nullptr;
    }

    // The window whose turn it is to take the keys: the window the program
    // asked to be active, as the system makes it active at once; else,
    // once the display has made it active, the dialog or a box over it
    // while a dialog runs, or a window the program made active since it
    // began (a password asked for the file chosen), else whichever window
    // of the program is active. A window disabled for a modal window is not
    // yet the one: the modal window will be. A window that has just hidden
    // is active to the display for a moment.
    QWidget* Ready() const
    {
        const RunningDialog* dialog = InnermostRunning();
        // While a dialog runs, only a window asked for since it began: an
        // older request is for a window behind it.
        if (QWidget* awaited = WindowAwaitingKeys(dialog != nullptr ? dialog->activations : 0))
            return awaited;
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || !active->isVisible() || !active->isEnabled())
            return nullptr;
        if (dialog == nullptr)
            return active;
        if (QWidget* asked = LastActivatedShown(nullptr, dialog->activations))
            return active == asked ? active : nullptr;
        return IsOverDialog(active, dialog->window) ? active : nullptr;
    }

    // A window the program asked for is still to come, a dialog runs, or
    // the program is busy: keys may come before their window.
    bool Waiting() const { return KeysAwaited() || Innermost() != nullptr || m_busy > 0; }

    // Nothing the keys waited for is still to come, and the user is in
    // another program: they are not kept for a window the user comes back
    // to later, nor do they hold back the keys typed then.
    bool WaitEndedWithTheUserAway() const { return !Waiting() && !KeysAreFreeOrThisProgramsOwn(); }

    static bool StillTakesKeys(const QWidget* window)
    {
        return window != nullptr && window->isVisible() && window->isEnabled();
    }


    // Where the display sends the window's keys: a completion list shown
    // over a name box takes them first. One still up over another window
    // (the name box's dialog runs the next one from its Enter) is not
    // where they go.
    static QWidget* Receiver(QWidget* window)
    {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup != nullptr && PopupOf(popup, window))
            return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
        QWidget* focus = window->focusWidget();
        return focus != nullptr ? focus : window;
    }

    // As the display's keys do, a key goes to the shortcuts of the window
    // that takes it first (the letters of the menu bar, of a dialog's
    // controls), and on only when none takes it.
    static bool GiveToShortcut(QWidget* receiver, const QEvent& event)
    {
        QWindow* window = receiver->window()->windowHandle();
        if (event.type() != QEvent::KeyPress || window == nullptr)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        return QWindowSystemInterface::handleShortcutEvent(window, key.timestamp(), key.key(), key.modifiers(),
                                                           key.nativeScanCode(), key.nativeVirtualKey(),
                                                           key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                                                           key.count());
    }

    // One key (or an input method's text) a turn of the program's loop:
    // what a key opens or ends is in place for the next one.
    void GiveOne()
    {
        m_giveQueued = false;
        QWidget* window = Ready();
        if (window == nullptr && !m_held.empty() && WaitEndedWithTheUserAway()) {
            // The first key goes to the window it was typed for, as the
            // display would have given it there, or nowhere.
            window = m_held.front().typedFor.data();
            if (!StillTakesKeys(window)) {
                m_held.erase(m_held.begin());
                GiveSoon();
                return;
            }
        }
        // The window still handles the key given to it before: the program
        // passes the display's events on as it works, and the next key
        // waits until it is done or a window it shows has the keys.
        if (m_given != nullptr && window == m_givenTo)
            return;
        if (m_held.empty() || window == nullptr) {
            // The display's next activation, or a dialog's end, asks again.
            if (m_held.empty() && !Waiting())
                StopWatching();
            return;
        }
        const std::unique_ptr<QEvent> key = std::move(m_held.front().key);
        m_held.erase(m_held.begin());
        // Asked before the key goes: a dialog it opens runs its loop
        // inside, and takes the next key there.
        GiveSoon();
        const QEvent* outer = m_given;
        const QPointer<QWidget> outerWindow = m_givenTo;
        const QPointer<QWidget> outerReceiver = m_givenReceiver;
        QWidget* receiver = Receiver(window);
        m_given = key.get();
        m_givenTo = window;
        m_givenReceiver = receiver;
        m_askingShortcuts = true;
        const bool shortcut = GiveToShortcut(receiver, *key);
        m_askingShortcuts = false;
        if (!shortcut)
            QApplication::sendEvent(receiver, key.get());
        m_given = outer;
        m_givenTo = outerWindow;
        m_givenReceiver = outerReceiver;
        // A turn asked for while the key went may have found it still going.
        if (!m_held.empty())
            GiveSoon();
    }

    std::vector<RunningDialog> m_dialogs;
    std::vector<HeldKey> m_held;
    QPointer<QCoreApplication> m_application;
    bool m_giveQueued = false;
    // Busy runs going on, the innermost last.
    int m_busy = 0;
    // The key being given, while it goes, the window it went to and the
    // widget there.
    const QEvent* m_given = nullptr;
    QPointer<QWidget> m_givenTo;
    QPointer<QWidget> m_givenReceiver;
    // The key given is asking its window's shortcuts.
    bool m_askingShortcuts = false;
};

} // namespace

KeysTypedAheadOfDialog::KeysTypedAheadOfDialog(QWidget& dialog) : m_dialog(&dialog)
{
    TypedAhead::Instance().Enter(&dialog);
}

KeysTypedAheadOfDialog::~KeysTypedAheadOfDialog()
{
    TypedAhead::Instance().Leave(m_dialog.data());
}

void KeysTypedAheadOfDialog::Shown()
{
    TypedAhead::Instance().GiveSoon();
}

void HoldKeyForNextWindow(const QKeyEvent& key)
{
    TypedAhead::Instance().Hold(key);
}

void HoldKeysTypedAhead()
{
    TypedAhead::Instance().AwaitActivation();
}

void GiveKeysTypedAheadSoon()
{
    TypedAhead::Instance().GiveSoon();
}

QWidget* ReceiverOfKeyGiven(const QEvent* key)
{
    return TypedAhead::Instance().ReceiverOfGiven(key);
}

} // namespace afxui

CKeysHeldWhileBusy::CKeysHeldWhileBusy()
{
    afxui::TypedAhead::Instance().BeginBusy();
}

CKeysHeldWhileBusy::~CKeysHeldWhileBusy()
{
    afxui::TypedAhead::Instance().EndBusy();
}

bool CKeysHeldWhileBusy::Running()
{
    return afxui::TypedAhead::Instance().Busy();
}
