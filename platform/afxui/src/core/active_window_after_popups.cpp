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

// Catches up once the last popup has closed, and again each time a window
// becomes able to take the keys: until then the display's choice waits.
class ActiveWindowFollower : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        const auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Hide:
            // After the library has let the popup go, whichever of its
            // steps comes last.
            if (window->windowType() == Qt::Popup)
                CatchUpSoon();
            break;
        case QEvent::Show:
        case QEvent::EnabledChange:
            if (window->isEnabled() && window->windowType() != Qt::Popup)
                CatchUpSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void CatchUpSoon()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] { CatchUp(); }, Qt::QueuedConnection);
    }

    void CatchUp()
    {
        m_queued = false;
        if (QApplication::activePopupWidget() != nullptr)
            return;
        QWidget* window = WindowWithTheDisplaysKeys();
        if (window != nullptr && QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }

    bool m_queued = false;
};

} // namespace

void FollowDisplayActivationAfterPopups()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(application) == nullptr || watched == application)
        return;
    watched = application;
    application->installEventFilter(new ActiveWindowFollower);
}

} // namespace afxui
