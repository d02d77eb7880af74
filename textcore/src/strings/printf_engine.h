// The run-time library's printf formatter for 8-bit and for wide output, as
// the string classes' Format uses it. The C library's own wide printf works
// on wchar_t, not on the 16-bit units of this system, so strings and
// characters are handled here and numbers go through snprintf.
#pragma once

#include "win/types.h"

#include <cstdarg>
#include <string>

namespace textcore {

// Wide output: %s and %ls take a wide string, %S and %hs an 8-bit one.
void FormatWide(std::u16string& out, const WCHAR* format, va_list args);
// 8-bit output: %s and %hs take an 8-bit string, %S and %ls a wide one; the
// format is scanned by multibyte characters.
void FormatNarrow(std::string& out, const char* format, va_list args);

} // namespace textcore
