// The icons of a top-level window (WM_SETICON, WM_GETICON): the large one
// is what the display shows for the window.
#include "window_icon.h"

#include "icons.h"
#include "window_record.h"

#include <QIcon>
#include <QPixmap>
#include <QVariant>

namespace {

// Keeps a window's icon handles as dynamic properties of its Qt widget, so they last as long as
// the widget does. PropertyOf picks the slot for both the setter and the getter; any value other
// than ICON_SMALL means the big icon.
const char* PropertyOf(WPARAM which)
{
    return which == ICON_SMALL ? "k63SmallIcon" : "k63BigIcon";
}

} // namespace

LRESULT afxui::SetWindowIcon(HWND hWnd, WPARAM which, HICON hIcon)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->widget == nullptr)
        return 0;
    QWidget* widget = record->widget;
    // A property never set reads as 0, so the first call returns a null icon.
    const auto previous = widget->property(PropertyOf(which)).value<qulonglong>();
    widget->setProperty(PropertyOf(which), QVariant::fromValue(reinterpret_cast<qulonglong>(hIcon)));
    if (which != ICON_SMALL) {
        HICON__* icon = LookupIcon(hIcon);
        // Without a known icon an empty QIcon is set, which takes the earlier one away.
        widget->setWindowIcon(icon != nullptr ? QIcon(QPixmap::fromImage(icon->image)) : QIcon());
    }
    return static_cast<LRESULT>(previous);
}

LRESULT afxui::GetWindowIcon(HWND hWnd, WPARAM which)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->widget == nullptr)
        return 0;
    return static_cast<LRESULT>(record->widget->property(PropertyOf(which)).value<qulonglong>());
}
