// The main window's placement as the setting WindowPlacement keeps it:
// eleven numbers in the order of the window-placement record.
#pragma once

#include "afx/cstring.h"
#include "afxui/winwindow.h"

// The text written for a placement.
CString FormatWindowPlacement(const WINDOWPLACEMENT& wp);
// FALSE unless the text holds exactly eleven numbers. A minimised
// placement comes back as a normal one: the program never starts as an icon.
BOOL ParseWindowPlacement(const char* pszText, WINDOWPLACEMENT& wp);
