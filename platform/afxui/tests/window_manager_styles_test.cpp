// What a window manager lets the user do with a window follows the
// window's styles: dialogs and message boxes ask for no minimise and are
// neither maximised nor sized by hand, a sizeable frame with its boxes is
// all three, and a floating bar's frame is a tool window. Read back from
// the manager's own answer on the window, so this runs on a real display
// under one.
#include "fixtures/property_pages.h"
#include "fixtures/test_resource.h"
#include "ui_environment.h"
#include "x_window_properties.h"

#include "afx/msgbox.h"
#include "afxui/display.h"
#include "afxui/propsheet.h"
#include "afxui/qt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

bool UnderAWindowManagerOnARealDisplay()
{
    return uitest::UnderAWindowManager() && QGuiApplication::platformName() == "xcb";
}

xcb_connection_t* XConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t AtomNamed(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        XConnection(), xcb_intern_atom(XConnection(), 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

using uitest::AtomsOf;

// What the manager lets the user do with the window, once it has taken
// the window on.
std::set<std::string> AllowedActions(QWidget* window)
{
    std::set<std::string> actions;
    uitest::WaitUntil(
        [&] {
            const std::vector<std::string> given = AtomsOf(window, "_NET_WM_ALLOWED_ACTIONS");
            actions = std::set<std::string>(given.begin(), given.end());
            return !actions.empty();
        },
        "the manager's allowed actions on the window");
    return actions;
}

QSize SizeOnDisplay(QWidget* window)
{
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        XConnection(), xcb_get_geometry(XConnection(), static_cast<xcb_window_t>(window->winId())), nullptr);
    const QSize size = reply != nullptr ? QSize(reply->width, reply->height) : QSize();
    std::free(reply);
    return size;
}

struct Freedom {
    bool minimise;
    bool maximise;
    bool resize;
};

// The window's type as a manager takes it: the first of the standard ones
// it names.
std::string WindowType(QWidget* window)
{
    for (const std::string& type : AtomsOf(window, "_NET_WM_WINDOW_TYPE")) {
        if (type.rfind("_NET_WM_WINDOW_TYPE_", 0) == 0)
            return type;
    }
    return "(none)";
}

// Whether the window asks the manager for a minimise box (the motif
// hints' functions, where it names them).
bool AsksForMinimise(QWidget* window)
{
    const xcb_atom_t hints = AtomNamed("_MOTIF_WM_HINTS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        XConnection(), xcb_get_property(XConnection(), 0, static_cast<xcb_window_t>(window->winId()), hints, hints, 0, 5),
        nullptr);
    bool asks = true;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 8) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const uint32_t functionsGiven = 1, all = 1, minimise = 8;
        if ((values[0] & functionsGiven) && !(values[1] & all))
            asks = (values[1] & minimise) != 0;
    }
    std::free(reply);
    return asks;
}

// What the manager lets the user do with the window, and the minimise the
// window asks for. Openbox offers minimise to every dialog and tool window
// whatever the window asks, so its own answer there is judged only where
// the window asks for one.
void ExpectAllows(QWidget* window, const Freedom& expected)
{
    EXPECT_EQ(AsksForMinimise(window), expected.minimise) << "minimise asked for";
    const std::set<std::string> actions = AllowedActions(window);
    const bool maximise =
        actions.count("_NET_WM_ACTION_MAXIMIZE_HORZ") != 0 || actions.count("_NET_WM_ACTION_MAXIMIZE_VERT") != 0;
    EXPECT_EQ(actions.count("_NET_WM_ACTION_RESIZE") != 0, expected.resize) << "resize";
    EXPECT_EQ(maximise, expected.maximise) << "maximise";
    if (expected.minimise) {
        EXPECT_EQ(actions.count("_NET_WM_ACTION_MINIMIZE"), 1u) << "minimise";
    }
}

// The screen with the window in the manager's frame, as a PNG under the
// build tree, to look at its title bar.
void SaveScreen(const char* name)
{
    std::string file = name;
    std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    QGuiApplication::sync();
    uitest::ProcessEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString((folder / ("window_manager_" + file + ".png")).string()));
}

struct StyledWindow {
    const char* name;
    // Shows the window; whenShown gets it while it shows.
    std::function<void(std::function<void(QWidget*)> whenShown)> show;
    Freedom expected;
    // The type a manager takes it for, where it matters.
    const char* type = nullptr;
};

