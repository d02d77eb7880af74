// The memory server's own string table. Its texts are always taken from
// this module, whichever program loaded it (the server's module state).
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

// The module whose string table holds the server's texts.
HINSTANCE TMModuleHandle();
// The text in the ANSI code page; empty when the table has no such string.
CString TMLoadString(UINT nID);
