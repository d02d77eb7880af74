// The program's help page: where an installation keeps it, and showing it
// with the desktop's viewer.
#pragma once

#include "afx/cstring.h"

// The installed help page, or an empty string when none is installed.
CString FindTermBaseHelpPage();
// Starts the desktop's viewer (xdg-open) on the page; FALSE when it did not start.
BOOL OpenWithDesktopViewer(const CString& path);