void ShowWindowOfStyle(DWORD exStyle, DWORD style, const std::function<void(QWidget*)>& whenShown)
{
    CWnd wnd;
    wnd.CreateEx(exStyle, AfxRegisterWndClass(0), "Styled", style, 40, 40, 320, 200, NULL, NULL);
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    whenShown(AfxWidgetFromHandle(wnd.m_hWnd));
    wnd.DestroyWindow();
}

const StyledWindow kStyledWindows[] = {
    {"modal dialog from a template",
     [](auto whenShown) {
         uitest::WhenWindowShows("Sample Dialog", [whenShown](HWND hDlg) {
             whenShown(AfxWidgetFromHandle(hDlg));
             ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
         });
         CDialog dialog(IDD_SAMPLE);
         dialog.DoModal();
     },
     {false, false, false}},
    {"message box",
     [](auto whenShown) {
         const uitest::BoxesOnDisplay boxes;
         uitest::WhenDisplayDialogShows("QMessageBox", [whenShown](QWidget* box) {
             whenShown(box);
             static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
         });
         AfxMessageBox("Styled.", MB_OK);
     },
     {false, false, false}},
    {"property sheet",
     [](auto whenShown) {
         CPropertySheet sheet("Settings");
         CPropertyPage page(IDD_PAGE_LAST);
         sheet.AddPage(&page);
         uitest::WhenWindowShows("Settings", [whenShown](HWND hSheet) {
             whenShown(AfxWidgetFromHandle(hSheet));
             ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
         });
         sheet.DoModal();
     },
     {false, false, false}},
    {"overlapped frame",
     [](auto whenShown) { ShowWindowOfStyle(0, WS_OVERLAPPEDWINDOW, whenShown); },
     {true, true, true}},
    {"fixed frame with a minimise box",
     [](auto whenShown) { ShowWindowOfStyle(0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, whenShown); },
     {true, false, false}},
    {"floating bar's frame",
     [](auto whenShown) { ShowWindowOfStyle(WS_EX_TOOLWINDOW, WS_POPUP | WS_CLIPCHILDREN, whenShown); },
     {false, false, false},
     "_NET_WM_WINDOW_TYPE_UTILITY"},
};

TEST(WindowManagerStyles, TheManagerOffersWhatAWindowsStylesGiveAndNothingMore)
{
    if (!UnderAWindowManagerOnARealDisplay())
        GTEST_SKIP() << "reads a window manager's answer: runs under one (afxui_tests.Modal.UnderAWindowManager)";
    for (const StyledWindow& styled : kStyledWindows) {
        SCOPED_TRACE(styled.name);
        bool shown = false;
        styled.show([&](QWidget* window) {
            shown = true;
            ExpectAllows(window, styled.expected);
            if (styled.type != nullptr) {
                EXPECT_EQ(WindowType(window), styled.type);
            }
            SaveScreen(styled.name);
        });
        EXPECT_TRUE(shown);
    }
}

TEST(WindowManagerStyles, AFixedDialogTheProgramResizesTakesTheNewSizeAndStaysFixed)
{
    if (!UnderAWindowManagerOnARealDisplay())
        GTEST_SKIP() << "reads a window manager's answer: runs under one (afxui_tests.Modal.UnderAWindowManager)";
    bool resized = false;
    uitest::WhenWindowShows("Sample Dialog", [&resized](HWND hDlg) {
        QWidget* dialog = AfxWidgetFromHandle(hDlg);
        AllowedActions(dialog);
        const QSize wanted = dialog->size() + QSize(60, 40);
        ::SetWindowPos(hDlg, NULL, 0, 0, wanted.width(), wanted.height(), SWP_NOMOVE | SWP_NOZORDER);
        const auto programsSize = [hDlg] {
            CRect rect;
            ::GetWindowRect(hDlg, &rect);
            return QSize(rect.Width(), rect.Height());
        };
        // The manager may still answer for the size the dialog showed at
        // as the display takes the new one: the program hears both.
        resized = uitest::WaitUntil([&] { return SizeOnDisplay(dialog) == wanted && programsSize() == wanted; },
                                    "the dialog at its new size, on the display and for the program");
        EXPECT_EQ(SizeOnDisplay(dialog), wanted);
        EXPECT_EQ(programsSize(), wanted);
        ExpectAllows(dialog, {false, false, false});
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    CDialog dialog(IDD_SAMPLE);
    dialog.DoModal();
    EXPECT_TRUE(resized);
}

} // namespace
