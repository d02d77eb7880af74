// The one window of a program that a test starts: placed at (x, y), with
// the text field at (10, 10, 280 x 80) and the Close button, which ends
// the program, at (10, 110, 280 x 80) inside it: tall enough that a window
// manager's title bar above them moves neither out of the test's reach.
// The field's text is written to the text file, when one is named, as the
// field gets the keys and at each change: once the file is there, the
// keys have been here. A Return typed into the field adds "<Return>" to
// it: it would run what a terminal holds.
#pragma once

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

inline void MakeProgramWindow(QWidget& window, int x, int y, const QString& textFile)
{
    window.setWindowTitle("Other program");
    window.setGeometry(x, y, 300, 200);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 280, 80);
    auto* close = new QPushButton("Close", &window);
    close->setGeometry(10, 110, 280, 80);
    QObject::connect(close, &QPushButton::clicked, qApp, &QApplication::quit);
    QObject::connect(field, &QLineEdit::returnPressed, field, [field] { field->insert("<Return>"); });
    if (textFile.isEmpty())
        return;
    auto write = [textFile, field] {
        QFile file(textFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(field->text().toUtf8());
    };
    QObject::connect(field, &QLineEdit::textChanged, write);
    QObject::connect(qApp, &QApplication::focusChanged, field, [field, write](QWidget*, QWidget* now) {
        if (now == field)
            write();
    });
}
