// The two encodings the engine's callers hand it: code page 1252, or UTF-8
// when the bytes go beyond ASCII and are valid UTF-8. Dictionaries work
// in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace spell {

bool IsValidUtf8(std::string_view bytes);

// The caller's text as UTF-8; bUtf8 says which encoding it came in.
std::string ToUtf8(std::string_view bytes, bool& bUtf8);
// UTF-8 text back in the caller's encoding (characters code page 1252
// lacks become '?').
std::string FromUtf8(const std::string& text, bool bUtf8);

// UTF-8 to and from the windows' 8-bit text (the process code page).
std::string Utf8ToAnsi(const std::string& text);
std::string AnsiToUtf8(const std::string& text);

} // namespace spell
