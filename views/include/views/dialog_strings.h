// The dialogs' texts come from the first module along the resource chain
// that has them: the library's own when the program does not say them
// differently.
#pragma once

#include "afx/cstring.h"

CString LoadDialogString(UINT nID);

// A text of the library's tables (code page 1252) in the process's code page.
CString FromWestern(const char* lpszText);
