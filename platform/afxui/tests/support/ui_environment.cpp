// The window tests run on the display's offscreen platform, under one
// application object, with message boxes recorded instead of shown.
#include "ui_environment.h"

#include "modal_bound.h"

#include "afx/msgbox.h"
#include "afxui/display.h"
#include "afxui/qt.h"
#include "afxui/winqueue.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace {

class UiEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Before the display exists: no windows on the user's screen (the
        // display's runtime files and its dialogs' settings go to the
        // test's own HOME, see test_main.cpp).
        // K63_TEST_QPA=xcb runs the same tests in real windows on $DISPLAY.
        const char* platform = std::getenv("K63_TEST_QPA");
        setenv("QT_QPA_PLATFORM", platform ? platform : "offscreen", 1);
        m_app = std::make_unique<uitest::TestApp>();
        static int argc = 1;
        static char name[] = "afxui_tests";
        static char* argv[] = {name, nullptr};
        AfxInitDisplay(argc, argv);
    }

    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<uitest::TestApp> m_app;
};

// The polls of WhenTopLevelShows that have not found their window yet.
std::vector<QPointer<QTimer>>& Waiting()
{
    static std::vector<QPointer<QTimer>> polls;
    return polls;
}

// A test whose main window closed leaves the thread's quit request in the
// queue, and every modal loop of the tests after it would end at once.
// Each test ends with nothing of its own left waiting: nor a poll for a
// window that never came (as a test that shows none expects), which would
// act on the next test's window or fail that test.
class LeftInTheQueue : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
        for (QPointer<QTimer>& poll : Waiting())
            delete poll.data();
        Waiting().clear();
    }
};

// No modal loop a test starts waits longer than the bound.
class BoundedModalLoops : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        if (QApplication::instance() != nullptr)
            m_bound = std::make_unique<uitest::ModalBound>();
    }
    void OnTestEnd(const testing::TestInfo&) override { m_bound.reset(); }

    std::unique_ptr<uitest::ModalBound> m_bound;
};

const bool g_registered = (testing::AddGlobalTestEnvironment(new UiEnvironment),
                           testing::UnitTest::GetInstance()->listeners().Append(new LeftInTheQueue),
                           testing::UnitTest::GetInstance()->listeners().Append(new BoundedModalLoops), true);

} // namespace

namespace uitest {

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND_RANGE(0x9000, 0x90FF, OnAppCommand)
END_MESSAGE_MAP()

TestApp& App()
{
    return *static_cast<TestApp*>(AfxGetApp());
}

bool UnderAWindowManager()
{
    const char* manager = std::getenv("K63_WINDOW_MANAGER");
    return manager != nullptr && *manager != '\0';
}

void ProcessEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
}

bool WaitUntil(const std::function<bool()>& condition, const char* what)
{
    constexpr qint64 kGiveUpAfterMs = 60000;
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > kGiveUpAfterMs) {
            ADD_FAILURE() << "waited in vain for " << what;
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool FocusComesTo(HWND hWnd, const char* what)
{
    return WaitUntil([hWnd] { return AfxHandleFromWidget(QApplication::focusWidget()) == hWnd; }, what);
}

BoxesOnDisplay::BoxesOnDisplay() : m_pPrevious(AfxGetMessageBoxSink())
{
    AfxShowMessageBoxesOnDisplay();
}

BoxesOnDisplay::~BoxesOnDisplay()
{
    AfxSetMessageBoxSink(m_pPrevious);
}

void TakeBackQuit()
{
    // The quit comes once nothing else waits; a bound keeps a window that
    // keeps posting to itself from holding the test.
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            return;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

namespace {

// Polls until a top-level widget matches, then runs action once on it. The
// bound only keeps a test that waits for a window that never comes from
// waiting for ever: a busy machine may take seconds to show one.
void WhenTopLevelShows(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> action)
{
    constexpr qint64 kGiveUpAfterMs = 60000;
    auto* poll = new QTimer;
    Waiting().emplace_back(poll);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, started, matches, action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && matches(widget)) {
                poll->stop();
                poll->deleteLater();
                action(widget);
                return;
            }
        }
        if (started->elapsed() > kGiveUpAfterMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no window showed up";
        }
    });
    poll->start(5);
}

} // namespace

