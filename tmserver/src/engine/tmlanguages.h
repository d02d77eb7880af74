// The two language lookups the memory server runs over the language tables
// of the text core. The server compares codes exactly (case counts).
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

// 0 for a NULL or empty code and for one the table lacks.
LCID TMGetLCID(LPCSTR lpszCode);
// The language's display name, or the code itself when the table lacks it.
CString TMGetLangDescription(LPCSTR lpszCode);
