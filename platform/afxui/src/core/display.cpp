// The Qt application object and text conversions.
#include "display.h"

#include "active_window_after_popups.h"
#include "keys_left_as_windows_go.h"
#include "x_hidden_windows.h"
#include "x_shown_windows.h"
#include "x_stray_keys.h"
#include "window_layer.h"

#include "win/codepage.h"
#include "win/system.h"

#include <QApplication>
#include <QThread>

#include <atomic>
#include <cstring>

namespace afxui {

namespace {

// Qt keeps references to the arguments for the life of the application.
int g_argc = 1;
char g_programName[] = "k63";
char* g_argv[] = {g_programName, nullptr};
std::atomic<DWORD> g_displayThread{0};

} // namespace

void EnsureDisplay()
{
    EnsureWindowLayer();
    if (QCoreApplication::instance() == nullptr) {
        // Never freed: windows and their widgets may outlive any scope here.
        new QApplication(g_argc, g_argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // A dialog over a window is given its id on the display before it
    // shows (a window manager is told it is modal); the display library
    // would then make every child of that window a window on the display
    // too, each one a "window" to other programs and slower to draw.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    if (!OnDisplayThread())
        return;
    FollowDisplayActivationAfterPopups();
    NoteKeysLeftAsWindowsGo();
    KeepHiddenWindowsOffTheScreen();
    KeepShownWindowsOnTheScreen();
    CatchStrayKeys();
    if (g_displayThread == 0)
        g_displayThread = GetCurrentThreadId();
}

DWORD DisplayThreadId()
{
    return g_displayThread;
}

bool OnDisplayThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

QString FromAnsi(const char* text)
{
    return text != nullptr ? FromAnsi(text, (int)std::strlen(text)) : QString();
}

QString FromAnsi(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return QString();
    const int n = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::u16string wide((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), n);
    return QString::fromUtf16(wide.data(), (qsizetype)wide.size());
}

std::string ToAnsi(const QString& text)
{
    if (text.isEmpty())
        return std::string();
    const WCHAR* wide = reinterpret_cast<const WCHAR*>(text.utf16());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string ansi((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, (int)text.size(), ansi.data(), n, nullptr, nullptr);
    return ansi;
}

QString FromWide(const WCHAR* text)
{
    if (text == nullptr)
        return QString();
    return QString::fromUtf16(text);
}

std::u16string ToWide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), (size_t)text.size());
}

int CopyText(const std::string& text, char* buffer, int cchMax)
{
    if (buffer == nullptr || cchMax <= 0)
        return 0;
    const int n = (int)text.size() < cchMax - 1 ? (int)text.size() : cchMax - 1;
    std::memcpy(buffer, text.data(), (size_t)n);
    buffer[n] = '\0';
    return n;
}

} // namespace afxui
