// The keys a window of the program left as it went.
#include "keys_left_as_windows_go.h"

#include "x_input_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace afxui {

namespace {

// The time of the user's last input to the program as the window went.
std::optional<unsigned int>& LeftAt()
{
    static std::optional<unsigned int> left;
    return left;
}

class WindowsGoing : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        const auto* window = static_cast<QWidget*>(watched);
        // A popup takes no keys from the window it is over.
        if (!window->isWindow() || window->windowType() == Qt::Popup)
            return false;
        const QWindow* handle = window->windowHandle();
        const bool hadKeys = QApplication::activeWindow() == window ||
                             (handle != nullptr && QGuiApplication::focusWindow() == handle);
        // Where the user clicked into another program meanwhile, that
        // program's time of it is later, and the note counts for nothing.
        if (hadKeys)
            LeftAt() = LastUserInputTime();
        return false;
    }
};

} // namespace

void NoteKeysLeftAsWindowsGo()
{
    static QPointer<QCoreApplication> watched;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr || watched == application)
        return;
    watched = application;
    application->installEventFilter(new WindowsGoing);
    // Once a window of the program has the keys again, the note has served.
    QObject::connect(application, &QGuiApplication::focusWindowChanged, application, [](QWindow* focus) {
        if (focus != nullptr)
            LeftAt().reset();
    });
}

bool KeysLeftByAWindowThatWent()
{
    return LeftAt().has_value() && !UserWorkedWhereTheKeysAreSince(*LeftAt());
}

} // namespace afxui
