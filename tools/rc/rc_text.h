// Text of resource scripts: string literals and UTF-8 to UTF-16.
#pragma once

#include <string>

namespace rc {

// The text between the quotes of a literal, its escapes resolved: \n \t
// \r \a \b \f \v \\ \" \0 \ooo \xhhhh and "" for a quote. Characters given
// by number are written as UTF-8.
std::string DecodeStringLiteral(const std::string& raw, const std::string& where);

// The script is UTF-8; resources keep their text as UTF-16.
std::u16string Utf16FromUtf8(const std::string& text, const std::string& where);

void AppendUtf8(std::string& out, unsigned codePoint);

} // namespace rc
