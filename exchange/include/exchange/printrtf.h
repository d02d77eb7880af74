// Segment text in the Trados exchange text: each character in the side's
// code page with the RTF escapes, and the escapes of XML and MIF documents
// written inside the internal Workbench style.
#pragma once

#include <cstdio>

#include "afx/cstring.h"
#include "exchange/t4winstyles.h"
#include "exchange/tagsubst.h"
#include "win/types.h"

// Writes to the file and/or appends to the string (either may be null).
void PrintRTF(CT4WinStyles& styles, TradosKind kind, FILE* file, const WCHAR* text, UINT cp, CString* out);
