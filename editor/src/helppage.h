// The program's help: its page opened with the desktop's viewer, or a
// plain message when no help is installed.
#pragma once

#include <functional>

#include "afx/cstring.h"

class CWnd;

namespace editorhelp {

// The help page: "help/index.html" beside the program; empty when there
// is none.
CString FindHelpPage();
// Opens the page, or tells the user that no help is installed.
void ShowHelp();
// How a page is opened (the desktop's viewer); tests put their own.
// TRUE when the viewer started.
extern std::function<BOOL(const CString&)> g_openPage;
// Where the page is looked for; empty: beside the program.
extern CString g_helpFolder;

} // namespace editorhelp
