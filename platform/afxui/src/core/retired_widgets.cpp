// The retired widgets of the display's thread.
#include "retired_widgets.h"

#include "dispatch_scope.h"
#include "keys_for_next_window.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace afxui {

namespace {

thread_local std::vector<QPointer<QWidget>> t_retired;

} // namespace

void RetireWidget(QWidget* widget)
{
    if (widget == nullptr)
        return;
    widget->hide();
    widget->setEnabled(false);
    if (QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr)
        PassKeysToNextWindow(window);
    t_retired.emplace_back(widget);
}

void FreeRetiredWidgets()
{
    if (DispatchScope::Depth() != 0 || t_retired.empty())
        return;
    std::vector<QPointer<QWidget>> retired;
    retired.swap(t_retired);
    for (QPointer<QWidget>& widget : retired)
        delete widget.data(); // children of a retired parent are gone already
}

} // namespace afxui
