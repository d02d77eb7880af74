// Another program of the suite that a test starts: the window of
// other_program (program_window.h), and over it a display dialog of the
// framework's with a field of its own, which runs until it is closed from
// outside, as a task bar closes it. suite_program <x> <y> <text file>:
// once the dialog runs, its X window's id is written to <text file>.dialog,
// which goes again after the dialog has ended.
//
// suite_program <x> <y> <text file> start: a start of the program as the
// editor's: a box before its main window shows, the main window, then a
// second box over it. Each box's X window's id is written to
// <text file>.dialog as it runs; "main active" to <text file> once the
// main window has the keys after them.
#include "program_window.h"

#include "afx/app.h"
#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/display.h"
#include "afxui/modalfocus.h"
#include "afxui/qt.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <cstring>

namespace {

void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// A box, its id written once its loop runs.
void ShowBox(const char* text, const QString& textFile)
{
    QTimer::singleShot(0, [textFile] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<QMessageBox*>(window) != nullptr)
                WriteFile(textFile + ".dialog", QByteArray::number(static_cast<qulonglong>(window->winId())));
        }
    });
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

int Start(CWinApp& app, int x, int y, const QString& textFile)
{
    AfxShowMessageBoxesOnDisplay();
    CWnd main;
    main.CreateEx(0, AfxRegisterWndClass(0), "Suite program", WS_OVERLAPPEDWINDOW, x, y, 300, 200, NULL, NULL);
    app.m_pMainWnd = &main;
    ShowBox("A box before the main window.", textFile);
    // The program's work before its main window shows, long enough for
    // the display to have given the keys elsewhere as the box went.
    QDeadlineTimer working(10000);
    while (QGuiApplication::focusWindow() != nullptr && !working.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    main.ShowWindow(SW_SHOW);
    ShowBox("A box over the main window.", textFile);
    QFile::remove(textFile + ".dialog");
    // The main window has the keys once the boxes are answered.
    QWidget* top = AfxWidgetFromHandle(main.m_hWnd);
    const auto noteActive = [top, textFile](QWindow* focus) {
        if (focus != nullptr && focus == top->windowHandle())
            WriteFile(textFile, "main active");
    };
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, top, noteActive);
    noteActive(QGuiApplication::focusWindow());
    const int status = QApplication::exec();
    main.DestroyWindow();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    CWinApp app("suite_program");
    AfxInitDisplay(argc, argv);
    if (argc > 4 && std::strcmp(argv[4], "start") == 0)
        return Start(app, std::atoi(argv[1]), std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    QWidget window;
    const QString textFile = QString::fromLocal8Bit(argv[3]);
    MakeProgramWindow(window, std::atoi(argv[1]), std::atoi(argv[2]), textFile);
    window.show();
    window.activateWindow();

    QDialog dialog(&window);
    dialog.setWindowTitle("Suite program's dialog");
    dialog.resize(200, 100);
    auto* field = new QLineEdit(&dialog);
    field->setGeometry(10, 10, 180, 30);
    // Once its loop runs.
    QTimer::singleShot(0, &dialog, [&dialog, textFile] {
        QFile file(textFile + ".dialog");
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(static_cast<qulonglong>(dialog.winId())));
    });
    AfxExecModal(dialog);
    // Once what the program asks of the display as the dialog ends has
    // reached it.
    QTimer::singleShot(0, [textFile] {
        QGuiApplication::sync();
        QFile::remove(textFile + ".dialog");
    });
    return QApplication::exec();
}
