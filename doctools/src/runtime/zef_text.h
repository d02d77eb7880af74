// Text as the library's classes handle it: UTF-16 strings, converted to
// the system's ANSI code page at files, file names and the registry.
#pragma once

#include <string>

#include "com/oaidl.h"

using ZString = std::u16string;

ZString FromBstr(BSTR text);       // a null BSTR is the empty string
BSTR ToBstr(const ZString& text);  // the caller owns the result
// Replaces *target (freeing the old string) with text.
void AssignBstr(BSTR* target, const ZString& text);

// Text to the ANSI code page and back. Bytes that are no character there
// are kept in the text (as U+DC80..U+DCFF) and written back as they were,
// so ToAnsi(FromAnsi(bytes)) == bytes for any bytes.
std::string ToAnsi(const ZString& text);
// The bytes the text takes in the ANSI code page.
size_t AnsiByteCount(const ZString& text);
ZString FromAnsi(const std::string& bytes);
ZString Widen(const char* ascii);

ZString UpperCase(const ZString& text);
ZString LowerCase(const ZString& text);
// Without leading and trailing spaces (U+0020 only).
ZString TrimSpaces(const ZString& text);
ZString Decimal(long long value);

bool StartsWith(const ZString& text, const ZString& prefix);
bool EndsWith(const ZString& text, const ZString& suffix);

// A variant as the run time converts it to text; false for a value that
// has no text (null, an object, an array).
bool VariantText(const VARIANT& value, ZString& text);
// Whether an optional argument was left out.
bool IsMissing(const VARIANT& value);

// %NAME% references replaced by the environment's values; a name the
// environment lacks stays as written.
std::string ExpandEnvironment(const std::string& text);
