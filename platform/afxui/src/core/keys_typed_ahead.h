// The program's one queue of keys typed ahead. A key may come before the
// window it is typed for: the display makes a window active only a moment
// after the program asks, and a key that opens, ends or answers a window
// is still being handled when the next one comes. While a window the
// program asked for waits for the display's answer, a display dialog runs,
// or the program is busy, every key (and the text an input method makes
// of keys) is held here and goes, in the order typed, to the window that
// has the keys when it is its turn: the window the program made active,
// the dialog once the display has made it active, a box over it, or the
// window behind it once it has ended. No key is given before the program
// is back in its loop, so a window that a key opens is there for the next
// one. Where nothing is waited for any more and the user has gone on to
// another program, a key held goes to the window it was typed for, if that
// still takes keys, else nowhere: never to a window the user comes back to
// later, and the keys typed then are not held behind it.
#pragma once

#include <QPointer>

class QKeyEvent;
class QWidget;

namespace afxui {

// While a display dialog runs, inside a modal loop of its own.
class KeysTypedAheadOfDialog {
public:
    explicit KeysTypedAheadOfDialog(QWidget& dialog);
    // The keys not yet given wait for the window that takes the keys next.
    ~KeysTypedAheadOfDialog();
    KeysTypedAheadOfDialog(const KeysTypedAheadOfDialog&) = delete;
    KeysTypedAheadOfDialog& operator=(const KeysTypedAheadOfDialog&) = delete;

    // The dialog has shown; the display may have made it active already.
    void Shown();

private:
    QPointer<QWidget> m_dialog;
};

// A window the program asked to be active waits for the display's answer:
// the keys typed meanwhile take their turn in the queue.
void HoldKeysTypedAhead();

// A wait has ended without a change of the active window (a request the
// display was never asked): the keys held go their way.
void GiveKeysTypedAheadSoon();

// A key the display gave a window of the program that has gone since the
// key was typed: it waits in the queue for the window that takes the keys.
void HoldKeyForNextWindow(const QKeyEvent& key);

// The widget a key given from the queue went to, while it goes; nullptr
// for any other key.
QWidget* ReceiverOfKeyGiven(const QEvent* key);

// The dialog itself, a box it shows (its child to the display), or a box
// over that box.
bool IsOverDialog(const QWidget* window, const QWidget* dialog);

} // namespace afxui
