// The window that the program asked last to be active.
#include "activation.h"

#include "keys_left_as_windows_go.h"
#include "keys_typed_ahead.h"
#include "window_record.h"
#include "x_input_focus.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

#include <unistd.h>

namespace afxui {

namespace {

struct Request {
    QPointer<QWidget> window;
    std::uint64_t count = 0;
    // The display has not answered the request yet.
    bool keysPending = false;
    // The request has gone to the display: the window was on the screen.
    // Before, the display cannot have refused it.
    bool asked = false;
    // Windows the program asked the display to make active before it,
    // the earliest first, whose activation the display has not shown yet:
    // their activation, coming late, is no answer to the request.
    std::vector<QPointer<QWidget>> askedBefore;
};

// Asked on the display's thread only.
Request& Last()
{
    static Request last;
    return last;
}

void NoteAsked(QWidget* window)
{
    std::vector<QPointer<QWidget>>& asked = Last().askedBefore;
    asked.erase(std::remove_if(asked.begin(), asked.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                asked.end());
    // A handful is all that can be on its way at once.
    if (asked.size() >= 8)
        asked.erase(asked.begin());
    asked.push_back(window);
}

// The display made a window asked for earlier active: that answer and the
// ones before it are in. False where the program did not ask for it.
bool TakeLateAnswer(const QWindow* focus)
{
    std::vector<QPointer<QWidget>>& asked = Last().askedBefore;
    const auto answered = std::find_if(asked.begin(), asked.end(), [focus](const QPointer<QWidget>& w) {
        return !w.isNull() && w->windowHandle() == focus;
    });
    if (answered == asked.end())
        return false;
    asked.erase(asked.begin(), answered + 1);
    return true;
}

// The program has had the keys since it started: before, its first
// window takes them wherever they are, as a program started by the user
// comes to the front.
bool& HadKeys()
{
    static bool had = false;
    return had;
}

// The display's first answer after the request ends the wait for it,
// whichever window it made active; so does the keys leaving the program.
// Only the late answers to earlier requests do not.
void WatchDisplayActivation()
{
    static QPointer<QCoreApplication> watched;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || watched == application)
        return;
    watched = application;
    HadKeys() = QGuiApplication::focusWindow() != nullptr;
    QObject::connect(application, &QGuiApplication::focusWindowChanged, application, [](QWindow* focus) {
        if (focus != nullptr)
            HadKeys() = true;
        Request& last = Last();
        if (!last.keysPending) {
            last.askedBefore.clear();
            return;
        }
        const bool requested = focus != nullptr && !last.window.isNull() && last.window->windowHandle() == focus;
        if (requested || !TakeLateAnswer(focus)) {
            last.keysPending = false;
            last.askedBefore.clear();
        }
    });
}

void Note(QWidget* window, bool keysPending)
{
    Request& last = Last();
    if (last.keysPending && !last.window.isNull() && last.window != window)
        NoteAsked(last.window);
    last.window = window;
    last.count++;
    last.keysPending = keysPending;
    last.asked = false;
    WatchDisplayActivation();
    if (keysPending)
        HoldKeysTypedAhead();
}

// The keys given back to a window are no request of the program's; but
// one whose answer is still to come is noted, also while no keys wait: a
// window that takes the keys before the display has answered must not
// take that answer for its own.
void NoteGivenBack(QWidget* top)
{
    const Request& last = Last();
    if (last.keysPending ? top != last.window : QApplication::activeWindow() != top)
        NoteAsked(top);
}

// The rule every request keeps: the keys are this program's or nobody's,
// or with the process that left them (a program started from this one).
bool KeysMayBeTakenFrom(pid_t leftBy)
{
    WatchDisplayActivation();
    return !HadKeys() || KeysAreFreeOrLeftByProcess(leftBy) || KeysLeftByAWindowThatWent();
}

// The display will not be asked for the window: the wait for its answer
// ends, and keys held for it go to the window that has the keys.
void GiveUpRequest(const QWidget* window)
{
    Request& last = Last();
    if (last.window == window)
        last.keysPending = false;
    GiveKeysTypedAheadSoon();
}

void AskDisplay(QWindow* handle)
{
    Request& last = Last();
    if (!last.window.isNull() && last.window->windowHandle() == handle)
        last.asked = true;
    DateActivationRequestsNow();
    handle->requestActivate();
}

// The X display library, asked to activate a window not yet on the screen,
// does so once the window is mapped, even when it was hidden meanwhile: a
// dialog closed by the keys typed right after the ones that opened it
// would then take the keys back. So such a request waits here for the
// window to be on the screen, and lapses when the window is hidden by then
// or the program has asked for another window since. The rule is judged
// again as it goes: the user may have gone to another program meanwhile.
class RequestOnceShown : public QObject {
public:
    // keysLeftBy: the process whose leaving of the keys the request may
    // follow; none for a request of the user's own.
    void Wait(QWidget* top, std::optional<pid_t> keysLeftBy)
    {
        Lapse();
        m_window = top;
        m_handle = top->windowHandle();
        m_keysLeftBy = keysLeftBy;
        m_handle->installEventFilter(this);
    }
    void Lapse()
    {
        if (!m_handle.isNull())
            m_handle->removeEventFilter(this);
        m_handle = nullptr;
        m_window = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_handle && m_handle->isExposed()) {
            QPointer<QWindow> handle = m_handle;
            const QPointer<QWidget> window = m_window;
            const std::optional<pid_t> keysLeftBy = m_keysLeftBy;
            Lapse();
            if (window.isNull() || !window->isVisible())
                return false;
            if (keysLeftBy && !KeysMayBeTakenFrom(*keysLeftBy))
                GiveUpRequest(window);
            else
                AskDisplay(handle);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    std::optional<pid_t> m_keysLeftBy;
};

RequestOnceShown& WaitingRequest()
{
    static RequestOnceShown* waiting = new RequestOnceShown;
    return *waiting;
}

// Asked of the display whatever it says is active now: its own test
// counts a window whose owner is active as active (it would never make a
// modal window active over its owner), and what it says lags behind the
// requests still on their way. Every request for the keys comes here,
// once the rule above has let it (keysLeftBy as for RequestOnceShown).
void RequestActivation(QWidget* window, std::optional<pid_t> keysLeftBy, bool takeFocusWithoutManager = false)
{
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    WaitingRequest().Lapse();
    if (handle == nullptr)
        return;
    if (!handle->isExposed() && QGuiApplication::platformName() == QLatin1String("xcb"))
        WaitingRequest().Wait(top, keysLeftBy);
    else
        AskDisplay(handle);
    // The display's own request is dated by the last input the program
    // heard of and may be refused, where the keys left another program
    // a moment ago: with no window manager to decide, they are taken at
    // the display's own time.
    if (takeFocusWithoutManager)
        TakeInputFocusWithoutWindowManager(top);
}

// A live window of the program that takes input.
bool TakesKeys(QWidget* window)
{
    const HWND__* record = Lookup(FromWidget(window));
    return record != nullptr && !record->destroying && window->isEnabled();
}

} // namespace

bool MayTakeKeys()
{
    return KeysMayBeTakenFrom(::getpid());
}

bool ShowTakesKeys(QWidget* top, bool wanted)
{
    const bool takes = wanted && MayTakeKeys();
    // The display library reads the widget's attribute only as it makes the
    // window on the display: a window made before (its owner set, say) is
    // told through the window's own property, which it reads as it maps.
    top->setAttribute(Qt::WA_ShowWithoutActivating, !takes);
    if (QWindow* handle = top->windowHandle())
        handle->setProperty("_q_showWithoutActivating", !takes);
    return takes;
}

void ActivateWindow(QWidget* window)
{
    if (window == nullptr || !MayTakeKeys())
        return;
    QWidget* top = window->window();
    // Nothing to catch up with when the display has it active already,
    // unless an earlier request is still on its way.
    Note(top, QApplication::activeWindow() != top || Last().keysPending);
    RequestActivation(top, ::getpid());
}

void ReturnActivation(QWidget* window)
{
    if (window == nullptr || !MayTakeKeys())
        return;
    NoteGivenBack(window->window());
    RequestActivation(window, ::getpid());
}

void ActivateForUser(QWidget* window)
{
    if (window == nullptr)
        return;
    NoteGivenBack(window->window());
    RequestActivation(window, std::nullopt, true);
}

void ReturnActivationFromEndedProgram(QWidget* window, pid_t pid)
{
    if (window != nullptr && KeysMayBeTakenFrom(pid))
        RequestActivation(window, pid, true);
}

void AskDisplayToActivate(QWidget* window)
{
    if (window != nullptr && MayTakeKeys())
        RequestActivation(window, ::getpid());
}

void TakeKeys(QWidget* window)
{
    if (window != nullptr)
        Note(window->window(), true);
}

void ReleaseKeys(const QWidget* window)
{
    Request& last = Last();
    if (last.window == window)
        last.keysPending = false;
}

std::uint64_t ActivationCount()
{
    return Last().count;
}

QWidget* LastActivatedShown(const QWidget* closing, std::uint64_t after)
{
    const Request& last = Last();
    QWidget* window = last.window.data();
    if (window == nullptr || last.count <= after || window == closing || !window->isVisible() ||
        !window->isEnabled())
        return nullptr;
    return window;
}

bool KeysAwaited()
{
    const Request& last = Last();
    return last.keysPending && !last.window.isNull();
}

void NoteKeyArrived(const QWidget* receiver)
{
    Request& last = Last();
    if (last.keysPending && receiver != nullptr && receiver->window() == last.window)
        last.keysPending = false;
}

QWidget* WindowAwaitingKeys(std::uint64_t after)
{
    Request& last = Last();
    QWidget* window = last.window.data();
    if (!last.keysPending || window == nullptr || last.count <= after || !TakesKeys(window))
        return nullptr;
    // A display that has turned the request down: its choice stands.
    if (last.asked && DisplayRefusedActivation(window)) {
        last.keysPending = false;
        return nullptr;
    }
    return window;
}

void NoteWindowPressed(const QWidget* window)
{
    Request& last = Last();
    if (last.window != window)
        last.keysPending = false;
}

} // namespace afxui
