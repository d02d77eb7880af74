// Ends a modal loop that has waited too long, and fails the test for it.
#include "modal_bound.h"

#include "afxui/afxwin.h"
#include "afxui/qt.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <string>

namespace uitest {

namespace {

// The sanitized build's tests run a few times slower (cmake/K63Testing.cmake).
constexpr int kSlowdown = K63_TEST_SLOWDOWN;

// The framework window whose modal loop runs, the innermost first: an
// outer dialog is disabled while the one it opened runs.
CWnd* FrameworkModal()
{
    CWnd* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        CWnd* pWnd = CWnd::FromHandlePermanent(AfxHandleFromWidget(widget));
        if (pWnd == nullptr || !pWnd->ContinueModal())
            continue;
        if (found == nullptr || widget->isEnabled())
            found = pWnd;
    }
    return found;
}

// A display dialog that the framework runs as the system runs its modal
// dialogs (a file dialog, a box): shown over its disabled owner, or with
// no owner at all.
QWidget* DisplayDialogRunByTheFramework()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const QWidget* owner = widget->parentWidget();
        if (qobject_cast<QDialog*>(widget) != nullptr && AfxHandleFromWidget(widget) == NULL && widget->isVisible() &&
            widget->isEnabled() && (owner == nullptr || !owner->window()->isEnabled()))
            return widget;
    }
    return nullptr;
}

// The modal window up now: the display's own (a message box, a file
// dialog) above the framework's.
QWidget* ModalWindow()
{
    if (QWidget* display = QApplication::activeModalWidget())
        return display;
    if (QWidget* display = DisplayDialogRunByTheFramework())
        return display;
    CWnd* pWnd = FrameworkModal();
    return pWnd != nullptr ? AfxWidgetFromHandle(pWnd->m_hWnd) : nullptr;
}

void End(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(QDialog::Rejected);
        return;
    }
    if (CWnd* pWnd = CWnd::FromHandlePermanent(AfxHandleFromWidget(modal)); pWnd != nullptr && pWnd->ContinueModal()) {
        pWnd->EndModalLoop(IDABORT);
        return;
    }
    modal->close();
}

std::string TestName()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : std::string("(no test)");
}

} // namespace

std::chrono::milliseconds ModalBound::Default()
{
    return std::chrono::milliseconds(60000 * kSlowdown);
}

ModalBound::ModalBound(std::chrono::milliseconds bound) : m_bound(bound), m_look(std::make_unique<QTimer>())
{
    QObject::connect(m_look.get(), &QTimer::timeout, [this] { Look(); });
    // Often enough to end the loop close to the bound, seldom enough to
    // cost nothing.
    m_look->start(std::clamp<int>(static_cast<int>(bound.count() / 10), 10, 1000));
}

ModalBound::~ModalBound() = default;

void ModalBound::Look()
{
    QWidget* modal = ModalWindow();
    if (modal != m_modal.data()) {
        m_modal = modal;
        m_since.start();
        return;
    }
    if (modal == nullptr || m_since.elapsed() < m_bound.count())
        return;
    ADD_FAILURE() << "the modal window \"" << modal->windowTitle().toStdString() << "\" was still up after "
                  << std::fixed << std::setprecision(1) << m_bound.count() / 1000.0 << " s in " << TestName() << " (an answer that went astray?): ended it";
    m_modal = nullptr;
    End(modal);
}

} // namespace uitest
