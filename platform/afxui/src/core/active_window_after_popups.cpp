#include "active_window_after_popups.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace afxui {

namespace {

// The visible, enabled window of the program that holds the display's keys.
QWidget* WindowWithTheDisplaysKeys()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus == nullptr)
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() == focus)
            return window->isVisible() && window->isEnabled() ? window : nullptr;
    }
    return nullptr;
}

class PopupsClosing : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            // After the library has let the popup go, whichever of its
            // steps comes last.
            if (widget->isWindow() && widget->windowType() == Qt::Popup)
                QMetaObject::invokeMethod(this, &CatchUp, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void CatchUp()
    {
        if (QApplication::activePopupWidget() != nullptr)
            return;
        QWidget* window = WindowWithTheDisplaysKeys();
        if (window != nullptr && QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }
};

} // namespace

void FollowDisplayActivationAfterPopups()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(application) == nullptr || watched == application)
        return;
    watched = application;
    application->installEventFilter(new PopupsClosing);
}

} // namespace afxui
