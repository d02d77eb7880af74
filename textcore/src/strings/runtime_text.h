// The run-time library's locale-dependent text calls that the string classes
// make, in one place. They follow the calling thread's run-time locale
// (win/crtlocale.h; "C" unless a caller set another), never the process's.
#pragma once

#include "win/types.h"

#include <string>

namespace textcore::rt {

int WideCompareNoCase(const WCHAR* a, const WCHAR* b);
// At most n units, stopping at a zero unit.
int WideCompareNoCaseN(const WCHAR* a, const WCHAR* b, int n);
int WideCollate(const WCHAR* a, const WCHAR* b);
WCHAR WideToUpper(WCHAR ch);
WCHAR WideToLower(WCHAR ch);
// The multibyte white-space test applied to a unit's value.
bool IsMultiByteSpace(unsigned int value);

int NarrowCompareNoCase(const char* a, const char* b);
int NarrowCompareNoCaseN(const char* a, const char* b, int n);
int NarrowCollate(const char* a, const char* b);
char NarrowToUpper(char ch);
char NarrowToLower(char ch);
// Size in bytes of the character at p in the current multibyte code page; a
// lead byte followed by the terminator counts alone.
int MultiByteStep(const char* p);

// The formatters' %S between 8-bit and wide text, in the current locale.
std::u16string NarrowToWide(const char* text, int length);
std::string WideToNarrow(const WCHAR* text, int length);

} // namespace textcore::rt
