// The 8-bit printf formatter of the original platform's run-time library, as
// CString::Format needs it: %s is 8-bit text, %S/%ls/%ws UTF-16 text (WCHAR,
// converted through the ANSI code page), %C/%lc a UTF-16 character; the size
// prefix l is 32-bit, ll and I64 are 64-bit, I is pointer-sized; F and N are
// accepted and ignored.
#pragma once

#include <cstdarg>
#include <string>

namespace afx_printf {

// Appends the formatted text to out. args is consumed.
void FormatV(std::string& out, const char* format, va_list args);

} // namespace afx_printf
