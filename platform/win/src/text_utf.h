// UTF-8 and UTF-16 conversions inside the base layer, and the one place where
// 8-bit text of the "A" calls meets UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace winbase {

// Invalid bytes become U+FFFD. Three-byte encodings of lone surrogates are
// read back as the surrogate, so names written with Utf16ToUtf8(.., true) survive.
std::u16string Utf8ToUtf16(std::string_view text);

// keepLoneSurrogates: write unpaired surrogates as three-byte sequences instead
// of U+FFFD (used for the registry file, where every name must come back).
std::string Utf16ToUtf8(std::u16string_view text, bool keepLoneSurrogates = false);

// 8-bit text of the process ANSI code page (GetACP) to UTF-16 and back;
// every "A" call of this layer converts here.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

} // namespace winbase
