// The program's start on the display: the display is made with the
// program's arguments, message boxes show there, then the application
// object runs (InitApplication, InitInstance, Run).
#pragma once

#include "win/types.h"

// The display with the program's arguments (kept for the program's life).
void AfxInitDisplay(int& argc, char** argv);
// From now on AfxMessageBox and MessageBox show real boxes on the display.
void AfxShowMessageBoxesOnDisplay();
// The framework's main: returns the program's exit code.
int AfxWinMain(int argc, char** argv);
