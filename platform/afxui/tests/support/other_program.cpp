// A program that a test starts, as the code under test starts one: its one
// window takes the keys when it shows, a click gives them to it again and
// its Close button ends it. other_program <x> <y> [<text file>] places the
// window there, with the text field at (10, 10, 280 x 80) and the button
// at (10, 110, 280 x 80) inside it: tall enough that a window manager's
// title bar above them moves neither out of the test's reach. The field's
// text is written to the text file, when one is named, as the field gets
// the keys and at each change: once the file is there, the keys are here.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Other program");
    window.setGeometry(argc > 2 ? std::atoi(argv[1]) : 0, argc > 2 ? std::atoi(argv[2]) : 0, 300, 200);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 280, 80);
    auto* close = new QPushButton("Close", &window);
    close->setGeometry(10, 110, 280, 80);
    QObject::connect(close, &QPushButton::clicked, &app, &QApplication::quit);
    if (argc > 3) {
        const QString textFile = QString::fromLocal8Bit(argv[3]);
        auto write = [textFile, field] {
            QFile file(textFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(field->text().toUtf8());
        };
        QObject::connect(field, &QLineEdit::textChanged, write);
        QObject::connect(&app, &QApplication::focusChanged, [field, write](QWidget*, QWidget* now) {
            if (now == field)
                write();
        });
    }
    window.show();
    window.activateWindow();
    return app.exec();
}
