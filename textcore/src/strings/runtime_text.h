// The run-time library's locale-dependent text calls that the string classes
// make, in one place. They follow the calling thread's run-time locale
// (win/crtlocale.h; "C" unless a caller set another), never the process's.
#pragma once

#include "win/types.h"

#include <string>

namespace textcore::rt {

// One overload for each unit type, so that the shared string algorithms
// pick the right one.
int CompareNoCase(const WCHAR* a, const WCHAR* b);
int CompareNoCase(const char* a, const char* b);
// At most n units, stopping at a zero unit.
int CompareNoCaseN(const WCHAR* a, const WCHAR* b, int n);
int CompareNoCaseN(const char* a, const char* b, int n);
int Collate(const WCHAR* a, const WCHAR* b);
int Collate(const char* a, const char* b);
WCHAR ToUpper(WCHAR ch);
char ToUpper(char ch);
WCHAR ToLower(WCHAR ch);
char ToLower(char ch);

// The multibyte white-space test applied to a unit's value.
bool IsMultiByteSpace(unsigned int value);
// Size in bytes of the character at p in the current multibyte code page; a
// lead byte followed by the terminator counts alone.
int MultiByteStep(const char* p);

// The formatters' %S between 8-bit and wide text, in the current locale.
std::u16string NarrowToWide(const char* text, int length);
std::string WideToNarrow(const WCHAR* text, int length);

} // namespace textcore::rt
