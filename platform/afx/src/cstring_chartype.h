// Character rules of the 8-bit string: case, white space, collation and the
// step from one character to the next. They follow the C locale's ASCII rules;
// every locale-dependent decision of CString goes through here.
#pragma once

namespace afx_chartype {

inline bool IsSpace(char ch)
{
    // Bytes from 0x80 up are never white space.
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

inline char ToUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }
inline char ToLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch; }

// Case-insensitive comparison up to the first zero byte; bytes compare unsigned.
int CompareNoCase(const char* s1, const char* s2);
// Collation order of the current locale (the C locale: byte order).
int Collate(const char* s1, const char* s2);

// Byte count of the character that starts at p (single-byte code pages: 1).
inline int CharSize(const char* /*p*/) { return 1; }

} // namespace afx_chartype
