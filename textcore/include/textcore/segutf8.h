// UTF-8 forms of segment text, through the library's own codec; the find and
// replace history keeps its entries in the settings this way.
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"

// out receives the UTF-16 text of the zero-terminated UTF-8 bytes; invalid
// bytes become "?".
void Utf8ToUString(const CString& utf8, CUString& out);
// out receives the UTF-8 bytes of the text up to its first zero unit.
void UStringToUtf8(const CUString& text, CString& out);
