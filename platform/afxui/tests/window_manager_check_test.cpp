// The program believes a window manager runs only while one does: the
// root window names the manager's check window, and that window names
// itself. What an ended manager left on the root window (a display that
// does not reset keeps it) counts for nothing: the program gives its
// windows the keys itself, as where no manager ever ran.
#include "ui_environment.h"

#include "../src/core/x_input_focus.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

// (A namespace of its own: the tests are built as one unit.)
namespace manager_check {
namespace {

bool OnARealDisplay()
{
    return QGuiApplication::platformName() == "xcb";
}

xcb_connection_t* XConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(XConnection())).data->root;
}

xcb_atom_t CheckAtom()
{
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(XConnection(), xcb_intern_atom(XConnection(), 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void NameCheckWindow(xcb_window_t on, xcb_window_t named)
{
    xcb_change_property(XConnection(), XCB_PROP_MODE_REPLACE, on, CheckAtom(), XCB_ATOM_WINDOW, 32, 1, &named);
}

// A window of the test's own, as a manager makes its check window.
xcb_window_t NewWindow()
{
    const xcb_window_t window = xcb_generate_id(XConnection());
    xcb_create_window(XConnection(), XCB_COPY_FROM_PARENT, window, Root(), -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    return window;
}

// Another client of the display, as another program or a window manager
// is: its windows go when it disconnects.
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool Connected() const { return xcb_connection_has_error(m_connection) == 0; }

    // A mapped window, carrying a program's process number where given.
    xcb_window_t MappedWindow(xcb_window_t parent, pid_t pid = 0)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 20, 20, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (pid != 0) {
            const auto value = static_cast<uint32_t>(pid);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                                32, 1, &value);
        }
        xcb_map_window(m_connection, window);
        return window;
    }

    void NameItselfTheManager(xcb_window_t check)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, check, CheckAtom(), XCB_ATOM_WINDOW, 32, 1, &check);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, Root(), CheckAtom(), XCB_ATOM_WINDOW, 32, 1, &check);
    }

    void Focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    }
    void Destroy(xcb_window_t window) { xcb_destroy_window(m_connection, window); }

    // The display has done all asked of it so far.
    void Sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* m_connection;
};

xcb_window_t InputFocus()
{
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(XConnection(), xcb_get_input_focus(XConnection()), nullptr);
    const xcb_window_t window = focus != nullptr ? focus->focus : xcb_window_t{XCB_INPUT_FOCUS_POINTER_ROOT};
    std::free(focus);
    return window;
}

TEST(WindowManagerCheck, AManagerIsBelievedOnlyWhileItsCheckWindowNamesItself)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "reads the display's root window: runs on a real one (afxui_tests.Modal.OnARealDisplay)";
    QWidget top;
    top.resize(200, 100);
    top.show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return top.windowHandle() != nullptr && top.windowHandle()->isExposed(); },
                                  "the window on the screen"));
    // Where a manager runs, it decides who has the keys.
    if (uitest::UnderAWindowManager()) {
        EXPECT_FALSE(afxui::TakeInputFocusWithoutWindowManager(&top)) << "the manager that runs was not believed";
        return;
    }
    ASSERT_TRUE(afxui::TakeInputFocusWithoutWindowManager(&top)) << "a manager was believed on a bare display";

    enum class Check { Gone, NamesNone, NamesAnother, NamesItself };
    const struct {
        const char* left;
        Check check;
        bool believed;
    } rows[] = {
        {"a check window that has gone", Check::Gone, false},
        {"a check window that names none", Check::NamesNone, false},
        {"a check window that names another window", Check::NamesAnother, false},
        {"a check window that names itself", Check::NamesItself, true},
    };
    for (const auto& row : rows) {
        const xcb_window_t check = NewWindow();
        if (row.check == Check::NamesItself)
            NameCheckWindow(check, check);
        if (row.check == Check::NamesAnother)
            NameCheckWindow(check, static_cast<xcb_window_t>(top.winId()));
        NameCheckWindow(Root(), check);
        if (row.check == Check::Gone)
            xcb_destroy_window(XConnection(), check);
        xcb_flush(XConnection());
        EXPECT_EQ(!afxui::TakeInputFocusWithoutWindowManager(&top), row.believed)
            << "the root window names " << row.left;
        xcb_delete_property(XConnection(), Root(), CheckAtom());
        if (row.check != Check::Gone)
            xcb_destroy_window(XConnection(), check);
        xcb_flush(XConnection());
    }
}

// The display puts the keys back to the manager's frame as the window in it
// goes: they are then nobody's, and the program's next window takes them.
// Where the frame still holds a window, they are that window's program's.
// The manager is played by a client of the test's own, on a bare display.
TEST(WindowManagerCheck, KeysOnAManagersFrameAreForTheWindowItHolds)
{
    if (!OnARealDisplay() || uitest::UnderAWindowManager())
        GTEST_SKIP() << "plays a window manager: runs on a bare real display (afxui_tests.Modal.OnARealDisplay)";
    const xcb_window_t keysBefore = InputFocus();
    enum class Holds { TheProgramsWindow, AnotherProgramsWindow, NothingAsItsWindowWent };
    const struct {
        const char* frame;
        Holds holds;
        bool free;
    } rows[] = {
        {"a frame around a window of the program", Holds::TheProgramsWindow, true},
        {"a frame around another program's window", Holds::AnotherProgramsWindow, false},
        {"a frame whose window went", Holds::NothingAsItsWindowWent, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        OtherClient manager;
        ASSERT_TRUE(manager.Connected());
        manager.NameItselfTheManager(manager.MappedWindow(Root()));
        const xcb_window_t frame = manager.MappedWindow(Root());
        const pid_t heldBy = row.holds == Holds::TheProgramsWindow ? ::getpid() : ::getppid();
        const xcb_window_t held = manager.MappedWindow(frame, heldBy);
        if (row.holds == Holds::NothingAsItsWindowWent)
            manager.Destroy(held);
        manager.Focus(frame);
        manager.Sync();
        EXPECT_EQ(afxui::KeysAreFreeOrThisProgramsOwn(), row.free);
        manager.Focus(keysBefore);
        manager.Sync();
        xcb_delete_property(XConnection(), Root(), CheckAtom());
        xcb_flush(XConnection());
    }
    // Another program's window that is no manager's and carries no process
    // number has them all the same.
    OtherClient another;
    ASSERT_TRUE(another.Connected());
    another.Focus(another.MappedWindow(Root()));
    another.Sync();
    EXPECT_FALSE(afxui::KeysAreFreeOrThisProgramsOwn()) << "a window without a process number";
    another.Focus(keysBefore);
    another.Sync();
}

} // namespace
} // namespace manager_check
