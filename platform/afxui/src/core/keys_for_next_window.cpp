/*
 * Filters a window's key events into the queue of keys typed ahead and lets its other events
 * through.
 */
#include "keys_for_next_window.h"

#include "keys_typed_ahead.h"

#include <QKeyEvent>
#include <QWindow>

namespace afxui {

namespace {

class KeysForTheNextWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepting makes Qt send the key on as an ordinary KeyPress, which is then held
            // below.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            HoldKeyForNextWindow(*static_cast<QKeyEvent*>(event));
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void PassKeysToNextWindow(QWindow* window)
{
    // Goes with the window.
    window->installEventFilter(new KeysForTheNextWindow(window));
}

} // namespace afxui
