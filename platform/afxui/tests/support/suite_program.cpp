// Another program of the suite that a test starts: the window of
// other_program (program_window.h), and over it a display dialog of the
// framework's with a field of its own, which runs until it is closed from
// outside, as a task bar closes it. suite_program <x> <y> <text file>:
// once the dialog runs, its X window's id is written to <text file>.dialog,
// which goes again after the dialog has ended.
#include "program_window.h"

#include "afx/app.h"
#include "afxui/display.h"
#include "afxui/modalfocus.h"

#include <QDialog>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    CWinApp app("suite_program");
    AfxInitDisplay(argc, argv);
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
