// The menu bar of top-level windows over the display's menu bar.
#include "menu_bar.h"

#include "display.h"
#include "window_record.h"

#include "afxui/winmenu.h"
#include "afxui/winmsg.h"
#include "afxui/winqueue.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace afxui {

namespace {

// The name marks the bar built here, so that another QMenuBar among the window's children is never
// taken for it.
const char kBarName[] = "k63MenuBar";

QMenuBar* FindBar(QWidget* widget)
{
    // Direct children only: the bar of a window nested inside this one must not be found in its
    // place.
    return widget != nullptr ? widget->findChild<QMenuBar*>(kBarName, Qt::FindDirectChildrenOnly) : nullptr;
}

void SendCommand(HWND hWnd, QAction* action)
{
    // The id travels in the action's data, and 0 means nothing to send. The window is looked up
    // again because it may have gone since the action was connected.
    const UINT command = (UINT)action->data().toULongLong();
    if (command != 0 && IsWindow(hWnd))
        SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Every item, in submenus too, sends its command when chosen.
void ConnectCommands(HWND hWnd, QMenu* menu)
{
    // The connections have the QMenu as their context, so they end with it. A popup's actions are
    // made anew at each opening, which is why this runs after every fill.
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr)
            ConnectCommands(hWnd, action->menu());
        else if (!action->isSeparator())
            QObject::connect(action, &QAction::triggered, menu, [hWnd, action] { SendCommand(hWnd, action); });
    }
}

} // namespace

void ShowMenuBar(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return;
    HMENU hMenu = GetMenu(hWnd);
    QMenuBar* bar = FindBar(widget);
    if (hMenu == nullptr) {
        // With no bar this deletes a null pointer, which does nothing; otherwise the QObject
        // destructor also takes the bar off the window's list of children.
        delete bar;
        return;
    }
    if (bar == nullptr) {
        bar = new QMenuBar(widget);
        bar->setObjectName(kBarName);
        // A native bar may be moved out of the window by the platform; PlaceMenuBar needs one that
        // it can lay across the window's top.
        bar->setNativeMenuBar(false);
    }
    bar->clear();
    // A handle that is no longer a live menu gives -1, so the loop does not run and the bar stays
    // empty.
    const int count = GetMenuItemCount(hMenu);
    for (int i = 0; i < count; i++) {
        char text[256] = "";
        GetMenuStringA(hMenu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        // For a popup the item count sits above the low byte. The grayed and disabled bits are in
        // the low byte, so one test serves both kinds of item.
        const UINT state = GetMenuState(hMenu, (UINT)i, MF_BYPOSITION);
        HMENU hPopup = GetSubMenu(hMenu, i);
        if (hPopup == nullptr) {
            QAction* action = bar->addAction(FromAnsi(text));
            // A separator has id 0 here, which SendCommand drops.
            action->setData(QVariant::fromValue<qulonglong>(GetMenuItemID(hMenu, i)));
            action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            QObject::connect(action, &QAction::triggered, bar, [hWnd, action] { SendCommand(hWnd, action); });
            continue;
        }
        QMenu* menu = bar->addMenu(FromAnsi(text));
        menu->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        // The items are read when the popup opens, so that run-time edits
        // and the update handlers' states show.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [hWnd, hMenu, i, menu] {
            menu->clear();
            // The popup is fetched by position at each opening, since it may have been replaced
            // after the bar was built.
            HMENU hPopupNow = GetSubMenu(hMenu, i);
            if (hPopupNow == nullptr || !IsWindow(hWnd))
                return;
            // Sent before the fill, because FillQMenu copies the states as they are at that
            // moment. The low word is the popup's position, and FALSE says it is not the system
            // menu.
            SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopupNow), MAKELPARAM(i, FALSE));
            FillQMenu(menu, hPopupNow);
            ConnectCommands(hWnd, menu);
        });
    }
    bar->show();
    PlaceMenuBar(hWnd);
}

int PlaceMenuBar(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    QMenuBar* bar = FindBar(widget);
    // FindBar accepts a null widget, so a handle without a widget also ends here with height 0.
    if (bar == nullptr)
        return 0;
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, 0, widget->width(), height);
    // Sibling child windows could otherwise cover the bar.
    bar->raise();
    return height;
}

QWidget* MenuBarWidget(HWND hWnd)
{
    return FindBar(WidgetOf(hWnd));
}

} // namespace afxui
