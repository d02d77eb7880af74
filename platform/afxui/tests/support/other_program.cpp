// A program that a test starts, as the code under test starts one: its one
// window takes the keys when it shows, a click gives them to it again and
// its Close button ends it. other_program <x> <y> places the window there,
// with the text field at (10, 10, 280 x 30) and the button at
// (10, 60, 280 x 40) inside it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Other program");
    window.setGeometry(argc > 2 ? std::atoi(argv[1]) : 0, argc > 2 ? std::atoi(argv[2]) : 0, 300, 110);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 280, 30);
    auto* close = new QPushButton("Close", &window);
    close->setGeometry(10, 60, 280, 40);
    QObject::connect(close, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    window.activateWindow();
    return app.exec();
}
