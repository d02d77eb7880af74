// The program's start on the display, and message boxes shown there.
#include "display.h"
#include "window_record.h"

#include "afx/app.h"
#include "afx/msgbox.h"
#include "afxui/display.h"
#include "afxui/modalfocus.h"
#include "afxui/qt.h"
#include "afxui/wnd.h"
#include "win/system.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <string>

namespace {

// Starts the program on the display and answers message box requests there. AfxWinMain creates the
// Qt application, installs the message box sink, initializes the framework and then runs the
// application object. The sink turns the Windows type flags into Qt buttons and an icon, runs the
// box, and maps the button pressed back to a Windows ID through the same list of pairs.
struct BoxButton {
    int id;
    QMessageBox::StandardButton button;
};

std::vector<BoxButton> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    // Qt's Retry and Ignore buttons serve for Try Again and Continue here; the caller still
    // receives IDTRYAGAIN or IDCONTINUE.
    case MB_CANCELTRYCONTINUE:
        return {{IDCANCEL, QMessageBox::Cancel}, {IDTRYAGAIN, QMessageBox::Retry}, {IDCONTINUE, QMessageBox::Ignore}};
    default: return {{IDOK, QMessageBox::Ok}};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QWidget* MainWindowWidget()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    QWidget* main = pMainWnd != NULL ? AfxWidgetFromHandle(pMainWnd->m_hWnd) : nullptr;
    // A hidden main window is no use as a parent, so it counts as none.
    return main != nullptr && main->isVisible() ? main->window() : nullptr;
}

// Boxes over the active window, modal to the application.
class DisplayMessageBoxSink : public IMessageBoxSink {
public:
    int Show(const char* text, const char* caption, UINT type) override
    {
        afxui::EnsureDisplay();
        // Over the active window; without one (no window manager, the
        // program starting) over the program's main window.
        QMessageBox box(IconOf(type), afxui::FromAnsi(caption), afxui::FromAnsi(text), QMessageBox::NoButton,
                        CModalFocusReturn::WorkingWindow(MainWindowWidget()));
        const std::vector<BoxButton> buttons = ButtonsOf(type);
        for (const BoxButton& button : buttons)
            box.addButton(button.button);
        const int defaultAnswer = AfxDefaultMessageBoxAnswer(type);
        for (const BoxButton& button : buttons) {
            if (button.id == defaultAnswer)
                box.setDefaultButton(button.button);
        }
        // Run by the framework, not by the display, whose modal windows
        // take the keys as they show, wherever the user is.
        const int chosen = AfxExecModal(box);
        for (const BoxButton& button : buttons) {
            if (button.button == chosen)
                return button.id;
        }
        // Closed without a button: Cancel when there is one, else the default.
        for (const BoxButton& button : buttons) {
            // A Yes/No box has no Cancel, so closing it gives the default answer; a Yes/No/Cancel
            // box gives IDCANCEL.
            if (button.id == IDCANCEL)
                return IDCANCEL;
        }
        return defaultAnswer;
    }
};

} // namespace

QWidget* AfxWidgetFromHandle(HWND hWnd)
{
    return afxui::WidgetOf(hWnd);
}

HWND AfxHandleFromWidget(const QWidget* widget)
{
    return afxui::FromWidget(widget);
}

void AfxInitDisplay(int& argc, char** argv)
{
    // An application object that already exists is kept, as Qt allows only one.
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
    afxui::EnsureDisplay();
}

void AfxShowMessageBoxesOnDisplay()
{
    // Static, because the framework holds on to its address after this function returns.
    static DisplayMessageBoxSink sink;
    AfxSetMessageBoxSink(&sink);
}

int AfxWinMain(int argc, char** argv)
{
    // QApplication keeps a reference to the count, which therefore has to outlive this call's
    // parameter.
    static int s_argc = argc;
    AfxInitDisplay(s_argc, argv);
    AfxShowMessageBoxesOnDisplay();
    std::string commandLine;
    // The program name at index 0 is left out: arguments "one" and "two" give "one two", and no
    // arguments give an empty string.
    for (int i = 1; i < argc; i++) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    // Static storage keeps the buffer passed to AfxWinInit valid for the rest of the program.
    static std::string s_commandLine;
    s_commandLine = commandLine;
    AfxWinInit(GetModuleHandleA(NULL), NULL, s_commandLine.data(), SW_SHOWNORMAL);
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return -1;
    // InitInstance runs only if InitApplication succeeded. If either fails, a main window already
    // made is destroyed and ExitInstance supplies the exit code.
    if (!pApp->InitApplication() || !pApp->InitInstance()) {
        if (pApp->m_pMainWnd != NULL)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
