// System metrics from the display.
#include "display.h"

#include "afxui/winwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

int GetSystemMetrics(int nIndex)
{
    // Comes first because the screen query and the scroll bar widget below need a running Qt
    // application.
    afxui::EnsureDisplay();
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (nIndex) {
    case SM_CXSCREEN: return screen != nullptr ? screen->geometry().width() : 0;
    case SM_CYSCREEN: return screen != nullptr ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    // A default QScrollBar is vertical, so its width is the thickness used for both metrics.
    case SM_CYHSCROLL: return QScrollBar().sizeHint().width();
    default: return 0;
    }
}
