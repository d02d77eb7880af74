// Strings across the interface: the client's BSTRs into the engine's 8-bit
// texts and back.
#pragma once

#include "afx/cstring.h"
#include "win/oleauto.h"

// A file name, text or name in the system's ANSI code page; a null pointer
// or a null BSTR is the empty text.
CString TMAnsiFromBSTR(const BSTR* pbstr);
// A language code through code page 1252 into a buffer of 10 bytes: a code
// of 10 or more characters does not fit and is the empty code.
CString TMLangCodeFromBSTR(const BSTR* pbstr);
// A new BSTR of an ANSI text (the caller frees it).
BSTR TMBSTRFromAnsi(LPCSTR lpszText);
