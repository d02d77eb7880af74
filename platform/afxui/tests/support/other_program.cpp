// A program that a test starts, as the code under test starts one: its one
// window (program_window.h) takes the keys when it shows, and a click
// gives them to it again. other_program <x> <y> [<text file>].
#include "program_window.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    MakeProgramWindow(window, argc > 2 ? std::atoi(argv[1]) : 0, argc > 2 ? std::atoi(argv[2]) : 0,
                      argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    window.show();
    window.activateWindow();
    return app.exec();
}
