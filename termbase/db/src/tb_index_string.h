// The byte-wise steps of index strings and quote stripping: the text is
// converted to the language's code page, worked byte by byte and converted
// back. The public functions skip both conversions for a text that is its
// own byte form (IsOwnByteForm) and give the same result; every other text
// takes these.
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"

namespace tbtext_detail {

// TRUE when every unit of text is written in the code page as the one byte
// of its own value and read back unchanged.
bool IsOwnByteForm(const CUString& text, UINT codePage);
// The same seen from the bytes: every byte is read as the unit of its own value.
bool IsOwnUnitForm(const CString& bytes, UINT codePage);
CUString ThroughCodePage(const CUString& text, UINT codePage);
CUString DropThroughCodePage(const CUString& text, UINT codePage, const char* drop);
CUString EscapeThroughCodePage(const CUString& text, UINT codePage);
void TrimThroughCodePage(CUString& text, UINT codePage, BOOL escapes);

} // namespace tbtext_detail
