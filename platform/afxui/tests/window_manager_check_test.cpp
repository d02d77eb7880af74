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

} // namespace
} // namespace manager_check
