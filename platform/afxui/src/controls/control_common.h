// What the standard controls share: telling the parent, leaving input to
// the display's own widget, fonts, sorted item lists and text.
#pragma once

#include "display.h"
#include "window_record.h"

#include "afxui/winctrl.h"
#include "afxui/winqueue.h"

#include <QString>
#include <QWidget>

namespace afxui {

// WM_COMMAND to the parent with the control's id and the code.
void NotifyParent(HWND hWnd, int code);

// The handling every standard control shares for what its own procedure
// leaves: input goes on to the display's widget, focus changes are told
// to the parent with the given codes (0: not told), the font is applied
// to the widget; the rest is DefWindowProc's.
LRESULT ControlDefault(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, int setFocusCode = 0,
                       int killFocusCode = 0);

// The control's widget as its display class, else nullptr.
template <class W>
W* ControlWidget(HWND hWnd)
{
    return qobject_cast<W*>(WidgetOf(hWnd));
}

// Where a new item goes in a sorted list: after the items that sort before
// or equal to it, comparing without regard to case as the system does.
int SortedPosition(const QStringList& items, const QString& text);
// The first item from start + 1 on (wrapping round) that equals text, or
// starts with it, without regard to case; -1 when there is none.
int FindItem(const QStringList& items, int start, const QString& text, bool exact);

// Text handed to a control, and text handed back.
QString TextArg(LPARAM lParam);
LRESULT CopyOut(const QString& text, WPARAM cchMax, LPARAM buffer);
// Copies without a size limit, as CB_GETLBTEXT and LB_GETTEXT do.
LRESULT CopyOutUnbounded(const QString& text, LPARAM buffer);
LRESULT TextLength(const QString& text);

// Windows draw "&x" as an underlined x and "&&" as "&".
QString WithoutMnemonics(const QString& text);

} // namespace afxui
