// What the server remembers between runs, and the choice of a termbase file.
#pragma once

#include "afx/cstring.h"

// The termbase opened last, when it was still open as the server ended and
// the file is still there; else empty.
CString RememberedTermBase();
// reopen: whether the next start opens it again.
void RememberTermBase(const CString& path, BOOL reopen);
// The termbase file the user picks (starting at the one opened last); empty
// when the user cancels.
CString AskTermBasePath();
