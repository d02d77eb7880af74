// Keys a fast typist types ahead of a display dialog. The display makes
// the dialog active only a moment after it shows, and keys typed meanwhile
// reach the window that had them; a key given to the dialog may end it or
// open a question over it, and the program may show a window of its own
// after it. Each key typed ahead is held and goes, in the order typed, to
// the window that has the keys when it is its turn: the dialog once the
// display has made it active, a box over it, or the window behind it once
// it has ended. No key is given before the program is back in its loop,
// so a window that a key opens is there for the next one.
#pragma once

#include <QPointer>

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

// The dialog itself, a box it shows (its child to the display), or a box
// over that box.
bool IsOverDialog(const QWidget* window, const QWidget* dialog);

} // namespace afxui
