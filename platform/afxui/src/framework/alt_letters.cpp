#include "alt_letters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace afxui {

AltLettersTypeNothing::AltLettersTypeNothing(QWidget* dialog) : m_dialog(dialog)
{
    // On the application: a completion list over the name box hands its
    // keys straight to the box, past the box's own filters.
    qApp->installEventFilter(this);
}

AltLettersTypeNothing::~AltLettersTypeNothing()
{
    qApp->removeEventFilter(this);
}

bool AltLettersTypeNothing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key that reaches a widget was no shortcut: those are taken first.
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier) || key->text().isEmpty() ||
        !key->text().front().isPrint())
        return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    return window == m_dialog || window->windowType() == Qt::Popup;
}

} // namespace afxui