void WhenDisplayDialogShows(const char* className, std::function<void(QWidget*)> action)
{
    const std::string name = className;
    WhenTopLevelShows([name](QWidget* widget) { return widget->inherits(name.c_str()); }, action);
}

void WhenWindowShows(const char* caption, std::function<void(HWND)> action)
{
    const QString wanted = QString::fromUtf8(caption);
    WhenTopLevelShows(
        [wanted](QWidget* widget) { return AfxHandleFromWidget(widget) != NULL && widget->windowTitle() == wanted; },
        [action](QWidget* widget) { action(AfxHandleFromWidget(widget)); });
}

bool PressKey(HWND hWnd, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (hWnd == NULL) {
        ADD_FAILURE() << "no window to press a key in";
        return false;
    }
    if (!FocusComesTo(hWnd, "the focus, to press a key"))
        return false;
    QTest::keyClick(AfxWidgetFromHandle(hWnd), key, modifiers);
    ProcessEvents();
    return true;
}

void SendKey(HWND hWnd, UINT vk, bool ctrl, bool shift)
{
    static const std::pair<UINT, int> keys[] = {
        {VK_LEFT, Qt::Key_Left},     {VK_RIGHT, Qt::Key_Right},   {VK_UP, Qt::Key_Up},         {VK_DOWN, Qt::Key_Down},
        {VK_HOME, Qt::Key_Home},     {VK_END, Qt::Key_End},       {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown},
        {VK_DELETE, Qt::Key_Delete}, {VK_BACK, Qt::Key_Backspace}, {VK_SPACE, Qt::Key_Space}};
    int qtKey = 0;
    for (const auto& k : keys)
        if (k.first == vk)
            qtKey = k.second;
    // Letters and digits: their virtual keys are their capitals and digits.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        qtKey = static_cast<int>(vk);
    Qt::KeyboardModifiers mods;
    if (ctrl)
        mods |= Qt::ControlModifier;
    if (shift)
        mods |= Qt::ShiftModifier;
    QWidget* widget = AfxWidgetFromHandle(hWnd);
    // The keys that type something carry their text, as the display's do.
    const QString text = vk == VK_SPACE ? QString(" ") : vk == VK_BACK ? QString(QChar(8)) : QString();
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods);
    QApplication::sendEvent(widget, &release);
    for (const auto& [held, key] : {std::pair{ctrl, Qt::Key_Control}, std::pair{shift, Qt::Key_Shift}}) {
        if (!held)
            continue;
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    }
}

void MoveMouse(QWidget* widget, QPoint at)
{
    QCursor::setPos(widget->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QWidget* Widget(HWND hWnd)
{
    return AfxWidgetFromHandle(hWnd);
}

QWidget* DialogItemWidget(HWND hDlg, int id)
{
    return AfxWidgetFromHandle(::GetDlgItem(hDlg, id));
}

void DragMouse(QWidget* widget, QPoint from, QPoint toScreen)
{
    QPointer<QWidget> held(widget);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint start = widget->mapToGlobal(from);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps && held != nullptr; step++) {
        const QPoint at = start + (toScreen - start) * step / kSteps;
        QTest::mouseMove(widget, widget->mapFromGlobal(at));
    }
    if (held != nullptr)
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(toScreen));
    ProcessEvents();
}

void DoubleClickMouse(QWidget* widget, QPoint at)
{
    QPointer<QWidget> held(widget);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    // The release goes where the press went, also to a window the
    // double-click took away.
    if (held != nullptr)
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    ProcessEvents();
}

void SaveScreenshot(HWND hWnd, const char* name)
{
    QWidget* widget = AfxWidgetFromHandle(hWnd);
    if (widget == nullptr)
        return;
    // Beside the test program: the build tree, never the sources.
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    widget->grab().save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
}

} // namespace uitest
